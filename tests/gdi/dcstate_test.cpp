// The DC's state: attributes, SaveDC and RestoreDC, mapping and origins,
// GetDeviceCaps.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Checks what a DC remembers and how that state turns logical points into pixels. A fresh fixture,
// and with it a fresh screen DC, is built for each test, so the tests can count on default
// attributes and an empty save stack. Many checks rely on setters and SelectObject returning the
// previous value, which reads and changes the state in one call. The last tests look at device
// capabilities, a differently sized display and the window a DC belongs to.
class DCStateTest : public GdiTest {
  protected:
    HDC dc = screenDC();
};

TEST_F(DCStateTest, ANewDCHasTheDefaultAttributes) {
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetWindowOrg(dc), DWORD(0));
    EXPECT_EQ(GetViewportOrg(dc), DWORD(0));
    // There is no separate read here: the default shows as the previous value, and the call leaves
    // the DC changed.
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));
}

TEST_F(DCStateTest, SettersReturnThePreviousValue) {
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(GetTextColor(dc), RGB(4, 5, 6)) << "kept as given, not as drawn";
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // A refused value returns 0 and leaves the mode alone, as the next line confirms.
    EXPECT_EQ(SetBkMode(dc, 99), 0) << "no such mode";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // The raster operations run from 1 to 16, so 0 and 17 are the nearest values outside.
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(SetMapMode(dc, MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 0), 0);
    EXPECT_EQ(SetWindowOrg(dc, 3, 4), DWORD(0));
    // Origins come back packed, x in the low word and y in the high word: (3, 4) is 4 * 65536 + 3.
    EXPECT_EQ(SetWindowOrg(dc, 0, 0), DWORD(MAKELONG(3, 4)));
}

TEST_F(DCStateTest, SaveAndRestoreBringBackEverything) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetViewportOrg(dc, 10, 20);
    MoveTo(dc, 5, 6);
    SelectObject(dc, pen);
    int second = SaveDC(dc);
    EXPECT_EQ(second, 2);
    SetTextColor(dc, RGB(0, 255, 0));
    SelectObject(dc, GetStockObject(WHITE_PEN));

    // -1 means the latest saved level, here the second: red text with the red pen selected.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    // Selecting the pen over itself reads the current pen without changing it.
    EXPECT_EQ(SelectObject(dc, pen), pen);

    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetViewportOrg(dc), DWORD(0));
    // MoveTo returns the old position, so 0 shows that (5, 6) was undone.
    EXPECT_EQ(MoveTo(dc, 0, 0), DWORD(0));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen)) << "no state holds the pen any more";
}

TEST_F(DCStateTest, RestoreDCRefusesLevelsThatAreNotSaved) {
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, 1));
    int level = SaveDC(dc);
    EXPECT_FALSE(RestoreDC(dc, level + 1));
    // Levels start at 1 and relative ones are negative, so 0 names neither.
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_FALSE(RestoreDC(dc, level)) << "a level is restored once";
}

TEST_F(DCStateTest, RestoringAnOlderLevelDiscardsTheNewerOnes) {
    SaveDC(dc);
    SetTextColor(dc, RGB(255, 0, 0));
    SaveDC(dc);
    SaveDC(dc);
    // Levels 1, 2 and 3 exist, and the colour changed after the first. Restoring 1 uses it up and
    // drops 2 and 3, so -1 finds nothing and numbering starts again at 1.
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_EQ(SaveDC(dc), 1);
}

TEST_F(DCStateTest, OriginsShiftWhereLogicalPointsLand) {
    paintScreen(kWhite);
    // The window origin is subtracted and the viewport origin added: 10 - 10 + 0 = 0 here, and 1 -
    // 0 + 50 = 51 below.
    SetWindowOrg(dc, 10, 10);
    SetPixel(dc, 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(pixel(0, 0), kBlack);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 50, 60);
    SetPixel(dc, 1, 1, RGB(0, 0, 0));
    EXPECT_EQ(pixel(51, 61), kBlack);
    EXPECT_EQ(GetViewportOrg(dc), DWORD(MAKELONG(50, 60)));
}

TEST_F(DCStateTest, MetricModeCountsTenthsOfAMillimetreUpwards) {
    paintScreen(kWhite);
    SetMapMode(dc, MM_LOMETRIC);
    // Positive y goes up in this mode, so the origin moves to the bottom row; from the top row,
    // the points would land off the screen.
    SetViewportOrg(dc, 0, 479);
    // The display is 208 mm wide: 2080 tenths are its 640 pixels.
    SetPixel(dc, 1040, 0, RGB(0, 0, 0));
    EXPECT_EQ(pixel(320, 479), kBlack);
    SetPixel(dc, 0, 780, RGB(0, 0, 0));
    // The height is 156 mm: 780 of 1560 tenths is half of 480 rows, or 240.
    EXPECT_EQ(pixel(0, 479 - 240), kBlack);
}

TEST_F(DCStateTest, TheDisplayIsAVga) {
    struct Row {
        int index;
        int value;
        const char* name;
    } rows[] = {
        {HORZRES, 640, "HORZRES"},      {VERTRES, 480, "VERTRES"},
        {BITSPIXEL, 1, "BITSPIXEL"},    {PLANES, 4, "PLANES"},
        {NUMCOLORS, 16, "NUMCOLORS"},   {LOGPIXELSX, 96, "LOGPIXELSX"},
        {LOGPIXELSY, 96, "LOGPIXELSY"}, {4, 208, "HORZSIZE"},
        {6, 156, "VERTSIZE"},
    };
    HDC memory = CreateCompatibleDC(dc);
    for (const Row& row : rows) {
        EXPECT_EQ(GetDeviceCaps(dc, row.index), row.value) << row.name;
        // A memory DC reports the display it is compatible with, not the size of its own bitmap.
        EXPECT_EQ(GetDeviceCaps(memory, row.index), row.value) << row.name << " (memory DC)";
    }
    EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & 0x0001) << "RC_BITBLT";
    EXPECT_EQ(GetDeviceCaps(0x1234, HORZRES), 0);
    DeleteDC(memory);
}

TEST_F(DCStateTest, TheScreenSizeComesFromTheConfiguration) {
    win16::Config config;
    config.screenWidth = 800;
    config.screenHeight = 600;
    win16::System big(config);
    // Makes the 800 × 600 system the current one until the scope ends. The scope is declared after
    // the system, so it is destroyed first.
    win16::SystemScope scope(big);
    HDC d = win16::gdi::createScreenDC(0, POINT{0, 0}, win16::gdi::Region(RECT{0, 0, 800, 600}));
    EXPECT_EQ(GetDeviceCaps(d, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(d, VERTRES), 600);
    EXPECT_EQ(win16::gdi::screen().width, 800);
    EXPECT_EQ(win16::gdi::screen().pixels.size(), 800u * 600u);
    win16::gdi::releaseScreenDC(d);
    EXPECT_FALSE(win16::gdi::isDC(d));
}

TEST_F(DCStateTest, ScreenDCsKnowTheirWindow) {
    HDC w = win16::gdi::createScreenDC(0x1234, POINT{0, 0}, win16::gdi::Region(RECT{0, 0, 1, 1}));
    EXPECT_EQ(win16::gdi::screenDCWindow(w), 0x1234);
    // The window is not passed on: a DC made from a window's DC belongs to none.
    HDC memory = CreateCompatibleDC(w);
    EXPECT_EQ(win16::gdi::screenDCWindow(memory), 0);
    DeleteDC(memory);
    win16::gdi::releaseScreenDC(w);
    EXPECT_EQ(win16::gdi::screenDCWindow(w), 0);
}

} // namespace
