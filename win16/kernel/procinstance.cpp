// MakeProcInstance and FreeProcInstance.
//
// In Windows 3.1 a procedure instance is a small thunk that loads the
// instance's data segment before jumping to the procedure. The stand-in has
// no segments (each instance's data is swapped in when the instance runs),
// so the instance of a procedure is the procedure itself and freeing it
// does nothing.
#include <windows.h>

extern "C" {

FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hinst) {
    (void)hinst;
    return lpProc;
}

void WINAPI FreeProcInstance(FARPROC lpProc) {
    (void)lpProc;
}

} // extern "C"
