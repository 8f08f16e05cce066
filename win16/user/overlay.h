// What the system draws over the windows' own pictures by inverting pixels,
// and which no window paints: the caret, the outline that shows where a
// window being moved or sized will go. Whoever draws one registers it while
// it is on the screen, so that whoever must see the windows' pictures alone
// (the fresh-repaint check, user/repaintcheck.h) can take it off and put it
// back exactly as it was, without changing its own state (a caret's blink
// phase, an outline's place).
#pragma once

namespace win16::user {

class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    // Takes it off the screen, if it is drawn there now.
    virtual void lift() = 0;
    // Draws it again where lift() took it away.
    virtual void lay() = 0;
    // Whether it is taken off while any window paints (OffWhilePainting).
    // The move outline is: it lies over every window, and a window that
    // paints beneath it (one it uncovered, another task's) would leave
    // the inverted pixels half overwritten. The caret is not: the painting
    // of its own window hides it (BeginPaint, the controls' drawing).
    virtual bool offWhilePainting() const { return false; }
};

void addOverlay(ScreenOverlay* overlay);
void removeOverlay(ScreenOverlay* overlay);

// Lifts every overlay, the last one added first; layOverlays lays them
// again in the order they were added.
void liftOverlays();
void layOverlays();

// While a window paints (WM_PAINT, WM_NCPAINT, a control drawing at once),
// the overlays that ask for it are off the screen; the outermost painting
// lays them again when it ends. The fresh-repaint check has lifted every
// overlay already and is left alone.
class OffWhilePainting {
  public:
    OffWhilePainting();
    ~OffWhilePainting();
    OffWhilePainting(const OffWhilePainting&) = delete;
    OffWhilePainting& operator=(const OffWhilePainting&) = delete;

  private:
    bool lifted_ = false;
};

} // namespace win16::user
