// The Control Panel (CONTROL.EXE in the Windows directory), as the
// stand-in's own application.
#pragma once

#include <string>
#include <windows.h>

namespace win16::desktop {

// Starts a Control Panel task. The command tail picks what it opens:
// "color" the Color settings, "desktop" the Desktop settings (each a
// window captioned exactly "Color" or "Desktop"), anything else the
// Control Panel window with its icons. The window exists when this
// returns, shown with `show` (hidden for SW_HIDE). The task ends when its
// last window closes. Returns the task's instance handle.
UINT startControlPanel(const std::string& commandTail, UINT show);

} // namespace win16::desktop
