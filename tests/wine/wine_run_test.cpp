// ORVO.EXE, built with Open Watcom, running under Wine beside three other
// Windows 3.1 programs (TESTAPP.EXE): the task list comes up with its status
// caption and their titles, a row switches to its task, Cancel ends the
// program with exit code 0, and a tool saved in Tool Setup lands in WIN.INI.
// PROBE.EXE reads the windows from inside Wine; xdotool clicks and types.
//
// Needs WATCOM, Wine (32-bit), Xvfb and xdotool; skipped without them.
// With ORVO_WINE_SCREENSHOT=FILE.png set, the task list is also saved as a
// picture; with ORVO_WINE_KEEP set, the Wine prefix is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "orvoids.h"
#include "wine_support.h"

using namespace winetest;
using namespace std::chrono_literals;

namespace {

constexpr unsigned ID_OK = 1, ID_CANCEL = 2;

struct Helper {
    const char* title;
    const char* log;
    int x, y;
};

// Started in this order, so Gamma ends up on top of the Z-order.
const Helper helpers[] = {
    {"Orvo Test Alpha", "ALPHA.LOG", 24, 24},
    {"Orvo Test Beta", "BETA.LOG", 80, 90},
    {"Orvo Test Gamma", "GAMMA.LOG", 392, 352},
};

// What the task list is to collect: the visible top-level windows without
// an owner that have a title, topmost first.
std::vector<std::string> switchableTitles(const std::vector<TopWindow>& windows) {
    std::vector<std::string> titles;
    for (const TopWindow& w : windows) {
        if (w.visible && !w.hasParent && !w.title.empty())
            titles.push_back(w.title);
    }
    return titles;
}

bool hasLine(const std::vector<std::string>& lines, size_t from, const std::string& text) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == text)
            return true;
    }
    return false;
}

// Seconds between the caption's date and time (the year left out) and
// now, or -1 when the caption is not of the status form.
long captionAge(const std::string& caption) {
    static const std::regex form(
        R"(^(\d{1,3})% - (\d+)k - (Sun|Mon|Tue|Wed|Thu|Fri|Sat) )"
        R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (\d\d) (\d\d):(\d\d):(\d\d)$)");
    std::smatch m;
    if (!std::regex_match(caption, m, form))
        return -1;
    static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::time_t now = std::time(nullptr);
    std::tm shown = *std::localtime(&now);
    shown.tm_mon = static_cast<int>(months.find(m[4].str()) / 3);
    shown.tm_mday = std::stoi(m[5].str());
    shown.tm_hour = std::stoi(m[6].str());
    shown.tm_min = std::stoi(m[7].str());
    shown.tm_sec = std::stoi(m[8].str());
    shown.tm_isdst = -1;
    double age = std::difftime(now, std::mktime(&shown));
    return static_cast<long>(age < 0 ? -age : age);
}

class WineRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!watcomEnvironment()) {
            skipReason() = "WATCOM is not set: Open Watcom is not installed here";
            return;
        }
        const WatcomBuild& build = buildWithWatcom();
        if (!build.ok) {
            skipReason() = "";
            buildFailure() = build.log;
            return;
        }
        desktop() = std::make_unique<WineDesktop>();
        std::string why = desktop()->start(build.dir);
        if (!why.empty()) {
            skipReason() = why;
            return;
        }
        for (const Helper& h : helpers) {
            // The title goes word by word: Wine would quote an argument with
            // blanks, and the quotes would become part of the title.
            std::vector<std::string> args{std::string("C:\\ORVOTEST\\") + h.log,
                                          std::to_string(h.x), std::to_string(h.y)};
            std::istringstream words(h.title);
            for (std::string w; words >> w;)
                args.push_back(w);
            apps().push_back(desktop()->launch("TESTAPP.EXE", args, std::string(h.log) + ".out"));
            desktop()->waitFor(
                [&](const std::vector<TopWindow>& w) { return findWindow(w, h.title) != nullptr; });
        }
    }

    static void TearDownTestSuite() {
        desktop().reset();
        apps().clear();
    }

    void SetUp() override {
        if (!skipReason().empty())
            GTEST_SKIP() << skipReason();
        ASSERT_TRUE(buildFailure().empty()) << buildFailure();
        ASSERT_TRUE(desktop()) << "no Wine desktop";
        std::vector<TopWindow> windows = desktop()->probe();
        for (const Helper& h : helpers)
            ASSERT_NE(findWindow(windows, h.title), nullptr) << h.title << " is not running";
    }

    static std::string& skipReason() {
        static std::string reason;
        return reason;
    }
    static std::string& buildFailure() {
        static std::string log;
        return log;
    }
    static std::unique_ptr<WineDesktop>& desktop() {
        static std::unique_ptr<WineDesktop> d;
        return d;
    }
    static std::vector<Process>& apps() {
        static std::vector<Process> p;
        return p;
    }

    // Starts ORVO.EXE and waits for its task list, found by the first row
    // button; `list` receives the windows then.
    Process startOrvo(std::vector<TopWindow>& windows, const TopWindow*& list) {
        Process orvo = desktop()->launch("ORVO.EXE", {}, "orvo.out");
        windows = desktop()->waitFor([](const std::vector<TopWindow>& w) {
            return findWindowWithControl(w, IDD_TASKROW0, "Button") != nullptr;
        });
        list = findWindowWithControl(windows, IDD_TASKROW0, "Button");
        return orvo;
    }

    void clickControl(const TopWindow& window, unsigned id) {
        const Control* c = window.control(id);
        ASSERT_NE(c, nullptr) << "no control " << id << " in " << window.title;
        desktop()->click(c->centreX(), c->centreY());
    }

    // Waits for a window with this title and returns the windows then.
    std::vector<TopWindow> waitForTitle(const std::string& title) {
        return desktop()->waitFor(
            [&](const std::vector<TopWindow>& w) { return findWindow(w, title) != nullptr; });
    }

    fs::path logOf(const Helper& h) { return desktop()->testFolder() / h.log; }
};

} // namespace

