// The window front end under Xvfb: the orvo command opens its window on a
// virtual X display, shows the task list, takes a click made at the X
// server that switches to a task, starts the list again on a double-click
// on the desktop and on Ctrl+Esc, its screenshot shows what the display
// showed, and while nothing happens it sleeps. Skipped where Xvfb is not
// installed.
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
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

// CPU seconds (user and system) a process has used so far.
double cpuSeconds(int pid) {
    std::string stat = hosttest::readFile("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the command's name, which is in parentheses.
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A virtual X display of the program's own size, in a temporary folder
// with the test desktops: the window then fills it at a scale of 1, so
// that screen points are the simulated screen's.
class WindowFrontEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        auto xvfb = findXvfb();
        if (!xvfb)
            GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
        orvo_ = hosttest::orvoBinary();
        ASSERT_TRUE(orvo_) << "orvo is not built";
        hosttest::copyDesktops(folder_.path());
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        server_ = std::make_unique<hosttest::Child>(
            *xvfb,
            std::vector<std::string>{"-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten",
                                     "tcp", "-ac"},
            folder_.path(), std::map<std::string, std::string>{}, folder_.path() / "xvfb.out",
            folder_.path() / "xvfb.err", fds[1]);
        close(fds[1]);
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            display_ += ch;
        close(fds[0]);
        ASSERT_FALSE(display_.empty()) << hosttest::readFile(folder_.path() / "xvfb.err");
        std::string error;
        x_ = hosttest::XClient::connect(std::stoi(display_), &error);
        ASSERT_TRUE(x_) << error;
        ASSERT_EQ(x_->width(), 640);
    }

    // Starts orvo in the window with `args`.
    std::unique_ptr<hosttest::Child> start(const std::vector<std::string>& args) {
        return std::make_unique<hosttest::Child>(
            *orvo_, args, folder_.path(),
            // The display's libraries (libdbus, the X drivers SDL loads)
            // keep what they allocate to the end: no leak check in a
            // sanitized build.
            std::map<std::string, std::string>{
                {"DISPLAY", ":" + display_},
                {"WAYLAND_DISPLAY", ""},
                {"LSAN_OPTIONS", "detect_leaks=0"},
                {"XDG_DATA_HOME", (folder_.path() / "data").string()}},
            folder_.path() / "orvo.out", folder_.path() / "orvo.err");
    }

    uint32_t pixel(int px, int py) { return pixelAt(*x_, px, py); }
    std::string errors() { return hosttest::readFile(folder_.path() / "orvo.err"); }
    void click(int px, int py) {
        ASSERT_TRUE(x_->moveMouse(px, py));
        ASSERT_TRUE(x_->pressButton(1, true));
        ASSERT_TRUE(x_->pressButton(1, false));
    }

    static constexpr uint32_t navy = 0x000080, white = 0xFFFFFF;
    hosttest::TempFolder folder_;
    std::optional<fs::path> orvo_;
    std::unique_ptr<hosttest::Child> server_;
    std::string display_;
    std::unique_ptr<hosttest::XClient> x_;
};

} // namespace

