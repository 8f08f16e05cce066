// Load: the program on desktops of every size, with titles of every
// length, and with tasks that close themselves while its list is up. The
// program keeps to its 40 rows, acts only through the handles it recorded,
// and never crashes; the stand-in never lets a stale handle name a new
// window.
#include <gtest/gtest.h>
#include <set>

#include "orvo.h"
#include "orvoids.h"
#include "support/sandbox.h"
#include "user/input.h"
#include "user/internal.h"

using namespace orvotest;

namespace {

// A title of `length` characters, different for each window, with bytes
// above 127 and an ampersand among them.
std::string titleOf(int i, int length) {
    std::string t = "W" + std::to_string(i) + " ";
    for (int k = 0; int(t.size()) < length; ++k)
        t += k % 17 == 5 ? '\xe9' : k % 23 == 7 ? '&' : char('a' + (i + k) % 26);
    return t.substr(0, size_t(length));
}

struct Desktop {
    std::vector<HWND> windows;             // bottom to top
    std::map<HWND, std::string> titles;    // as given
    std::vector<HWND> switchable() const { // topmost first, titled
        std::vector<HWND> out;
        for (HWND h : win16::user::topLevelWindows())
            if (titles.count(h) && !titles.at(h).empty() && IsWindowVisible(h))
                out.push_back(h);
        return out;
    }
};

// `n` windows, each its own application, titles of 0 to 300 characters;
// with `activate` false they come up without taking the activation (which
// would end the program's list).
Desktop makeDesktop(Sandbox& s, int n, const std::string& prefix = "app", bool activate = true) {
    Desktop d;
    for (int i = 0; i < n; ++i) {
        AppWindow w;
        w.title = titleOf(i, (i * 37 + 1) % 301 == 1 && i ? 0 : (i * 37 + 1) % 301);
        w.rect = RECT{5 + i % 40 * 5, 5 + i % 30 * 5, 305 + i % 40 * 5, 205 + i % 30 * 5};
        if (activate)
            w.show = i % 5 == 3 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
        else
            w.show = i % 5 == 3 ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE;
        HWND h = s.addWindow(prefix + std::to_string(i), w);
        d.windows.push_back(h);
        d.titles[h] = w.title;
    }
    return d;
}

// The rows and their buttons as the list shows them from topRow on.
void expectRows(const Desktop& d, const std::vector<HWND>& expected) {
    size_t count = std::min<size_t>(expected.size(), MAX_TASKS);
    ASSERT_EQ(taskCount, short(count));
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(TaskTable[i].window, expected[i]);
        std::string title = TaskTable[i].title;
        std::string full = d.titles.at(expected[i]).substr(0, 60);
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(full.compare(0, title.size(), title), 0) << title;
    }
    HWND dlg = topDialog();
    for (int i = 0; i < TASK_ROWS; ++i) {
        HWND button = GetDlgItem(dlg, IDD_TASKROW0 + i);
        EXPECT_EQ(bool(IsWindowVisible(button)), i == 0 || i < taskCount) << "button " << i;
        if (topRow + i < taskCount) {
            EXPECT_EQ(windowText(button), TaskTable[topRow + i].title) << "button " << i;
        }
    }
    EXPECT_EQ(bool(IsWindowEnabled(GetDlgItem(dlg, IDD_TASKSCROLL))), taskCount > TASK_ROWS);
}

void scroll(UINT code) {
    HWND dlg = topDialog();
    SendMessage(dlg, WM_VSCROLL, code, MAKELONG(0, GetDlgItem(dlg, IDD_TASKSCROLL)));
}

// What the program itself does to other tasks (a post, or a window moved,
// shown or restored) went to a handle in `allowed`. Messages the stand-in
// sends for it (WM_GETTEXT for a title, activation) do not count.
void expectOnlyTo(const Recorder& r, const std::set<HWND>& allowed, HTASK program) {
    for (const Event& e : r.events) {
        if ((e.kind != "post" && e.kind != "window") || e.from != program || !e.to)
            continue;
        if (GetWindowTask(e.to) == program)
            continue;
        EXPECT_TRUE(allowed.count(e.to))
            << e.kind << " " << e.msg << " " << e.text << " to " << e.to;
    }
}

HTASK programTask() {
    for (win16::kernel::Task* t : win16::kernel::tasks())
        if (t->module)
            return t->handle;
    return 0;
}

} // namespace

TEST(Load, DesktopsOfEverySize) {
    for (int n : {0, 1, 6, 7, 40, 41, 500}) {
        SCOPED_TRACE(std::to_string(n) + " windows");
        Sandbox s;
        s.boot();
        Desktop d = makeDesktop(s, n);
        std::vector<HWND> expected = d.switchable();
        HTASK program = 0;
        s.frontEnd.then([&] {
            program = programTask();
            expectRows(d, expected);
        });
        // Down to the end a page and a line at a time, and back up.
        s.frontEnd.then([&] {
            for (int i = 0; i < 12; ++i)
                scroll(SB_PAGEDOWN);
            scroll(SB_LINEDOWN);
            EXPECT_EQ(topRow, std::max(0, taskCount - TASK_ROWS));
            expectRows(d, expected);
            for (int i = 0; i < 50; ++i)
                scroll(SB_LINEUP);
            EXPECT_EQ(topRow, 0);
            expectRows(d, expected);
        });
        s.frontEnd.then([] { PostMessage(topDialog(), WM_COMMAND, IDCANCEL, 0L); });
        Sandbox::Run r = s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(s.frontEnd.remaining(), 0u);
        expectOnlyTo(s.recorder, std::set<HWND>(d.windows.begin(), d.windows.end()), program);
    }
}

