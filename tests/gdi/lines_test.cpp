// Lines, rectangles and pixels: end points, ROP2 modes, pen styles and
// the display's colours.
#include "gdi/palette.h"
#include "gdi_fixture.h"

using namespace gditest;
using win16::gdi::kVgaPalette;

namespace {

// Tests change pens, ROP2 and background mode on this DC without putting them all back; that is
// harmless because the next test gets a new DC.
class LinesTest : public GdiTest {
  protected:
    HDC dc = screenDC();
};

TEST_F(LinesTest, LineToLeavesOutItsEndPointAndMovesThere) {
    paintScreen(kWhite);
    // MoveTo returns the position it leaves, x in the low word and y in the high word; a new DC
    // starts at (0, 0).
    EXPECT_EQ(MoveTo(dc, 10, 10), DWORD(0));
    EXPECT_TRUE(LineTo(dc, 20, 10));
    // Counting the whole row, not just the line's span, also catches pixels drawn beyond either
    // end. Pixels 10 to 19 make ten.
    EXPECT_EQ(count(RECT{0, 10, 640, 11}, kBlack), 10);
    EXPECT_EQ(pixel(10, 10), kBlack);
    EXPECT_EQ(pixel(19, 10), kBlack);
    EXPECT_EQ(pixel(20, 10), kWhite);
    EXPECT_EQ(MoveTo(dc, 0, 0), DWORD(MAKELONG(20, 10)));
    // Diagonal: one pixel a step.
    LineTo(dc, 5, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pixel(i, i), kBlack) << i;
    EXPECT_EQ(pixel(5, 5), kWhite);
}

TEST_F(LinesTest, Rop2ModesCombineThePenWithTheScreen) {
    // A white pen (index 15) on light grey (7).
    constexpr uint8_t P = 15, D = 7;
    // The results are palette indices worked out from P and D. The & 15 drops the high bits that ~
    // sets when it widens to int: for mode 5, 15 & ~7 & 15 = 8, dark grey. With these two inputs
    // the sixteen modes fall into four results, 0, 7, 8 and 15.
    struct Row {
        int mode;
        const char* name;
        uint8_t result;
    } rows[] = {
        {R2_BLACK, "R2_BLACK", 0},
        {2, "R2_NOTMERGEPEN", uint8_t(~(P | D) & 15)},
        {3, "R2_MASKNOTPEN", uint8_t(~P & D & 15)},
        {4, "R2_NOTCOPYPEN", uint8_t(~P & 15)},
        {5, "R2_MASKPENNOT", uint8_t(P & ~D & 15)},
        {R2_NOT, "R2_NOT", uint8_t(~D & 15)},
        {R2_XORPEN, "R2_XORPEN", uint8_t(P ^ D)},
        {8, "R2_NOTMASKPEN", uint8_t(~(P & D) & 15)},
        {9, "R2_MASKPEN", uint8_t(P & D)},
        {10, "R2_NOTXORPEN", uint8_t(~(P ^ D) & 15)},
        {R2_NOP, "R2_NOP", D},
        {12, "R2_MERGENOTPEN", uint8_t((~P | D) & 15)},
        {R2_COPYPEN, "R2_COPYPEN", P},
        {14, "R2_MERGEPENNOT", uint8_t((P | ~D) & 15)},
        {15, "R2_MERGEPEN", uint8_t(P | D)},
        {R2_WHITE, "R2_WHITE", 15},
    };
    SelectObject(dc, GetStockObject(WHITE_PEN));
    for (const Row& row : rows) {
        // The modes combine with what is on the screen, so the last mode's result must be painted
        // over first.
        paintScreen(kLightGrey);
        SetROP2(dc, row.mode);
        MoveTo(dc, 0, 0);
        LineTo(dc, 3, 0);
        EXPECT_EQ(pixel(1, 0), kVgaPalette[row.result]) << row.name;
        EXPECT_EQ(pixel(3, 0), kLightGrey) << row.name;
    }
}

TEST_F(LinesTest, XorTwiceRestores) {
    paintScreen(kDarkBlue);
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, 0, 5);
    LineTo(dc, 100, 5);
    // XOR with index 15 flips all four index bits, which turns dark blue into yellow. On RGB
    // values it would give 0xFFFF7F, no display colour.
    EXPECT_EQ(pixel(50, 5), kYellow);
    // LineTo left the position at (100, 5), so the second pass has to go back to the start to
    // cover the same pixels.
    MoveTo(dc, 0, 5);
    LineTo(dc, 100, 5);
    EXPECT_EQ(pixel(50, 5), kDarkBlue);
}

