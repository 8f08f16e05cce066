// FitButtonLabels on a full task table: 40 titles of 60 characters, each
// too wide for a row button (250 pixels), as the task list fits them at
// start-up. Beside it the same cut found by removing one character at a
// time, the plain rule, for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "desktop.h"
#include "gdi/gdi.h"
#include "kernel/task.h"
#include "orvo.h"

using namespace orvobench;

namespace {

const int kRowButtonWidth = 250;

// 40 titles of 60 characters, all different.
void fillTitles(TaskEntry* table) {
    const char* words[] = {"Microsoft Word - ", "Program Manager - ", "Notepad - ",
                           "Write - ",          "Paintbrush - ",      "File Manager - "};
    for (int i = 0; i < MAX_TASKS; ++i) {
        std::string t = std::string(words[i % 6]) + "C:\\DOCS\\REPORT" + std::to_string(i) +
                        ".TXT Quarterly figures for the board of directors";
        t.resize(60, '.');
        std::memset(&table[i], 0, sizeof table[i]);
        std::memcpy(table[i].title, t.c_str(), 61);
        table[i].window = WORD(0x1000 + i);
    }
}

// The plain rule, as the program had it before: measure, and while too
// wide drop the last character.
void fitOneAtATime(HWND button, TaskEntry* table, int count) {
    RECT rc;
    GetWindowRect(button, &rc);
    long allowed = long(rc.right - rc.left) - 20;
    HDC dc = GetDC(button);
    for (int i = 0; i < count; ++i) {
        int n = int(std::strlen(table[i].title));
        while (n > 0 && long(LOWORD(GetTextExtent(dc, table[i].title, n))) > allowed)
            table[i].title[--n] = '\0';
    }
    ReleaseDC(button, dc);
}

template <bool kSearch>
void fitTitles(benchmark::State& state) {
    Desktop desktop(0);
    HWND button = desktop.childWindow(kRowButtonWidth);
    win16::kernel::TaskScope scope(desktop.firstApp);
    TaskEntry table[MAX_TASKS];
    win16::gdi::Counters before = win16::gdi::counters();
    for (auto _ : state) {
        fillTitles(table);
        if (kSearch)
            FitButtonLabels(button, table[0].title, MAX_TASKS, sizeof(TaskEntry));
        else
            fitOneAtATime(button, table, MAX_TASKS);
        benchmark::DoNotOptimize(table);
    }
    const win16::gdi::Counters& after = win16::gdi::counters();
    double labels = double(state.iterations()) * MAX_TASKS;
    state.counters["extents/label"] =
        double(after.textExtentCalls - before.textExtentCalls) / labels;
    state.counters["chars/label"] = double(after.textExtentChars - before.textExtentChars) / labels;
    state.counters["kept"] = double(std::strlen(table[0].title));
}

void BM_FitButtonLabels(benchmark::State& state) {
    fitTitles<true>(state);
}
void BM_FitOneCharacterAtATime(benchmark::State& state) {
    fitTitles<false>(state);
}
BENCHMARK(BM_FitButtonLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitOneCharacterAtATime)->Unit(benchmark::kMicrosecond);

} // namespace
