// The rectangle helpers.
#include "gdi_fixture.h"

namespace {

bool same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b);
}

// Rectangles take in their left and top edges but not their right and bottom ones. So 0 to 10 and
// 10 to 20 share no pixel, and the result is all zeros.
TEST(RectTest, Intersections) {
    struct Row {
        RECT a, b, result;
        BOOL nonEmpty;
    } rows[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE}, // touching is not overlapping
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}, TRUE},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, FALSE},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE}, // an empty one
    };
    for (const Row& row : rows) {
        // The start value differs from every expected result, so a call that returned FALSE
        // without clearing r would be caught.
        RECT r{-1, -1, -1, -1};
        EXPECT_EQ(IntersectRect(&r, &row.a, &row.b), row.nonEmpty);
        EXPECT_TRUE(same(r, row.result))
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// A rectangle with no width or no height counts as empty: {3, 3, 3, 9} does not pull the union's
// left edge from 5 to 3.
TEST(RectTest, Unions) {
    struct Row {
        RECT a, b, result;
        BOOL nonEmpty;
    } rows[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {0, 0, 15, 15}, TRUE},
        {{0, 0, 0, 0}, {5, 5, 15, 15}, {5, 5, 15, 15}, TRUE}, // empty ones add nothing
        {{5, 5, 15, 15}, {3, 3, 3, 9}, {5, 5, 15, 15}, TRUE},
        {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, FALSE},
    };
    for (const Row& row : rows) {
        RECT r{};
        EXPECT_EQ(UnionRect(&r, &row.a, &row.b), row.nonEmpty);
        EXPECT_TRUE(same(r, row.result));
    }
}

// For this rectangle x runs from 10 to 29 and y from 20 to 39, so {29, 39} is the last point
// inside.
TEST(RectTest, PointsInsideIncludeTheTopLeftOnly) {
    RECT r{10, 20, 30, 40};
    struct Row {
        POINT p;
        BOOL inside;
    } rows[] = {{{10, 20}, TRUE},  {{29, 39}, TRUE}, {{30, 20}, FALSE},
                {{10, 40}, FALSE}, {{9, 25}, FALSE}, {{15, 25}, TRUE}};
    for (const Row& row : rows)
        EXPECT_EQ(PtInRect(&r, row.p), row.inside) << row.p.x << "," << row.p.y;
}

TEST(RectTest, SmallHelpers) {
    RECT r;
    SetRect(&r, 1, 2, 3, 4);
    EXPECT_TRUE(same(r, RECT{1, 2, 3, 4}));
    // Each side moves outward, so the width grows by twice the amount: left 1 - 2 = -1, right 3 +
    // 2 = 5.
    InflateRect(&r, 2, 1);
    EXPECT_TRUE(same(r, RECT{-1, 1, 5, 5}));
    OffsetRect(&r, 10, 20);
    EXPECT_TRUE(same(r, RECT{9, 21, 15, 25}));
    RECT copy;
    CopyRect(&copy, &r);
    EXPECT_TRUE(EqualRect(&copy, &r));
    EXPECT_FALSE(IsRectEmpty(&r));
    SetRectEmpty(&r);
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_FALSE(EqualRect(&copy, &r));
    // A right edge left of the left edge makes the rectangle empty, whatever its height.
    RECT inverted{10, 10, 5, 20};
    EXPECT_TRUE(IsRectEmpty(&inverted));
}

} // namespace
