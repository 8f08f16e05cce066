// The simulated desktop in a Windows of its own: what a description makes
// (tasks, Z-order, states, popups, words, system-menu items), what the
// applications do with WM_CLOSE, WM_QUERYENDSESSION and their own system
// commands, when they end, and the programs WinExec starts.
#include <deque>
#include <gtest/gtest.h>
#include <memory>

#include "desktop/install.h"
#include "desktop/programs.h"
#include "frontend.h"
#include "host_test_support.h"
#include "kernel/task.h"
#include "system.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/repaintcheck.h"

namespace desk = win16::desktop;
namespace user = win16::user;
namespace kernel = win16::kernel;

namespace {

// Feeds queued steps of input whenever every task waits; false once
// there are none left.
class Steps : public win16::FrontEnd {
  public:
    std::deque<std::function<void()>> steps;
    bool idle() override {
        if (steps.empty())
            return false;
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
        return true;
    }
};

class DesktopTest : public ::testing::Test {
  protected:
    DesktopTest() { hosttest::fs::create_directories(folder_.path() / "c" / "WINDOWS"); }

    void install(const std::string& windows, const std::string& programs = "[]") {
        desk::Description d =
            desk::parseDescription(R"({"drives": {"C": "c"}, "windows": )" + windows +
                                       R"(, "programs": )" + programs + "}",
                                   "t.json", folder_.path());
        system_ = std::make_unique<win16::System>(d.config());
        scope_ = std::make_unique<win16::SystemScope>(*system_);
        desk::installDesktop(d);
        system_->frontEnd = &steps_;
        pump();
    }

    // Lets every task run until none has anything to do, as the shell does.
    void pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    static HWND find(const char* title) { return FindWindow(nullptr, title); }
    static std::string titleOf(HWND h) {
        char buf[128] = {};
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }
    static kernel::Task* taskNamed(const std::string& name) {
        for (kernel::Task* t : kernel::tasks())
            if (t->name == name && t->running)
                return t;
        return nullptr;
    }
    static RECT rectOf(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }

    hosttest::TempFolder folder_;
    std::unique_ptr<win16::System> system_;
    std::unique_ptr<win16::SystemScope> scope_;
    Steps steps_;
};

const char* kRect = R"("rect": {"x": 20, "y": 20, "width": 300, "height": 200})";

std::string window(const std::string& task, const std::string& title,
                   const std::string& more = "") {
    return R"({"task": ")" + task + R"(", "title": ")" + title + R"(", )" + kRect +
           (more.empty() ? "" : ", " + more) + "}";
}

} // namespace

TEST_F(DesktopTest, MakesTheDescribedWindowsInTheirOrderAndStates) {
    install(
        "[" + window("NOTEPAD", "Notepad", R"("close": "ask")") + "," +
        window(
            "WRITE", "Write",
            R"("popups": [{"title": "Find", "rect": {"x": 40, "y": 40, "width": 200, "height": 90}},
                                 {"title": "Save As", "modal": true, "rect": {"x": 60, "y": 60, "width": 200, "height": 90}}],
                      "lastActivePopup": 1)") +
        "," + window("NOTEPAD", "Notepad - 2", R"("state": "minimized")") + "," +
        window("PROGMAN", "Program Manager", R"("state": "maximized")") + "," +
        window("SCRNSAVE", "Screen Saver", R"("word54": 7)") + "," +
        window("NETDDE", "NetDDE", R"("visible": false)") + "]");
    // Topmost first, each popup right above its owner, in its order; the
    // icon's title (a window of the system's) right beneath its icon.
    std::vector<std::string> order;
    for (HWND h : user::topLevelWindows())
        order.push_back(user::isIconTitleWindow(h)
                            ? "(title of " + titleOf(user::window(h)->owner) + ")"
                            : titleOf(h));
    EXPECT_EQ(order, (std::vector<std::string>{"Notepad", "Find", "Save As", "Write", "Notepad - 2",
                                               "(title of Notepad - 2)", "Program Manager",
                                               "Screen Saver", "NetDDE"}));
    // One task per name, in the order the names first appear.
    std::vector<std::string> tasks;
    for (kernel::Task* t : kernel::tasks())
        if (!t->module && t->name != "WINDOWS")
            tasks.push_back(t->name);
    EXPECT_EQ(tasks,
              (std::vector<std::string>{"NOTEPAD", "WRITE", "PROGMAN", "SCRNSAVE", "NETDDE"}));
    EXPECT_EQ(GetWindowTask(find("Notepad")), GetWindowTask(find("Notepad - 2")));

    EXPECT_EQ(GetActiveWindow(), find("Notepad"));
    EXPECT_TRUE(IsIconic(find("Notepad - 2")));
    EXPECT_TRUE(IsZoomed(find("Program Manager")));
    EXPECT_FALSE(IsWindowVisible(find("NetDDE")));
    EXPECT_EQ(GetWindowWord(find("Screen Saver"), -54), 7);
    EXPECT_EQ(GetWindowWord(find("Notepad"), -54), 0);
    // The popups: owned by Write, whose last active popup is the modal one,
    // which keeps Write disabled.
    HWND write = find("Write");
    EXPECT_EQ(GetParent(find("Find")), write);
    EXPECT_EQ(GetLastActivePopup(write), find("Save As"));
    EXPECT_FALSE(IsWindowEnabled(write));
    EXPECT_TRUE(IsWindowEnabled(find("Find")));
}

