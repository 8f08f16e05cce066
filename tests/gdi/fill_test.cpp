// FillRect, FrameRect, InvertRect and DrawFocusRect; brush dithering.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Checks the rectangle fills by painting the screen, drawing once or twice through the DC, and
// counting pixels of each colour. The right and bottom edges are exclusive throughout, which the
// expected counts depend on. Drawing by inversion is tested by repeating it, since a second pass
// must bring the first colours back. The last tests cover brushes that mix two colours in an 8 × 8
// area, through dithering or hatching.
class FillTest : public GdiTest {
  protected:
    HDC dc = screenDC();
};

TEST_F(FillTest, FillRectLeavesTheRightAndBottomEdges) {
    paintScreen(kWhite);
    RECT r{10, 20, 15, 23};
    EXPECT_TRUE(FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 15);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).right, 15);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).bottom, 23);
    // A rectangle of no width is not an error: the call succeeds and the count stays at 5 * 3 =
    // 15.
    RECT empty{10, 10, 10, 20};
    EXPECT_TRUE(FillRect(dc, &empty, HBRUSH(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 15);
    EXPECT_FALSE(FillRect(dc, &r, 0x4321));
}

TEST_F(FillTest, ASystemColourNumberPlusOneStandsForItsBrush) {
    paintScreen(kWhite);
    RECT r{0, 0, 4, 4};
    // The plus one keeps system colour 0 apart from a null handle. sysColorBrush below takes the
    // bare number and gives a real brush.
    EXPECT_TRUE(FillRect(dc, &r, HBRUSH(COLOR_ACTIVECAPTION + 1)));
    EXPECT_EQ(count(r, kDarkBlue), 16);
    EXPECT_TRUE(FillRect(dc, &r, win16::gdi::sysColorBrush(COLOR_BTNSHADOW)));
    EXPECT_EQ(count(r, kDarkGrey), 16);
}

TEST_F(FillTest, FrameRectDrawsOnePixelInside) {
    paintScreen(kWhite);
    RECT r{10, 10, 20, 16};
    EXPECT_TRUE(FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
    // The top and bottom rows take 10 pixels each and already hold the corners, which leaves 4 for
    // each side: 28.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 2 * 10 + 2 * 4);
    EXPECT_EQ(pixel(10, 10), kBlack);
    EXPECT_EQ(pixel(19, 15), kBlack);
    EXPECT_EQ(pixel(11, 11), kWhite);
    EXPECT_EQ(pixel(20, 10), kWhite);
}

TEST_F(FillTest, InvertRectTurnsLightGreyDarkAndBack) {
    paintScreen(kLightGrey);
    RECT r{0, 0, 10, 10};
    InvertRect(dc, &r);
    // This is not the RGB complement, as 255 - 192 would give 63, but the display colour paired
    // with light grey.
    EXPECT_EQ(count(r, kDarkGrey), 100);
    EXPECT_EQ(pixel(10, 0), kLightGrey);
    InvertRect(dc, &r);
    EXPECT_EQ(count(r, kLightGrey), 100);
}

TEST_F(FillTest, TheFocusRectangleIsDottedAndXored) {
    paintScreen(kWhite);
    RECT r{10, 10, 20, 16};
    DrawFocusRect(dc, &r);
    // Every other pixel of the border: where x + y is even.
    EXPECT_EQ(pixel(10, 10), kBlack);
    EXPECT_EQ(pixel(11, 10), kWhite);
    EXPECT_EQ(pixel(12, 10), kBlack);
    EXPECT_EQ(pixel(10, 11), kWhite);
    EXPECT_EQ(pixel(10, 12), kBlack);
    EXPECT_EQ(pixel(19, 15), kBlack);
    EXPECT_EQ(count(RECT{11, 11, 19, 15}, kWhite), 32) << "the inside is untouched";
    // The 10 × 6 border has 28 pixels and the dots take every other one.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 14);
    // Drawn again, it is gone.
    DrawFocusRect(dc, &r);
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kWhite), 640 * 480);
    // On dark blue the dots are the inverse colour, yellow.
    paintScreen(kDarkBlue);
    DrawFocusRect(dc, &r);
    EXPECT_EQ(pixel(10, 10), kYellow);
}

TEST_F(FillTest, BrushesTheDisplayCannotShowAreDithered) {
    paintScreen(kWhite);
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
    // Dark grey (64, 64, 64): half black, half the display's dark grey.
    EXPECT_EQ(count(r, kBlack), 32);
    EXPECT_EQ(count(r, kDarkGrey), 32);
    // Equal counts alone would also fit two solid halves; differing neighbours show that the
    // colours are mixed.
    EXPECT_NE(pixel(0, 0), pixel(1, 0));
    // Display colours are solid.
    FillRect(dc, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(count(r, kLightGrey), 64);
    // The pattern is aligned to the screen, not to the rectangle.
    RECT a{0, 20, 8, 28}, b{1, 40, 9, 48};
    FillRect(dc, &a, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
    FillRect(dc, &b, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
    // Column 1 is the second column of one rectangle and the first of the other. A pattern that
    // started at each rectangle's corner would give the two pixels different colours.
    EXPECT_EQ(pixel(1, 20), pixel(1, 40));
}

TEST_F(FillTest, HatchedBrushesAndTheBackgroundMode) {
    paintScreen(kLightGrey);
    LOGBRUSH lb{BS_HATCHED, RGB(0, 0, 0), 0}; // horizontal lines
    HBRUSH hatch = CreateBrushIndirect(&lb);
    ASSERT_NE(hatch, 0);
    RECT r{0, 0, 8, 8};
    // White gaps stand out from the light grey screen, so opaque filling can be told from gaps
    // left alone. One line in eight rows gives 8 black pixels and 56 for the gaps.
    SetBkColor(dc, RGB(255, 255, 255));
    FillRect(dc, &r, hatch);
    EXPECT_EQ(count(r, kBlack), 8);
    EXPECT_EQ(count(r, kWhite), 56);
    // The opaque fill left white in the gaps, which would hide what transparent mode does.
    paintScreen(kLightGrey);
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &r, hatch);
    EXPECT_EQ(count(r, kBlack), 8);
    EXPECT_EQ(count(r, kLightGrey), 56);
    DeleteObject(hatch);
    // 9 is beyond the hatch styles, so no brush is made.
    LOGBRUSH bad{BS_HATCHED, 0, 9};
    EXPECT_EQ(CreateBrushIndirect(&bad), 0);
}

} // namespace
