// The BUTTON class: push buttons (plain and default), check boxes, radio
// buttons, three-state boxes, group boxes, user buttons and owner-drawn
// buttons, as Windows 3.1 draws them and as they answer the mouse, the
// space bar, the dialog manager and the BM_ messages.
#include <algorithm>
#include <array>

#include "gdi/gdi.h"
#include "user/controls.h"
#include "user/ctlsupport.h"
#include "user/dialog.h"
#include "user/draw3d.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

// The cells of OBM_CHECKBOXES: 13 × 13 each; four across (clear, checked,
// clear pressed, checked pressed), three down (check box, radio button,
// three-state box whose checked cell is the grayed one).
constexpr int kBoxCell = 13;
// The space between a box and its text.
constexpr int kBoxGap = 5;
// Where a group box's text starts, and the space kept clear beside it.
constexpr int kGroupTextLeft = 8;
constexpr int kGroupTextPad = 2;

// The low two bits of BM_GETSTATE are the check state; then these.
constexpr UINT kStatePressed = 0x0004;
constexpr UINT kStateFocus = 0x0008;

struct ButtonState : ControlState {
    UINT check = 0;         // 0, 1, or 2 (three-state boxes: grayed)
    bool pressed = false;   // drawn pushed in (BM_SETSTATE)
    bool focus = false;     // has the keyboard focus
    bool mouseDown = false; // a press of the mouse is being followed
    bool spaceDown = false; // the space bar is held down on it
};

enum class Look { Push, Check, Radio, ThreeState, Group, User, Owner };

// What each button type (the low four bits of its style) is.
struct ButtonKind {
    bool valid;       // a type Windows 3.1 defines
    Look look;        // how it is drawn
    UINT dlgCode;     // its answer to WM_GETDLGCODE
    UINT maxCheck;    // the highest check state; 0 for buttons without one
    bool doubleClick; // a double-click is reported (BN_DOUBLECLICKED), not a press
};

constexpr std::array<ButtonKind, BS_OWNERDRAW + 1> kKinds = {{
    {true, Look::Push, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, 0, false}, // BS_PUSHBUTTON
    {true, Look::Push, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, 0, false},   // BS_DEFPUSHBUTTON
    {true, Look::Check, DLGC_BUTTON, 1, false},                       // BS_CHECKBOX
    {true, Look::Check, DLGC_BUTTON, 1, false},                       // BS_AUTOCHECKBOX
    {true, Look::Radio, DLGC_BUTTON | DLGC_RADIOBUTTON, 1, true},     // BS_RADIOBUTTON
    {true, Look::ThreeState, DLGC_BUTTON, 2, false},                  // BS_3STATE
    {true, Look::ThreeState, DLGC_BUTTON, 2, false},                  // BS_AUTO3STATE
    {true, Look::Group, DLGC_STATIC, 0, false},                       // BS_GROUPBOX
    {true, Look::User, DLGC_BUTTON, 0, true},                         // BS_USERBUTTON
    {true, Look::Radio, DLGC_BUTTON | DLGC_RADIOBUTTON, 1, false},    // BS_AUTORADIOBUTTON
    {false, Look::Push, 0, 0, false},                                 // 0x0A: not a button type
    {true, Look::Owner, DLGC_BUTTON, 0, true},                        // BS_OWNERDRAW
}};
static_assert(kKinds.size() == 12, "one row per button type, BS_PUSHBUTTON to BS_OWNERDRAW");

DWORD typeOf(const Window& w) {
    return w.style & 0x0F;
}

const ButtonKind& kindOf(const Window& w) {
    DWORD t = typeOf(w);
    return t < kKinds.size() ? kKinds[t] : kKinds[0x0A];
}

bool isEnabled(const Window& w) {
    return !(w.style & WS_DISABLED);
}

// ---- painting

void fillPixel(HDC dc, int x, int y, HBRUSH b) {
    RECT r{x, y, x + 1, y + 1};
    FillRect(dc, &r, b);
}

