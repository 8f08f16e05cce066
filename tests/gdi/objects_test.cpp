// Stock objects, SelectObject, DeleteObject and GetObject; memory DCs and
// their bitmaps.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Tests that need a drawing surface or a source for compatible objects use this DC. It starts with
// the stock objects selected, which is what the first SelectObject of a kind returns.
class ObjectsTest : public GdiTest {
  protected:
    HDC dc = screenDC();
};

TEST_F(ObjectsTest, StockObjectsAreTheSameHandleEveryTime) {
    // These are indices 0 to 8 and 10 to 16. The checks after the loop try the hole at 9 and the
    // values just past both ends.
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                  WHITE_PEN, BLACK_PEN, NULL_PEN, OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT,
                  SYSTEM_FONT, DEVICE_DEFAULT_FONT, DEFAULT_PALETTE, SYSTEM_FIXED_FONT}) {
        HGDIOBJ h = GetStockObject(i);
        EXPECT_NE(h, 0) << i;
        EXPECT_EQ(GetStockObject(i), h) << i;
    }
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(17), 0);
    EXPECT_EQ(GetStockObject(-1), 0);
}

TEST_F(ObjectsTest, StockBrushColours) {
    struct Row {
        int index;
        COLORREF color;
    } rows[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                {LTGRAY_BRUSH, RGB(192, 192, 192)},
                {GRAY_BRUSH, RGB(128, 128, 128)},
                {DKGRAY_BRUSH, RGB(64, 64, 64)},
                {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (const Row& row : rows) {
        LOGBRUSH lb{};
        // GetObject returns the bytes it copied. The colour is the logical one: DKGRAY_BRUSH
        // reports 64, 64, 64, which is not among the display's sixteen.
        EXPECT_EQ(GetObject(GetStockObject(row.index), sizeof lb, &lb), int(sizeof lb));
        EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID)) << row.index;
        EXPECT_EQ(lb.lbColor, row.color) << row.index;
    }
}

TEST_F(ObjectsTest, DeletingAStockObjectDestroysNothing) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // The call succeeds without doing anything, so callers may delete whatever SelectObject gave
    // them without checking for stock objects.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
    paintScreen(kWhite);
    RECT r{0, 0, 2, 2};
    // Filling with the old handle shows that the brush itself survived, not merely its number.
    EXPECT_TRUE(FillRect(dc, &r, HBRUSH(black)));
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
}

TEST_F(ObjectsTest, ASelectedObjectIsNotDeleted) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    // The refusal is not a deferred delete. The pen stays alive after it is deselected, until
    // DeleteObject is called again.
    EXPECT_FALSE(DeleteObject(pen));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp)) << "still there";
    EXPECT_EQ(SelectObject(dc, old), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0) << "gone";
    EXPECT_FALSE(DeleteObject(pen));
}

TEST_F(ObjectsTest, AnObjectInASavedStateIsStillSelected) {
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, brush);
    // The saved state holds its own reference to the brush, so selecting another brush in the live
    // state is not enough to free it.
    int level = SaveDC(dc);
    SelectObject(dc, old);
    EXPECT_FALSE(DeleteObject(brush)) << "RestoreDC would select it again";
    RestoreDC(dc, level);
    // RestoreDC has put the brush back and dropped the saved state, so one more deselection
    // releases the last reference.
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ObjectsTest, AnObjectSelectedIntoTwoDCsWaitsForBoth) {
    HDC other = screenDC();
    HFONT font = CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    HGDIOBJ old1 = SelectObject(dc, font);
    HGDIOBJ old2 = SelectObject(other, font);
    SelectObject(dc, old1);
    // The font is still selected in the other DC; a reference is kept for each DC, not one flag
    // for the object.
    EXPECT_FALSE(DeleteObject(font));
    SelectObject(other, old2);
    EXPECT_TRUE(DeleteObject(font));
}

