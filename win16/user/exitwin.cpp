// ExitWindows: every top-level window is asked whether Windows may end;
// Windows ends (or restarts) only when all agree.
#include <vector>

#include "kernel/task.h"
#include "observer.h"
#include "system.h"
#include "user/exitwindows.h"
#include "user/internal.h"

using namespace win16;
using namespace win16::user;

extern "C" BOOL WINAPI ExitWindows(DWORD dwReturnCode, UINT) {
    std::vector<HWND> asked;
    for (HWND h : topLevelWindows()) {
        if (!IsWindow(h))
            continue;
        if (!sendMessage(h, WM_QUERYENDSESSION, 0, 0)) {
            // Refused: those that agreed hear that Windows goes on; the
            // refusing window and those never asked hear nothing.
            for (HWND a : asked)
                if (IsWindow(a))
                    sendMessage(a, WM_ENDSESSION, FALSE, 0);
            if (Observer* o = sys().observer)
                o->exitWindowsRefused(kernel::currentTaskHandle(), dwReturnCode,
                                      IsWindow(h) ? h : 0);
            return FALSE;
        }
        asked.push_back(h);
    }
    for (HWND a : asked)
        if (IsWindow(a))
            sendMessage(a, WM_ENDSESSION, TRUE, 0);
    if (Observer* o = sys().observer)
        o->exitWindows(kernel::currentTaskHandle(), dwReturnCode, true);
    // Windows ends here: ExitWindows never returns to its caller.
    throw WindowsEnded{dwReturnCode};
}
