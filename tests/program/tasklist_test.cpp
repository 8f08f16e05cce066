// The task list on the stand-in: the table it collects, the dialog it
// shows, scrolling, and the ways it ends.
#include <gtest/gtest.h>

#include "orvo.h"
#include "orvoids.h"
#include "support/sandbox.h"
#include "user/input.h"
#include "user/internal.h"

using namespace orvotest;

namespace {

const int kCancelled = -1000;

// Windows named A0, A1, ... each its own application, the first one added
// at the bottom, so "A<n-1>" is topmost.
std::vector<HWND> addWindows(Sandbox& s, int n, const char* prefix = "A") {
    // The result is indexed by age, not by row: out[i] is "A<i>", while the task list shows it in
    // row n - 1 - i. With nine windows, out[4] is A4 and stands in row 4, but out[8] stands in row
    // 0.
    std::vector<HWND> out;
    for (int i = 0; i < n; ++i) {
        AppWindow w;
        w.title = std::string(prefix) + std::to_string(i);
        // The five-pixel cascade leaves a strip at the left and top of each lower window
        // uncovered, which gives a test a place to click on a window that is not on top.
        w.rect = RECT{10 + 5 * i, 10 + 5 * i, 300 + 5 * i, 200 + 5 * i};
        out.push_back(s.addWindow("app" + std::to_string(i), w));
    }
    return out;
}

HWND item(HWND dlg, int id) {
    return GetDlgItem(dlg, id);
}

// Gives six entries, whatever the table holds. A hidden button gets a marker of its own, because a
// visible row may have an empty text, as the single row of an empty task list does.
std::vector<std::string> rowTexts(HWND dlg) {
    std::vector<std::string> out;
    for (int i = 0; i < 6; ++i)
        out.push_back(IsWindowVisible(item(dlg, IDD_TASKROW0 + i))
                          ? windowText(item(dlg, IDD_TASKROW0 + i))
                          : std::string("<hidden>"));
    return out;
}

// A button press as the button reports it to its dialog.
void press(HWND dlg, int id) {
    // Posting returns at once, so the step that presses can finish before the dialog acts on the
    // command and perhaps goes away. The low word of lParam is the button's handle; the zero in
    // the high word is BN_CLICKED.
    PostMessage(dlg, WM_COMMAND, WPARAM(id), MAKELONG(item(dlg, id), 0));
}

void scroll(HWND dlg, UINT code) {
    // Sent, not posted, so that topRow and the bar's position have changed when the call returns
    // and can be checked on the next line. The high word of lParam is the bar; the low word is the
    // thumb position, so a thumb code reports position 0 here.
    SendMessage(dlg, WM_VSCROLL, code, MAKELONG(0, item(dlg, IDD_TASKSCROLL)));
}

} // namespace

// Six windows, of which four each have one property that keeps them out of the table. Two remain,
// and the one added last comes first.
TEST(TaskTable, KeepsVisibleTitledUnownedWindowsInZOrder) {
    Sandbox s;
    s.boot();
    AppWindow plain;
    plain.title = "Bottom";
    HWND bottom = s.addWindow("one", plain);
    AppWindow hidden;
    hidden.title = "Hidden";
    hidden.show = SW_HIDE;
    s.addWindow("two", hidden);
    AppWindow untitled;
    untitled.title = "";
    s.addWindow("three", untitled);
    AppWindow marked;
    marked.title = "Marked";
    // This window is visible, titled and unowned, so the value set here is the one thing that can
    // keep it out.
    marked.word54 = 1;
    s.addWindow("four", marked);
    AppWindow dialog;
    dialog.title = "Owned Dialog";
    // The owner is the plain window of the same application, which stays in the table while its
    // dialog does not.
    dialog.owner = bottom;
    dialog.rect = RECT{60, 60, 200, 150};
    s.addWindow("one", dialog);
    AppWindow top;
    top.title = "Top";
    HWND topWindow = s.addWindow("five", top);

    // A failed ASSERT leaves just the lambda, not the test. The cancel is therefore a step of its
    // own: in this step it would be skipped after a wrong count, and the program would be left
    // without its end.
    s.frontEnd.then([] {
        ASSERT_EQ(taskCount, 2);
        EXPECT_STREQ(TaskTable[0].title, "Top");
        EXPECT_STREQ(TaskTable[1].title, "Bottom");
    });
    s.frontEnd.then([] { press(topDialog(), IDCANCEL); });
    auto r = s.runProgram();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    // The checks run inside steps, so a step that did not run would pass unnoticed. Zero steps
    // left shows that both ran.
    EXPECT_EQ(s.frontEnd.remaining(), 0u);
    (void)topWindow;
}

