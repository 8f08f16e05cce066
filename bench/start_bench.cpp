// From the program's start to the task list on the screen, painted: the
// time a user waits, on desktops of 6, 40 and 500 windows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "desktop.h"
#include "gdi/gdi.h"

using namespace orvobench;

namespace {

// Runs on one desktop at most this often before it is built anew, so that
// the tasks that ended stay few.
const int kRunsPerDesktop = 50;

void BM_StartToTaskList(benchmark::State& state) {
    const int windows = int(state.range(0));
    std::unique_ptr<Desktop> desktop;
    int runs = 0;
    unsigned long extents = 0;
    for (auto _ : state) {
        if (!desktop || runs == kRunsPerDesktop) {
            desktop.reset();
            desktop = std::make_unique<Desktop>(windows);
            runs = 0;
        }
        ++runs;
        using Clock = std::chrono::steady_clock;
        Clock::time_point start, shown;
        bool listShown = false;
        // The first time every task waits, the list is up and painted:
        // painting comes before the wait. Cancel it then.
        desktop->player.onIdle = [&] {
            if (listShown)
                return false;
            shown = Clock::now();
            HWND dlg = topDialog();
            if (!dlg || paintPending())
                return false;
            listShown = true;
            PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
            return true;
        };
        unsigned long calls = win16::gdi::counters().textExtentCalls;
        start = Clock::now();
        bool ended = desktop->runProgram();
        if (!listShown || !ended) {
            state.SkipWithError("the task list did not come up, or the program did not end");
            break;
        }
        extents += win16::gdi::counters().textExtentCalls - calls;
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    state.counters["windows"] = windows;
    state.counters["extents/run"] =
        benchmark::Counter(double(extents), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToTaskList)
    ->Arg(6)
    ->Arg(40)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
