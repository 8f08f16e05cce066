// The system-menu boxes beside the task list's rows, driven by the mouse
// and the keyboard as a user drives them: which points hit a box, what is
// drawn, the states of the task's own system menu while it is open, and
// what reaches the task when a command is chosen or a box double-clicked.
#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "orvo.h"
#include "orvoids.h"
#include "program_support.h"
#include "support/sandbox.h"
#include "user/internal.h"
#include "user/menuquery.h"

using namespace orvotest;

namespace {

bool grayed(HWND task, UINT command) {
    return (GetMenuState(GetSystemMenu(task, FALSE), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// The TaskTable rows whose task has "Switch To" grayed: the program grays
// it in the menu it opens, until the menu closes.
std::vector<int> rowsWithMenuOpen() {
    std::vector<int> out;
    for (int i = 0; i < taskCount; ++i)
        if (grayed(TaskTable[i].window, SC_TASKLIST))
            out.push_back(i);
    return out;
}

// The middle of the box of a row on the screen, in client coordinates.
POINT boxMiddle(int row) {
    return POINT{10, 14 + 24 * row};
}

POINT onBox(HWND dlg, POINT client) {
    return screenPoint(dlg, client.x, client.y);
}

// Where the menu of a row's box opens, in client coordinates.
const int kMenuY[6] = {23, 46, 69, 93, 117, 141};

// The list high on the screen, so that every row's menu fits below its
// point.
const char kHigh[] = "320 40";

// The open menu is the system menu of the task of TaskTable row
// `tableRow`, owned by the list, with its top left corner at the point of
// the row on the screen.
void expectMenuOfRow(HWND dlg, int tableRow, int screenRow, const std::string& context) {
    auto open = win16::user::openPopupMenu();
    ASSERT_TRUE(open) << context;
    EXPECT_EQ(open->owner, dlg) << context;
    EXPECT_EQ(open->menu, GetSystemMenu(TaskTable[tableRow].window, FALSE)) << context;
    POINT at = screenPoint(dlg, 2, kMenuY[screenRow]);
    EXPECT_EQ(open->rect.left, at.x) << context;
    EXPECT_EQ(open->rect.top, at.y) << context;
}

struct Press {
    short x, y;
    int row; // the row whose task's menu opens, -1 for none
    const char* proves;
};

// Presses at each point in turn on a list of `tasks` tasks. A press that
// hits opens the row's menu, which Esc then closes; a press that misses
// leaves the list as it was.
void expectPresses(int tasks, const std::vector<Press>& cases) {
    // The watch outlives the Windows that reports to it.
    Watch watch;
    Sandbox s;
    bootWatched(s, watch);
    auto windows = addApps(s, tasks);
    short indexBefore = 0;
    HMENU menuBefore = 0;
    for (const Press& c : cases) {
        s.frontEnd.then([&] {
            indexBefore = menuTaskIndex;
            menuBefore = menuHandle;
            pressAt(onBox(topDialog(), POINT{c.x, c.y}));
        });
        s.frontEnd.then([&] {
            std::string context = std::to_string(c.x) + "," + std::to_string(c.y) + ": " + c.proves;
            std::vector<int> open = rowsWithMenuOpen();
            if (c.row >= 0) {
                EXPECT_EQ(open, std::vector<int>{c.row}) << context;
                expectMenuOfRow(topDialog(), c.row, c.row, context);
            } else {
                EXPECT_TRUE(open.empty()) << context;
                EXPECT_FALSE(win16::user::openPopupMenu()) << context;
                EXPECT_EQ(menuTaskIndex, indexBefore) << context;
                EXPECT_EQ(menuHandle, menuBefore) << context;
            }
            // Esc closes an open menu; on the list itself it would end it.
            if (!open.empty())
                key(VK_ESCAPE);
            releaseAt(onBox(topDialog(), POINT{c.x, c.y}));
        });
        s.frontEnd.then([&] {
            EXPECT_TRUE(rowsWithMenuOpen().empty()) << c.x << "," << c.y << ": closed again";
            EXPECT_TRUE(IsWindowVisible(topDialog())) << c.x << "," << c.y;
        });
    }
    s.frontEnd.then([] { key(VK_ESCAPE); });
    auto r = s.runProgram(kHigh);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(s.frontEnd.remaining(), 0u);
    EXPECT_TRUE(watch.postsTo(windows).empty()) << "a press alone sends no task anything";
}

} // namespace

TEST(MenuBoxes, APressOpensTheMenuOfTheBoxItHits) {
    expectPresses(6, {
                         {1, 14, -1, "x 1 is left of every box"},
                         {2, 14, 0, "x 2 is a box's first column"},
                         {20, 14, 0, "x 20 is its last"},
                         {21, 14, -1, "x 21 is past it"},
                         {10, 4, -1, "above the first box"},
                         {10, 5, 0, "row 0 begins with its box"},
                         {10, 23, 0, "row 0 ends a pixel below its box"},
                         {10, 24, -1, "the gap below row 0 ..."},
                         {10, 26, -1, "... its middle ..."},
                         {10, 28, -1, "... and its end"},
                         {10, 29, 1, "row 1 begins with its box"},
                         {10, 47, 1, "row 1 ends a pixel below its box"},
                         {10, 48, -1, "below row 1"},
                         {10, 52, -1, "above row 2"},
                         {10, 53, 2, "row 2 begins with its box"},
                         {10, 70, 2, "row 2 ends with its box"},
                         {10, 71, -1, "71 misses row 2"},
                         {10, 77, 3, "row 3"},
                         {10, 94, 3, "row 3 ends with its box"},
                         {10, 95, -1, "below row 3"},
                         {20, 101, 4, "row 4 at the right edge"},
                         {2, 118, 4, "row 4 at the left edge, its last line"},
                         {10, 119, -1, "below row 4"},
                         {10, 125, 5, "row 5"},
                         {10, 142, 5, "row 5 ends with its box"},
                         {10, 143, -1, "below the last box"},
                     });
}

TEST(MenuBoxes, PressesOnRowsWithoutATaskDoNothing) {
    for (int tasks : {0, 3}) {
        std::vector<Press> cases;
        for (int row = 0; row < 6; ++row)
            cases.push_back(Press{10, short(boxMiddle(row).y), row < tasks ? row : -1,
                                  row < tasks ? "a row with a task" : "a row without one"});
        expectPresses(tasks, cases);
    }
}

TEST(MenuBoxes, BoxesAreDrawnOnlyForRowsWithATask) {
    for (int tasks : {0, 3, 6, 9}) {
        Sandbox s;
        s.boot();
        addApps(s, tasks);
        s.frontEnd.then([&] {
            HWND dlg = topDialog();
            ASSERT_TRUE(dlg);
            const auto& screen = win16::gdi::screen();
            POINT bg = screenPoint(dlg, 1, 1);
            uint32_t background = screen.at(bg.x, bg.y);
            HDC mem = CreateCompatibleDC(0);
            HBITMAP bm = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
            HGDIOBJ old = SelectObject(mem, bm);
            auto rgb = [](COLORREF c) {
                return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
            };
            bool pictureDiffers = false;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x)
                    pictureDiffers |= rgb(GetPixel(mem, 18 + x, y)) != background;
            ASSERT_TRUE(pictureDiffers) << "the box could not be told from the background";
            for (int row = 0; row < 6; ++row) {
                int wrong = 0;
                for (int y = 0; y < 18; ++y)
                    for (int x = 0; x < 18; ++x) {
                        POINT at = screenPoint(dlg, 2 + x, 5 + 24 * row + y);
                        uint32_t want = row < tasks ? rgb(GetPixel(mem, 18 + x, y)) : background;
                        wrong += screen.at(at.x, at.y) != want;
                    }
                EXPECT_EQ(wrong, 0) << tasks << " tasks, row " << row
                                    << (row < tasks ? ": the box" : ": the background");
            }
            SelectObject(mem, old);
            DeleteObject(bm);
            DeleteDC(mem);
            key(VK_ESCAPE);
        });
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended);
    }
}

TEST(MenuBoxes, TheMenuShowsTheItemsThatFitTheTaskState) {
    // TaskTable row 0 is zoomed, row 1 iconic, row 2 normal.
    struct Case {
        int row;
        const char* state;
        bool restore, move, size, minimize, maximize; // enabled
    } cases[] = {
        {0, "zoomed", true, false, false, true, false},
        {1, "iconic", true, false, false, false, true},
        {2, "normal", false, true, true, true, true},
    };
    const UINT items[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};
    auto enabled = [](const Case& c) {
        return std::vector<bool>{c.restore, c.move, c.size, c.minimize, c.maximize};
    };
    auto states = [&](HWND task) {
        std::vector<bool> out;
        for (UINT id : items)
            out.push_back(!grayed(task, id));
        return out;
    };

    Watch watch;
    Sandbox s;
    bootWatched(s, watch);
    auto windows = addApps(s, 3, {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED});
    // Each item starts in the state opposite to the one expected, so the
    // program has to set every one of them.
    for (const Case& c : cases) {
        HWND task = windows[size_t(2 - c.row)];
        win16::kernel::TaskScope scope(GetWindowTask(task));
        HMENU menu = GetSystemMenu(task, FALSE);
        auto want = enabled(c);
        for (size_t i = 0; i < 5; ++i)
            EnableMenuItem(menu, items[i], MF_BYCOMMAND | (want[i] ? MF_GRAYED : MF_ENABLED));
    }
    for (const Case& c : cases) {
        s.frontEnd.then([&] { pressAt(onBox(topDialog(), boxMiddle(c.row))); });
        s.frontEnd.then([&] {
            HWND task = TaskTable[c.row].window;
            EXPECT_EQ(states(task), enabled(c)) << c.state << ", while the menu is open";
            // The menu on the screen shows the same.
            auto open = win16::user::openPopupMenu();
            ASSERT_TRUE(open) << c.state;
            std::vector<bool> shown;
            for (UINT id : items)
                for (const auto& it : open->items)
                    if (it.id == id)
                        shown.push_back(!it.grayed);
            EXPECT_EQ(shown, enabled(c)) << c.state << ", as drawn";
            EXPECT_TRUE(grayed(task, SC_TASKLIST)) << c.state;
            EXPECT_FALSE(grayed(task, SC_CLOSE)) << c.state << ": Close is not touched";
            key(VK_ESCAPE);
            releaseAt(onBox(topDialog(), boxMiddle(c.row)));
        });
        s.frontEnd.then([&] {
            HWND task = TaskTable[c.row].window;
            EXPECT_FALSE(grayed(task, SC_TASKLIST)) << c.state << ": enabled once closed";
            EXPECT_EQ(states(task), enabled(c)) << c.state << ", once closed";
            // Esc closed the menu, not the list.
            EXPECT_TRUE(IsWindowVisible(topDialog()));
        });
    }
    s.frontEnd.then([] { key(VK_ESCAPE); });
    auto r = s.runProgram();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(s.frontEnd.remaining(), 0u);
    EXPECT_TRUE(watch.postsTo(windows).empty());
    EXPECT_TRUE(IsZoomed(windows[2]));
    EXPECT_TRUE(IsIconic(windows[1]));
}

TEST(MenuBoxes, AChosenCommandReachesTheTaskWindowAfterTheProgramHasEnded) {
    struct Case {
        const char* text; // the item clicked, or null for the mnemonic key
        WORD mnemonic;
        UINT command;
    } cases[] = {{"Close", 0, SC_CLOSE}, {"Minimize", 0, SC_MINIMIZE}, {nullptr, 'X', SC_MAXIMIZE}};
    for (const Case& c : cases) {
        Watch watch;
        Sandbox s;
        bootWatched(s, watch);
        auto windows = addApps(s, 2);
        // A1 has a dialog of its own open, its last active popup; A2 is
        // on top of both, so raising the popup moves it.
        AppWindow dialog;
        dialog.title = "A1 Options";
        dialog.owner = windows[1];
        dialog.rect = RECT{400, 300, 600, 400};
        HWND popup = s.addWindow("app1", dialog);
        AppWindow top;
        top.title = "A2";
        windows.push_back(s.addWindow("app2", top));
        // TaskTable: A2, A1, A0.
        s.frontEnd.then([&] { pressAt(onBox(topDialog(), boxMiddle(1))); });
        s.frontEnd.then([&] {
            EXPECT_EQ(rowsWithMenuOpen(), std::vector<int>{1});
            releaseAt(onBox(topDialog(), boxMiddle(1)));
            if (c.text) {
                std::string error;
                EXPECT_TRUE(win16::user::chooseMenuItem(c.text, &error)) << error;
            } else {
                key(c.mnemonic);
            }
        });
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended) << c.command;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(s.frontEnd.remaining(), 0u);
        auto posts = watch.postsTo({windows[0], windows[1], windows[2], popup});
        ASSERT_EQ(posts.size(), 1u) << c.command;
        EXPECT_EQ(posts[0].event.to, windows[1]) << "to the task window, not its popup";
        EXPECT_EQ(posts[0].event.msg, UINT(WM_SYSCOMMAND));
        EXPECT_EQ(posts[0].event.wParam, WPARAM(c.command));
        EXPECT_EQ(posts[0].event.lParam, 0);
        EXPECT_FALSE(posts[0].programUp) << "posted after the program's windows were gone";
        // The popup was raised before the command went out.
        int raised = watch.firstEvent("window", popup, "raised");
        EXPECT_GE(raised, 0);
        EXPECT_LT(raised, watch.firstEvent("post", windows[1]));
        s.settle();
        if (c.command == SC_CLOSE) {
            EXPECT_FALSE(IsWindow(windows[1]));
        } else {
            EXPECT_EQ(bool(IsIconic(windows[1])), c.command == SC_MINIMIZE);
            EXPECT_EQ(bool(IsZoomed(windows[1])), c.command == SC_MAXIMIZE);
            EXPECT_FALSE(grayed(windows[1], SC_TASKLIST)) << "enabled when the menu closed";
        }
        EXPECT_TRUE(IsWindow(windows[0]));
        EXPECT_TRUE(IsWindow(windows[2]));
    }
}