TEST_F(WindowFrontEnd, ShowsTheTaskListAndTakesAClickThatSwitches) {
    auto run = start({"--desktop", "three.json", "--screenshot", "end.png", "300", "200"});
    // The task list comes up at the point given, active (its caption navy).
    ASSERT_TRUE(eventually([&] { return pixel(300, 195) == navy; }, 20)) << errors();
    EXPECT_EQ(pixel(560, 38), white); // the Clock's caption, inactive

    // A click on the second row (its button's middle: the list's client
    // area starts at 153, 210; the row is 250 × 24 at 22, 26 in it).
    click(300, 248);
    // The Clock is active and the list is gone.
    EXPECT_TRUE(eventually([&] { return pixel(560, 38) == navy; }, 10)) << errors();
    EXPECT_TRUE(eventually([&] { return pixel(300, 195) == white; }, 10));

    // The desktop stays up after the program ended. A double-click on the
    // empty desktop starts it again at the point clicked...
    click(450, 350);
    click(450, 350);
    EXPECT_TRUE(eventually([&] { return pixel(310, 345) == navy; }, 10));
    // ... Esc cancels it, and Ctrl+Esc starts it without a point: centred.
    ASSERT_TRUE(x_->pressKey(9, true));
    ASSERT_TRUE(x_->pressKey(9, false));
    EXPECT_TRUE(eventually([&] { return pixel(310, 345) != navy; }, 10));
    ASSERT_TRUE(x_->pressKey(37, true));
    ASSERT_TRUE(x_->pressKey(9, true));
    ASSERT_TRUE(x_->pressKey(9, false));
    ASSERT_TRUE(x_->pressKey(37, false));
    EXPECT_TRUE(eventually([&] { return pixel(180, 135) == navy; }, 10));

    // Closing the window ends the simulated Windows; the screenshot is what
    // the display showed.
    EXPECT_TRUE(run->running());
    std::vector<uint32_t> shown;
    ASSERT_TRUE(x_->readScreen(0, 0, 640, 480, &shown));
    EXPECT_EQ(run->stop(10), 0) << errors();
    hosttest::Image shot;
    ASSERT_TRUE(hosttest::readPng(folder_.path() / "end.png", &shot));
    ASSERT_EQ(shot.pixels.size(), shown.size());
    EXPECT_TRUE(shot.pixels == shown) << "the screenshot differs from the display";
    EXPECT_EQ(shot.at(180, 135), navy);
}

TEST_F(WindowFrontEnd, ItsTitleNamesTheWaysBackToTheTaskList) {
    auto run = start({"--desktop", "three.json", "300", "200"});
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 20)) << errors();
    std::vector<std::string> names = x_->windowNames();
    EXPECT_NE(std::find(names.begin(), names.end(),
                        "Orvo - Windows 3.1 - task list: Ctrl+Esc, or double-click the desktop"),
              names.end())
        << ::testing::PrintToString(names);
}

TEST_F(WindowFrontEnd, AClosedMenuLeavesTheWindowAsItWas) {
    auto run = start({"--desktop", "three.json", "300", "200"});
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 20)) << errors();
    std::vector<uint32_t> before, after;
    ASSERT_TRUE(x_->readScreen(152, 190, 296, 221, &before));
    // The Clock's system-menu box: its menu opens over the list's buttons;
    // Esc closes it, and the bits saved under it are put back.
    click(163, 248);
    ASSERT_TRUE(eventually([&] { return pixel(300, 385) == white; }, 10)) << errors();
    ASSERT_TRUE(x_->pressKey(9, true));
    ASSERT_TRUE(x_->pressKey(9, false));
    EXPECT_TRUE(eventually(
        [&] { return x_->readScreen(152, 190, 296, 221, &after) && after == before; }, 10))
        << errors();
}

TEST_F(WindowFrontEnd, CostsAlmostNothingWhileNothingHappens) {
    // The built-in desktop's list has more rows than it shows: its scroll
    // bar has the focus, and its thumb blinks, twice a second.
    auto run = start({"--", "300", "200"});
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 20)) << errors();
    // Whatever start-up left to do is done within a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double before = cpuSeconds(run->pid());
    auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    double used = cpuSeconds(run->pid()) - before;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    ASSERT_GE(before, 0);
    // A thousandth of a core as a rule (README "Performance"); the bound
    // leaves room for a loaded machine.
    EXPECT_LT(used / seconds, 0.01) << used << " s of CPU in " << seconds << " s";
    // And it still answers: a click on the second row switches to the
    // Calculator, whose caption becomes the active one.
    click(300, 248);
    EXPECT_TRUE(eventually([&] { return pixel(475, 22) == navy; }, 10)) << errors();
}

