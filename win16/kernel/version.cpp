// GetVersion: Windows 3.10 on MS-DOS 5.0.
#include <windows.h>

namespace {
// Low word: Windows major version in the low byte, minor in the high byte.
// High word: DOS major version in the high byte, minor in the low byte.
constexpr DWORD windowsVersion = 0x0A03;
constexpr DWORD dosVersion = 0x0500;
} // namespace

extern "C" {

DWORD WINAPI GetVersion(void) {
    return (dosVersion << 16) | windowsVersion;
}

} // extern "C"
