// Scroll bars: the SCROLLBAR control and the bars of WS_VSCROLL and
// WS_HSCROLL windows share their layout, their drawing and the way a press
// of the mouse is followed.
//
// Layout along a bar of length L (Windows 3.1 on VGA): an arrow button at
// each end, SM_CYVSCROLL long (SM_CXHSCROLL across a horizontal bar), or
// half the bar when it is shorter than two arrows; the shaft between them;
// the thumb, SM_CYVTHUMB long (SM_CXHTHUMB), whose frame lies on the
// arrows' frames at either end of its travel. The thumb is not shown when
// the range is empty, the bar disabled or the shaft too short for it.
#pragma once

#include <windows.h>

#include "user/window.h"

namespace win16::user {

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The parts of a bar, in the coordinates of the rectangle it was laid out in.
struct ScrollLayout {
    bool vertical = true;
    RECT bar{};
    RECT lineUp{}, lineDown{}; // the arrow buttons (up/left, down/right)
    RECT shaft{};              // between the arrows
    RECT thumb{};              // empty when there is no thumb
    bool hasThumb = false;
    int arrow = 0;       // the arrows' length along the bar
    int thumbSize = 0;   // the thumb's length along the bar
    int travelStart = 0; // where the thumb's leading edge is at the range's minimum
    int travel = 0;      // how far it moves from the minimum to the maximum
};

ScrollLayout scrollLayout(const RECT& bar, bool vertical, const ScrollBarInfo& info, bool enabled);
ScrollPart scrollHit(const ScrollLayout& layout, POINT pt);
// The rectangle of a part (the page parts run between the thumb and the
// arrows); empty for None or a missing thumb.
RECT scrollPartRect(const ScrollLayout& layout, ScrollPart part);
// The thumb position whose thumb starts `pixel` along the bar (clamped).
int scrollPosFromPixel(const ScrollLayout& layout, const ScrollBarInfo& info, int pixel);
// Where the thumb starts along the bar for a position.
int scrollPixelFromPos(const ScrollLayout& layout, const ScrollBarInfo& info, int pos);

// Where the thumb is drawn: where the position puts it, or where the mouse
// drags it; empty when the bar shows no thumb.
RECT scrollThumbShown(const ScrollLayout& layout, const ScrollBarInfo& info);

// Draws a bar in `bar` (coordinates of `dc`) with what `info` says of a
// press being followed; `shaft` paints the shaft.
void paintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarInfo& info, bool enabled,
                    HBRUSH shaft);

// The scroll bar `bar` of `hwnd`: SB_CTL for a scroll bar control,
// SB_VERT or SB_HORZ for a window's own bars. Null when it has none.
ScrollBarInfo* scrollBarInfo(HWND hwnd, int bar);
// Where a bar is and its parts, in screen coordinates (for the front ends,
// which press on them, and for tests). False when the window does not
// show that bar.
bool scrollBarGeometry(HWND hwnd, int bar, ScrollLayout* screen);
// Draws a bar of `hwnd` now, as it stands.
void redrawScrollBar(HWND hwnd, int bar);
// Whether a window's own bar (SB_VERT, SB_HORZ) is shown.
bool windowHasScrollBar(HWND hwnd, int bar);
// The rectangle of a window's own bar in the window's coordinates
// (GetWindowDC); empty when it has none.
RECT windowScrollBarRect(HWND hwnd, int bar);
// Sets a bar's range without the hiding of a window's bar that an empty
// range brings (list boxes with LBS_DISABLENOSCROLL keep theirs).
void setScrollRangeKeepShown(HWND hwnd, int bar, int min, int max, bool redraw);

// Follows one press of the mouse on a bar: the codes of the part pressed
// go to the bar's owner (a control's parent, or the window itself) as
// WM_VSCROLL / WM_HSCROLL, Win16-packed: wParam the code, lParam
// MAKELONG(position, hwnd of the control or 0).
class ScrollTracker {
  public:
    // Starts at a screen point; false when the point is on no part that
    // acts (or the bar is disabled).
    bool press(HWND hwnd, int bar, POINT screenPt);
    void move(POINT screenPt);
    void release(POINT screenPt);
    // Ends the press without a release (capture lost, window going).
    void cancel();
    bool active() const { return active_; }
    HWND owner() const { return hwnd_; }

  private:
    void send(UINT code, int pos);
    // Shows the state of the press on the bar.
    void show(ScrollPart part, bool inside, int thumbPixel);
    void finish();

    bool active_ = false;
    HWND hwnd_ = 0;
    int bar_ = SB_CTL;
    ScrollPart part_ = ScrollPart::None;
    int grab_ = 0;     // where along the thumb the mouse took it
    int trackPos_ = 0; // the position the dragged thumb stands for
};

// The scroll bar control's side of these (user/scrollbar.cpp): its range
// and position, whether it is vertical, and its redrawing.
ScrollBarInfo* scrollControlInfo(HWND hwnd);
void redrawScrollControl(HWND hwnd);

// Sends a bar's code to its owner as the tracker does (the keyboard
// interface of the control uses it too).
void sendScrollCode(HWND hwnd, int bar, UINT code, int pos);

} // namespace win16::user