void paintPush(Window& w, ButtonState& st, HDC dc) {
    RECT r = clientRectOf(w.hwnd);
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    // The parent's colours: the push button itself keeps the button colours,
    // but its rounded corners show the parent's background.
    HBRUSH bg = controlColors(w.hwnd, dc, CTLCOLOR_BTN);
    fillPixel(dc, r.left, r.top, bg);
    fillPixel(dc, r.right - 1, r.top, bg);
    fillPixel(dc, r.left, r.bottom - 1, bg);
    fillPixel(dc, r.right - 1, r.bottom - 1, bg);
    // A black outline without its corner pixels; the default button has a
    // second, full one inside it.
    draw3d::fillColor(dc, RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, COLOR_WINDOWFRAME);
    draw3d::fillColor(dc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, COLOR_WINDOWFRAME);
    draw3d::fillColor(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, COLOR_WINDOWFRAME);
    draw3d::fillColor(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, COLOR_WINDOWFRAME);
    RECT face = r;
    InflateRect(&face, -1, -1);
    if (typeOf(w) == BS_DEFPUSHBUTTON) {
        draw3d::frameColor(dc, face, COLOR_WINDOWFRAME);
        InflateRect(&face, -1, -1);
    }
    if (st.pressed)
        draw3d::pressedFace(dc, face);
    else
        draw3d::raisedFace(dc, face);

    // The text centred on the face, one pixel down and right when pushed.
    RECT textBox = face;
    InflateRect(&textBox, -2, -1);
    if (st.pressed)
        OffsetRect(&textBox, 1, 1);
    SetTextColor(dc, gdi::sysColor(COLOR_BTNTEXT));
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    draw3d::text(dc, w.text, textBox, format, isEnabled(w));
    if (st.focus && !w.text.empty()) {
        RECT f = draw3d::singleLineTextRect(dc, w.text, textBox, format);
        InflateRect(&f, 2, 0);
        RECT inner = face;
        InflateRect(&inner, -2, -2);
        IntersectRect(&f, &f, &inner);
        DrawFocusRect(dc, &f);
    }
}

void paintBox(Window& w, ButtonState& st, HDC dc) {
    RECT r = clientRectOf(w.hwnd);
    HBRUSH bg = controlColors(w.hwnd, dc, CTLCOLOR_BTN);
    draw3d::fillBrush(dc, r, bg);

    Look look = kindOf(w).look;
    int row = look == Look::Radio ? 1 : 0;
    int col = st.check ? 1 : 0;
    if (look == Look::ThreeState && st.check == 2)
        row = 2;
    if (st.pressed)
        col += 2;
    bool leftText = w.style & BS_LEFTTEXT;
    int boxX = leftText ? r.right - kBoxCell : r.left;
    int boxY = r.top + (r.bottom - r.top - kBoxCell) / 2;
    draw3d::systemBitmap(dc, OBM_CHECKBOXES, col * kBoxCell, row * kBoxCell, kBoxCell, kBoxCell,
                         boxX, boxY);

    RECT textBox = leftText ? RECT{r.left, r.top, boxX - kBoxGap, r.bottom}
                            : RECT{r.left + kBoxCell + kBoxGap, r.top, r.right, r.bottom};
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    draw3d::text(dc, w.text, textBox, format, isEnabled(w));
    if (st.focus && !w.text.empty()) {
        RECT f = draw3d::singleLineTextRect(dc, w.text, textBox, format);
        InflateRect(&f, 1, 0);
        IntersectRect(&f, &f, &r);
        DrawFocusRect(dc, &f);
    }
}

void paintGroup(Window& w, HDC dc) {
    RECT r = clientRectOf(w.hwnd);
    HBRUSH bg = controlColors(w.hwnd, dc, CTLCOLOR_BTN);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The frame runs through the middle of the text's line; the inside is
    // left as it is, so the dialog and the controls within show through.
    draw3d::frameColor(dc, RECT{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom},
                       COLOR_WINDOWFRAME);
    if (w.text.empty())
        return;
    RECT line{r.left + kGroupTextLeft, r.top, r.right - kGroupTextLeft, r.top + tm.tmHeight};
    RECT t = draw3d::singleLineTextRect(dc, w.text, line, DT_LEFT | DT_SINGLELINE);
    RECT clear{t.left - kGroupTextPad, t.top, t.right + kGroupTextPad, t.bottom};
    IntersectRect(&clear, &clear, &r);
    draw3d::fillBrush(dc, clear, bg);
    draw3d::text(dc, w.text, line, DT_LEFT | DT_SINGLELINE, isEnabled(w));
}