// Two limits are tested apart: first the number of rows with 43 windows, then the length of a
// title with two windows in a second sandbox.
TEST(TaskTable, TitlesAreCutAtSixtyCharactersAndRowsAtForty) {
    Sandbox s;
    s.boot();
    std::string sixty(60, 'x'), long61 = std::string(61, 'y');
    AppWindow a;
    a.title = sixty;
    s.addWindow("a", a);
    a.title = long61;
    s.addWindow("b", a);
    addWindows(s, 41, "W");
    s.frontEnd.then([&] {
        EXPECT_EQ(taskCount, 40);
        // The 41 W windows are on top: W40 first; the two long titles
        // are beyond the fortieth row.
        EXPECT_STREQ(TaskTable[0].title, "W40");
        // Row r holds W<40 - r>, so row 39 is W1. W0 falls beyond the table along with the two
        // long titles.
        EXPECT_STREQ(TaskTable[39].title, "W1");
    });
    s.frontEnd.then([] { press(topDialog(), IDCANCEL); });
    s.runProgram();

    // The titles as the table stores them, before the list fits them to
    // its buttons.
    Sandbox t;
    t.boot();
    a.title = sixty;
    t.addWindow("a", a);
    a.title = long61;
    t.addWindow("b", a);
    // BuildTaskTable is called directly, without a program run around it, so the count is set here
    // and does not depend on what the run above left behind.
    taskCount = 0;
    BuildTaskTable();
    ASSERT_EQ(taskCount, 2);
    // The 61 characters lose one; the title of exactly 60 in the next row stays whole. The y title
    // is first because its window was added last.
    EXPECT_EQ(std::string(TaskTable[0].title), std::string(60, 'y'));
    EXPECT_EQ(std::string(TaskTable[1].title), sixty);
}

TEST(TaskList, RowsScrollBarAndCaptionForTableSizes) {
    struct Case {
        int tasks;
        // An empty table still shows one row, with no text. From six tasks on, all six rows show,
        // and the bar is enabled from the seventh task, the first that does not fit.
        int visibleRows;
        bool scrollEnabled;
    } cases[] = {{0, 1, false}, {3, 3, false}, {6, 6, false}, {7, 6, true}, {20, 6, true}};
    for (const Case& c : cases) {
        Sandbox s;
        s.boot();
        addWindows(s, c.tasks);
        // The step is stored here and runs inside runProgram below, while the sandbox and the case
        // it refers to are still alive.
        s.frontEnd.then([&] {
            HWND dlg = topDialog();
            ASSERT_TRUE(dlg) << c.tasks;
            auto rows = rowTexts(dlg);
            for (int i = 0; i < 6; ++i) {
                if (i < c.visibleRows)
                    EXPECT_NE(rows[size_t(i)], "<hidden>") << c.tasks << " row " << i;
                else
                    EXPECT_EQ(rows[size_t(i)], "<hidden>") << c.tasks << " row " << i;
            }
            if (c.tasks == 0)
                EXPECT_EQ(rows[0], "");
            else
                EXPECT_EQ(rows[0], "A" + std::to_string(c.tasks - 1));
            EXPECT_EQ(bool(IsWindowEnabled(item(dlg, IDD_TASKSCROLL))), c.scrollEnabled) << c.tasks;
            // The caption holds a date and a time, so an exact match needs the sandbox to report
            // the same clock and memory figures in every case.
            EXPECT_EQ(windowText(dlg), "72% - 14336k - Mon Jan 03 09:05:07");
            press(dlg, IDCANCEL);
        });
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended) << c.tasks;
        EXPECT_EQ(r.exitCode, 0);
    }
}