TEST_F(DesktopTest, AddedSystemMenuItemsAndWhatTheyOpen) {
    install("[" +
            window("CLOCK", "Clock",
                   R"("systemMenu": [{"separator": true}, {"id": 272, "text": "&Always on Top"},
                                     {"id": 288, "text": "&About Clock...", "opens": "About Clock"}])") +
            "]");
    HWND clock = find("Clock");
    HMENU menu = GetSystemMenu(clock, FALSE);
    int n = GetMenuItemCount(menu);
    ASSERT_GE(n, 3);
    EXPECT_EQ(GetMenuItemID(menu, n - 2), 272);
    EXPECT_EQ(GetMenuItemID(menu, n - 1), 288);
    char text[64] = {};
    GetMenuString(menu, 288, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&About Clock...");
    // An item without a window to open does nothing but arrive; one with
    // opens it, owned by the window.
    PostMessage(clock, WM_SYSCOMMAND, 272, 0);
    pump();
    EXPECT_EQ(user::topLevelWindows().size(), 1u);
    PostMessage(clock, WM_SYSCOMMAND, 288, 0);
    pump();
    HWND about = find("About Clock");
    ASSERT_TRUE(about);
    EXPECT_EQ(GetParent(about), clock);
    EXPECT_EQ(GetActiveWindow(), about);
    // Its OK button closes it, and activation goes back to the Clock.
    HWND ok = GetDlgItem(about, IDOK);
    ASSERT_TRUE(ok);
    SendMessage(about, WM_COMMAND, IDOK, MAKELONG(ok, BN_CLICKED));
    pump();
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(GetActiveWindow(), clock);
}

TEST_F(DesktopTest, WhatWmCloseDoes) {
    install("[" + window("A", "Destroys") + "," + window("B", "Refuses", R"("close": "refuse")") +
            "," + window("C", "Asks", R"("close": "ask", "question": "Save it?")") + "]");
    HWND asks = find("Asks"); // the message box will have its title too
    for (const char* t : {"Destroys", "Refuses", "Asks"})
        PostMessage(find(t), WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(find("Destroys"));
    EXPECT_FALSE(taskNamed("A")) << "the task ends with its last window";
    EXPECT_TRUE(find("Refuses"));
    // The one that asks: a message box owned by it, which it is disabled
    // under; Cancel keeps the window, No closes it.
    ASSERT_TRUE(IsWindow(asks));
    HWND box = GetLastActivePopup(asks);
    ASSERT_NE(box, asks);
    EXPECT_EQ(titleOf(box), "Asks");
    EXPECT_FALSE(IsWindowEnabled(asks));
    for (WORD id : {IDYES, IDNO, IDCANCEL})
        EXPECT_TRUE(GetDlgItem(box, id)) << id;
    SendMessage(box, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(box, IDCANCEL), BN_CLICKED));
    pump();
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(asks));
    PostMessage(asks, WM_CLOSE, 0, 0);
    pump();
    box = GetLastActivePopup(asks);
    SendMessage(box, WM_COMMAND, IDNO, MAKELONG(GetDlgItem(box, IDNO), BN_CLICKED));
    pump();
    EXPECT_FALSE(IsWindow(asks));
    EXPECT_FALSE(taskNamed("C"));
}