TEST_F(WineRun, TaskListShowsTheStatusCaptionAndTheOtherWindows) {
    std::vector<std::string> expected = switchableTitles(desktop()->probe());
    ASSERT_GE(expected.size(), 3u);

    std::vector<TopWindow> windows;
    const TopWindow* list = nullptr;
    Process orvo = startOrvo(windows, list);
    ASSERT_NE(list, nullptr) << "the task list did not appear";

    long age = captionAge(list->title);
    EXPECT_GE(age, 0) << "not a status caption: \"" << list->title << "\"";
    EXPECT_LE(age, 120) << "the caption's time is not now: \"" << list->title << "\"";

    // One row a window, topmost first; the rows past the table are hidden
    // but for the first.
    for (unsigned row = 0; row < 6; ++row) {
        const Control* button = list->control(IDD_TASKROW0 + row);
        ASSERT_NE(button, nullptr) << "row " << row;
        if (row < expected.size()) {
            EXPECT_TRUE(button->visible) << "row " << row;
            EXPECT_EQ(button->text, expected[row]) << "row " << row;
        } else {
            EXPECT_EQ(button->visible, row == 0) << "row " << row;
        }
    }
    for (const Helper& h : helpers) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), h.title), expected.end()) << h.title;
    }
    const Control* scroll = list->control(IDD_TASKSCROLL);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->enabled, expected.size() > 6);

    if (const char* png = std::getenv("ORVO_WINE_SCREENSHOT")) {
        EXPECT_TRUE(desktop()->screenshot(png)) << "could not write " << png;
    }

    clickControl(*list, ID_CANCEL);
    EXPECT_EQ(orvo.wait(20s), std::optional<int>(0));
}

TEST_F(WineRun, CancelEndsTheProgramWithExitCodeZero) {
    std::vector<std::string> before = switchableTitles(desktop()->probe());
    std::vector<size_t> logLength;
    for (const Helper& h : helpers)
        logLength.push_back(readLog(logOf(h)).size());

    std::vector<TopWindow> windows;
    const TopWindow* list = nullptr;
    Process orvo = startOrvo(windows, list);
    ASSERT_NE(list, nullptr) << "the task list did not appear";
    clickControl(*list, ID_CANCEL);
    EXPECT_EQ(orvo.wait(20s), std::optional<int>(0));

    // Nothing was asked of the other programs, and the program's windows
    // are gone.
    for (size_t i = 0; i < std::size(helpers); ++i) {
        std::vector<std::string> log = readLog(logOf(helpers[i]));
        for (size_t j = logLength[i]; j < log.size(); ++j) {
            EXPECT_EQ(log[j].rfind("syscommand", 0), std::string::npos) << helpers[i].title;
            EXPECT_NE(log[j], "close") << helpers[i].title;
        }
    }
    windows = desktop()->probe();
    EXPECT_EQ(findWindowWithControl(windows, IDD_TASKROW0, "Button"), nullptr);
    EXPECT_EQ(switchableTitles(windows), before);
}

TEST_F(WineRun, ARowSwitchesToItsTask) {
    std::vector<std::string> before = switchableTitles(desktop()->probe());
    ASSERT_GE(before.size(), 3u);
    // The bottom one of the three: a row other than the first, which would
    // keep its place.
    size_t row = 0;
    const Helper* target = nullptr;
    for (size_t i = 1; i < before.size() && i < 6; ++i) {
        for (const Helper& h : helpers) {
            if (before[i] == h.title) {
                row = i;
                target = &h;
            }
        }
    }
    ASSERT_NE(target, nullptr) << "no helper below the top";
    size_t logLength = readLog(logOf(*target)).size();

    std::vector<TopWindow> windows;
    const TopWindow* list = nullptr;
    Process orvo = startOrvo(windows, list);
    ASSERT_NE(list, nullptr) << "the task list did not appear";
    const Control* button = list->control(IDD_TASKROW0 + static_cast<unsigned>(row));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->text, target->title);
    clickControl(*list, IDD_TASKROW0 + static_cast<unsigned>(row));
    EXPECT_EQ(orvo.wait(20s), std::optional<int>(0));

    // The task is now on top of the Z-order and active; the others keep
    // their order beneath it.
    windows = desktop()->waitFor([&](const std::vector<TopWindow>& w) {
        std::vector<std::string> now = switchableTitles(w);
        return !now.empty() && now.front() == target->title;
    });
    std::vector<std::string> after = switchableTitles(windows);
    std::vector<std::string> expected = before;
    expected.erase(expected.begin() + static_cast<long>(row));
    expected.insert(expected.begin(), target->title);
    EXPECT_EQ(after, expected);
    std::vector<std::string> log = readLog(logOf(*target));
    EXPECT_TRUE(hasLine(log, logLength, "activate 0001") ||
                hasLine(log, logLength, "activate 0002"))
        << target->title << " was not activated";
    EXPECT_FALSE(hasLine(log, logLength, "close"));
}

