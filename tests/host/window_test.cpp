// The window front end under Xvfb: the orvo command opens its window on a
// virtual X display, shows the task list, takes a click made at the X
// server that switches to a task, starts the list again on a double-click
// on the desktop and on Ctrl+Esc, and its screenshot shows what the display
// showed. Skipped where Xvfb is not installed.
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "host_test_support.h"
#include "png_support.h"
#include "run_support.h"
#include "xclient.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> findXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        fs::path p = fs::path(dir) / "Xvfb";
        if (fs::exists(p))
            return p;
    }
    return std::nullopt;
}

// Waits until `test` holds, up to `seconds`.
template <typename F>
bool eventually(F test, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (test())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return test();
}

uint32_t pixelAt(hosttest::XClient& x, int px, int py) {
    std::vector<uint32_t> p;
    return x.readScreen(px, py, 1, 1, &p) ? p[0] : 0xFFFFFFFFu;
}

} // namespace

TEST(WindowFrontEnd, ShowsTheTaskListAndTakesAClickThatSwitches) {
    auto xvfb = findXvfb();
    if (!xvfb)
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    auto orvo = hosttest::orvoBinary();
    ASSERT_TRUE(orvo) << "orvo is not built";
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());

    // A display of the program's own size: the window then fills it at a
    // scale of 1, so that screen points are the simulated screen's.
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    hosttest::Child server(
        *xvfb, {"-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-ac"},
        folder.path(), {}, folder.path() / "xvfb.out", folder.path() / "xvfb.err", fds[1]);
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << hosttest::readFile(folder.path() / "xvfb.err");
    std::string error;
    auto x = hosttest::XClient::connect(std::stoi(number), &error);
    ASSERT_TRUE(x) << error;
    ASSERT_EQ(x->width(), 640);

    hosttest::Child run(
        *orvo, {"--desktop", "three.json", "--screenshot", "end.png", "300", "200"},
        // The display's libraries (libdbus, the X drivers SDL loads) keep
        // what they allocate to the end: no leak check in a sanitized build.
        folder.path(),
        {{"DISPLAY", ":" + number}, {"WAYLAND_DISPLAY", ""}, {"LSAN_OPTIONS", "detect_leaks=0"}},
        folder.path() / "orvo.out", folder.path() / "orvo.err");
    const uint32_t navy = 0x000080, white = 0xFFFFFF;
    // The task list comes up at the point given, active (its caption navy).
    ASSERT_TRUE(eventually([&] { return pixelAt(*x, 300, 195) == navy; }, 20))
        << hosttest::readFile(folder.path() / "orvo.err");
    EXPECT_EQ(pixelAt(*x, 560, 38), white); // the Clock's caption, inactive

    // A click on the second row (its button's middle: the list's client
    // area starts at 153, 210; the row is 250 × 24 at 22, 26 in it).
    ASSERT_TRUE(x->moveMouse(300, 248));
    ASSERT_TRUE(x->pressButton(1, true));
    ASSERT_TRUE(x->pressButton(1, false));
    // The Clock is active and the list is gone.
    EXPECT_TRUE(eventually([&] { return pixelAt(*x, 560, 38) == navy; }, 10))
        << hosttest::readFile(folder.path() / "orvo.err");
    EXPECT_TRUE(eventually([&] { return pixelAt(*x, 300, 195) == white; }, 10));

    // The desktop stays up after the program ended. A double-click on the
    // empty desktop starts it again at the point clicked...
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(x->moveMouse(450, 350));
        ASSERT_TRUE(x->pressButton(1, true));
        ASSERT_TRUE(x->pressButton(1, false));
    }
    EXPECT_TRUE(eventually([&] { return pixelAt(*x, 450, 345) == navy; }, 10));
    // ... Esc cancels it, and Ctrl+Esc starts it without a point: centred.
    ASSERT_TRUE(x->pressKey(9, true));
    ASSERT_TRUE(x->pressKey(9, false));
    EXPECT_TRUE(eventually([&] { return pixelAt(*x, 450, 345) != navy; }, 10));
    ASSERT_TRUE(x->pressKey(37, true));
    ASSERT_TRUE(x->pressKey(9, true));
    ASSERT_TRUE(x->pressKey(9, false));
    ASSERT_TRUE(x->pressKey(37, false));
    EXPECT_TRUE(eventually([&] { return pixelAt(*x, 320, 135) == navy; }, 10));

    // Closing the window ends the simulated Windows; the screenshot is what
    // the display showed.
    EXPECT_TRUE(run.running());
    std::vector<uint32_t> shown;
    ASSERT_TRUE(x->readScreen(0, 0, 640, 480, &shown));
    EXPECT_EQ(run.stop(10), 0) << hosttest::readFile(folder.path() / "orvo.err");
    hosttest::Image shot;
    ASSERT_TRUE(hosttest::readPng(folder.path() / "end.png", &shot));
    ASSERT_EQ(shot.pixels.size(), shown.size());
    EXPECT_TRUE(shot.pixels == shown) << "the screenshot differs from the display";
    EXPECT_EQ(shot.at(320, 135), navy);
}
