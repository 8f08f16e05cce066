// The system bitmaps: every OBM_ id loads, with its size and format, and
// the caller owns what it loads.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

// The tests load bitmaps by id and check their format, their ownership and single pixels. Pixels
// are read through a memory DC made to match the screen's.
class SysBitmapsTest : public GdiTest {
  protected:
    HDC dc = screenDC();

    // The colour of one pixel of a system bitmap.
    uint32_t at(int id, int x, int y) {
        // Each call loads a bitmap of its own and frees it before returning, so a table of many
        // rows leaves no handles behind.
        HBITMAP b = LoadBitmap(0, MAKEINTRESOURCE(id));
        HDC memory = CreateCompatibleDC(dc);
        // GetPixel reads from a DC, so the bitmap has to be selected into one first. The previous
        // bitmap is kept to be put back.
        HGDIOBJ old = SelectObject(memory, b);
        COLORREF c = GetPixel(memory, x, y);
        // The order matters: GDI objects should not be deleted while a DC has them selected, so
        // the old bitmap goes back first, then the DC goes, then the loaded bitmap.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(b);
        // A COLORREF holds red in its lowest byte, the reverse of the constants in the tables.
        // Dark blue comes as 0x800000 and is turned into 0x000080.
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }
};

TEST_F(SysBitmapsTest, EveryIdLoadsWithItsSize) {
    struct Row {
        int id;
        const char* name;
        int width, height;
        bool mono;
    } rows[] = {
        {OBM_CLOSE, "OBM_CLOSE", 36, 18, false},
        {OBM_OLD_CLOSE, "OBM_OLD_CLOSE", 36, 18, false},
        {OBM_UPARROW, "OBM_UPARROW", 17, 17, false},
        {OBM_DNARROW, "OBM_DNARROW", 17, 17, false},
        {OBM_LFARROW, "OBM_LFARROW", 17, 17, false},
        {OBM_RGARROW, "OBM_RGARROW", 17, 17, false},
        {OBM_UPARROWD, "OBM_UPARROWD", 17, 17, false},
        {OBM_DNARROWD, "OBM_DNARROWD", 17, 17, false},
        {OBM_LFARROWD, "OBM_LFARROWD", 17, 17, false},
        {OBM_RGARROWD, "OBM_RGARROWD", 17, 17, false},
        {OBM_UPARROWI, "OBM_UPARROWI", 17, 17, false},
        {OBM_DNARROWI, "OBM_DNARROWI", 17, 17, false},
        {OBM_LFARROWI, "OBM_LFARROWI", 17, 17, false},
        {OBM_RGARROWI, "OBM_RGARROWI", 17, 17, false},
        {OBM_REDUCE, "OBM_REDUCE", 18, 18, false},
        {OBM_ZOOM, "OBM_ZOOM", 18, 18, false},
        {OBM_RESTORE, "OBM_RESTORE", 18, 18, false},
        {OBM_REDUCED, "OBM_REDUCED", 18, 18, false},
        {OBM_ZOOMD, "OBM_ZOOMD", 18, 18, false},
        {OBM_RESTORED, "OBM_RESTORED", 18, 18, false},
        {OBM_CHECKBOXES, "OBM_CHECKBOXES", 52, 39, false},
        {OBM_COMBO, "OBM_COMBO", 17, 17, false},
        {OBM_SIZE, "OBM_SIZE", 17, 17, false},
        {OBM_BTSIZE, "OBM_BTSIZE", 17, 17, false},
        {OBM_CHECK, "OBM_CHECK", 14, 14, true},
        {OBM_MNARROW, "OBM_MNARROW", 14, 14, true},
        {OBM_BTNCORNERS, "OBM_BTNCORNERS", 5, 5, true},
    };
    for (const Row& row : rows) {
        HBITMAP b = LoadBitmap(0, MAKEINTRESOURCE(row.id));
        ASSERT_NE(b, 0) << row.name;
        BITMAP bm{};
        // GetObject returns the number of bytes it filled in, so a full count shows that every
        // field of bm was set.
        ASSERT_EQ(GetObject(b, sizeof bm, &bm), int(sizeof bm)) << row.name;
        EXPECT_EQ(bm.bmWidth, row.width) << row.name;
        EXPECT_EQ(bm.bmHeight, row.height) << row.name;
        // Colour bitmaps keep 16 colours as four planes of one bit a pixel, and not as one plane
        // of four bits. Monochrome ones have a single plane.
        EXPECT_EQ(bm.bmPlanes, row.mono ? 1 : 4) << row.name;
        EXPECT_EQ(bm.bmBitsPixel, 1) << row.name;
        // The second copy is loaded while the first is still alive. Had the first been deleted
        // already, its handle could be given out again and the comparison would prove nothing.
        HBITMAP again = LoadBitmap(0, MAKEINTRESOURCE(row.id));
        EXPECT_NE(again, b) << row.name << ": a new one each time";
        DeleteObject(again);
        EXPECT_TRUE(DeleteObject(b)) << row.name << ": the caller owns it";
    }
}

