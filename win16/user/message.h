// Pointers in message parameters.
//
// Windows 3.1 passes far pointers in the 32-bit lParam (WM_SETTEXT,
// WM_CREATE, LB_ADDSTRING, ...). On this flat 64-bit machine a pointer
// does not fit 32 bits, so the sender hands over a token that stands for
// the pointer and the receiver turns it back. Tokens are taken from a ring
// large enough for any depth of nested sends; 0 stays the null pointer.
#pragma once

#include <windows.h>

namespace win16::user {

LPARAM pointerParam(const void* p);
void* paramPointerRaw(LPARAM token);

template <typename T>
T* paramPointer(LPARAM token) {
    return static_cast<T*>(paramPointerRaw(token));
}

} // namespace win16::user
