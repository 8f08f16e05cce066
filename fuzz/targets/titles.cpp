// Fuzz target: window titles of any bytes and any length, through the
// program's BuildTaskTable and FitButtonLabels.
//
// The input's first byte chooses which windows are minimized (bit i % 8 for
// window i); the rest, cut at NUL bytes, gives up to 48 titles (the empty
// title included: such a window is not listed). Each title is the window
// of an application of its own, the first at the bottom of the Z-order.
// The table is built as the program builds it at start-up, and fitted to a
// button of the size of the task list's row buttons as the list fits it;
// then, checked:
//  - TaskTable holds the first 40 titled windows, topmost first, each row
//    with that window's handle and a title that is the beginning of the
//    window's title (at most 60 characters), never empty;
//  - every title fits the row button with the program's margin.
// What the list then does with the rows (which buttons show, the scroll
// bar) does not depend on the titles: tests/program checks it for tables
// of 0, 3, 6, 7, 20 and over 40 rows.
//
// One simulated Windows serves every input, on the smallest screen: its
// windows (caption-less popups, so that little is painted) are made once,
// each on top of the one before, and stay in that order and state; each
// input only gives them titles (see Desk).
// Making a System and its windows anew for each input cost some fifty
// times more than what is checked.
#include <cstdint>

#include "fuzz_support.h"
#include "kernel/resources.h"
#include "orvo.h"
#include "support/sandbox.h"
#include "user/internal.h"

using namespace orvofuzz;

namespace {

constexpr size_t kWindows = 48;

// The simulated Windows, its windows and a row button, made once: for
// each of the 48 places in the Z-order a normal window and, just above it,
// a minimized one, so that no window ever changes its state (which would
// repaint the desktop's icons): an input's window i is the one of its
// state, and the other stays untitled.
struct Desk {
    orvotest::Sandbox sandbox;
    std::vector<HWND> normal, iconic;
    std::vector<HWND> order; // all of them, the first at the bottom
    HWND rowButton = 0;

