// What every control class of the system shares: telling its parent what
// happened (WM_COMMAND), asking it for colours (WM_CTLCOLOR), and device
// contexts with the control's font selected.
#pragma once

#include <string>
#include <windows.h>

#include "user/caret.h"
#include "user/overlay.h"

namespace win16::user {

// WM_COMMAND to the control's parent as Win16 packs it: wParam the id,
// lParam MAKELONG(hwnd, code). Sent, as the controls of Windows 3.1 do.
void notifyParent(HWND ctl, WORD code);
// The same, to a window other than the parent and in the name of `from`
// (the list of a combo box speaks for the combo box).
void notifyWindow(HWND to, HWND from, WORD code);

// Asks the parent of `ctl` for its colours (WM_CTLCOLOR, lParam
// MAKELONG(ctl, type)); the DC's text and background colours are what the
// parent set. A parent that answers 0 gets the system's default colours.
// Never returns 0.
HBRUSH controlColors(HWND ctl, HDC dc, int type);
// The same, asking `parent` on behalf of `ctl`.
HBRUSH controlColorsFrom(HWND parent, HWND ctl, HDC dc, int type);

// The font a control draws with: the one WM_SETFONT gave it, or 0 for the
// system font.
HFONT controlFont(HWND ctl);
// The height of a line of the control's font (tmHeight).
int controlLineHeight(HWND ctl);
// The width of a text in the control's font.
int controlTextWidth(HWND ctl, const std::string& text);

RECT clientRectOf(HWND hwnd);

// A DC on the client area with the control's font selected, released when
// the object goes. The control's caret, if it has it, is hidden meanwhile.
class ControlDC {
  public:
    explicit ControlDC(HWND hwnd);
    ~ControlDC();
    ControlDC(const ControlDC&) = delete;
    ControlDC& operator=(const ControlDC&) = delete;
    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }

  private:
    OffWhilePainting overlays_;
    CaretOffScreen caret_;
    HWND hwnd_;
    HDC dc_;
};

// BeginPaint and EndPaint, with the control's font selected.
class ControlPaint {
  public:
    explicit ControlPaint(HWND hwnd);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    HDC get() const { return ps_.hdc; }
    operator HDC() const { return ps_.hdc; }
    const PAINTSTRUCT& paint() const { return ps_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_;
};

// Gives a control the focus because it was clicked: in a dialog through
// the dialog manager, which also moves the default push button's look.
void focusFromClick(HWND ctl);

// A point of a mouse message's lParam (client coordinates) on the screen.
POINT screenPointOf(HWND hwnd, LPARAM lParam);

// Whether a window and its parents are visible: whether drawing now shows.
bool showing(HWND hwnd);

} // namespace win16::user
