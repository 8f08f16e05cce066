// The desktop window: the background, the titles under the icons, and a
// double-click that asks the shell for the task list.
#include "gdi/gdi.h"
#include "system.h"
#include "user/controls.h"
#include "user/internal.h"

namespace win16::user {

namespace {

void paintIconTitles(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, gdi::sysColor(COLOR_WINDOWTEXT));
    for (HWND h : topLevelWindows()) {
        Window* w = window(h);
        if (!w || !(w->style & WS_MINIMIZE) || !(w->style & WS_VISIBLE))
            continue;
        RECT r = iconTitleRect(*w);
        DrawText(dc, w->text.c_str(), int(w->text.size()), &r,
                 DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

LRESULT CALLBACK desktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT r{0, 0, state().screenWidth, state().screenHeight};
            FillRect(HDC(wParam), &r, gdi::sysColorBrush(COLOR_BACKGROUND));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            paintIconTitles(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCHITTEST: return HTCLIENT;
        case WM_LBUTTONDBLCLK:
            if (state().taskListHandler)
                state().taskListHandler(hwnd, short(LOWORD(lParam)), short(HIWORD(lParam)));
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
