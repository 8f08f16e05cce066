// The scroll-bar functions of <windows.h> (SetScrollRange, SetScrollPos,
// GetScrollPos, GetScrollRange, ShowScrollBar) for scroll bar controls and
// for the bars of WS_VSCROLL and WS_HSCROLL windows, and where a window's
// own bars lie and how they are drawn.
//
// Windows 3.1 rules kept here:
//  - a range wider than 32767 is refused, and an inverted one (min > max)
//    is taken as the empty range 0..0;
//  - an empty range (min == max) hides a window's own bar, and a range that
//    is not empty shows it again; a scroll bar control keeps showing and
//    only loses its thumb;
//  - SetScrollPos clamps into the range and returns the previous position;
//  - a window's bar that shows with an empty range (a list box with
//    LBS_DISABLENOSCROLL keeps it) is drawn disabled: grayed arrows, no
//    thumb, and it takes no press.
#include <algorithm>

#include "gdi/gdi.h"
#include "user/draw3d.h"
#include "user/hooks.h"
#include "user/internal.h"
#include "user/scrollbar.h"

namespace win16::user {

namespace {

bool windowBarEnabled(const ScrollBarInfo& info) {
    return info.max > info.min;
}

constexpr int kMaxRange = 32767;

DWORD styleBit(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// Shows or hides a window's own bar: its style bit changes, the client
// area with it, and the window is drawn again.
void showWindowBar(HWND hwnd, int bar, bool show) {
    Window* w = window(hwnd);
    if (!w || (bar != SB_VERT && bar != SB_HORZ))
        return;
    bool has = w->style & styleBit(bar);
    if (has == show)
        return;
    if (show)
        w->style |= styleBit(bar);
    else
        w->style &= ~styleBit(bar);
    RECT before = w->client;
    recalcClient(*w);
    setWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = window(hwnd)) || !w->created)
        return;
    int cx = w->client.right - w->client.left, cy = w->client.bottom - w->client.top;
    if (cx != before.right - before.left || cy != before.bottom - before.top)
        sendMessage(hwnd, WM_SIZE, (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELONG(cx, cy));
}

void setRange(HWND hwnd, int bar, int min, int max, bool redraw, bool hideWhenEmpty) {
    ScrollBarInfo* info = scrollBarInfo(hwnd, bar);
    if (!info)
        return;
    if (max > min && max - min > kMaxRange)
        return;
    if (min > max)
        min = max = 0;
    info->min = min;
    info->max = max;
    info->pos = std::clamp(info->pos, min, max);
    if (bar != SB_CTL && hideWhenEmpty) {
        bool shown = windowHasScrollBar(hwnd, bar);
        showWindowBar(hwnd, bar, min != max);
        if (shown != windowHasScrollBar(hwnd, bar))
            return; // the frame is being drawn again anyway
    }
    if (redraw)
        redrawScrollBar(hwnd, bar);
}

} // namespace

ScrollBarInfo* scrollBarInfo(HWND hwnd, int bar) {
    Window* w = window(hwnd);
    if (!w)
        return nullptr;
    if (bar == SB_CTL)
        return scrollControlInfo(hwnd);
    if (bar == SB_HORZ || bar == SB_VERT)
        return &w->scrollBars[bar];
    return nullptr;
}

bool windowHasScrollBar(HWND hwnd, int bar) {
    Window* w = window(hwnd);
    return w && (bar == SB_VERT || bar == SB_HORZ) && (w->style & styleBit(bar)) &&
           !(w->style & WS_MINIMIZE);
}

RECT windowScrollBarRect(HWND hwnd, int bar) {
    if (!windowHasScrollBar(hwnd, bar))
        return RECT{0, 0, 0, 0};
    Window* w = window(hwnd);
    RECT c = w->client;
    OffsetRect(&c, -w->rect.left, -w->rect.top);
    // The bar's frame lines lie on the window's border and on the line
    // that ends the caption or the border above.
    if (bar == SB_VERT)
        return RECT{c.right, c.top - 1, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom + 1};
    return RECT{c.left - 1, c.bottom, c.right + 1, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

bool scrollBarGeometry(HWND hwnd, int bar, ScrollLayout* out) {
    Window* w = window(hwnd);
    ScrollBarInfo* info = scrollBarInfo(hwnd, bar);
    if (!w || !info || !out || !reallyVisible(*w))
        return false;
    if (bar == SB_CTL) {
        if (w->style & SBS_SIZEBOX)
            return false;
        *out = scrollLayout(w->client, w->style & SBS_VERT, *info, !(w->style & WS_DISABLED));
        return true;
    }
    if (!windowHasScrollBar(hwnd, bar))
        return false;
    RECT r = windowScrollBarRect(hwnd, bar);
    OffsetRect(&r, w->rect.left, w->rect.top);
    *out = scrollLayout(r, bar == SB_VERT, *info, windowBarEnabled(*info));
    return true;
}

void redrawScrollBar(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        redrawScrollControl(hwnd);
        return;
    }
    Window* w = window(hwnd);
    if (!w || !reallyVisible(*w) || !windowHasScrollBar(hwnd, bar))
        return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    RECT r = windowScrollBarRect(hwnd, bar);
    paintScrollBar(dc, r, bar == SB_VERT, w->scrollBars[bar], windowBarEnabled(w->scrollBars[bar]),
                   gdi::sysColorBrush(COLOR_SCROLLBAR));
    ReleaseDC(hwnd, dc);
}

// The frame's hook: both bars, and the corner between them.
void paintScrollBars(HWND hwnd, HDC dc) {
    Window* w = window(hwnd);
    if (!w)
        return;
    for (int bar : {SB_VERT, SB_HORZ})
        if (windowHasScrollBar(hwnd, bar))
            paintScrollBar(dc, windowScrollBarRect(hwnd, bar), bar == SB_VERT, w->scrollBars[bar],
                           windowBarEnabled(w->scrollBars[bar]),
                           gdi::sysColorBrush(COLOR_SCROLLBAR));
    if (windowHasScrollBar(hwnd, SB_VERT) && windowHasScrollBar(hwnd, SB_HORZ)) {
        RECT v = windowScrollBarRect(hwnd, SB_VERT), h = windowScrollBarRect(hwnd, SB_HORZ);
        draw3d::fillColor(dc, RECT{v.left + 1, h.top + 1, v.right - 1, h.bottom - 1},
                          COLOR_BTNFACE);
    }
}

void setScrollRangeKeepShown(HWND hwnd, int bar, int min, int max, bool redraw) {
    setRange(hwnd, bar, min, max, redraw, false);
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

int WINAPI SetScrollPos(HWND hwnd, int fnBar, int nPos, BOOL fRedraw) {
    ScrollBarInfo* info = scrollBarInfo(hwnd, fnBar);
    if (!info)
        return 0;
    int old = info->pos;
    info->pos = std::clamp(nPos, info->min, std::max(info->min, info->max));
    if (fRedraw)
        redrawScrollBar(hwnd, fnBar);
    return old;
}

int WINAPI GetScrollPos(HWND hwnd, int fnBar) {
    ScrollBarInfo* info = scrollBarInfo(hwnd, fnBar);
    return info ? info->pos : 0;
}

void WINAPI SetScrollRange(HWND hwnd, int fnBar, int nMin, int nMax, BOOL fRedraw) {
    setRange(hwnd, fnBar, nMin, nMax, fRedraw, true);
}

void WINAPI GetScrollRange(HWND hwnd, int fnBar, int FAR* lpnMinPos, int FAR* lpnMaxPos) {
    ScrollBarInfo* info = scrollBarInfo(hwnd, fnBar);
    if (lpnMinPos)
        *lpnMinPos = info ? info->min : 0;
    if (lpnMaxPos)
        *lpnMaxPos = info ? info->max : 0;
}

void WINAPI ShowScrollBar(HWND hwnd, int fnBar, BOOL fShow) {
    Window* w = window(hwnd);
    if (!w)
        return;
    switch (fnBar) {
        case SB_CTL: ShowWindow(hwnd, fShow ? SW_SHOW : SW_HIDE); break;
        case SB_HORZ:
        case SB_VERT: showWindowBar(hwnd, fnBar, fShow); break;
        case SB_BOTH:
            showWindowBar(hwnd, SB_VERT, fShow);
            showWindowBar(hwnd, SB_HORZ, fShow);
            break;
        default: break;
    }
}

} // extern "C"