TEST(MenuBoxes, AnItemWithIdentifierTwoCancelsTheListAndOneIsPassedOn) {
    struct Case {
        UINT id;
        bool passedOn;
    } cases[] = {{IDCANCEL, false}, {IDOK, true}, {0x0100, true}};
    for (const Case& c : cases) {
        Watch watch;
        Sandbox s;
        bootWatched(s, watch);
        auto windows = addApps(s, 2);
        {
            win16::kernel::TaskScope scope(GetWindowTask(windows[1]));
            AppendMenu(GetSystemMenu(windows[1], FALSE), MF_STRING, c.id, "&Quit Here");
        }
        s.frontEnd.then([&] { pressAt(onBox(topDialog(), boxMiddle(0))); });
        s.frontEnd.then([&] {
            EXPECT_EQ(rowsWithMenuOpen(), std::vector<int>{0});
            releaseAt(onBox(topDialog(), boxMiddle(0)));
            std::string error;
            EXPECT_TRUE(win16::user::chooseMenuItem("Quit Here", &error)) << error;
        });
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended) << c.id;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(s.frontEnd.remaining(), 0u);
        auto posts = watch.postsTo(windows);
        if (c.passedOn) {
            ASSERT_EQ(posts.size(), 1u);
            EXPECT_EQ(posts[0].event.msg, UINT(WM_SYSCOMMAND));
            EXPECT_EQ(posts[0].event.wParam, WPARAM(c.id));
            EXPECT_EQ(posts[0].event.to, windows[1]);
        } else {
            EXPECT_TRUE(posts.empty()) << "identifier 2 is the list's own Cancel";
        }
    }
}

