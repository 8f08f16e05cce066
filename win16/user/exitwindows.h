// Thrown by ExitWindows when every task agreed: the simulated Windows is
// over (or restarts, for EW_RESTARTWINDOWS), and whoever runs it decides
// what comes next.
#pragma once

#include <windows.h>

namespace win16 {

struct WindowsEnded {
    DWORD code;
    bool restart() const { return LOWORD(code) == EW_RESTARTWINDOWS; }
};

} // namespace win16
