// DOS programs under Windows: WINOLDAP runs each in a DOS session window.
#pragma once

#include <string>
#include <windows.h>

namespace win16::kernel {

// Starts a DOS session for the .COM, .BAT or .PIF file at `dosPath` (a
// full DOS path) with the command tail. Its window exists when this
// returns, shown with `show`. Returns the session's instance handle.
UINT startDosProgram(const std::string& dosPath, const std::string& commandTail, UINT show);

} // namespace win16::kernel