// Enter with no push button focused (with more than six tasks the focus
// starts on the scroll bar) makes the dialog manager send WM_COMMAND with
// IDOK and no control, as a menu command comes: it is no menu command, and
// nothing happens, also after a menu with an item 1 of its own was
// dismissed.
TEST(MenuBoxes, EnterOnTheScrollBarIsNoMenuCommand) {
    for (bool menuFirst : {false, true}) {
        SCOPED_TRACE(menuFirst ? "after a dismissed menu" : "at once");
        Watch watch;
        Sandbox s;
        bootWatched(s, watch);
        auto windows = addApps(s, 8);
        {
            win16::kernel::TaskScope scope(GetWindowTask(windows[7]));
            AppendMenu(GetSystemMenu(windows[7], FALSE), MF_STRING, IDOK, "&One");
        }
        if (menuFirst) {
            s.frontEnd.then([&] { pressAt(onBox(topDialog(), boxMiddle(0))); });
            s.frontEnd.then([&] {
                EXPECT_EQ(rowsWithMenuOpen(), std::vector<int>{0});
                releaseAt(onBox(topDialog(), boxMiddle(0)));
                key(VK_UP); // the last item, "One", highlighted
            });
            s.frontEnd.then([] { key(VK_ESCAPE); });
        }
        s.frontEnd.then([&] {
            EXPECT_FALSE(win16::user::openPopupMenu());
            EXPECT_EQ(GetFocus(), GetDlgItem(topDialog(), IDD_TASKSCROLL));
            key(VK_RETURN);
        });
        bool listUp = false;
        s.frontEnd.then([&] {
            listUp = IsWindowVisible(topDialog()) && GetFocus() != 0;
            key(VK_ESCAPE);
        });
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(s.frontEnd.remaining(), 0u);
        EXPECT_TRUE(listUp) << "Enter ended the list";
        EXPECT_TRUE(watch.postsTo(windows).empty()) << "a task was sent something";
    }
}

