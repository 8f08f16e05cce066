// A scripted run's `wait` shows the caret's blink: on the built-in desktop
// (more than six tasks) the task list's scroll bar has the focus and its
// thumb blinks; screenshots half a blink apart differ there, a whole blink
// apart they are the same, and once the focus has left nothing blinks.
#include <algorithm>
#include <gtest/gtest.h>

#include "host_test_support.h"
#include "png_support.h"
#include "run_support.h"

namespace fs = std::filesystem;

namespace {

// The pixels where two screenshots differ, and their bounds.
struct Difference {
    int count = 0;
    int left = 640, top = 480, right = 0, bottom = 0;
};

Difference differ(const hosttest::Image& a, const hosttest::Image& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                ++d.count;
                d.left = std::min(d.left, x);
                d.top = std::min(d.top, y);
                d.right = std::max(d.right, x + 1);
                d.bottom = std::max(d.bottom, y + 1);
            }
    return d;
}

TEST(ScriptedBlink, WaitShowsBothPhasesOfTheFocusedThumb) {
    hosttest::TempFolder folder;
    hosttest::writeFile(folder.path() / "s.orvo", "screenshot on.png\n"
                                                  "wait 530\n"
                                                  "screenshot off.png\n"
                                                  "wait 530\n"
                                                  "screenshot on-again.png\n"
                                                  "key tab\n"
                                                  "screenshot left.png\n"
                                                  "wait 530\n"
                                                  "screenshot left-later.png\n");
    std::map<std::string, std::string> env{{"DISPLAY", ""},
                                           {"XDG_DATA_HOME", (folder.path() / "xdg").string()}};
    hosttest::Run r = hosttest::runOrvo({"--script", "s.orvo", "300", "200"}, folder.path(), env);
    ASSERT_EQ(r.status, 3) << r.err;
    hosttest::Image on, off, onAgain, left, leftLater;
    ASSERT_TRUE(hosttest::readPng(folder.path() / "on.png", &on));
    ASSERT_TRUE(hosttest::readPng(folder.path() / "off.png", &off));
    ASSERT_TRUE(hosttest::readPng(folder.path() / "on-again.png", &onAgain));
    ASSERT_TRUE(hosttest::readPng(folder.path() / "left.png", &left));
    ASSERT_TRUE(hosttest::readPng(folder.path() / "left-later.png", &leftLater));

    // Half the thumb's face, inside its frame: the bar is 20 pixels wide
    // and its thumb 17 long, so the caret is 18 × 15 and inverts 135.
    Difference blink = differ(on, off);
    EXPECT_EQ(blink.count, 135);
    EXPECT_EQ(blink.right - blink.left, 18);
    EXPECT_EQ(blink.bottom - blink.top, 15);
    EXPECT_EQ(differ(on, onAgain).count, 0) << "a whole blink later it is as it was";
    EXPECT_EQ(differ(left, leftLater).count, 0) << "without the focus nothing blinks";
}

} // namespace