TEST_F(WindowFrontEnd, SaysWhoRefusedExitWindowsAndShowsDosWhenWindowsEnds) {
    auto run = start({"--desktop", "ending.json", "--transcript", "t.jsonl", "300", "200"});
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 20)) << errors();
    auto keys = [&](std::initializer_list<int> codes) {
        for (int c : codes)
            ASSERT_TRUE(x_->pressKey(c, true));
        for (auto c = std::rbegin(codes); c != std::rend(codes); ++c)
            ASSERT_TRUE(x_->pressKey(*c, false));
    };
    constexpr int esc = 9, ctrl = 37, alt = 64, e = 26, n = 57;
    // Alt+E, Exit Windows: Notepad has unsaved work and asks (its box's
    // caption, active, over the list); a click on its Cancel. (Captions are
    // looked at beside their text, which shows the time. The Esc key would
    // do as well, but an X server under load may lose an XTEST key's
    // release, and the Esc of Ctrl+Esc after it would be a held key's
    // repeat.)
    keys({alt, e});
    ASSERT_TRUE(eventually([&] { return pixel(180, 150) == navy; }, 10)) << errors();
    click(410, 260);
    EXPECT_TRUE(eventually(
        [&] {
            return errors() == "orvo: Exit Windows was refused by \"Notepad - TODO.TXT\" (task "
                               "NOTEPAD); Windows goes on\n";
        },
        10))
        << errors();
    // The program ends after Exit Windows, refused or not (a list started
    // before it has would be a second copy, which hands over to the first).
    // Started again, and answered No: Windows ends; the window shows DOS's
    // prompt (grey on black), then closes by itself.
    ASSERT_TRUE(eventually(
        [&] {
            return hosttest::readFile(folder_.path() / "t.jsonl")
                       .find(R"({"event":"exit","task":"ORVO","code":0})") != std::string::npos;
        },
        10));
    keys({ctrl, esc});
    ASSERT_TRUE(eventually([&] { return pixel(180, 135) == navy; }, 10)) << errors();
    keys({alt, e});
    ASSERT_TRUE(eventually([&] { return pixel(180, 150) == navy; }, 10)) << errors();
    keys({alt, n});
    auto dosPrompt = [&] {
        std::vector<uint32_t> line;
        if (pixel(300, 150) != 0 || !x_->readScreen(0, 0, 56, 16, &line))
            return false;
        return std::count(line.begin(), line.end(), 0xC0C0C0u) > 20 &&
               std::count(line.begin(), line.end(), 0u) > 500;
    };
    EXPECT_TRUE(eventually(dosPrompt, 10)) << errors();
    EXPECT_TRUE(eventually([&] { return !run->running(); }, 15));
    EXPECT_EQ(run->stop(1), 0);
    EXPECT_NE(errors().find("\norvo: Windows ended, exit code 0\n"), std::string::npos) << errors();
}

TEST_F(WindowFrontEnd, SaysWhenWindowsRestarted) {
    auto run = start({"--desktop", "three.json", "300", "200"});
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 20)) << errors();
    // Alt+R, Restart Windows: every task agrees, and the desktop starts
    // again without the list.
    ASSERT_TRUE(x_->pressKey(64, true));
    ASSERT_TRUE(x_->pressKey(27, true));
    ASSERT_TRUE(x_->pressKey(27, false));
    ASSERT_TRUE(x_->pressKey(64, false));
    EXPECT_TRUE(eventually([&] { return errors() == "orvo: Windows was restarted\n"; }, 10))
        << errors();
    EXPECT_TRUE(eventually([&] { return pixel(160, 195) != navy; }, 10));
    EXPECT_TRUE(run->running());
    EXPECT_EQ(run->stop(10), 0) << errors();
}

TEST_F(WindowFrontEnd, TheBuiltInDesktopHasFreeDesktopToDoubleClick) {
    auto run = start({});
    // Without a point the list comes up centred; Esc cancels it.
    ASSERT_TRUE(eventually([&] { return pixel(180, 135) == navy; }, 20)) << errors();
    ASSERT_TRUE(x_->pressKey(9, true));
    ASSERT_TRUE(x_->pressKey(9, false));
    ASSERT_TRUE(eventually([&] { return pixel(180, 135) != navy; }, 10)) << errors();
    // Below the windows and above the icons the desktop shows (its grey),
    // and a double-click there brings the list up at the point.
    const uint32_t desktop = 0xC0C0C0;
    EXPECT_EQ(pixel(230, 370), desktop);
    EXPECT_EQ(pixel(560, 420), desktop);
    click(230, 370);
    click(230, 370);
    EXPECT_TRUE(eventually([&] { return pixel(90, 365) == navy; }, 10)) << errors();
}