TEST(MenuBoxes, ADoubleClickOnABoxClosesItsTask) {
    struct Case {
        int tasks;
        int scrolled; // lines scrolled down first
        POINT at;
        int row; // the TaskTable row whose task closes; -1: nothing happens
        const char* proves;
    } cases[] = {
        {3, 0, boxMiddle(1), 1, "the box of row 1"},
        {9, 2, boxMiddle(1), 3, "a scrolled list closes the task it shows"},
        {3, 0, POINT{10, 26}, -1, "the gap between rows 0 and 1"},
        {3, 0, boxMiddle(4), -1, "the box of a row without a task"},
        {3, 0, POINT{1, 14}, -1, "left of the box of row 0"},
    };
    for (const Case& c : cases) {
        Watch watch;
        Sandbox s;
        bootWatched(s, watch);
        auto windows = addApps(s, c.tasks);
        s.frontEnd.then([&] {
            HWND dlg = topDialog();
            for (int i = 0; i < c.scrolled; ++i)
                SendMessage(dlg, WM_VSCROLL, SB_LINEDOWN, MAKELONG(0, item(dlg, IDD_TASKSCROLL)));
            doubleClickAt(onBox(dlg, c.at));
        });
        if (c.row < 0) {
            s.frontEnd.then([&] {
                // A miss leaves the list up, unchanged.
                EXPECT_TRUE(IsWindowVisible(topDialog())) << c.proves;
                EXPECT_TRUE(rowsWithMenuOpen().empty()) << c.proves;
                key(VK_ESCAPE);
            });
        }
        auto r = s.runProgram();
        EXPECT_TRUE(r.ended) << c.proves;
        EXPECT_EQ(s.frontEnd.remaining(), 0u) << c.proves;
        auto posts = watch.postsTo(windows);
        if (c.row < 0) {
            EXPECT_TRUE(posts.empty()) << c.proves;
            continue;
        }
        HWND task = windows[size_t(c.tasks - 1 - c.row)];
        ASSERT_EQ(posts.size(), 1u) << c.proves;
        EXPECT_EQ(posts[0].event.to, task) << c.proves;
        EXPECT_EQ(posts[0].event.msg, UINT(WM_CLOSE));
        EXPECT_EQ(posts[0].event.wParam, 0u);
        EXPECT_EQ(posts[0].event.lParam, 0);
        EXPECT_FALSE(posts[0].programUp);
        int raised = watch.firstEvent("window", task, "raised");
        EXPECT_GE(raised, 0) << "the task is raised before it is asked to close";
        EXPECT_LT(raised, watch.firstEvent("post", task));
        s.settle();
        for (HWND w : windows)
            EXPECT_EQ(bool(IsWindow(w)), w != task) << c.proves;
    }
}