TEST_F(ObjectsTest, AMemoryDCStartsWithAOneByOneMonochromeBitmap) {
    HDC memory = CreateCompatibleDC(dc);
    ASSERT_NE(memory, 0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
    // Selecting a bitmap is how the test gets hold of the default one, since SelectObject returns
    // what was there before.
    HGDIOBJ first = SelectObject(memory, bitmap);
    ASSERT_NE(first, 0);
    BITMAP bm{};
    ASSERT_EQ(GetObject(first, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Putting the default back returns the 10 × 10 bitmap and frees it for the DeleteObject below.
    EXPECT_EQ(SelectObject(memory, first), bitmap);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(first)) << "the default bitmap is a stock object";
    // Any DC, or none, makes a memory DC of the display.
    HDC fromNothing = CreateCompatibleDC(0);
    EXPECT_NE(fromNothing, 0);
    EXPECT_TRUE(DeleteDC(fromNothing));
    // Zero is accepted as meaning the display, but a nonzero handle must name a real DC.
    EXPECT_EQ(CreateCompatibleDC(0x1234), 0);
}

TEST_F(ObjectsTest, ABitmapIsInOneDCAtATime) {
    HDC a = CreateCompatibleDC(dc), b = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ oldA = SelectObject(a, bitmap);
    ASSERT_NE(oldA, 0);
    // Unlike pens, brushes and fonts, a bitmap cannot be shared. The failed call returns 0 and
    // leaves b's own bitmap selected, which is why the later call still gets a valid oldB.
    EXPECT_EQ(SelectObject(b, bitmap), 0);
    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(a, oldA);
    HGDIOBJ oldB = SelectObject(b, bitmap);
    EXPECT_NE(oldB, 0);
    // The default bitmap is shared by every memory DC.
    EXPECT_EQ(SelectObject(a, oldB), oldA);
    // This takes the bitmap out of b, so that it can be deleted at the end.
    SelectObject(b, oldB);
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(ObjectsTest, DeleteDCLetsGoOfWhatIsSelected) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    SelectObject(memory, bitmap);
    SelectObject(memory, pen);
    // The bitmap and pen are now held twice, by the live state and by the saved one. DeleteDC has
    // to let go of both, or the deletes below would be refused.
    SaveDC(memory);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteDC(memory));
}

TEST_F(ObjectsTest, ScreenDCsAreNotMemoryDCs) {
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    // Bitmaps can be selected only into memory DCs; a screen DC refuses with 0.
    EXPECT_EQ(SelectObject(dc, bitmap), 0);
    // The DC must outlive this call because the fixture's destructor releases it.
    EXPECT_FALSE(DeleteDC(dc)) << "the window manager releases screen DCs";
    EXPECT_TRUE(win16::gdi::isDC(dc));
    DeleteObject(bitmap);
}

TEST_F(ObjectsTest, CompatibleBitmapsTakeTheDCsFormat) {
    struct Row {
        const char* what;
        bool memoryWithMono;
        int planes, bits;
    } rows[] = {
        {"screen DC: the display's 4 planes", false, 4, 1},
        {"fresh memory DC: monochrome", true, 1, 1},
    };
    for (const Row& row : rows) {
        // A fresh memory DC still holds its 1 × 1 monochrome bitmap, and the new bitmap copies
        // that format. To get a colour bitmap, pass the screen DC.
        HDC source = row.memoryWithMono ? CreateCompatibleDC(dc) : dc;
        HBITMAP bitmap = CreateCompatibleBitmap(source, 20, 10);
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 20) << row.what;
        EXPECT_EQ(bm.bmHeight, 10) << row.what;
        EXPECT_EQ(bm.bmPlanes, row.planes) << row.what;
        EXPECT_EQ(bm.bmBitsPixel, row.bits) << row.what;
        // The row size is for one plane and is rounded up to whole words: 20 pixels need 3 bytes,
        // so 4. Both formats have one bit a pixel in a plane and so give the same number.
        EXPECT_EQ(bm.bmWidthBytes, 4) << row.what;
        DeleteObject(bitmap);
        if (row.memoryWithMono)
            DeleteDC(source);
    }
}

TEST_F(ObjectsTest, CreateBitmapReadsMonochromeAndPlanarBits) {
    // 2 × 2 monochrome, rows word-aligned: black white / white black.
    const uint8_t mono[] = {0x40, 0, 0x80, 0};
    // 1 × 1 in four planes (blue, green, red, intensity): red + intensity.
    const uint8_t planar[] = {0x00, 0, 0x00, 0, 0x80, 0, 0x80, 0};
    // The leftmost pixel is the high bit: 0x40 is 01 in its top two bits, black then white, and
    // 0x80 is the reverse. The zero bytes only pad the rows to a word.
    HBITMAP m = CreateBitmap(2, 2, 1, 1, mono);
    // The planes follow one another, a two-byte row for each. The set bits in the third and fourth
    // make bright red.
    HBITMAP p = CreateBitmap(1, 1, 4, 1, planar);
    ASSERT_NE(m, 0);
    ASSERT_NE(p, 0);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, m);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 0, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 0, 0));
    // Selecting p also takes m out of the DC, so m needs no step of its own before it is deleted.
    SelectObject(memory, p);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 0));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(m);
    DeleteObject(p);
    EXPECT_EQ(CreateBitmap(2, 2, 3, 1, nullptr), 0) << "no such format";
    EXPECT_EQ(CreateBitmap(-2, 2, 1, 1, nullptr), 0);
}

TEST_F(ObjectsTest, GetObjectCopiesAtMostTheBuffer) {
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    LOGPEN lp{};
    // Two bytes reach only the style. The colour lies beyond them and keeps the 0 that lp was
    // initialised with.
    EXPECT_EQ(GetObject(pen, 2, &lp), 2);
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnColor, COLORREF(0));
    // Without a buffer the call returns the size needed.
    EXPECT_EQ(GetObject(pen, sizeof lp, nullptr), int(sizeof lp));
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    // The pen keeps the exact colour asked for; rounding to a display colour happens only when it
    // draws.
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    LOGFONT lf{};
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "System");
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(GetObject(0x4321, sizeof lf, &lf), 0);
    DeleteObject(pen);
}

TEST_F(ObjectsTest, DeletedHandlesAreNotHandedOutAgainAtOnce) {
    HBRUSH first = CreateSolidBrush(0);
    DeleteObject(first);
    HBRUSH second = CreateSolidBrush(0);
    // If the number were reused at once, a stale copy of the first handle would quietly refer to
    // the second brush.
    EXPECT_NE(first, second);
    DeleteObject(second);
}

} // namespace
