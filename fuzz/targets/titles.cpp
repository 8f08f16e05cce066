// Fuzz target: window titles of any bytes and any length, through the
// program's BuildTaskTable and FitButtonLabels.
//
// The input's first byte chooses which windows are minimized (bit i % 8 for
// window i); the rest, cut at NUL bytes, gives up to 48 titles (the empty
// title included: such a window is not listed). Each title is the window
// of an application of its own, the first at the bottom of the Z-order.
// The program runs until its list is up; then, checked:
//  - TaskTable holds the first 40 titled windows, topmost first, each row
//    with that window's handle and a title that is the beginning of the
//    window's title (at most 60 characters), never empty;
//  - every title fits its row button with the program's margin;
//  - the visible row buttons show the first rows, the others are hidden
//    (the first stays), and the scroll bar is enabled only past six rows;
// and Cancel ends the program with 0.
#include <cstdint>

#include "fuzz_support.h"
#include "orvo.h"
#include "support/sandbox.h"
#include "user/internal.h"

using namespace orvofuzz;

namespace {

void checkList(const std::vector<HWND>& expected, const std::map<HWND, std::string>& titles) {
    size_t count = std::min<size_t>(expected.size(), MAX_TASKS);
    FUZZ_CHECK(taskCount == short(count),
               std::to_string(taskCount) + " rows, not " + std::to_string(count));
    HWND dlg = orvotest::topDialog();
    FUZZ_CHECK(dlg != 0, "no task list");
    HWND row0 = GetDlgItem(dlg, IDD_TASKROW0);
    RECT rc;
    GetWindowRect(row0, &rc);
    HDC hdc = GetDC(row0);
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
    ReleaseDC(row0, hdc);
    for (int i = 0; i < TASK_ROWS; ++i) {
        HWND button = GetDlgItem(dlg, IDD_TASKROW0 + i);
        bool shown = IsWindowVisible(button);
        FUZZ_CHECK(shown == (i == 0 || size_t(i) < count), "row button " + std::to_string(i));
        if (size_t(i) < count)
            FUZZ_CHECK(orvotest::windowText(button) == TaskTable[i].title,
                       "row button " + std::to_string(i) + " shows " +
                           escaped(orvotest::windowText(button)));
    }
    FUZZ_CHECK(bool(IsWindowEnabled(GetDlgItem(dlg, IDD_TASKSCROLL))) == (count > TASK_ROWS),
               "the scroll bar");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    uint8_t minimized = data[0];
    std::vector<std::string> titles;
    std::string_view rest = asText(data + 1, size - 1);
    while (!rest.empty() && titles.size() < 48) {
        size_t nul = rest.find('\0');
        titles.emplace_back(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }

    orvotest::Sandbox s;
    s.boot();
    std::map<HWND, std::string> byWindow;
    for (size_t i = 0; i < titles.size(); ++i) {
        orvotest::AppWindow w;
        w.title = titles[i];
        w.rect = RECT{int(10 + i % 20 * 9), int(10 + i % 15 * 9), int(300 + i % 20 * 9),
                      int(200 + i % 15 * 9)};
        w.show = (minimized >> (i % 8)) & 1 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
        HWND h = s.addWindow("app" + std::to_string(i), w);
        FUZZ_CHECK(h != 0, "window " + std::to_string(i));
        byWindow[h] = titles[i];
    }
    // The switchable windows, topmost first, as the program must find them.
    std::vector<HWND> expected;
    for (HWND h : win16::user::topLevelWindows())
        if (byWindow.count(h) && !byWindow[h].empty() && IsWindowVisible(h))
            expected.push_back(h);

    bool checked = false;
    s.frontEnd.then([&] {
        checkList(expected, byWindow);
        checked = true;
    });
    s.frontEnd.then([] { PostMessage(orvotest::topDialog(), WM_COMMAND, IDCANCEL, 0L); });
    orvotest::Sandbox::Run run = s.runProgram();
    FUZZ_CHECK(checked, "the list never came up");
    FUZZ_CHECK(run.ended && run.exitCode == 0, "the program did not end with 0");
    return 0;
}