TEST_F(DesktopTest, WhetherWindowsMayEnd) {
    install("[" + window("A", "Agrees") + "," +
            window("B", "Refuses", R"("endSession": "refuse")") + "]");
    EXPECT_EQ(SendMessage(find("Agrees"), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(SendMessage(find("Refuses"), WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_FALSE(ExitWindows(0, 0));
}

TEST_F(DesktopTest, AWindowWithUnsavedWorkAsksBeforeWindowsEnds) {
    install(
        "[" +
        window("NOTEPAD", "Notepad - A.TXT", R"("endSession": "ask", "question": "Save A.TXT?")") +
        "]");
    HWND notepad = find("Notepad - A.TXT");
    // Its message box is up while it answers: Esc (Cancel) refuses, N (No)
    // lets Windows end, and so does Y (Yes, which saves first).
    struct Case {
        WORD key;
        LRESULT answer;
    };
    for (const Case& c : {Case{VK_ESCAPE, FALSE}, Case{'N', TRUE}, Case{'Y', TRUE}}) {
        HWND box = 0;
        std::string title;
        bool ownerDisabled = false;
        steps_.steps.push_back([&, c] {
            box = GetActiveWindow();
            title = titleOf(box);
            ownerDisabled = !IsWindowEnabled(notepad);
            user::queueKey(c.key, true);
            user::queueKey(c.key, false);
        });
        EXPECT_EQ(SendMessage(notepad, WM_QUERYENDSESSION, 0, 0), c.answer) << c.key;
        EXPECT_EQ(title, "Notepad");
        EXPECT_TRUE(ownerDisabled);
        EXPECT_FALSE(IsWindow(box));
        EXPECT_TRUE(IsWindowEnabled(notepad));
    }
}

TEST_F(DesktopTest, IconsComeBackAsTheyWereBeforeTheyWereMinimized) {
    install("[" +
            window("A", "Was Maximized", R"("state": "minimized", "restoresMaximized": true)") +
            "," + window("B", "Was Normal", R"("state": "minimized")") + "]");
    for (const char* title : {"Was Maximized", "Was Normal"}) {
        EXPECT_TRUE(IsIconic(find(title)));
        PostMessage(find(title), WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    pump();
    EXPECT_TRUE(IsZoomed(find("Was Maximized")));
    EXPECT_FALSE(IsZoomed(find("Was Normal")));
    EXPECT_FALSE(IsIconic(find("Was Normal")));
    RECT r;
    GetWindowRect(find("Was Normal"), &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right, 320);
}

TEST_F(DesktopTest, ATaskEndsWithItsLastWindowOnly) {
    install(
        "[" +
        window(
            "W", "Main",
            R"("popups": [{"title": "Dialog", "rect": {"x": 1, "y": 1, "width": 90, "height": 60}}])") +
        "," + window("W", "Second") + "]");
    kernel::Task* w = taskNamed("W");
    ASSERT_TRUE(w);
    PostMessage(find("Dialog"), WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(find("Dialog"));
    EXPECT_TRUE(w->running);
    PostMessage(find("Main"), WM_CLOSE, 0, 0);
    pump();
    EXPECT_TRUE(w->running);
    PostMessage(find("Second"), WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(w->running);
    EXPECT_EQ(w->exitCode, 0);
}

TEST_F(DesktopTest, ProgramsStartAsWinExecAsks) {
    install("[]", R"([{"file": "NOTEPAD.EXE", "windows": ["Notepad - %1", "Second"]},
                      {"file": "CLOCK.EXE", "task": "TIMER", "windows": [{"title": "Clock", "state": "minimized"}]}])");
    struct Case {
        const char* file;
        const char* tail;
        UINT show;
        const char* title; // of the first window, null when nothing starts
        bool iconic;
    };
    const Case cases[] = {
        {"NOTEPAD.EXE", "c:\\docs\\letter.txt more", SW_SHOWNORMAL, "Notepad - LETTER.TXT", false},
        {"NOTEPAD.EXE", "", SW_SHOWMINIMIZED, "Notepad - (Untitled)", true},
        {"CLOCK.EXE", "", SW_SHOWNORMAL, "Clock", false}, // the show command wins
        {"UNKNOWN.EXE", "", SW_SHOWNORMAL, nullptr, false},
    };
    std::vector<UINT> instances;
    for (const Case& c : cases) {
        UINT r = desk::startDesktopProgram(c.file, c.tail, c.show);
        if (!c.title) {
            EXPECT_EQ(r, 11u) << c.file; // not a program Windows can load
            continue;
        }
        ASSERT_GT(r, 32u) << c.file;
        instances.push_back(r);
        kernel::Task* t = kernel::taskOfInstance(r);
        ASSERT_TRUE(t);
        HWND first = 0;
        for (HWND h : user::topLevelWindows())
            if (GetWindowTask(h) == t->handle) {
                first = h;
                break;
            }
        ASSERT_TRUE(first) << c.file;
        EXPECT_EQ(titleOf(first), c.title);
        EXPECT_EQ(bool(IsIconic(first)), c.iconic) << c.title;
    }
    // Every start is a task of its own.
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_NE(instances[0], instances[1]);
    EXPECT_TRUE(taskNamed("TIMER"));
    EXPECT_TRUE(find("Second"));
}

TEST_F(DesktopTest, MovingAndSizingFromTheKeyboard) {
    install("[" + window("A", "Window") + "," + window("B", "Big", R"("state": "maximized")") +
            "]");
    HWND w = find("Window");
    SetActiveWindow(w);
    pump();
    auto keys = [&](std::vector<WORD> vks) {
        for (WORD vk : vks)
            steps_.steps.push_back([vk] {
                user::queueKey(vk, true);
                user::queueKey(vk, false);
            });
    };
    struct Case {
        WPARAM command;
        std::vector<WORD> keys;
        RECT expected; // from 20, 20, 320, 220
    };
    const Case cases[] = {
        // Arrows move the outline 8 pixels; Enter puts the window there.
        {SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {36, 28, 336, 228}},
        // Esc leaves it where it was.
        {SC_MOVE, {VK_LEFT, VK_UP, VK_ESCAPE}, {20, 20, 320, 220}},
        // Sizing: the first arrow picks the edge, the next ones move it.
        {SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_UP, VK_RETURN}, {20, 20, 336, 212}},
        {SC_SIZE, {VK_LEFT, VK_LEFT, VK_RETURN}, {12, 20, 320, 220}},
    };
    for (const Case& c : cases) {
        MoveWindow(w, 20, 20, 300, 200, TRUE);
        keys(c.keys);
        SendMessage(w, WM_SYSCOMMAND, c.command, 0);
        RECT r = rectOf(w);
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << c.command << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_TRUE(steps_.steps.empty());
        EXPECT_EQ(GetCapture(), 0);
    }
    // A maximized window is not moved: no loop runs, no input is read.
    HWND big = find("Big");
    RECT before = rectOf(big);
    keys({VK_RIGHT, VK_RETURN});
    SendMessage(big, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT after = rectOf(big);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(steps_.steps.size(), 2u);
}

// The outline lies over every window: what paints while the loop runs (the
// window itself, uncovered as the loop starts; another window invalidated
// meanwhile) paints under it, and the screen is always what the windows
// paint with the outline over it.
TEST_F(DesktopTest, WindowsPaintUnderTheMoveOutline) {
    install(
        R"([{"task": "B", "title": "Cover", "rect": {"x": 0, "y": 0, "width": 400, "height": 300}},)"
        R"( {"task": "A", "title": "Window", "rect": {"x": 20, "y": 20, "width": 300, "height": 200}},)"
        R"( {"task": "C", "title": "Other", "rect": {"x": 200, "y": 100, "width": 300, "height": 200}}])");
    HWND w = find("Window");
    HWND other = find("Other");
    std::vector<std::string> checks;
    auto check = [&](const char* when) {
        user::RepaintCheck c = user::checkFreshRepaint();
        if (!c.same())
            checks.push_back(std::string(when) + ": " + user::describeDifference(c));
    };
    steps_.steps.push_back([&] {
        check("the window uncovered");
        RECT r{0, 0, 300, 200};
        InvalidateRect(other, &r, TRUE);
    });
    steps_.steps.push_back([&] {
        check("another window painted");
        user::queueKey(VK_RIGHT, true);
        user::queueKey(VK_RIGHT, false);
    });
    steps_.steps.push_back([&] {
        check("the outline moved");
        user::queueKey(VK_ESCAPE, true);
        user::queueKey(VK_ESCAPE, false);
    });
    // The cover goes, and before the window beneath has painted, its move
    // loop starts.
    ShowWindow(find("Cover"), SW_HIDE);
    SendMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
    check("the loop ended");
    EXPECT_TRUE(checks.empty()) << checks.front();
    EXPECT_TRUE(steps_.steps.empty());
}

// A window that shows its application's name (no content, no children)
// takes it from its title: a new title paints it again, client and all;
// a window with content of its own keeps its picture.
TEST_F(DesktopTest, ANewTitleRepaintsTheNameAWindowShows) {
    install(
        R"([{"task": "A", "title": "Paintbrush - UNTITLED.BMP", "rect": {"x": 20, "y": 20, "width": 300, "height": 200}},)"
        R"( {"task": "B", "title": "Notes", "content": ["Text of its own"],)"
        R"(  "rect": {"x": 340, "y": 20, "width": 200, "height": 100}}])");
    SetWindowText(find("Paintbrush - UNTITLED.BMP"), "Cardfile - PHONE.CRD");
    SetWindowText(find("Notes"), "Other notes");
    pump();
    user::RepaintCheck c = user::checkFreshRepaint();
    EXPECT_TRUE(c.same()) << user::describeDifference(c);
}

TEST_F(DesktopTest, MovingWithTheMouse) {
    install("[" + window("A", "Window") + "]");
    HWND w = find("Window");
    // A press on the caption at 100, 30, dragged to 140, 90, and let go.
    steps_.steps.push_back([] { user::queueMouseMove(120, 50); });
    steps_.steps.push_back([] { user::queueMouseMove(140, 90); });
    steps_.steps.push_back([] { user::queueButton(140, 90, false); });
    SendMessage(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, MAKELONG(100, 30));
    RECT r = rectOf(w);
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(GetCapture(), 0);
}
