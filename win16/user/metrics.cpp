// System metrics and figures of USER: VGA values of Windows 3.1.
#include <array>

#include "system.h"
#include "user/internal.h"

using namespace win16;
using namespace win16::user;

extern "C" {

// Answers size and timing queries with fixed VGA figures in pixels; the screen size and the
// free-resource figure come from the shared user state instead. The window code takes its frame,
// caption and scroll bar widths from here, so changing a figure moves layout, hit testing and
// painting together. An index without a case gives 0.
int WINAPI GetSystemMetrics(int nIndex) {
    UserState& u = userState();
    switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN: return u.screenWidth;
        case SM_CYSCREEN: return u.screenHeight;
        // The caption's 20 rows come off the height, so a 480-row screen gives 460.
        case SM_CYFULLSCREEN: return u.screenHeight - 20;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL: return 17;
        case SM_CYCAPTION: return 20;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 4;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CYMENU: return 18;
        case SM_MOUSEPRESENT: return 1;
        case SM_CXMIN:
        case SM_CXMINTRACK: return 100;
        case SM_CYMIN:
        case SM_CYMINTRACK: return 28;
        case SM_CXSIZE:
        case SM_CYSIZE: return 18;
        // The frame of a sizable window: WIN.INI's default BorderWidth of 3
        // and the border line.
        case SM_CXFRAME:
        case SM_CYFRAME: return 4;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING: return 75;
        default: return 0;
    }
}

UINT WINAPI GetFreeSystemResources(UINT fuSysResource) {
    (void)fuSysResource;
    // The same figure answers whichever resource kind is asked for.
    return UINT(userState().freeResources);
}

UINT WINAPI GetDoubleClickTime(void) {
    // In milliseconds.
    return 500;
}

void WINAPI MessageBeep(UINT) {}

} // extern "C"
