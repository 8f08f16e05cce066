// GetWindowsDirectory and GetSystemDirectory.
#include <cstring>
#include <string>
#include <windows.h>

#include "kernel/drives.h"
#include "kernel/state.h"
#include "system.h"

namespace {

// Copies the path with its NUL and returns its length; when the buffer is
// too small, leaves it alone and returns the size needed (with the NUL).
UINT copyDirectory(const std::string& path, LPSTR buffer, UINT size) {
    if (!buffer || size <= path.size())
        return UINT(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return UINT(path.size());
}

} // namespace

extern "C" {

UINT WINAPI GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    return copyDirectory(win16::sys().kernel->drives.windowsDirectory(), lpszSysPath, cbSysPath);
}

UINT WINAPI GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    return copyDirectory(win16::sys().kernel->drives.systemDirectory(), lpszSysPath, cbSysPath);
}

} // extern "C"