// Three ways to miss: an id with no system bitmap, a system bitmap's name given as a string, and a
// system id asked of a module instance. Each gives 0.
TEST_F(SysBitmapsTest, OnlySystemIdsWithoutAnInstance) {
    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(32000)), 0);
    EXPECT_EQ(LoadBitmap(0, "OBM_CLOSE"), 0);
    EXPECT_EQ(LoadBitmap(0x0100, MAKEINTRESOURCE(OBM_CLOSE)), 0);
}

// Some bitmaps hold several pictures, and the sums in the table pick one. OBM_CLOSE is two boxes
// of 18 across, so 18 + 8 is x 8 in the second. OBM_CHECKBOXES, 52 by 39, is four by three cells
// of 13, so 13 + 6 is the middle of the second cell. The pressed up arrow is drawn one pixel right
// and down, its tip going from 8, 5 to 9, 6.
TEST_F(SysBitmapsTest, ThePicturesThatMatter) {
    struct Row {
        const char* what;
        int id, x, y;
        uint32_t color;
    } rows[] = {
        {"system box face", OBM_CLOSE, 0, 0, kLightGrey},
        {"long bar, left end", OBM_CLOSE, 3, 8, kWhite},
        {"long bar, right end", OBM_CLOSE, 13, 9, kWhite},
        {"short bar", OBM_CLOSE, 18 + 8, 8, kWhite},
        {"no short bar at x 3", OBM_CLOSE, 18 + 3, 8, kLightGrey},
        {"scroll arrow frame", OBM_UPARROW, 0, 0, kBlack},
        {"scroll arrow highlight", OBM_UPARROW, 1, 1, kWhite},
        {"scroll arrow shadow", OBM_UPARROW, 15, 15, kDarkGrey},
        {"up arrow tip", OBM_UPARROW, 8, 5, kBlack},
        {"up arrow stem", OBM_UPARROW, 8, 11, kBlack},
        {"down arrow tip", OBM_DNARROW, 8, 11, kBlack},
        {"pressed arrow moved", OBM_UPARROWD, 9, 6, kBlack},
        {"pressed arrow is flat", OBM_UPARROWD, 15, 15, kLightGrey},
        {"inactive arrow is grey", OBM_UPARROWI, 8, 8, kDarkGrey},
        {"minimize triangle", OBM_REDUCE, 8, 10, kBlack},
        {"maximize triangle", OBM_ZOOM, 8, 6, kBlack},
        {"caption button highlight", OBM_ZOOM, 0, 0, kWhite},
        {"check box outline", OBM_CHECKBOXES, 0, 0, kBlack},
        {"check box inside", OBM_CHECKBOXES, 6, 3, kWhite},
        {"check box X", OBM_CHECKBOXES, 13 + 6, 6, kBlack},
        {"radio dot", OBM_CHECKBOXES, 13 + 6, 13 + 6, kBlack},
        {"empty radio", OBM_CHECKBOXES, 6, 13 + 6, kWhite},
        {"check mark", OBM_CHECK, 6, 9, kBlack},
        {"check mark paper", OBM_CHECK, 0, 0, kWhite},
    };
    for (const Row& row : rows)
        EXPECT_EQ(at(row.id, row.x, row.y), row.color) << row.what;
}

} // namespace
