// One full scripted run: the demo of demo_script.h, from the program's
// start to its end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo_script.h"

using namespace orvobench;

namespace {

// Tasks that ended add up on a desktop, so runs 1 to 50 share one and run 51 gets a new one.
const int kRunsPerDesktop = 50;

void BM_ScriptedRun(benchmark::State& state) {
    std::unique_ptr<Desktop> desktop;
    int runs = 0;
    for (auto _ : state) {
        if (!desktop || runs == kRunsPerDesktop) {
            // The old desktop must go first: the assignment alone would build the new one while
            // the old still lived.
            desktop.reset();
            desktop = demoDesktop();
            runs = 0;
        }
        ++runs;
        auto start = std::chrono::steady_clock::now();
        std::string failure = runDemo(*desktop);
        auto end = std::chrono::steady_clock::now();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        // UseManualTime reports just this span, so building a desktop stays out of the result.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ScriptedRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
