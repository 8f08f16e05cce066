// KERNEL's string functions: lstrlen, lstrcpy, lstrcpyn, lstrcat, lstrcmp
// and lstrcmpi.
//
// A null pointer faults in Windows 3.1; here a null source reads as the
// empty string and a null destination is left alone (the call returns
// null), so that a faulty caller does not bring the whole session down.
#include <cstring>
#include <string_view>
#include <windows.h>

#include "kernel/collation.h"

namespace {
std::string_view view(LPCSTR s) {
    return s ? std::string_view(s) : std::string_view();
}
} // namespace

extern "C" {

int WINAPI lstrlen(LPCSTR lpszString) {
    return lpszString ? int(std::strlen(lpszString)) : 0;
}

LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) {
    if (!lpszString1)
        return nullptr;
    std::string_view src = view(lpszString2);
    std::memmove(lpszString1, src.data(), src.size());
    lpszString1[src.size()] = '\0';
    return lpszString1;
}

// New in Windows 3.1: at most cChars - 1 characters and a NUL; nothing is
// written when cChars is 0 or negative.
LPSTR WINAPI lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars) {
    if (!lpszString1)
        return nullptr;
    if (cChars <= 0)
        return lpszString1;
    std::string_view src = view(lpszString2);
    size_t n = src.size() < size_t(cChars - 1) ? src.size() : size_t(cChars - 1);
    std::memmove(lpszString1, src.data(), n);
    lpszString1[n] = '\0';
    return lpszString1;
}

LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2) {
    if (!lpszString1)
        return nullptr;
    std::string_view src = view(lpszString2);
    char* end = lpszString1 + std::strlen(lpszString1);
    std::memmove(end, src.data(), src.size());
    end[src.size()] = '\0';
    return lpszString1;
}

// The language driver's collation (kernel/collation.h), not code order.
int WINAPI lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2) {
    return win16::kernel::collate(view(lpszString1), view(lpszString2));
}

int WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
    return win16::kernel::collateIgnoreCase(view(lpszString1), view(lpszString2));
}

} // extern "C"