// The command line is a point, x then y. An x of zero means centred, even when a y follows, and
// text that is no number counts as zero. A missing y is zero too, but then the point still holds:
// "300" puts the top edge at -10.
TEST(TaskList, Placement) {
    struct Case {
        const char* commandLine;
        bool centred;
        int x, y; // the point
    } cases[] = {{"", true, 0, 0},      {"300 200", false, 300, 200}, {"300", false, 300, 0},
                 {"0 200", true, 0, 0}, {"abc", true, 0, 0},          {"630 470", false, 630, 470}};
    for (const Case& c : cases) {
        Sandbox s;
        s.boot();
        addWindows(s, 2);
        s.frontEnd.then([&] {
            HWND dlg = topDialog();
            ASSERT_TRUE(dlg);
            RECT r;
            GetWindowRect(dlg, &r);
            int w = r.right - r.left, h = r.bottom - r.top;
            // 147 × 100 dialog units, two pixels each, with a border and a caption.
            EXPECT_EQ(w, 296);
            // Twice 147 is 294, and the border adds 2. Twice 100 is 200, and border and caption
            // together add 21.
            EXPECT_EQ(h, 221);
            if (c.centred) {
                // On the 640 by 480 screen this gives (640 - 296) / 2 = 172 and, with the half
                // pixel dropped, (480 - 221) / 2 = 129.
                EXPECT_EQ(r.left, (640 - w) / 2) << c.commandLine;
                EXPECT_EQ(r.top, (480 - h) / 2) << c.commandLine;
            } else {
                // The point lies in the middle of the width and 10 pixels below the top edge. For
                // "630 470" the left edge is 630 - 148 = 482 and the right one 778, past the
                // screen: the dialog is not pushed back into view.
                EXPECT_EQ(r.left, c.x - w / 2) << c.commandLine;
                EXPECT_EQ(r.top, c.y - 10) << c.commandLine;
            }
            press(dlg, IDCANCEL);
        });
        s.runProgram(c.commandLine);
    }
}

TEST(TaskList, ScrollCodesMoveTheTopRow) {
    Sandbox s;
    s.boot();
    addWindows(s, 20);
    s.frontEnd.then([&] {
        HWND dlg = topDialog();
        HWND bar = item(dlg, IDD_TASKSCROLL);
        int lo = -1, hi = -1;
        GetScrollRange(bar, SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 0);
        // The last top row is the one that still fills six buttons: 20 - 6 = 14.
        EXPECT_EQ(hi, 14);
        // The steps form one path, each starting where the one before ended, so their order
        // matters. Page down stops at 14 instead of 18. Page up is not simply minus six: 14 goes
        // to 8, but 8 and 7 both go to 0. SB_BOTTOM leaves the list at 0 and does not jump to 14.
        struct Step {
            UINT code;
            int topRow;
        } steps[] = {{SB_PAGEDOWN, 6},  {SB_PAGEDOWN, 12},    {SB_PAGEDOWN, 14},  {SB_PAGEDOWN, 14},
                     {SB_LINEDOWN, 14}, {SB_PAGEUP, 8},       {SB_PAGEUP, 0},     {SB_LINEDOWN, 1},
                     {SB_LINEUP, 0},    {SB_LINEUP, 0},       {SB_THUMBTRACK, 0}, {SB_BOTTOM, 0},
                     {SB_LINEDOWN, 1},  {SB_PAGEUP, 0},       {SB_PAGEDOWN, 6},   {SB_LINEDOWN, 7},
                     {SB_PAGEUP, 0},    {SB_THUMBPOSITION, 0}};
        for (const Step& st : steps) {
            scroll(dlg, st.code);
            EXPECT_EQ(topRow, st.topRow) << "code " << st.code;
            EXPECT_EQ(GetScrollPos(bar, SB_CTL), st.topRow) << "code " << st.code;
            // The bar and the variable could agree while the buttons still show old names, so the
            // first button is read too. With the top row at 14 it must say A5.
            EXPECT_EQ(windowText(item(dlg, IDD_TASKROW0)), "A" + std::to_string(19 - topRow));
        }
        press(dlg, IDCANCEL);
    });
    s.runProgram();
}