TEST_F(LinesTest, StyledPensHaveGapsPaintedInOpaqueMode) {
    HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(dc, dots);
    paintScreen(kLightGrey);
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, 0, 0);
    LineTo(dc, 60, 0);
    int black = count(RECT{0, 0, 60, 1}, kBlack);
    EXPECT_GT(black, 20);
    EXPECT_LT(black, 40);
    EXPECT_EQ(count(RECT{0, 0, 60, 1}, kLightGrey), 60 - black);
    // In OPAQUE mode the gaps take the background colour, so exactly the pixels that stayed grey
    // before, 60 - black of them, must now be red.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 0, 0));
    MoveTo(dc, 0, 0);
    LineTo(dc, 60, 0);
    EXPECT_EQ(count(RECT{0, 0, 60, 1}, kRed), 60 - black);
    // DeleteObject refuses a selected pen, so a stock pen takes its place first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dots);
}

TEST_F(LinesTest, WidePensAreRoundAndCentred) {
    paintScreen(kWhite);
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    SelectObject(dc, wide);
    MoveTo(dc, 20, 20);
    LineTo(dc, 40, 20);
    // Five pixels centred on y = 20 cover rows 18 to 22.
    EXPECT_EQ(pixel(30, 18), kBlack);
    EXPECT_EQ(pixel(30, 22), kBlack);
    EXPECT_EQ(pixel(30, 23), kWhite);
    EXPECT_EQ(pixel(18, 20), kBlack) << "the round end reaches back";
    // The corner is 2 pixels off in both directions, about 2.8 from the line's end and so outside
    // the radius of 2.5.
    EXPECT_EQ(pixel(18, 18), kWhite) << "but not its corners";
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST_F(LinesTest, RectangleBorderAndInside) {
    paintScreen(kLightGrey);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(Rectangle(dc, 10, 10, 20, 15));
    // Right and bottom are exclusive, so the shape is 10 × 5: two rows of 10 and, between them,
    // two sides of 3, 26 border pixels around 8 × 3 inside.
    EXPECT_EQ(count(RECT{10, 10, 20, 15}, kBlack), 2 * 10 + 2 * 3);
    EXPECT_EQ(count(RECT{11, 11, 19, 14}, kWhite), 8 * 3);
    EXPECT_EQ(pixel(20, 10), kLightGrey);
    EXPECT_EQ(pixel(10, 15), kLightGrey);
    // Without a pen the filled area is one pixel smaller right and below.
    paintScreen(kLightGrey);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 10, 10, 20, 15);
    // Columns 10 to 18 and rows 10 to 13 are filled, 36 pixels.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kWhite), 9 * 4);
    EXPECT_EQ(pixel(10, 10), kWhite);
    EXPECT_EQ(pixel(19, 10), kLightGrey);
}

TEST_F(LinesTest, APenTakesTheNearestDisplayColour) {
    paintScreen(kWhite);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(250, 10, 5));
    SelectObject(dc, pen);
    MoveTo(dc, 0, 0);
    LineTo(dc, 2, 0);
    EXPECT_EQ(pixel(0, 0), kRed);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(LinesTest, SetPixelReturnsTheColourSet) {
    // The return value is the colour the display really shows, not the one asked for.
    EXPECT_EQ(SetPixel(dc, 5, 5, RGB(200, 200, 190)), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(192, 192, 192));
    EXPECT_EQ(SetPixel(dc, 6, 5, RGB(0, 0, 130)), RGB(0, 0, 128));
    EXPECT_EQ(pixel(6, 5), kDarkBlue);
}

TEST_F(LinesTest, MonochromeBitmapsTakeBlackOrWhite) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(memory, mono);
    // The choice is not simply the nearer end: a grey of 128 is 127 from white and 128 from black,
    // yet becomes black. Yellow becomes white although it has no blue at all.
    struct Row {
        COLORREF in, out;
    } rows[] = {{RGB(192, 192, 192), RGB(255, 255, 255)},
                {RGB(128, 128, 128), RGB(0, 0, 0)},
                {RGB(255, 255, 0), RGB(255, 255, 255)},
                {RGB(0, 0, 128), RGB(0, 0, 0)}};
    for (const Row& row : rows)
        EXPECT_EQ(SetPixel(memory, 0, 0, row.in), row.out);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteDC(memory);
}

} // namespace
