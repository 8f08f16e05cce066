// BitBlt, StretchBlt and PatBlt: the system-menu box copy the task list
// makes, conversions between monochrome and colour, raster operations.
#include <array>
#include <cstring>

#include "gdi/palette.h"
#include "gdi_fixture.h"

using namespace gditest;
using win16::gdi::kVgaPalette;

namespace {

class BlitTest : public GdiTest {
  protected:
    // Initialised when the fixture is constructed, which comes before SetUp. GoogleTest builds a
    // new fixture for each test, so each one asks for the DC again.
    HDC dc = screenDC();

    // A monochrome bitmap from rows of '#' (black, 0) and '.' (white, 1).
    static HBITMAP monoBitmap(std::initializer_list<const char*> rows) {
        // The first row sets the width for all of them, so there must be at least one row and none
        // may be shorter than the first.
        int h = int(rows.size()), w = int(std::strlen(*rows.begin()));
        // CreateBitmap expects every row padded to a 16-bit word: a width of 2 gives (17 / 16) * 2
        // = 2 bytes, and so does a width of 8. Starting from zero makes every pixel black until a
        // '.' sets its bit.
        std::vector<uint8_t> bits(size_t(((w + 15) / 16) * 2 * h), 0);
        int y = 0;
        for (const char* row : rows) {
            // The leftmost pixel is the high bit of its byte, so "#." becomes 0x40 and ".#"
            // becomes 0x80.
            for (int x = 0; x < w; ++x)
                if (row[x] == '.')
                    bits[size_t(y * ((w + 15) / 16) * 2 + x / 8)] |= uint8_t(0x80 >> (x % 8));
            ++y;
        }
        // GDI copies the bits, so the vector may go away on return. The caller owns the bitmap and
        // has to delete it.
        return CreateBitmap(w, h, 1, 1, bits.data());
    }
};

TEST_F(BlitTest, TheDocumentHalfOfTheCloseBitmapLandsWhereTheTaskListPutsIt) {
    paintScreen(kWhite);
    HBITMAP bitmap = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
    ASSERT_NE(bitmap, 0);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), int(sizeof bm));
    // Two boxes of 18 × 18 lie side by side in the bitmap, which is why x 18 picks the right-hand
    // one in the copy below.
    EXPECT_EQ(bm.bmWidth, 36);
    EXPECT_EQ(bm.bmHeight, 18);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, 0);
    // The task list's row 1 box: (2, 5 + 24) from (18, 0) of the bitmap.
    EXPECT_TRUE(BitBlt(dc, 2, 29, 18, 18, memory, 18, 0, SRCCOPY));
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));

    // Positions are written as the box's origin plus an offset. The copy spans offsets 0..17, so 2
    // + 17 is its last column, while 2 + 18 and x 1 must keep the white painted at the start.
    struct Row {
        int x, y;
        uint32_t color;
        const char* what;
    } rows[] = {
        {2, 29, kLightGrey, "the box's corner"},
        {2 + 8, 29 + 8, kWhite, "the middle of the short bar"},
        {2 + 5, 29 + 7, kBlack, "the short bar's outline, top left"},
        {2 + 11, 29 + 10, kBlack, "the short bar's outline, bottom right"},
        {2 + 12, 29 + 11, kDarkGrey, "the short bar's shadow"},
        {2 + 3, 29 + 8, kLightGrey, "left of the short bar (the long bar's place)"},
        {2 + 14, 29 + 8, kLightGrey, "right of the short bar"},
        {2 + 17, 29 + 17, kLightGrey, "the last pixel copied"},
        {2 + 18, 29 + 8, kWhite, "beyond the copy: untouched"},
        {1, 29 + 8, kWhite, "before the copy: untouched"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pixel(row.x, row.y), row.color) << row.what;
}

TEST_F(BlitTest, TheApplicationHalfHasTheLongBar) {
    HBITMAP bitmap = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, 100, 100, 18, 18, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(pixel(100 + 3, 108), kWhite);
    // White at both offset 3 and offset 13 tells the long bar from the short one, which has light
    // grey at offset 3.
    EXPECT_EQ(pixel(100 + 13, 108), kWhite);
    EXPECT_EQ(pixel(100 + 2, 107), kBlack);
    // NOTSRCCOPY shows it inverted, as while its menu is open.
    BitBlt(dc, 100, 100, 18, 18, memory, 0, 0, NOTSRCCOPY);
    EXPECT_EQ(pixel(100 + 3, 108), kBlack);
    // The corner is light grey, index 7, and ~7 & 15 = 8 is dark grey.
    EXPECT_EQ(pixel(100, 100), kDarkGrey);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(BlitTest, MonochromeToColourUsesTheTextAndBackgroundColours) {
    paintScreen(kWhite);
    HBITMAP mono = monoBitmap({"#.", ".#"});
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, mono);
    // The colours are set on the destination DC, since that is the one consulted when a monochrome
    // source is expanded. The row "#." then comes out red, blue and ".#" blue, red.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    BitBlt(dc, 10, 10, 2, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(pixel(10, 10), kRed) << "0 bits take the text colour";
    EXPECT_EQ(pixel(11, 10), kBlue) << "1 bits take the background colour";
    EXPECT_EQ(pixel(10, 11), kBlue);
    EXPECT_EQ(pixel(11, 11), kRed);
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteDC(memory);
}