// With one row more than there are buttons the range is 0 to 1, so a line and a page are both cut
// to the same single step.
TEST(TaskList, SevenTasksScrollOneRow) {
    Sandbox s;
    s.boot();
    addWindows(s, 7);
    s.frontEnd.then([&] {
        HWND dlg = topDialog();
        scroll(dlg, SB_LINEDOWN);
        EXPECT_EQ(topRow, 1);
        scroll(dlg, SB_LINEDOWN);
        EXPECT_EQ(topRow, 1);
        // Back to row 0 first, so that the page down has room to move. It would reach 6 and is
        // held at 1.
        scroll(dlg, SB_LINEUP);
        scroll(dlg, SB_PAGEDOWN);
        EXPECT_EQ(topRow, 1);
        press(dlg, IDCANCEL);
    });
    s.runProgram();
}

TEST(TaskList, LongTitlesLoseCharactersFromTheirEnd) {
    Sandbox s;
    s.boot();
    AppWindow w;
    w.title = "A very long window title that cannot fit any row button at all";
    s.addWindow("long", w);
    s.frontEnd.then([&] {
        HWND dlg = topDialog();
        HWND row = item(dlg, IDD_TASKROW0);
        std::string shown = windowText(row);
        // An empty text is a prefix of every title and would pass the comparison below.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(w.title.compare(0, shown.size(), shown), 0) << shown;
        RECT r;
        GetWindowRect(row, &r);
        // The text may fill the button less 20 pixels.
        int allowed = r.right - r.left - 20;
        HDC dc = GetDC(row);
        int width = LOWORD(GetTextExtent(dc, shown.c_str(), int(shown.size())));
        // One character more must be too wide, which shows that the title lost no more than it had
        // to. GetTextExtent returns the width in the low word, the height in the high one.
        int wider = LOWORD(GetTextExtent(dc, w.title.c_str(), int(shown.size() + 1)));
        ReleaseDC(row, dc);
        EXPECT_LE(width, allowed);
        EXPECT_GT(wider, allowed);
        // The shortening is done in the table itself, so while the dialog is up TaskTable holds
        // the fitted title, not the window's full one.
        EXPECT_STREQ(TaskTable[0].title, shown.c_str());
        press(dlg, IDCANCEL);
    });
    s.runProgram();
}

TEST(TaskList, ARowSwitchesToItsTask) {
    Sandbox s;
    s.boot();
    auto windows = addWindows(s, 9);
    // Row 4 after one line down is TaskTable row 4: A4 (A8 is row 0).
    s.frontEnd.then([&] {
        HWND dlg = topDialog();
        scroll(dlg, SB_LINEDOWN);
        // A button counts from the top row: button 3 with the top row at 1 is table row 4.
        press(dlg, IDD_TASKROW3);
    });
    auto r = s.runProgram("300 200");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(programDialogs().empty());
    // Z-order and activation are checked apart, since a window can be raised without becoming
    // active.
    EXPECT_EQ(win16::user::topLevelWindows().front(), windows[4]);
    EXPECT_EQ(GetActiveWindow(), windows[4]);
    // Nothing was posted to the tasks: the switch raises the window.
    for (HWND w : windows)
        EXPECT_TRUE(s.recorder.postsTo(w).empty());
}

TEST(TaskList, TheFirstRowRestoresAnIconButDoesNotMoveAWindow) {
    for (bool iconic : {false, true}) {
        Sandbox s;
        s.boot();
        auto windows = addWindows(s, 3);
        if (iconic) {
            // Minimized without activation, and then settled, so that the order recorded below
            // already includes the effects of this call.
            ShowWindow(windows[2], SW_SHOWMINNOACTIVE);
            s.settle();
        }
        auto before = win16::user::topLevelWindows();
        s.frontEnd.then([&] { press(topDialog(), IDD_TASKROW0); });
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_FALSE(IsIconic(windows[2]));
        auto after = win16::user::topLevelWindows();
        // Orvo's own windows are gone; the others keep their order.
        std::vector<HWND> apps;
        // The two lists are reduced to windows that exist both before and after the run; otherwise
        // a window that came or went would look like a change of order.
        for (HWND h : before)
            if (IsWindow(h))
                apps.push_back(h);
        std::vector<HWND> appsAfter;
        for (HWND h : after)
            if (std::find(apps.begin(), apps.end(), h) != apps.end())
                appsAfter.push_back(h);
        // The order is compared just for the window that was not an icon; for the icon the test
        // asks no more than that it is restored.
        if (!iconic) {
            EXPECT_EQ(apps, appsAfter);
        }
    }
}