// What a person does in the window, recorded, plays back headless to the
// transcript the window run wrote: buttons by their text or id, typing,
// keys with modifiers, a menu item, a click on a task's system-menu box, a
// double-click on the desktop.
TEST_F(WindowFrontEnd, WhatIsRecordedPlaysBackToTheSameTranscript) {
    auto run = start({"--desktop", "three.json", "--record", "rec.orvo", "--transcript",
                      "window.jsonl", "300", "200"});
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 20)) << errors();
    auto keys = [&](std::initializer_list<int> codes) {
        for (int c : codes)
            ASSERT_TRUE(x_->pressKey(c, true));
        for (auto c = std::rbegin(codes); c != std::rend(codes); ++c)
            ASSERT_TRUE(x_->pressKey(*c, false));
    };
    constexpr int esc = 9, shift = 50, alt = 64, down = 116, n = 57, o = 32, t = 28, e = 26, s = 39,
                  c = 54;
    // At a person's pace: slower than a playback's 600 ms an event, so
    // that the recording's waits can bring the playback's clock up to the
    // window's where time matters (a list started shows the time).
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); };
    pause();
    click(199, 372); // RuvirEdid: the tools' dialog comes up over the list
    ASSERT_TRUE(eventually([&] { return pixel(420, 213) == navy; }, 10)) << errors();
    pause();
    click(241, 370); // its Setup Tools radio button
    pause();
    click(232, 237); // the first tool: Tool Setup, its name's field focused
    ASSERT_TRUE(eventually([&] { return pixel(400, 236) == navy; }, 10)) << errors();
    pause();
    keys({shift, n});
    for (int k : {o, t, e, s})
        keys({k});
    pause();
    click(360, 396); // Tool Setup's Cancel
    ASSERT_TRUE(eventually([&] { return pixel(420, 213) == navy; }, 10)) << errors();
    pause();
    keys({esc}); // the tools' dialog goes; the list is active again
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 10)) << errors();
    pause();
    click(163, 248); // the Clock's system-menu box: its menu opens
    ASSERT_TRUE(eventually([&] { return pixel(300, 385) == white; }, 10)) << errors();
    pause();
    click(200, 320); // Minimize: the Clock becomes an icon, the list ends
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) != navy; }, 10)) << errors();
    // (Once the program has ended: a list started before would be a
    // second copy.)
    ASSERT_TRUE(eventually(
        [&] {
            return hosttest::readFile(folder_.path() / "window.jsonl")
                       .find(R"({"event":"exit","task":"ORVO","code":0})") != std::string::npos;
        },
        10));
    pause();
    click(400, 100); // a double-click on the desktop: the list there
    click(400, 100);
    ASSERT_TRUE(eventually([&] { return pixel(260, 95) == navy; }, 10)) << errors();
    pause();
    keys({down});
    pause();
    keys({alt, c}); // Cancel
    ASSERT_TRUE(eventually([&] { return pixel(260, 95) != navy; }, 10)) << errors();
    EXPECT_EQ(run->stop(10), 0) << errors();

    std::string recording = hosttest::readFile(folder_.path() / "rec.orvo");
    size_t at = 0;
    for (const char* line :
         {"# Recorded by orvo --record; played back by: orvo --desktop three.json --script "
          "rec.orvo -- 300 200\n",
          "click \"RuvirEdid\"\n", "click \"Setup Tools\"\n", "click 8000\n", "type \"Notes\"\n",
          "click \"Cancel\"\n", "key esc\n", "click 10 38\n", "choose \"Minimize\"\n",
          "dblclick 376 57\n", "key down\n", "key alt+c\n"}) {
        size_t found = recording.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << recording;
        if (found != std::string::npos)
            at = found;
    }
    hosttest::Run replay =
        hosttest::runOrvo({"--desktop", "three.json", "--script", "rec.orvo", "300", "200"},
                          folder_.path(), {{"DISPLAY", ""}});
    EXPECT_EQ(replay.err, "");
    std::string windowRun = hosttest::readFile(folder_.path() / "window.jsonl");
    EXPECT_NE(windowRun.find(R"({"event":"start","commandLine":"400 100"})"), std::string::npos);
    // The clocks agree to within the milliseconds of a click: the times
    // the lists show ("14:30:05" in their captions) are compared apart, to
    // the second.
    auto times = [](std::string& t) {
        std::vector<int> seconds;
        auto digit = [&](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
        for (size_t i = 0; i + 9 <= t.size(); ++i)
            if (digit(i) && digit(i + 1) && t[i + 2] == ':' && digit(i + 3) && digit(i + 4) &&
                t[i + 5] == ':' && digit(i + 6) && digit(i + 7) && t[i + 8] == '"') {
                seconds.push_back(std::stoi(t.substr(i, 2)) * 3600 +
                                  std::stoi(t.substr(i + 3, 2)) * 60 +
                                  std::stoi(t.substr(i + 6, 2)));
                t.replace(i, 8, "hh:mm:ss");
            }
        return seconds;
    };
    std::string played = replay.out;
    std::vector<int> shownTimes = times(windowRun), playedTimes = times(played);
    ASSERT_EQ(shownTimes.size(), playedTimes.size());
    for (size_t i = 0; i < shownTimes.size(); ++i)
        EXPECT_LE(std::abs(shownTimes[i] - playedTimes[i]), 1) << i;
    EXPECT_EQ(played, windowRun) << recording;
}

