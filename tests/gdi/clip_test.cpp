// Clipping: the window manager's region, the screen's edges, and the
// application's IntersectClipRect and ExcludeClipRect.
#include <string>

#include "gdi_fixture.h"

using namespace gditest;
using win16::gdi::Region;

namespace {

// Checks that drawing through a DC changes only pixels inside its clip region and on its surface.
// The usual course is to paint the screen one colour, make a DC from an origin and a region, draw,
// and read the screen back with count, pixel or inkBox. The region given to screenDC is in screen
// coordinates, while calls on the DC take logical ones, which the origin shifts.
class ClipTest : public GdiTest {
  protected:
    // Must overshoot the surface for each origin used: from (630, 470) it spans x from -370 to
    // 1630. A smaller square could leave pixels unpainted for reasons other than the clip.
    static void fillAll(HDC dc, int brush = BLACK_BRUSH) {
        RECT r{-1000, -1000, 1000, 1000};
        FillRect(dc, &r, HBRUSH(GetStockObject(brush)));
    }
};

TEST_F(ClipTest, NothingIsDrawnOutsideTheClipRegion) {
    paintScreen(kWhite);
    Region clip(RECT{10, 10, 20, 20});
    clip.unite(RECT{30, 10, 40, 15});
    HDC dc = screenDC(POINT{0, 0}, clip);
    fillAll(dc);
    // Counting over the whole screen also catches ink outside both parts. Clipping to their
    // bounding box instead would blacken (25, 12), which lies in the gap.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 100 + 50);
    EXPECT_EQ(count(RECT{10, 10, 20, 20}, kBlack), 100);
    EXPECT_EQ(count(RECT{30, 10, 40, 15}, kBlack), 50);
    EXPECT_EQ(pixel(25, 12), kWhite);
}

TEST_F(ClipTest, EveryKindOfDrawingHonoursTheClip) {
    HDC dc = screenDC(POINT{0, 0}, RECT{100, 100, 200, 200});
    // Each row draws across the clip's edge, except SetPixel, which is
    // aimed just outside it.
    struct Row {
        const char* what;
        void (*draw)(HDC);
    } rows[] = {
        {"FillRect", [](HDC d) { fillAll(d); }},
        {"PatBlt", [](HDC d) { PatBlt(d, 0, 0, 640, 480, BLACKNESS); }},
        {"TextOut", [](HDC d) { TextOut(d, 190, 190, "WWWWWWWW", 8); }},
        {"LineTo",
         [](HDC d) {
             MoveTo(d, 0, 150);
             LineTo(d, 640, 150);
         }},
        {"Rectangle", [](HDC d) { Rectangle(d, 50, 50, 300, 300); }},
        {"SetPixel", [](HDC d) { SetPixel(d, 99, 150, RGB(0, 0, 0)); }},
        {"InvertRect",
         [](HDC d) {
             RECT r{0, 0, 640, 480};
             InvertRect(d, &r);
         }},
        {"DrawText",
         [](HDC d) {
             RECT r{190, 190, 400, 400};
             DrawText(d, "WWWW", -1, &r, 0);
         }},
    };
    for (const Row& row : rows) {
        // Light grey differs from a new DC's black ink and white background, so text cells and the
        // rectangle's inside count as changes too. Repainting keeps one row's marks out of the
        // next.
        paintScreen(kLightGrey);
        row.draw(dc);
        RECT changed = inkBox(RECT{0, 0, 640, 480}, kLightGrey);
        bool drew = changed.right > changed.left;
        EXPECT_EQ(drew, std::string(row.what) != "SetPixel") << row.what;
        if (drew) {
            EXPECT_GE(changed.left, 100) << row.what;
            EXPECT_GE(changed.top, 100) << row.what;
            // Right and bottom are exclusive: ink in column 199 gives 200.
            EXPECT_LE(changed.right, 200) << row.what;
            EXPECT_LE(changed.bottom, 200) << row.what;
        }
    }
}

TEST_F(ClipTest, TheOriginMovesLogicalCoordinates) {
    paintScreen(kWhite);
    HDC dc = screenDC(POINT{100, 50}, RECT{0, 0, 640, 480});
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).left, 100);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).top, 50);
    EXPECT_EQ(count(RECT{100, 50, 110, 60}, kBlack), 100);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 0), RGB(255, 255, 255));
}