TEST(TaskList, ControlHeldClosesTheTaskOfTheRow) {
    Sandbox s;
    s.boot();
    auto windows = addWindows(s, 3);
    s.frontEnd.then([&] {
        // The key goes down before the click and up after it in the same queue, so Control counts
        // as held when the button handles the click.
        win16::user::queueKey(VK_CONTROL, true);
        clickOn(item(topDialog(), IDD_TASKROW0));
        win16::user::queueKey(VK_CONTROL, false);
    });
    auto r = s.runProgram();
    EXPECT_TRUE(r.ended);
    auto posts = s.recorder.postsTo(windows[2]);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].msg, UINT(WM_CLOSE));
    // The posted WM_CLOSE was also carried out by the task, and the task of the next row is
    // untouched.
    EXPECT_FALSE(IsWindow(windows[2]));
    EXPECT_TRUE(IsWindow(windows[1]));
}

TEST(TaskList, CancelAndCloseEndTheProgramAndTouchNoTask) {
    // A command id, a message and a key code share one variable. That works because their values
    // differ: 2, 16 and 27.
    for (UINT how : {UINT(IDCANCEL), UINT(WM_CLOSE), UINT(VK_ESCAPE)}) {
        Sandbox s;
        s.boot();
        auto windows = addWindows(s, 3);
        s.frontEnd.then([&] {
            HWND dlg = topDialog();
            if (how == IDCANCEL)
                press(dlg, IDCANCEL);
            else if (how == WM_CLOSE)
                PostMessage(dlg, WM_CLOSE, 0, 0);
            else {
                // Escape goes through the keyboard queue, so this case also covers the dialog
                // handling that turns the key into IDCANCEL.
                win16::user::queueKey(VK_ESCAPE, true);
                win16::user::queueKey(VK_ESCAPE, false);
            }
        });
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended) << how;
        EXPECT_EQ(r.exitCode, 0);
        for (HWND w : windows)
            EXPECT_TRUE(s.recorder.postsTo(w).empty());
    }
}

TEST(TaskList, AnotherApplicationBecomingActiveEndsTheProgram) {
    Sandbox s;
    s.boot();
    auto windows = addWindows(s, 3);
    s.frontEnd.then([&] {
        // A click on the corner of A0 that no other window covers.
        RECT r;
        GetWindowRect(windows[0], &r);
        // A0 starts at (10, 10) and A1 at (15, 15), so (12, 12) belongs to A0 alone. The run's
        // "600 400" puts the dialog's left edge at 452 and its top at 390, well away from the
        // click.
        clickAt(r.left + 2, r.top + 2);
    });
    auto r = s.runProgram("600 400");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(GetActiveWindow(), windows[0]);
}

TEST(TaskList, ASecondCopyEndsAtOnceAndLeavesTheFirstAlone) {
    Sandbox s;
    s.boot();
    addWindows(s, 3);
    // Declared outside the steps because the first step sets it and the second, run after the
    // nested program has ended, compares with it.
    HWND firstDialog = 0;
    s.frontEnd.then([&] {
        firstDialog = topDialog();
        // The second copy runs nested, from start to end, while the first one's dialog is still
        // up.
        auto second = s.runProgram("10 10");
        EXPECT_TRUE(second.ended);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_EQ(topDialog(), firstDialog);
    });
    // Back in the first copy, its own data: the second copy's command line
    // and empty table did not reach it.
    s.frontEnd.then([&] {
        EXPECT_EQ(topDialog(), firstDialog);
        EXPECT_EQ(taskCount, 3);
        EXPECT_EQ(startX, 300u);
        EXPECT_EQ(startY, 200u);
        press(firstDialog, IDCANCEL);
    });
    auto r = s.runProgram("300 200");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(s.frontEnd.remaining(), 0u);
}

TEST(TaskList, ALaterRunStartsFromEmptyTables) {
    Sandbox s;
    s.boot();
    auto windows = addWindows(s, 3);
    s.frontEnd.then([] {
        EXPECT_EQ(taskCount, 3);
        scroll(topDialog(), SB_LINEDOWN);
        press(topDialog(), IDCANCEL);
    });
    s.runProgram("300 200");
    // One window fewer makes a leftover table visible: a second run that kept the old count would
    // report 3.
    DestroyWindow(windows[0]);
    s.settle();
    s.frontEnd.then([] {
        EXPECT_EQ(taskCount, 2);
        // This run has no command line, so 300 here would be the start point of the run before.
        EXPECT_EQ(startX, 0u);
        EXPECT_EQ(topRow, 0);
        press(topDialog(), IDCANCEL);
    });
    s.runProgram();
}