TEST_F(BlitTest, ColourToMonochromeWhitensTheSourceBackgroundColour) {
    HDC colorDC = CreateCompatibleDC(dc);
    HBITMAP color = CreateCompatibleBitmap(dc, 3, 1);
    HGDIOBJ oldColor = SelectObject(colorDC, color);
    SetPixel(colorDC, 0, 0, RGB(255, 0, 0));
    SetPixel(colorDC, 1, 0, RGB(0, 0, 128));
    SetPixel(colorDC, 2, 0, RGB(255, 255, 255));
    // In this direction the source DC's background colour decides: pixels equal to it turn white
    // and the others black. Dark blue is used so that a conversion by brightness would fail, as it
    // would turn the white pixel white.
    SetBkColor(colorDC, RGB(0, 0, 128));
    HDC monoDC = CreateCompatibleDC(dc);
    HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
    HGDIOBJ oldMono = SelectObject(monoDC, mono);
    BitBlt(monoDC, 0, 0, 3, 1, colorDC, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(monoDC, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(monoDC, 1, 0), RGB(255, 255, 255)) << "the background colour";
    EXPECT_EQ(GetPixel(monoDC, 2, 0), RGB(0, 0, 0)) << "white is not the background colour";
    SelectObject(monoDC, oldMono);
    SelectObject(colorDC, oldColor);
    DeleteObject(mono);
    DeleteObject(color);
    DeleteDC(monoDC);
    DeleteDC(colorDC);
}

TEST_F(BlitTest, NamedRasterOperationsOnTheDisplayColours) {
    // Pixel indices (0 black … 7 light grey, 8 dark grey … 15 white) are
    // combined bit by bit, as the VGA planes combine them: S is dark blue
    // (4), D light grey (7), P cyan (14).
    constexpr uint8_t S = 4, D = 7, P = 14;
    struct Row {
        const char* name;
        DWORD rop;
        // An index into the sixteen-entry palette. The ~ operator works on an int and sets the
        // high bits too, so results that use it are masked with 15: MERGEPAINT gives (~4 | 7) & 15
        // = 15, and NOTSRCERASE ~(4 | 7) & 15 = 8.
        uint8_t result;
    } rows[] = {
        {"SRCCOPY", SRCCOPY, S},
        {"SRCPAINT", SRCPAINT, S | D},
        {"SRCAND", SRCAND, S & D},
        {"SRCINVERT", SRCINVERT, S ^ D},
        {"SRCERASE", SRCERASE, uint8_t(S & ~D & 15)},
        {"NOTSRCCOPY", NOTSRCCOPY, uint8_t(~S & 15)},
        {"NOTSRCERASE", NOTSRCERASE, uint8_t(~(S | D) & 15)},
        {"MERGECOPY", MERGECOPY, P & S},
        {"MERGEPAINT", MERGEPAINT, uint8_t((~S | D) & 15)},
        {"PATCOPY", PATCOPY, P},
        {"PATPAINT", PATPAINT, uint8_t((P | ~S | D) & 15)},
        {"PATINVERT", PATINVERT, P ^ D},
        {"DSTINVERT", DSTINVERT, uint8_t(~D & 15)},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 15},
    };
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateCompatibleBitmap(dc, 1, 1);
    HGDIOBJ oldSrc = SelectObject(src, sb);
    // This pixel supplies S, the cyan brush selected into dc supplies P, and the light grey screen
    // supplies D.
    SetPixel(src, 0, 0, RGB(0, 0, 128));
    HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
    HGDIOBJ oldBrush = SelectObject(dc, cyan);
    for (const Row& row : rows) {
        // Each operation needs D to be light grey again, as the previous one left its result at
        // (5, 5).
        paintScreen(kLightGrey);
        EXPECT_TRUE(BitBlt(dc, 5, 5, 1, 1, src, 0, 0, row.rop)) << row.name;
        EXPECT_EQ(pixel(5, 5), kVgaPalette[row.result]) << row.name;
        EXPECT_EQ(pixel(6, 5), kLightGrey) << row.name;
    }
    // Two colours Windows users know: inverted light grey is dark grey, and
    // white XOR dark blue is yellow.
    EXPECT_EQ(kVgaPalette[~D & 15], kDarkGrey);
    EXPECT_EQ(kVgaPalette[15 ^ S], kYellow);
    SelectObject(dc, oldBrush);
    DeleteObject(cyan);
    SelectObject(src, oldSrc);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(BlitTest, PatBltTakesOnlyOperationsWithoutASource) {
    paintScreen(kWhite);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(PatBlt(dc, 10, 10, 4, 3, PATCOPY));
    // 4 × 3 = 12 pixels, counted over the whole screen so that paint outside the rectangle would
    // show.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 12);
    // PatBlt has no source DC to read from, so an operation that involves the source returns
    // FALSE.
    EXPECT_FALSE(PatBlt(dc, 10, 10, 4, 3, SRCCOPY));
    // Negative extents count from the other corner.
    EXPECT_TRUE(PatBlt(dc, 20, 20, -2, -2, DSTINVERT));
    // From (20, 20), an extent of -2 covers 18 and 19 on both axes and leaves out 20 itself.
    // DSTINVERT turns the white there black.
    EXPECT_EQ(pixel(18, 18), kBlack);
    EXPECT_EQ(pixel(19, 19), kBlack);
    EXPECT_EQ(pixel(20, 20), kWhite);
    // A hollow brush paints nothing.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The call still succeeds with a hollow brush; all 5 × 5 = 25 pixels simply stay white.
    EXPECT_TRUE(PatBlt(dc, 100, 100, 5, 5, PATCOPY));
    EXPECT_EQ(count(RECT{100, 100, 105, 105}, kWhite), 25);
}

TEST_F(BlitTest, ASourceOperationNeedsASourceDC) {
    EXPECT_FALSE(BitBlt(dc, 0, 0, 5, 5, 0, 0, 0, SRCCOPY));
    // WHITENESS uses neither source nor pattern, so the null source DC does not matter.
    EXPECT_TRUE(BitBlt(dc, 0, 0, 5, 5, 0, 0, 0, WHITENESS));
}

TEST_F(BlitTest, BlitWithinTheScreenReadsBeforeWriting) {
    paintScreen(kWhite);
    RECT bar{10, 10, 13, 11};
    FillRect(dc, &bar, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // Shift the row right by one onto itself, as scrolling does.
    BitBlt(dc, 11, 10, 10, 1, dc, 10, 10, SRCCOPY);
    EXPECT_EQ(pixel(10, 10), kBlack);
    EXPECT_EQ(pixel(13, 10), kBlack);
    EXPECT_EQ(pixel(14, 10), kWhite);
    // Black starts at x 10..12 and is copied to 11..13, which together with the untouched x 10
    // makes 4. A copy that went left to right in place would read back its own output and smear
    // black over 10..20, 11 pixels.
    EXPECT_EQ(count(RECT{0, 10, 640, 11}, kBlack), 4);
}

TEST_F(BlitTest, PixelsBeyondTheSourceBitmapLeaveTheDestination) {
    paintScreen(kWhite);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ old = SelectObject(memory, bitmap); // black
    BitBlt(dc, 0, 0, 5, 5, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(count(RECT{0, 0, 5, 5}, kBlack), 4);
    // Only the 2 × 2 pixels that exist in the source are written; the other 25 - 4 = 21 keep the
    // white.
    EXPECT_EQ(count(RECT{0, 0, 5, 5}, kWhite), 21);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(BlitTest, StretchBltScalesAndMirrors) {
    paintScreen(kLightGrey);
    HBITMAP mono = monoBitmap({"#.", ".."});
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, mono);
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 4, 4, memory, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(count(RECT{0, 0, 2, 2}, kBlack), 4);
    // Each source pixel grows to 2 × 2. Finding 4 black pixels both in the top left corner and in
    // the whole square proves that there are none elsewhere.
    EXPECT_EQ(count(RECT{0, 0, 4, 4}, kBlack), 4);
    EXPECT_EQ(count(RECT{0, 0, 4, 4}, kWhite), 12);
    // A negative destination width mirrors: the black corner goes right.
    EXPECT_TRUE(StretchBlt(dc, 14, 10, -4, 4, memory, 0, 0, 2, 2, SRCCOPY));
    // Starting at x 14 with width -4, the copy covers x 10..13, and the source's left column ends
    // up at 12..13.
    EXPECT_EQ(count(RECT{12, 10, 14, 12}, kBlack), 4);
    EXPECT_EQ(count(RECT{10, 10, 12, 14}, kBlack), 0);
    // Shrinking keeps black (BLACKONWHITE): one pixel for all four.
    EXPECT_TRUE(StretchBlt(dc, 30, 30, 1, 1, memory, 0, 0, 2, 2, SRCCOPY));
    // BLACKONWHITE combines the merged pixels with AND: 0 & 1 & 1 & 1 = 0, which is black.
    EXPECT_EQ(pixel(30, 30), kBlack);
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteDC(memory);
}

TEST_F(BlitTest, MonochromePatternBrushesTakeTheDCColoursToo) {
    paintScreen(kWhite);
    HBITMAP pattern = monoBitmap({"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.",
                                  ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"});
    HBRUSH brush = CreatePatternBrush(pattern);
    EXPECT_TRUE(DeleteObject(pattern)) << "the brush keeps its own copy";
    // Set after the brush was created, so the fill has to look the colours up when it paints, not
    // when the brush is made.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, brush);
    EXPECT_EQ(pixel(0, 0), kRed);
    EXPECT_EQ(pixel(1, 0), kBlue);
    // The pattern is a checkerboard, so half of the 64 pixels take the text colour.
    EXPECT_EQ(count(r, kRed), 32);
    DeleteObject(brush);
}

} // namespace