TEST(MenuBoxes, AScrolledListOpensTheMenuOfTheTaskItShows) {
    Watch watch;
    Sandbox s;
    bootWatched(s, watch);
    auto windows = addApps(s, 12);
    s.frontEnd.then([&] {
        HWND dlg = topDialog();
        for (int i = 0; i < 5; ++i)
            SendMessage(dlg, WM_VSCROLL, SB_LINEDOWN, MAKELONG(0, item(dlg, IDD_TASKSCROLL)));
        ASSERT_EQ(topRow, 5);
        pressAt(onBox(dlg, boxMiddle(2)));
    });
    s.frontEnd.then([&] {
        EXPECT_EQ(rowsWithMenuOpen(), std::vector<int>{7});
        expectMenuOfRow(topDialog(), 7, 2, "row 2 of a list scrolled by 5");
        releaseAt(onBox(topDialog(), boxMiddle(2)));
        key('N'); // Minimize
    });
    auto r = s.runProgram();
    EXPECT_TRUE(r.ended);
    // TaskTable row 7 of twelve is A4.
    auto posts = watch.postsTo(windows);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].event.to, windows[4]);
    EXPECT_EQ(posts[0].event.wParam, WPARAM(SC_MINIMIZE));
    s.settle();
    EXPECT_TRUE(IsIconic(windows[4]));
}
