// ArrangeIconicWindows: lines the icons of a window's minimized children up
// along the bottom of its client area, the way the Windows 3.1 shell's
// "Arrange Icons" does for the desktop.
//
// The cells are SM_CXICONSPACING wide and SM_CYICONSPACING high, filled from
// the bottom-left corner to the right, as many to a row as fit entirely
// (8 on a 640-pixel VGA screen), then the row above. The icons are taken in
// Z-order from the top. Within its cell an icon is centred across and lies
// kIconTop pixels below the cell's top, so that its title, wrapped onto
// several lines, fits in the cell beneath it (iconCell); newly minimized
// windows are placed on the same grid (winpos.cpp's nextIconPosition),
// which therefore sees the arranged cells as taken. The titles move with
// their icons (icontitle.cpp).
//
// Only visible icons take a cell: a hidden minimized window is left where
// it is, as nextIconPosition does not count it either.
//
// The result is the height of a row of icons (SM_CYICONSPACING), or 0 when
// there was nothing to arrange (no icons, or no such window: a null handle
// is not taken for the desktop), as the Windows 3.0 reference describes it.
#include <algorithm>
#include <vector>

#include "system.h"
#include "user/internal.h"

namespace win16::user {

POINT iconCell(int index, int clientWidth, int clientHeight) {
    int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
    int ix = GetSystemMetrics(SM_CXICON);
    int perRow = std::max(1, clientWidth / sx);
    int col = index % perRow, row = index / perRow;
    int rowTop = clientHeight - (row + 1) * sy;
    return POINT{col * sx + (sx - ix) / 2, rowTop + kIconTop};
}

namespace {

UINT arrangeIconicWindows(HWND parent) {
    Window* p = window(parent);
    if (!p)
        return 0;
    std::vector<HWND> icons;
    for (HWND h : p->children)
        if (Window* w = window(h); w && (w->style & WS_MINIMIZE) && (w->style & WS_VISIBLE))
            icons.push_back(h);
    if (icons.empty())
        return 0;

    int width = p->client.right - p->client.left, height = p->client.bottom - p->client.top;
    int index = 0;
    for (HWND h : icons) {
        Window* w = window(h);
        if (!w || !(w->style & WS_MINIMIZE))
            continue; // gone or restored while an earlier one moved
        POINT cell = iconCell(index++, width, height);
        POINT screen{p->client.left + cell.x, p->client.top + cell.y};
        if (w->rect.left != screen.x || w->rect.top != screen.y) {
            setWindowPos(h, 0, cell.x, cell.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (!(w = window(h)))
                continue;
        }
        w->iconPos = screen;
    }
    return UINT(GetSystemMetrics(SM_CYICONSPACING));
}

} // namespace

} // namespace win16::user

extern "C" UINT WINAPI ArrangeIconicWindows(HWND hwnd) {
    return win16::user::arrangeIconicWindows(hwnd);
}