TEST_F(WineRun, AToolSavedInToolSetupIsWrittenToWinIni) {
    std::vector<TopWindow> windows;
    const TopWindow* list = nullptr;
    Process orvo = startOrvo(windows, list);
    ASSERT_NE(list, nullptr) << "the task list did not appear";

    clickControl(*list, IDD_RUVIREDID);
    windows = waitForTitle("Orvo RuvirEdids");
    const TopWindow* tools = findWindow(windows, "Orvo RuvirEdids");
    ASSERT_NE(tools, nullptr) << "RuvirEdids did not open";
    clickControl(*tools, IDD_SETUPTOOLS);
    clickControl(*tools, IDD_TOOL0);
    windows = waitForTitle("Tool Setup");
    const TopWindow* setup = findWindow(windows, "Tool Setup");
    ASSERT_NE(setup, nullptr) << "Tool Setup did not open";

    clickControl(*setup, IDD_TOOLNAME);
    desktop()->type("Notes");
    // The program comes from the Open dialog, the file name typed into it.
    clickControl(*setup, IDD_TOOLFILE);
    windows = waitForTitle("Tool Filename");
    ASSERT_NE(findWindow(windows, "Tool Filename"), nullptr) << "the Open dialog did not open";
    desktop()->type("C:\\ORVOTEST\\TESTAPP.EXE");
    desktop()->key("Return");
    windows = desktop()->waitFor(
        [](const std::vector<TopWindow>& w) { return findWindow(w, "Tool Filename") == nullptr; });
    setup = findWindow(windows, "Tool Setup");
    ASSERT_NE(setup, nullptr);
    clickControl(*setup, IDD_TOOLPARAMS);
    desktop()->type("readme.txt");
    clickControl(*setup, IDD_TOOLMINIMIZED);
    windows = desktop()->waitFor([](const std::vector<TopWindow>& w) {
        const TopWindow* s = findWindow(w, "Tool Setup");
        const Control* name = s ? s->control(IDD_TOOLNAME) : nullptr;
        const Control* params = s ? s->control(IDD_TOOLPARAMS) : nullptr;
        const Control* minimized = s ? s->control(IDD_TOOLMINIMIZED) : nullptr;
        return name && params && minimized && name->text == "Notes" &&
               params->text == "readme.txt" && minimized->checked == 1;
    });
    setup = findWindow(windows, "Tool Setup");
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->control(IDD_TOOLNAME)->text, "Notes");
    ASSERT_EQ(setup->control(IDD_TOOLPARAMS)->text, "readme.txt");
    ASSERT_EQ(setup->control(IDD_TOOLMINIMIZED)->checked, 1);
    clickControl(*setup, ID_OK);

    // Back in RuvirEdids the first button carries the new name.
    windows = desktop()->waitFor([](const std::vector<TopWindow>& w) {
        const TopWindow* t = findWindow(w, "Orvo RuvirEdids");
        return findWindow(w, "Tool Setup") == nullptr && t && t->control(IDD_TOOL0) &&
               t->control(IDD_TOOL0)->text == "Notes";
    });
    tools = findWindow(windows, "Orvo RuvirEdids");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->control(IDD_TOOL0)->text, "Notes");
    clickControl(*tools, ID_CANCEL);
    windows = desktop()->waitFor([](const std::vector<TopWindow>& w) {
        return findWindow(w, "Orvo RuvirEdids") == nullptr;
    });
    list = findWindowWithControl(windows, IDD_TASKROW0, "Button");
    ASSERT_NE(list, nullptr);
    clickControl(*list, ID_CANCEL);
    EXPECT_EQ(orvo.wait(20s), std::optional<int>(0));

    // Only the saved tool's key: saving one tool leaves the others' values
    // as they were, and these were never in WIN.INI.
    std::ifstream ini(desktop()->winIni());
    ASSERT_TRUE(ini) << desktop()->winIni();
    std::vector<std::string> section;
    std::string line;
    bool inSection = false;
    while (std::getline(ini, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[Orvo RuvirEdids]";
            continue;
        }
        if (inSection && !line.empty())
            section.push_back(line);
    }
    std::vector<std::string> expected{"Tool0=Notes:,C:\\ORVOTEST\\TESTAPP.EXE readme.txt"};
    EXPECT_EQ(section, expected);
}
