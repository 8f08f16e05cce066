// A full-screen repaint while the task list is up: the whole screen is
// invalidated and every window, the program's and the other applications',
// paints itself again before the next wait for input.
#include <benchmark/benchmark.h>

#include "desktop.h"

using namespace orvobench;

namespace {

void BM_FullScreenRepaint(benchmark::State& state) {
    Desktop desktop(int(state.range(0)));
    bool done = false;
    bool listShown = false;
    desktop.player.onIdle = [&] {
        HWND dlg = topDialog();
        if (done || !dlg)
            return false;
        listShown = true;
        if (state.KeepRunning()) {
            InvalidateRect(0, nullptr, TRUE);
            return true;
        }
        done = true;
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    if (!desktop.runProgram() || !listShown)
        state.SkipWithError("the task list did not come up, or the program did not end");
    state.counters["windows"] = double(state.range(0));
}
BENCHMARK(BM_FullScreenRepaint)->Arg(6)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
