// What DefWindowProc paints for a minimized window. An icon stands on the
// desktop: its background is the desktop's, pattern and all, drawn where
// the icon's picture leaves it out. A class with an icon has the system
// draw that icon (WM_PAINTICON); a class without one has the application
// paint its minimized window on WM_PAINT, and DefWindowProc draws the
// system's default picture there, a window with a caption bar.
#include "gdi/gdi.h"
#include "system.h"
#include "user/internal.h"

namespace win16::user {

LRESULT eraseIconBackground(HDC dc) {
    PaintDesktop(dc);
    return 1;
}

namespace {

// Where a 32 × 32 picture goes in the icon: centred.
POINT iconOrigin(const Window& w) {
    int cx = w.client.right - w.client.left, cy = w.client.bottom - w.client.top;
    return POINT{(cx - GetSystemMetrics(SM_CXICON)) / 2, (cy - GetSystemMetrics(SM_CYICON)) / 2};
}

void paintDefaultIcon(HDC dc, int x, int y) {
    RECT outer{x + 2, y + 2, x + 30, y + 30};
    FillRect(dc, &outer, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT inner{x + 3, y + 3, x + 29, y + 29};
    FillRect(dc, &inner, (HBRUSH)GetStockObject(WHITE_BRUSH));
    RECT bar{x + 3, y + 3, x + 29, y + 9};
    FillRect(dc, &bar, gdi::sysColorBrush(COLOR_ACTIVECAPTION));
}

} // namespace

void paintClassIcon(Window& w) {
    HWND hwnd = w.hwnd;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Window* again = window(hwnd);
    if (dc && again && again->cls && again->cls->icon) {
        POINT at = iconOrigin(*again);
        DrawIcon(dc, at.x, at.y, again->cls->icon);
    }
    EndPaint(hwnd, &ps);
}

void paintIconWithoutClassIcon(Window& w) {
    HWND hwnd = w.hwnd;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (Window* again = window(hwnd); dc && again) {
        POINT at = iconOrigin(*again);
        paintDefaultIcon(dc, at.x, at.y);
    }
    EndPaint(hwnd, &ps);
}

} // namespace win16::user
