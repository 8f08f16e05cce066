#include "dosscreen.h"

#include <windows.h>

#include "gdi/gdi.h"

namespace orvo {

namespace {

// VGA text mode on this screen: light grey on black, cells of 8 × 16.
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr BYTE kOemCharset = 255; // the character set of the DOS screen
// Windows 3.1 was started with WIN from the prompt of the root folder
// (AUTOEXEC.BAT sets PROMPT $P$G); after it DOS shows the prompt again.
constexpr const char* kLines[] = {"C:\\>win", "", "C:\\>_"};

} // namespace

void paintDosScreen() {
    win16::gdi::Screen& s = win16::gdi::screen();
    RECT whole{0, 0, s.width, s.height};
    HDC dc = win16::gdi::createScreenDC(0, POINT{0, 0}, win16::gdi::Region(whole));
    if (!dc)
        return;
    FillRect(dc, &whole, HBRUSH(GetStockObject(BLACK_BRUSH)));
    HFONT font = CreateFont(kCellHeight, kCellWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            kOemCharset, 0, 0, 0, FIXED_PITCH | FF_MODERN, "Terminal");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(192, 192, 192));
    int y = 0;
    for (const char* line : kLines) {
        TextOut(dc, 0, y, line, lstrlen(line));
        y += kCellHeight;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    win16::gdi::releaseScreenDC(dc);
}

} // namespace orvo
