// System menus: the menu behind a window's system-menu box, which every
// window with WS_SYSMENU has, and the items the system grays in it.
#pragma once

#include <windows.h>

#include "user/window.h"

namespace win16::user {

// A new copy of the default system menu for a window: the Windows 3.1
// menu of a top-level window, or the one of a document window inside an
// application (a child window with WS_SYSMENU).
HMENU createSystemMenu(const Window& w);
// Grays or enables the window-state items of a system menu for the
// window's style and state, as the system does each time the window opens
// its own system menu.
void applySystemMenuGraying(const Window& w, HMENU menu);

} // namespace win16::user
