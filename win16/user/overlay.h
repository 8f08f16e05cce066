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
};

void addOverlay(ScreenOverlay* overlay);
void removeOverlay(ScreenOverlay* overlay);

// Lifts every overlay, the last one added first; layOverlays lays them
// again in the order they were added.
void liftOverlays();
void layOverlays();

} // namespace win16::user
