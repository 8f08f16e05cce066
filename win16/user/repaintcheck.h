// The proof that the screen is right: the picture on the screen compared,
// pixel for pixel, with the one every visible window paints from scratch.
//
// The check takes the framebuffer as it is, then has the desktop and every
// visible window, bottom to top, paint itself again (frame, background and
// client, each by its own task's window procedure, as after a full
// invalidation) onto a framebuffer filled with a colour no VGA pixel has,
// and compares the two. Afterwards everything is as it was: the framebuffer,
// every window's update region, the observer (nothing of the repaint reaches
// a transcript), the GDI counters and the bits saved under CS_SAVEBITS
// windows. What the system draws over the windows by inverting pixels (the
// caret, the outline of a window being moved or sized) is lifted before and
// laid again after (user/overlay.h), so that it comes out as it was.
//
// Only a settled screen is compared: while a window still waits to be
// painted, the picture is not finished and the check says so instead.
#pragma once

#include <filesystem>
#include <string>
#include <windows.h>

#include "gdi/gdi.h"

namespace win16::user {

struct RepaintCheck {
    // Why nothing was compared (a window still waits to be painted), or
    // empty.
    std::string unsettled;
    // The pixels that differ and the rectangle around them.
    long differing = 0;
    RECT bounds{0, 0, 0, 0};
    // The picture on the screen and the fresh one (kept when they differ).
    gdi::Screen screen;
    gdi::Screen fresh;

    bool compared() const { return unsettled.empty(); }
    bool same() const { return compared() && differing == 0; }
};

// Compares the screen with a fresh repaint of every visible window.
RepaintCheck checkFreshRepaint();

// Writes STEM-screen.png, STEM-fresh.png and STEM-diff.png (the screen
// dimmed, each differing pixel in red); false with a message on failure.
bool writeRepaintPictures(const RepaintCheck& check, const std::filesystem::path& stem,
                          std::string* error);

// A sentence for a failure message: how many pixels differ and where.
std::string describeDifference(const RepaintCheck& check);

} // namespace win16::user
