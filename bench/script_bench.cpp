// One full scripted run, as a user does it with the mouse: the program
// starts, the task list comes up, its scroll bar's down arrow scrolls one
// line, a task's system-menu box opens that task's menu and Escape closes
// it, RuvirEdid opens the tools and a tool button runs its tool, which ends
// the program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop.h"
#include "orvo.h"

using namespace orvobench;

namespace {

const int kWindows = 12;
const int kRunsPerDesktop = 50;

// The steps of the run: each one checks what the screen should show and
// queues the next input. A step that finds something else names it.
struct Script {
    std::vector<std::function<std::string()>> steps;
    size_t next = 0;
    std::string failure;

    bool idle() {
        if (next >= steps.size()) {
            failure = "the program still waits after the last step";
            return false;
        }
        failure = steps[next++]();
        return failure.empty();
    }
};

Script demoScript() {
    Script s;
    s.steps.push_back([]() -> std::string {
        HWND list = topDialog();
        if (!list)
            return "no task list";
        HWND bar = GetDlgItem(list, IDD_TASKSCROLL);
        RECT r;
        GetWindowRect(bar, &r);
        // The down arrow is the square at the bar's bottom.
        clickAt((r.left + r.right) / 2, r.bottom - (r.right - r.left) / 2);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        if (topRow != 1)
            return "the down arrow did not scroll one line (topRow " + std::to_string(topRow) + ")";
        // The system-menu box of the first row, left of its button.
        POINT pt{10, 14};
        ClientToScreen(topDialog(), &pt);
        clickAt(pt.x, pt.y);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        // The task's system menu is open: Escape closes it.
        pressKey(VK_ESCAPE);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        HWND list = topDialog();
        HWND tools = list ? GetDlgItem(list, IDD_RUVIREDID) : 0;
        if (!tools)
            return "the task list is gone after the system menu";
        clickOn(tools);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        HWND dlg = topDialog();
        HWND tool = dlg ? GetDlgItem(dlg, IDD_TOOL0) : 0;
        if (!tool)
            return "no RuvirEdids dialog";
        clickOn(tool);
        return {};
    });
    return s;
}

void BM_ScriptedRun(benchmark::State& state) {
    std::unique_ptr<Desktop> desktop;
    int runs = 0;
    for (auto _ : state) {
        if (!desktop || runs == kRunsPerDesktop) {
            desktop.reset();
            desktop = std::make_unique<Desktop>(
                kWindows, std::vector<std::string>{"Tool0=Notepad,notepad.exe C:\\README.TXT"});
            runs = 0;
        }
        ++runs;
        Script script = demoScript();
        desktop->player.onIdle = [&] { return script.idle(); };
        unsigned long execs = desktop->counts.execs;
        auto start = std::chrono::steady_clock::now();
        bool ended = desktop->runProgram();
        auto end = std::chrono::steady_clock::now();
        if (!ended || script.next != script.steps.size() || desktop->counts.execs != execs + 1) {
            std::string why = !script.failure.empty() ? script.failure
                              : ended ? "the tool did not run"
                                      : "the run stopped";
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ScriptedRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