void paintOwner(Window& w, ButtonState& st, HDC dc, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = w.id;
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = (st.pressed ? ODS_SELECTED : 0) | (st.focus ? ODS_FOCUS : 0) |
                    (isEnabled(w) ? 0 : ODS_DISABLED);
    dis.hwndItem = w.hwnd;
    dis.hDC = dc;
    dis.rcItem = clientRectOf(w.hwnd);
    controlColors(w.hwnd, dc, CTLCOLOR_BTN);
    if (w.parent)
        sendMessage(w.parent, WM_DRAWITEM, w.id, pointerParam(&dis));
}

void paint(HWND hwnd, HDC dc, UINT action) {
    Window* w = window(hwnd);
    ButtonState* st = controlState<ButtonState>(hwnd);
    if (!w || !st || !dc)
        return;
    switch (kindOf(*w).look) {
        case Look::Push: paintPush(*w, *st, dc); break;
        case Look::Check:
        case Look::Radio:
        case Look::ThreeState: paintBox(*w, *st, dc); break;
        case Look::Group: paintGroup(*w, dc); break;
        case Look::User: notifyParent(hwnd, BN_PAINT); break;
        case Look::Owner: paintOwner(*w, *st, dc, action); break;
    }
}

// Draws the button now, as Windows 3.1 buttons do when their state changes.
void repaint(HWND hwnd, UINT action = ODA_DRAWENTIRE) {
    if (!showing(hwnd))
        return;
    ControlDC dc(hwnd);
    paint(hwnd, dc, action);
}

// ---- state changes

void setPressed(HWND hwnd, ButtonState& st, bool pressed) {
    if (st.pressed == pressed)
        return;
    st.pressed = pressed;
    Window* w = window(hwnd);
    if (w && kindOf(*w).look == Look::User)
        notifyParent(hwnd, pressed ? BN_HILITE : BN_UNHILITE);
    repaint(hwnd, ODA_SELECT);
}

void setCheck(HWND hwnd, ButtonState& st, WPARAM value) {
    Window* w = window(hwnd);
    if (!w)
        return;
    const ButtonKind& k = kindOf(*w);
    if (!k.maxCheck)
        return;
    UINT check = std::min<UINT>(value, k.maxCheck);
    // A radio button is a tab stop while it is checked, so that Tab comes
    // to the checked button of its group.
    if (k.look == Look::Radio) {
        if (check)
            w->style |= WS_TABSTOP;
        else
            w->style &= ~WS_TABSTOP;
    }
    if (st.check == check)
        return;
    st.check = check;
    repaint(hwnd);
}

// The press is over: the button is released and, if it counts, clicked.
void release(HWND hwnd, ButtonState& st, bool click) {
    setPressed(hwnd, st, false);
    if (click && window(hwnd))
        clickButton(GetParent(hwnd), hwnd);
}

