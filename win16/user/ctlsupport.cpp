// What every control class of the system shares.
#include "user/ctlsupport.h"

#include "user/dialog.h"
#include "user/internal.h"

namespace win16::user {

// The id in wParam is that of `from`, so the receiver sees the command as coming from that window.
// Nothing is sent if either handle no longer names a window.
void notifyWindow(HWND to, HWND from, WORD code) {
    Window* w = window(from);
    if (!w || !window(to))
        return;
    sendMessage(to, WM_COMMAND, w->id, MAKELONG(from, code));
}

void notifyParent(HWND ctl, WORD code) {
    Window* w = window(ctl);
    if (!w || !w->parent)
        return;
    notifyWindow(w->parent, ctl, code);
}

HBRUSH controlColorsFrom(HWND parent, HWND ctl, HDC dc, int type) {
    HBRUSH b = 0;
    if (window(parent))
        b = HBRUSH(sendMessage(parent, WM_CTLCOLOR, dc, MAKELONG(ctl, type)));
    // Runs when the parent is gone as well as when it answers 0, so the DC still gets default
    // colours.
    if (!b)
        b = HBRUSH(defWindowProc(ctl, WM_CTLCOLOR, dc, MAKELONG(ctl, type)));
    return b;
}

HBRUSH controlColors(HWND ctl, HDC dc, int type) {
    Window* w = window(ctl);
    return controlColorsFrom(w ? w->parent : HWND(0), ctl, dc, type);
}

HFONT controlFont(HWND ctl) {
    Window* w = window(ctl);
    return w ? w->font : HFONT(0);
}

int controlLineHeight(HWND ctl) {
    ControlDC dc(ctl);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The fallback of 16 keeps the height positive even when no metrics could be read.
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

int controlTextWidth(HWND ctl, const std::string& text) {
    ControlDC dc(ctl);
    // GetTextExtent packs the width in the low word and the height in the high word.
    return LOWORD(GetTextExtent(dc, text.c_str(), int(text.size())));
}

RECT clientRectOf(HWND hwnd) {
    RECT r{0, 0, 0, 0};
    GetClientRect(hwnd, &r);
    return r;
}

void focusFromClick(HWND ctl) {
    if (GetFocus() == ctl)
        return;
    HWND parent = GetParent(ctl);
    Window* w = window(ctl);
    // Only a child whose parent has dialog data goes through the dialog manager; other controls
    // take the focus directly.
    if (w && (w->style & WS_CHILD) && dialogInfo(parent))
        setDialogFocus(parent, ctl);
    else
        SetFocus(ctl);
}

POINT screenPointOf(HWND hwnd, LPARAM lParam) {
    // The casts to short keep the sign: a low word of 0xFFFB is x = -5, left of the client area,
    // not 65531.
    POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
    if (Window* w = window(hwnd)) {
        pt.x += w->client.left;
        pt.y += w->client.top;
    }
    return pt;
}

bool showing(HWND hwnd) {
    Window* w = window(hwnd);
    return w && reallyVisible(*w);
}

// Drawing at once goes under the caret: as the controls of Windows do,
// the control's caret is hidden meanwhile.
ControlDC::ControlDC(HWND hwnd) : caret_(hwnd), hwnd_(hwnd), dc_(GetDC(hwnd)) {
    if (HFONT f = controlFont(hwnd); f && dc_)
        SelectObject(dc_, f);
}

// The DC is released here, before the members that hide the caret and overlays are destroyed and
// bring them back.
ControlDC::~ControlDC() {
    if (dc_)
        ReleaseDC(hwnd_, dc_);
}

ControlPaint::ControlPaint(HWND hwnd) : hwnd_(hwnd), ps_{} {
    BeginPaint(hwnd, &ps_);
    if (HFONT f = controlFont(hwnd); f && ps_.hdc)
        SelectObject(ps_.hdc, f);
}

ControlPaint::~ControlPaint() {
    EndPaint(hwnd_, &ps_);
}

} // namespace win16::user
