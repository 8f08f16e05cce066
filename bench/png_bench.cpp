// A screenshot: the screen with the task list up over the demo's desktop,
// written as a PNG file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "desktop.h"
#include "gdi/gdi.h"

using namespace orvobench;

namespace {

void BM_Screenshot(benchmark::State& state) {
    Desktop desktop(12);
    std::filesystem::path file = desktop.root / "shot.png";
    bool done = false;
    desktop.player.onIdle = [&] {
        HWND dlg = topDialog();
        if (done || !dlg)
            return false;
        std::string error;
        for (auto _ : state)
            if (!win16::gdi::writePng(win16::gdi::screen(), file, &error))
                state.SkipWithError(error.c_str());
        state.counters["bytes"] = double(std::filesystem::file_size(file));
        done = true;
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    if (!desktop.runProgram() || !done)
        state.SkipWithError("the task list did not come up, or the program did not end");
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMicrosecond);

} // namespace
