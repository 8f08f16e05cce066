// The desktop window: the background, the titles under the icons, and a
// double-click that asks the shell for the task list.
#include "gdi/gdi.h"
#include "system.h"
#include "user/controls.h"
#include "user/internal.h"

namespace win16::user {

namespace {

// The titles under the icons: black on the desktop, cut to the icon
// spacing, and the active icon's whole, in the colours of an active
// caption.
void paintIconTitles(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    // The active icon's title last: it is wider and lies over its
    // neighbours'.
    for (bool activeOne : {false, true}) {
        for (HWND h : topLevelWindows()) {
            Window* w = window(h);
            if (!w || !(w->style & WS_MINIMIZE) || !(w->style & WS_VISIBLE) ||
                w->frameActive != activeOne)
                continue;
            RECT r = iconTitleRect(*w);
            if (activeOne)
                FillRect(dc, &r, gdi::sysColorBrush(COLOR_ACTIVECAPTION));
            SetTextColor(dc, gdi::sysColor(activeOne ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
            // A title cut to the spacing shows its beginning.
            RECT text{r.left + 2, r.top, r.right - 2, r.bottom};
            DWORD ext = GetTextExtent(dc, w->text.c_str(), int(w->text.size()));
            UINT align = LOWORD(ext) > text.right - text.left ? DT_LEFT : DT_CENTER;
            DrawText(dc, w->text.c_str(), int(w->text.size()), &text,
                     align | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

LRESULT CALLBACK desktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT r{0, 0, userState().screenWidth, userState().screenHeight};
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