    Desk() {
        sandbox.config.screenWidth = 320;
        sandbox.config.screenHeight = 200;
        sandbox.boot();
        for (size_t i = 0; i < kWindows; ++i) {
            HTASK task = sandbox.appTask("app" + std::to_string(i));
            win16::kernel::TaskScope scope(task);
            for (bool minimized : {false, true}) {
                // Off the screen, where nothing of them is painted: the
                // program asks only whether they are visible.
                HWND h = CreateWindow("OrvoTestApp", "", WS_POPUP | WS_BORDER,
                                      int(400 + i % 20 * 9), int(300 + i % 15 * 9), 80, 50, 0, 0,
                                      win16::kernel::task(task)->instance, nullptr);
                FUZZ_CHECK(h != 0, "window " + std::to_string(i));
                ShowWindow(h, minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
                if (minimized)
                    SetWindowPos(h, 0, int(400 + i * 4), 300, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                FUZZ_CHECK(bool(IsIconic(h)) == minimized && IsWindowVisible(h),
                           "window " + std::to_string(i) + " is not as made");
                (minimized ? iconic : normal).push_back(h);
                order.push_back(h);
            }
        }
        sandbox.settle();
        // The row button's size from the program's own template (VGA
        // dialog base units: 8 x 16 pixels for 4 x 8 dialog units).
        const win16::kernel::DialogTemplate* tasks =
            win16::kernel::programResources().findDialog(TEMPLATE_TASKS);
        FUZZ_CHECK(tasks != nullptr, "no TASKS template");
        int cx = 0, cy = 0;
        for (const win16::kernel::DialogControl& c : tasks->controls)
            if (c.id == IDD_TASKROW0) {
                cx = c.cx * 8 / 4;
                cy = c.cy * 16 / 8;
            }
        FUZZ_CHECK(cx > 0 && cy > 0, "no row button in TASKS");
        rowButton =
            CreateWindow("BUTTON", "", WS_POPUP | BS_PUSHBUTTON, 0, 0, cx, cy, 0, 0, 0, nullptr);
        FUZZ_CHECK(rowButton != 0, "no row button");
    }
};

void checkTable(const std::vector<HWND>& expected, const std::map<HWND, std::string>& titles,
                HWND rowButton) {
    size_t count = std::min<size_t>(expected.size(), MAX_TASKS);
    FUZZ_CHECK(taskCount == short(count),
               std::to_string(taskCount) + " rows, not " + std::to_string(count));
    RECT rc;
    GetWindowRect(rowButton, &rc);
    HDC hdc = GetDC(rowButton);
    for (size_t i = 0; i < count; ++i) {
        const TaskEntry& e = TaskTable[i];
        FUZZ_CHECK(std::memchr(e.title, '\0', TASK_TITLE_SIZE) != nullptr,
                   "row " + std::to_string(i));
        std::string title = e.title;
        FUZZ_CHECK(e.window == expected[i], "row " + std::to_string(i) + " has another window");
        std::string full = titles.at(e.window).substr(0, 60);
        FUZZ_CHECK(!title.empty() && full.compare(0, title.size(), title) == 0,
                   "row " + std::to_string(i) + ": " + escaped(title) + " for " + escaped(full));
        LONG width = LOWORD(GetTextExtent(hdc, title.c_str(), int(title.size())));
        FUZZ_CHECK(width <= rc.right - rc.left - 20 || title.size() <= 1,
                   "row " + std::to_string(i) + " is wider than its button");
    }
    ReleaseDC(rowButton, hdc);
}

// Whether the pool's windows stand in their own order, the first at the
// bottom.
bool inOrder(const std::vector<HWND>& pool) {
    size_t next = pool.size();
    for (HWND h : win16::user::topLevelWindows()) {
        if (next > 0 && h == pool[next - 1])
            --next;
    }
    return next == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Desk desk;
    if (size == 0)
        return 0;
    uint8_t minimized = data[0];
    std::vector<std::string> titles;
    std::string_view rest = asText(data + 1, size - 1);
    while (!rest.empty() && titles.size() < kWindows) {
        size_t nul = rest.find('\0');
        titles.emplace_back(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }

    // Window i of the input is the pool's normal or minimized window of
    // place i, titled; every other window of the pool is untitled, which
    // the program leaves out as it leaves out any untitled window. Nothing
    // is activated or changes its state, so the order stays as it was made.
    std::map<HWND, std::string> byWindow;
    for (size_t i = 0; i < kWindows; ++i) {
        bool used = i < titles.size();
        bool minimizedOne = used && ((minimized >> (i % 8)) & 1);
        for (HWND h : {desk.normal[i], desk.iconic[i]}) {
            bool mine = used && (h == desk.iconic[i]) == minimizedOne;
            std::string title = mine ? titles[i] : std::string();
            if (orvotest::windowText(h) != title) {
                win16::kernel::TaskScope scope(GetWindowTask(h));
                SetWindowText(h, title.c_str());
            }
            if (mine)
                byWindow[h] = title;
        }
    }
    desk.sandbox.settle();
    // What the sandbox's observer heard of this input is of no use to the
    // next: kept, it grew with every input until memory ran out.
    desk.sandbox.recorder.clear();
    FUZZ_CHECK(inOrder(desk.order), "the windows are not in their order");
    // The switchable windows, topmost first, as the program must find them.
    std::vector<HWND> expected;
    for (HWND h : win16::user::topLevelWindows())
        if (byWindow.count(h) && !byWindow[h].empty() && IsWindowVisible(h))
            expected.push_back(h);

    // As WinMain and the task list do it: a table from zero rows, then the
    // titles fitted to the row button in place.
    taskCount = 0;
    BuildTaskTable();
    FitButtonLabels(desk.rowButton, TaskTable[0].title, taskCount, sizeof(TaskEntry));
    checkTable(expected, byWindow, desk.rowButton);
    desk.sandbox.recorder.clear();
    return 0;
}
