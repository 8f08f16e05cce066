// The desktop window: the background behind every window, and a
// double-click that asks the shell for the task list. The titles under the
// icons are windows of their own (icontitle.cpp).
#include "gdi/gdi.h"
#include "system.h"
#include "user/controls.h"
#include "user/internal.h"

namespace win16::user {

namespace {

LRESULT CALLBACK desktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: PaintDesktop(HDC(wParam)); return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCHITTEST: return HTCLIENT;
        case WM_LBUTTONDBLCLK:
            if (userState().taskListHandler)
                userState().taskListHandler(hwnd, short(LOWORD(lParam)), short(HIWORD(lParam)));
            return 0;
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerDesktopClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = desktopProc;
    wc.lpszClassName = "Desktop";
    registerSystemClass(wc);
}

} // namespace win16::user

// The desktop's background (COLOR_BACKGROUND) over what the DC may draw on,
// aligned to the screen, whichever window's DC it is.
extern "C" void WINAPI PaintDesktop(HDC hdc) {
    RECT box;
    if (GetClipBox(hdc, &box) == NULLREGION)
        return;
    FillRect(hdc, &box, win16::gdi::sysColorBrush(COLOR_BACKGROUND));
}
