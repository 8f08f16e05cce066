// The SCROLLBAR class: a scroll bar control (SBS_VERT or SBS_HORZ, or a size
// box), which tells its parent what the mouse and the keyboard do with it
// (WM_VSCROLL / WM_HSCROLL, lParam MAKELONG(position, hwnd)).
//
// A new control has the empty range 0..0 (a window's own bars start with
// 0..100). Disabled, it shows grayed arrows and no thumb, and takes no
// input. With the focus, the arrow keys send SB_LINEUP / SB_LINEDOWN, Page
// Up and Page Down the page codes, Home SB_TOP and End SB_BOTTOM, each
// followed by SB_ENDSCROLL when the key comes up. With the focus the thumb
// blinks, as in Windows 3.1: the control owns a gray caret the size of the
// thumb inside its frame, over the thumb, which follows the thumb as it
// moves or is dragged. A bar with no thumb (an empty range, disabled)
// shows no caret.
#include "gdi/gdi.h"
#include "user/controls.h"
#include "user/ctlsupport.h"
#include "user/draw3d.h"
#include "user/internal.h"
#include "user/message.h"
#include "user/scrollbar.h"

namespace win16::user {

namespace {

// The size box's corner (SBS_SIZEBOX with these bits).
constexpr DWORD kSizeBoxTopLeft = 0x0002;
constexpr DWORD kSizeBoxBottomRight = 0x0004;

struct ScrollBarControl : ControlState {
    ScrollBarControl() { info.max = 0; }
    ScrollBarInfo info;
    ScrollTracker tracker;
    WPARAM keyDown = 0; // the key whose press sent a code, until it comes up
    bool focus = false;
};

bool isSizeBox(const Window& w) {
    return w.style & SBS_SIZEBOX;
}

// The focus caret's place: the thumb as drawn, inside its frame; empty
// when there is no thumb.
RECT focusCaretRect(HWND hwnd, const Window& w, const ScrollBarInfo& info) {
    if (isSizeBox(w))
        return RECT{0, 0, 0, 0};
    ScrollLayout l =
        scrollLayout(clientRectOf(hwnd), w.style & SBS_VERT, info, !(w.style & WS_DISABLED));
    RECT r = scrollThumbShown(l, info);
    InflateRect(&r, -1, -1);
    if (r.right <= r.left || r.bottom <= r.top)
        return RECT{0, 0, 0, 0};
    return r;
}

// Makes the focus caret agree with the thumb: made, moved, resized or
// taken away. Called with the caret hidden (after painting, or on taking
// the focus before it is shown) when the control owns it.
void syncFocusCaret(HWND hwnd) {
    Window* w = window(hwnd);
    auto* st = controlState<ScrollBarControl>(hwnd);
    if (!w || !st || !st->focus)
        return;
    RECT r = focusCaretRect(hwnd, *w, st->info);
    int cx = r.right - r.left, cy = r.bottom - r.top;
    CaretInfo c = caretInfo();
    bool owns = c.owner == hwnd;
    if (cx <= 0) {
        if (owns)
            DestroyCaret();
        return;
    }
    if (owns && c.width == cx && c.height == cy) {
        SetCaretPos(r.left, r.top);
        return;
    }
    CreateCaret(hwnd, HBITMAP(1), cx, cy);
    SetCaretPos(r.left, r.top);
    ShowCaret(hwnd);
}

void paint(HWND hwnd, HDC dc) {
    Window* w = window(hwnd);
    auto* st = controlState<ScrollBarControl>(hwnd);
    if (!w || !st || !dc)
        return;
    RECT r = clientRectOf(hwnd);
    if (isSizeBox(*w)) {
        // The size box sits in the corner its style names.
        draw3d::fillColor(dc, r, COLOR_BTNFACE);
        int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
        bool bottomRight = w->style & kSizeBoxBottomRight;
        int x = bottomRight ? r.right - cx : r.left, y = bottomRight ? r.bottom - cy : r.top;
        draw3d::systemBitmap(dc, OBM_SIZE, 0, 0, cx, cy, x, y);
        return;
    }
    HBRUSH shaft = controlColors(hwnd, dc, CTLCOLOR_SCROLLBAR);
    paintScrollBar(dc, r, w->style & SBS_VERT, st->info, !(w->style & WS_DISABLED), shaft);
}

// The alignment styles give the control the standard thickness along one
// side of the rectangle it was created with.
void align(HWND hwnd, const CREATESTRUCT& cs) {
    DWORD s = DWORD(cs.style);
    int cx = cs.cx, cy = cs.cy, x = cs.x, y = cs.y;
    int vw = GetSystemMetrics(SM_CXVSCROLL), hh = GetSystemMetrics(SM_CYHSCROLL);
    if (s & SBS_SIZEBOX) {
        if (s & kSizeBoxTopLeft) {
            cx = vw;
            cy = hh;
        } else if (s & kSizeBoxBottomRight) {
            x += cx - vw;
            y += cy - hh;
            cx = vw;
            cy = hh;
        }
    } else if (s & SBS_VERT) {
        if (s & SBS_LEFTALIGN)
            cx = vw;
        else if (s & SBS_RIGHTALIGN) {
            x += cx - vw;
            cx = vw;
        }
    } else {
        if (s & SBS_TOPALIGN)
            cy = hh;
        else if (s & SBS_BOTTOMALIGN) {
            y += cy - hh;
            cy = hh;
        }
    }
    if (cx != cs.cx || cy != cs.cy || x != cs.x || y != cs.y)
        SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT keyCode(WPARAM vk) {
    switch (vk) {
        case VK_UP:
        case VK_LEFT: return SB_LINEUP;
        case VK_DOWN:
        case VK_RIGHT: return SB_LINEDOWN;
        case VK_PRIOR: return SB_PAGEUP;
        case VK_NEXT: return SB_PAGEDOWN;
        case VK_HOME: return SB_TOP;
        case VK_END: return SB_BOTTOM;
        default: return UINT(-1);
    }
}

void endPress(HWND hwnd, ScrollBarControl& st) {
    st.tracker.cancel();
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

LRESULT CALLBACK scrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (msg == WM_NCCREATE) {
        w->control = std::make_unique<ScrollBarControl>();
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* st = controlState<ScrollBarControl>(hwnd);
    if (!st)
        return defWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            if (auto* cs = user::paramPointer<CREATESTRUCT>(lParam))
                align(hwnd, *cs);
            return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            ControlPaint p(hwnd);
            paint(hwnd, p);
            syncFocusCaret(hwnd);
            return 0;
        }
        case WM_SETFOCUS:
            st->focus = true;
            syncFocusCaret(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (isSizeBox(*w))
                return 0;
            if (w->style & WS_TABSTOP)
                focusFromClick(hwnd);
            if (!window(hwnd))
                return 0;
            if (st->tracker.press(hwnd, SB_CTL, screenPointOf(hwnd, lParam)))
                SetCapture(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (st->tracker.active()) {
                if (GetCapture() != hwnd)
                    st->tracker.cancel();
                else
                    st->tracker.move(screenPointOf(hwnd, lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            if (st->tracker.active()) {
                st->tracker.release(screenPointOf(hwnd, lParam));
                if (GetCapture() == hwnd)
                    ReleaseCapture();
            }
            return 0;
        case WM_CANCELMODE: endPress(hwnd, *st); return 0;
        case WM_ENABLE:
            if (!wParam)
                endPress(hwnd, *st);
            redrawScrollControl(hwnd);
            return 0;
        case WM_KEYDOWN: {
            UINT code = keyCode(wParam);
            if (code == UINT(-1) || isSizeBox(*w))
                return defWindowProc(hwnd, msg, wParam, lParam);
            st->keyDown = wParam;
            sendScrollCode(hwnd, SB_CTL, code, 0);
            return 0;
        }
        case WM_KEYUP:
            if (st->keyDown && st->keyDown == wParam) {
                st->keyDown = 0;
                sendScrollCode(hwnd, SB_CTL, SB_ENDSCROLL, 0);
                return 0;
            }
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_KILLFOCUS:
            st->focus = false;
            if (caretInfo().owner == hwnd)
                DestroyCaret();
            if (st->keyDown) {
                st->keyDown = 0;
                sendScrollCode(hwnd, SB_CTL, SB_ENDSCROLL, 0);
            }
            return 0;
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

ScrollBarInfo* scrollControlInfo(HWND hwnd) {
    auto* st = controlState<ScrollBarControl>(hwnd);
    return st ? &st->info : nullptr;
}

void redrawScrollControl(HWND hwnd) {
    if (!controlState<ScrollBarControl>(hwnd))
        return;
    if (!showing(hwnd)) {
        syncFocusCaret(hwnd);
        return;
    }
    ControlDC dc(hwnd);
    paint(hwnd, dc);
    syncFocusCaret(hwnd);
}

void registerScrollBarClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = scrollBarProc;
    wc.lpszClassName = "SCROLLBAR";
    registerSystemClass(wc);
}

} // namespace win16::user
