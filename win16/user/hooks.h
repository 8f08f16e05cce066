// Parts of USER that live in their own files and that DefWindowProc
// reaches when they are linked in: the system-menu tracking (menus) and the
// move and size loops.
#pragma once

#include <windows.h>

namespace win16::user {

// Opens a window's system menu (a click on its box, Alt+Space, a click on
// an icon) and carries out the command chosen.
__attribute__((weak)) void trackSystemMenu(HWND hwnd, WPARAM command, LPARAM lParam);
// The modal loop that moves or sizes a window with the keyboard or mouse.
__attribute__((weak)) void trackMoveSize(HWND hwnd, WPARAM command, LPARAM lParam);

} // namespace win16::user