TEST(TaskList, ExitWindowsAsksEveryTask) {
    // Every task agrees: Windows ends with code 0.
    {
        // The block ends this sandbox before the refusing one boots.
        Sandbox s;
        s.boot();
        addWindows(s, 3);
        s.frontEnd.then([] { press(topDialog(), IDD_EXITWINDOWS); });
        auto r = s.runProgram();
        EXPECT_TRUE(r.windowsEnded);
        EXPECT_EQ(r.windowsCode, 0u);
    }
    // One refuses: Windows goes on, the program has ended all the same.
    {
        Sandbox s;
        s.boot();
        AppWindow w;
        w.title = "Stubborn";
        w.refuseEndSession = true;
        // Added first, so it lies below the other two and others[1] is asked before it refuses.
        HWND stubborn = s.addWindow("stubborn", w);
        auto others = addWindows(s, 2);
        s.frontEnd.then([] { press(topDialog(), IDD_RESTARTWINDOWS); });
        auto r = s.runProgram();
        EXPECT_FALSE(r.windowsEnded);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.exitCode, 0);
        bool refusedSeen = false;
        for (const Event& e : s.recorder.events)
            if (e.kind == "exitwindows") {
                // The attempt is recorded even though it was refused, and it carries the restart
                // code that tells this button from the plain exit.
                EXPECT_EQ(e.wParam, WPARAM(EW_RESTARTWINDOWS));
                EXPECT_EQ(e.lParam, 0);
                refusedSeen = true;
            }
        EXPECT_TRUE(refusedSeen);
        // The windows asked before the refusal hear that Windows goes on.
        auto got = s.received(others[1]);
        bool endFalse = false;
        // WM_ENDSESSION with FALSE is the message that calls the end off; having been asked does
        // not count.
        for (const MSG& m : got)
            if (m.message == WM_ENDSESSION && m.wParam == FALSE)
                endFalse = true;
        EXPECT_TRUE(endFalse);
        EXPECT_TRUE(IsWindow(stubborn));
    }
}

// What the program asks of another task is its own doing; what Windows
// does on its own when the list goes away (it activates the next window)
// is marked as the system's.
TEST(TaskList, WindowsOwnActivationIsToldApartFromTheProgramsRequests) {
    struct Case {
        int button;
        bool programRaises; // the row's task is raised at the program's request
    };
    for (Case c : {Case{IDCANCEL, false}, Case{IDD_TASKROW2, true}}) {
        Sandbox s;
        s.boot();
        auto windows = addWindows(s, 3); // rows: A2, A1, A0
        // Adding the windows may record events as well; dropping them leaves those of the run.
        s.recorder.clear();
        s.frontEnd.then([&] { press(topDialog(), c.button); });
        EXPECT_TRUE(s.runProgram().ended);
        std::vector<std::pair<HWND, bool>> raised; // window, by the system
        for (const Event& e : s.recorder.events)
            if (e.kind == "window" && e.text == "raised")
                raised.emplace_back(e.to, e.system);
        // The list's going away activates the topmost window (A2), which
        // Windows itself brings forward; a row then raises its own task.
        std::vector<std::pair<HWND, bool>> expected{{windows[2], true}};
        if (c.programRaises)
            expected.emplace_back(windows[0], false);
        // Comparing the whole lists fixes the number of raises and their order too: for the row
        // button the system's raise of A2 comes first, the program's raise of A0 second.
        EXPECT_EQ(raised, expected) << c.button;
        for (const Event& e : s.recorder.events) {
            // Even when a row asks for A0, an activation of A2 must carry the system's mark, as
            // the program did not request it.
            if (e.kind == "send" && e.msg == WM_ACTIVATEAPP && e.to == windows[2] &&
                e.wParam == TRUE) {
                EXPECT_TRUE(e.system) << "the activation Windows chose";
            }
        }
    }
}
