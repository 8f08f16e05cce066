// Where the task list appears: at the command-line point or centred.
#include <gtest/gtest.h>

#include "helpers.h"

namespace {

struct Case {
    WORD startX;
    WORD startY;
    short w;
    short h;
    short x;
    short y;
};

TEST(Placement, AtThePointOrCentred) {
    // A 640 x 480 desktop and a caption 20 pixels high.
    const Case cases[] = {
        {0, 0, 300, 200, 170, 140},     // no point: centred
        {0, 200, 300, 200, 170, 140},   // x 0: the y is ignored
        {0, 0, 301, 201, 169, 139},     // odd sizes: the halves drop the fraction
        {300, 200, 300, 200, 150, 190}, // x centred on 300, caption middle on 200
        {300, 200, 301, 201, 150, 190},
        {10, 5, 300, 200, -140, -5},         // near the edge: partly off the screen
        {700, 600, 300, 200, 550, 590},      // past the edge: not clamped
        {65535, 65535, 300, 200, -151, -11}, // words taken as 16-bit values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startX << " " << c.startY);
        short x = 0, y = 0;
        PlaceTaskList(c.startX, c.startY, c.w, c.h, 640, 480, 20, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(Placement, LargerThanTheDesktop) {
    short x = 0, y = 0;
    PlaceTaskList(0, 0, 701, 501, 640, 480, 20, &x, &y);
    EXPECT_EQ(x, -30); // (640 - 701) / 2 truncates toward zero
    EXPECT_EQ(y, -10);
}

} // namespace
