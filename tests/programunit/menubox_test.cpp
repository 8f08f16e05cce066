// Which system-menu box a client point hits, and where its menu opens.
#include <gtest/gtest.h>

#include "helpers.h"

namespace {

// Checks the link between task rows and their menu boxes in both directions: HitTestMenuBox turns
// a point into a row, or -1 for a miss, and GetMenuBoxPoint turns a row into a point. The last
// test ties the hit ranges to the MENUBOX constants.
struct Hit {
    short x;
    short y;
    short row;
};

TEST(MenuBox, HitTestEdges) {
    const Hit cases[] = {
        {1, 10, -1},  {21, 10, -1},  {2, 10, 0},    {20, 10, 0},   {-5, 10, -1},
        {10, 4, -1},  {10, 5, 0},    {10, 23, 0}, // row 0 ends one pixel below its box
        {10, 24, -1}, {10, 25, -1},  {10, 26, -1},  {10, 27, -1},  {10, 28, -1},
        {10, 29, 1},  {10, 47, 1},   {10, 48, -1},  {10, 52, -1},  {10, 53, 2},
        {10, 70, 2},  {10, 71, -1}, // row 2 ends with its box
        {10, 76, -1}, {10, 77, 3},   {10, 94, 3},   {10, 95, -1},  {10, 100, -1},
        {10, 101, 4}, {10, 118, 4},  {10, 119, -1}, {10, 124, -1}, {10, 125, 5},
        {10, 142, 5}, {10, 143, -1}, {10, -1, -1},  {10, 500, -1},
    };
    for (const Hit& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(HitTestMenuBox(c.x, c.y), c.row);
    }
}

TEST(MenuBox, PopupPoints) {
    // The y values are 23, 23, 24, 24 and 24 apart, so no single step would produce them.
    const POINT expected[TASK_ROWS] = {{2, 23}, {2, 46}, {2, 69}, {2, 93}, {2, 117}, {2, 141}};
    for (short row = 0; row < TASK_ROWS; ++row) {
        SCOPED_TRACE(row);
        // Starting from -1 makes a coordinate that is left unwritten fail the comparison.
        POINT pt = {-1, -1};
        GetMenuBoxPoint(row, &pt);
        EXPECT_EQ(pt.x, expected[row].x);
        EXPECT_EQ(pt.y, expected[row].y);
    }
}

TEST(MenuBox, DrawnBoxesLieInTheirHitRanges) {
    for (short row = 0; row < TASK_ROWS; ++row) {
        short top = short(MENUBOX_Y0 + MENUBOX_STEP * row);
        EXPECT_EQ(HitTestMenuBox(MENUBOX_X, top), row);
        // The x range includes MENUBOX_X + MENUBOX_SIZE itself, while the lowest y tested is one
        // less than top + MENUBOX_SIZE.
        EXPECT_EQ(HitTestMenuBox(MENUBOX_X + MENUBOX_SIZE, short(top + MENUBOX_SIZE - 1)), row);
    }
}

} // namespace
