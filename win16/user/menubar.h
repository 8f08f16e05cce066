// The menu bar of a top-level window: laid out along the line under the
// caption, drawn with the frame, and tracked when the user clicks it or
// types Alt and a mnemonic.
#pragma once

#include <vector>
#include <windows.h>

#include "user/window.h"

namespace win16::user {

// The band the bar takes, in screen coordinates (the line under it
// excluded); empty for a window without a menu bar.
RECT menuBarRect(const Window& w);
// Where the bar's items are, in screen coordinates (a separator has an
// empty rectangle).
std::vector<RECT> layoutMenuBar(const Window& w);
// The bar item under a screen point, or -1.
int menuBarItemAt(const Window& w, POINT pt);
// Draws the bar on a DC of the whole window.
void paintMenuBar(Window& w, HDC windowDC);

// A click on the bar at a screen point: the item's menu drops down.
void trackMenuBar(HWND hwnd, POINT pt);
// Alt and a character: the bar item with that mnemonic drops down; with
// none, a beep.
void trackMenuBarKey(HWND hwnd, BYTE ch);

} // namespace win16::user
