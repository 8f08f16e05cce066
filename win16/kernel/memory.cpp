// GetFreeSpace: the free global heap, as the configuration gives it.
#include <windows.h>

#include "system.h"

extern "C" {

// The flags (GMEM_NOT_BANKED) make no difference in Windows 3.1.
DWORD WINAPI GetFreeSpace(UINT fuFlags) {
    (void)fuFlags;
    return DWORD(win16::sys().config.freeMemory);
}

} // extern "C"
