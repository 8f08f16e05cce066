// Parts of USER that live in their own files and that DefWindowProc
// reaches when they are linked in: the system-menu tracking (menus) and the
// move and size loops, and the scroll bars of ordinary windows.
#pragma once

#include <windows.h>

namespace win16::user {

struct Window;

// Opens a window's system menu (a click on its box, Alt+Space, a click on
// an icon) and carries out the command chosen.
void trackSystemMenu(HWND hwnd, WPARAM command, LPARAM lParam);
// The modal loop that moves or sizes a window with the keyboard or mouse.
void trackMoveSize(HWND hwnd, WPARAM command, LPARAM lParam);
// Draws a top-level window's menu bar on a DC of the whole window (menus).
void paintMenuBar(Window& w, HDC windowDC);
// The modal loop that follows a press on a window's own scroll bar (SB_HORZ
// or SB_VERT) at a screen point, until the button is released.
void trackScrollBar(HWND hwnd, int bar, POINT screenPt);
// Draws a window's own scroll bars (WS_HSCROLL, WS_VSCROLL) on a DC of its
// whole window (GetWindowDC).
void paintScrollBars(HWND hwnd, HDC windowDC);

} // namespace win16::user