// The same for a modifier held around a click, a click that activates
// another application's window, and a drag.
TEST_F(WindowFrontEnd, HeldKeysOtherWindowsAndDragsPlayBackToo) {
    auto run = start({"--desktop", "three.json", "--record", "rec.orvo", "--transcript",
                      "window.jsonl", "300", "200"});
    ASSERT_TRUE(eventually([&] { return pixel(160, 195) == navy; }, 20)) << errors();
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); };
    constexpr int ctrl = 37;
    // Ctrl+click on the Calculator's row: the Calculator is closed, the
    // list ends.
    ASSERT_TRUE(x_->pressKey(ctrl, true));
    click(300, 272);
    ASSERT_TRUE(x_->pressKey(ctrl, false));
    ASSERT_TRUE(eventually(
        [&] {
            return hosttest::readFile(folder_.path() / "window.jsonl")
                       .find(R"({"event":"exit","task":"CALC","code":0})") != std::string::npos;
        },
        10))
        << errors();
    pause();
    click(525, 120); // the Clock's window: it becomes active
    ASSERT_TRUE(eventually([&] { return pixel(470, 40) == navy; }, 10)) << errors();
    pause();
    // Its caption dragged 20 to the left and 40 down.
    ASSERT_TRUE(x_->moveMouse(470, 40));
    ASSERT_TRUE(x_->pressButton(1, true));
    ASSERT_TRUE(x_->moveMouse(460, 60));
    ASSERT_TRUE(x_->moveMouse(450, 80));
    ASSERT_TRUE(x_->pressButton(1, false));
    ASSERT_TRUE(eventually([&] { return pixel(450, 80) == navy; }, 10)) << errors();
    pause();
    EXPECT_EQ(run->stop(10), 0) << errors();

    std::string recording = hosttest::readFile(folder_.path() / "rec.orvo");
    size_t at = 0;
    for (const char* line : {"hold ctrl\n", "click \"Calculator\"\n", "let-go ctrl\n",
                             "activate \"Clock\"\n", "press ", "release "}) {
        size_t found = recording.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << recording;
        if (found != std::string::npos)
            at = found;
    }
    hosttest::Run replay =
        hosttest::runOrvo({"--desktop", "three.json", "--script", "rec.orvo", "300", "200"},
                          folder_.path(), {{"DISPLAY", ""}});
    EXPECT_EQ(replay.err, "");
    std::string windowRun = hosttest::readFile(folder_.path() / "window.jsonl");
    // The Clock ended where it was dragged to.
    EXPECT_NE(
        windowRun.find(
            R"("title":"Clock","task":"CLOCK","state":"normal","visible":true,"active":true,"rect":[420,70,590,220])"),
        std::string::npos)
        << windowRun.substr(windowRun.size() > 600 ? windowRun.size() - 600 : 0);
    EXPECT_EQ(replay.out, windowRun) << recording;
}