namespace {

// How the user acts on a row whose task has gone.
struct Action {
    const char* what;
    std::function<void()> act;
};

} // namespace

TEST(Load, FortyTasksCloseThemselvesWhileTheListIsUp) {
    const Action actions[] = {
        {"a row switches", [] { PostMessage(topDialog(), WM_COMMAND, IDD_TASKROW0 + 2, 1L); }},
        {"a row with Control closes",
         [] {
             win16::user::queueKey(VK_CONTROL, true);
             clickOn(GetDlgItem(topDialog(), IDD_TASKROW0 + 1));
             win16::user::queueKey(VK_CONTROL, false);
         }},
        {"the first row switches", [] { clickOn(GetDlgItem(topDialog(), IDD_TASKROW0)); }},
        {"a double-click on a box closes",
         [] {
             PostMessage(topDialog(), WM_LBUTTONDBLCLK, 0,
                         MAKELONG(MENUBOX_X + 3, MENUBOX_Y0 + MENUBOX_STEP * 3 + 3));
         }},
        {"a system-menu command goes to the task",
         [] {
             PostMessage(topDialog(), WM_LBUTTONDOWN, 0,
                         MAKELONG(MENUBOX_X + 3, MENUBOX_Y0 + MENUBOX_STEP * 4 + 3));
             PostMessage(topDialog(), WM_COMMAND, SC_MINIMIZE, 0L);
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        Sandbox s;
        s.boot();
        Desktop d = makeDesktop(s, 45);
        std::vector<HWND> stale;
        std::vector<HWND> fresh;
        HTASK program = 0;
        s.frontEnd.then([&] {
            program = programTask();
            ASSERT_EQ(taskCount, MAX_TASKS);
            // Every listed task closes its window and ends.
            for (int i = 0; i < taskCount; ++i) {
                HWND h = TaskTable[i].window;
                stale.push_back(h);
                win16::kernel::TaskScope scope(GetWindowTask(h));
                DestroyWindow(h);
            }
            s.settle();
            for (HWND h : stale)
                EXPECT_FALSE(IsWindow(h));
            // New applications come up: none of their windows may take a
            // handle the program still holds.
            Desktop more = makeDesktop(s, 40, "new", false);
            fresh = more.windows;
            for (HWND h : fresh)
                EXPECT_TRUE(std::find(stale.begin(), stale.end(), h) == stale.end()) << h;
            // The list goes on: painted, scrolled both ways.
            InvalidateRect(topDialog(), nullptr, TRUE);
            UpdateWindow(topDialog());
            scroll(SB_PAGEDOWN);
            scroll(SB_LINEUP);
            scroll(SB_PAGEUP);
        });
        s.frontEnd.then(action.act); // each ends the program
        Sandbox::Run r = s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.exitCode, 0);
        // Whatever the program did, it did through the handles it had
        // recorded: nothing reached the new windows.
        std::set<HWND> allowed(stale.begin(), stale.end());
        expectOnlyTo(s.recorder, allowed, program);
        for (HWND h : fresh) {
            EXPECT_TRUE(IsWindow(h));
            for (const MSG& m : s.received(h))
                EXPECT_TRUE(m.message != WM_CLOSE && m.message != WM_SYSCOMMAND) << m.message;
        }
    }
}

TEST(Load, AStaleWindowHandleNamesNoNewWindowAfterManyOtherHandles) {
    Sandbox s;
    s.boot();
    Desktop d = makeDesktop(s, 100);
    std::set<HWND> stale(d.windows.begin(), d.windows.end());
    for (HWND h : d.windows) {
        win16::kernel::TaskScope scope(GetWindowTask(h));
        DestroyWindow(h);
    }
    s.settle();
    // More short-lived handles than the 16-bit space holds, made and
    // freed as a program's painting makes brushes and pens, until the
    // numbers handed out come round to the start again, where the closed
    // windows' numbers are.
    bool cameRound = false;
    HBRUSH last = 0;
    for (int i = 0; i < 200000 && !cameRound; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(i % 256, 0, 0));
        ASSERT_NE(brush, 0) << i;
        DeleteObject(brush);
        cameRound = last && brush < last;
        last = brush;
    }
    ASSERT_TRUE(cameRound) << "the handles never came round";
    Desktop more = makeDesktop(s, 200, "new");
    for (HWND h : more.windows)
        EXPECT_FALSE(stale.count(h)) << "a stale handle names a new window: " << h;
}