TEST_F(ClipTest, DrawingStopsAtTheScreenEdges) {
    paintScreen(kWhite);
    // A clip that the window manager let reach past the screen.
    HDC dc = screenDC(POINT{630, 470}, RECT{600, 400, 1000, 1000});
    fillAll(dc);
    EXPECT_EQ(count(RECT{630, 470, 640, 480}, kBlack), 100);
    // Logical (10, 10) is screen (640, 480). The clip runs on to 1000, so here it is the screen's
    // edge that refuses the point.
    EXPECT_EQ(GetPixel(dc, 10, 10), kInvalidColor);
    EXPECT_EQ(SetPixel(dc, 10, 10, RGB(0, 0, 0)), kInvalidColor);
}

TEST_F(ClipTest, GetPixelOutsideTheClipIsInvalid) {
    HDC dc = screenDC(POINT{0, 0}, RECT{10, 10, 20, 20});
    paintScreen(kDarkBlue);
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 128));
    EXPECT_EQ(GetPixel(dc, 5, 5), kInvalidColor);
    EXPECT_EQ(SetPixel(dc, 5, 5, RGB(255, 255, 255)), kInvalidColor);
    EXPECT_EQ(pixel(5, 5), kDarkBlue);
}

TEST_F(ClipTest, IntersectAndExcludeClipRect) {
    paintScreen(kWhite);
    HDC dc = screenDC(POINT{100, 100}, RECT{0, 0, 640, 480});
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 20, 20), SIMPLEREGION);
    // Both calls take logical coordinates and narrow the current clip: screen (100, 100)-(120,
    // 120) remains, less a 5 × 5 hole at (105, 105). That gives 400 - 25 pixels.
    EXPECT_EQ(ExcludeClipRect(dc, 5, 5, 10, 10), COMPLEXREGION);
    fillAll(dc);
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 400 - 25);
    EXPECT_EQ(pixel(107, 107), kWhite);
    EXPECT_EQ(pixel(100, 100), kBlack);
    EXPECT_EQ(pixel(120, 100), kWhite);
    RECT box{};
    // The box bounds the region and ignores the hole; only the return value tells that the region
    // is complex.
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 20);
    // Nothing of the 20 × 20 clip lies at 30 to 40, so the intersection is empty.
    EXPECT_EQ(IntersectClipRect(dc, 30, 30, 40, 40), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
}

TEST_F(ClipTest, ClipBoxOfAWindowDCIsItsVisiblePartInItsCoordinates) {
    // The box is the region less the origin: 90 - 100 = -10 on the left, 130 - 100 = 30 at the
    // bottom.
    HDC dc = screenDC(POINT{100, 100}, RECT{90, 120, 150, 130});
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 30);
}

TEST_F(ClipTest, RestoreDCBringsTheClipBack) {
    paintScreen(kWhite);
    HDC dc = screenDC();
    int level = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 10, 10);
    RestoreDC(dc, level);
    fillAll(dc);
    // Had the 10 × 10 clip survived the restore, only 100 pixels would be black.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 640 * 480);
}

TEST_F(ClipTest, MemoryDCsClipToTheirBitmap) {
    HDC screen = screenDC();
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 3);
    HGDIOBJ old = SelectObject(memory, bitmap);
    fillAll(memory, WHITE_BRUSH);
    EXPECT_EQ(GetPixel(memory, 3, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 4, 2), kInvalidColor);
    RECT box{};
    EXPECT_EQ(GetClipBox(memory, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 3);
    // A bitmap has to be out of the DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

} // namespace