void cancelPress(HWND hwnd, ButtonState& st) {
    bool had = st.mouseDown || st.spaceDown;
    st.mouseDown = st.spaceDown = false;
    if (had && GetCapture() == hwnd)
        ReleaseCapture();
    setPressed(hwnd, st, false);
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (msg == WM_NCCREATE) {
        w->control = std::make_unique<ButtonState>();
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    ButtonState* st = controlState<ButtonState>(hwnd);
    if (!st)
        return defWindowProc(hwnd, msg, wParam, lParam);
    const ButtonKind& kind = kindOf(*w);
    switch (msg) {
        case WM_CREATE: return kind.valid ? 0 : -1;
        case WM_GETDLGCODE: return kind.dlgCode;
        case WM_NCHITTEST:
            // A group box lets the mouse through to the controls inside it.
            if (kind.look == Look::Group)
                return HTTRANSPARENT;
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_ERASEBKGND: return 1; // WM_PAINT draws everything there is
        case WM_PAINT: {
            ControlPaint p(hwnd);
            paint(hwnd, p, ODA_DRAWENTIRE);
            return 0;
        }
        case WM_SETTEXT: {
            LRESULT r = defWindowProc(hwnd, msg, wParam, lParam);
            if (kind.look == Look::Group && w->parent) {
                // The old text may have been longer: the parent paints the
                // place again, and the group box over it.
                RECT r2 = w->rect;
                POINT origin{0, 0};
                ClientToScreen(w->parent, &origin);
                OffsetRect(&r2, -origin.x, -origin.y);
                InvalidateRect(w->parent, &r2, TRUE);
            } else {
                repaint(hwnd);
            }
            return r;
        }
        case WM_SETFONT:
            w->font = HFONT(wParam);
            if (lParam)
                repaint(hwnd);
            return 0;
        case WM_GETFONT: return w->font;
        case WM_ENABLE:
            if (!wParam)
                cancelPress(hwnd, *st);
            if (kind.look == Look::User && !wParam)
                notifyParent(hwnd, BN_DISABLE);
            repaint(hwnd);
            return 0;
        case WM_SETFOCUS:
            st->focus = true;
            repaint(hwnd, ODA_FOCUS);
            return 0;
        case WM_KILLFOCUS:
            st->focus = false;
            cancelPress(hwnd, *st);
            repaint(hwnd, ODA_FOCUS);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (kind.doubleClick) {
                notifyParent(hwnd, BN_DOUBLECLICKED);
                return 0;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            if (kind.look == Look::Group)
                return 0;
            focusFromClick(hwnd);
            if (!window(hwnd))
                return 0;
            SetCapture(hwnd);
            st->mouseDown = true;
            setPressed(hwnd, *st, true);
            return 0;
        case WM_MOUSEMOVE:
            if (st->mouseDown && GetCapture() == hwnd) {
                RECT r = clientRectOf(hwnd);
                POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
                setPressed(hwnd, *st, PtInRect(&r, pt) || st->spaceDown);
            }
            return 0;
        case WM_LBUTTONUP:
            if (st->mouseDown) {
                st->mouseDown = false;
                if (GetCapture() == hwnd && !st->spaceDown)
                    ReleaseCapture();
                RECT r = clientRectOf(hwnd);
                POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
                if (!st->spaceDown)
                    release(hwnd, *st, PtInRect(&r, pt));
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && kind.look != Look::Group) {
                if (!st->spaceDown) {
                    st->spaceDown = true;
                    SetCapture(hwnd);
                    setPressed(hwnd, *st, true);
                }
                return 0;
            }
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_KEYUP:
            if (wParam == VK_SPACE && st->spaceDown) {
                st->spaceDown = false;
                if (GetCapture() == hwnd)
                    ReleaseCapture();
                bool click = st->pressed;
                st->mouseDown = false;
                release(hwnd, *st, click);
                return 0;
            }
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_CHAR:
            if (wParam == ' ')
                return 0; // the key itself did the work
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_CANCELMODE: cancelPress(hwnd, *st); return 0;
        case BM_GETCHECK: return kind.maxCheck ? st->check : 0;
        case BM_SETCHECK: setCheck(hwnd, *st, wParam); return 0;
        case BM_GETSTATE:
            return (kind.maxCheck ? st->check : 0) | (st->pressed ? kStatePressed : 0) |
                   (st->focus ? kStateFocus : 0);
        case BM_SETSTATE: setPressed(hwnd, *st, wParam != 0); return 0;
        case BM_SETSTYLE: {
            // The dialog manager moves the default look between push buttons
            // with this; the type changes, the other style bits stay.
            DWORD type = wParam & 0x0F;
            if (type >= kKinds.size() || !kKinds[type].valid)
                return 0;
            w->style = (w->style & ~DWORD(0x0F)) | type;
            if (lParam)
                repaint(hwnd);
            return 0;
        }
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerButtonClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = buttonProc;
    wc.lpszClassName = "BUTTON";
    registerSystemClass(wc);
}

} // namespace win16::user
