// The stand-in's work per message: SendMessage to a window of the same
// task and of another, and a PostMessage that GetMessage then takes, to the
// program's own window and as a round trip through another application.
#include <benchmark/benchmark.h>

#include "desktop.h"

using namespace orvobench;

namespace {

const UINT kPing = WM_USER + 1; // to the peer: post kPong back to the window in wParam
const UINT kPong = WM_USER + 2;

LRESULT CALLBACK selfProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER)
        return lParam + 1;
    if (msg == kPong)
        return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK peerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER)
        return lParam + 1;
    if (msg == kPing) {
        PostMessage(HWND(wParam), kPong, 0, lParam);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A program window of the running program task.
HWND makeSelf(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = selfProc;
    wc.hInstance = instance;
    wc.lpszClassName = "OrvoBenchSelf";
    RegisterClass(&wc);
    return CreateWindow("OrvoBenchSelf", "Self", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, instance,
                        nullptr);
}

enum Target { kSameTask = 0, kOtherTask = 1 };

void BM_SendMessage(benchmark::State& state) {
    Desktop desktop(6);
    HWND peer = desktop.appWindow("peer", peerProc);
    bool ok = runAsProgram([&](HINSTANCE instance) {
        HWND self = makeSelf(instance);
        HWND to = state.range(0) == kSameTask ? self : peer;
        LONG n = 0;
        for (auto _ : state)
            n = SendMessage(to, WM_USER, 0, n);
        if (n != LONG(state.iterations()))
            state.SkipWithError("a SendMessage did not reach its window procedure");
    });
    if (!ok)
        state.SkipWithError("the program waited for input");
    state.SetLabel(state.range(0) == kSameTask ? "same task" : "other task");
}
BENCHMARK(BM_SendMessage)->Arg(kSameTask)->Arg(kOtherTask);

void BM_PostGetMessage(benchmark::State& state) {
    Desktop desktop(6);
    HWND peer = desktop.appWindow("peer", peerProc);
    bool ok = runAsProgram([&](HINSTANCE instance) {
        HWND self = makeSelf(instance);
        MSG m;
        for (auto _ : state) {
            if (state.range(0) == kSameTask)
                PostMessage(self, WM_USER, 0, 0);
            else
                PostMessage(peer, kPing, self, 0);
            GetMessage(&m, 0, 0, 0);
            DispatchMessage(&m);
        }
    });
    if (!ok)
        state.SkipWithError("a round trip waited for input");
    state.SetLabel(state.range(0) == kSameTask ? "own window" : "round trip through another task");
}
BENCHMARK(BM_PostGetMessage)->Arg(kSameTask)->Arg(kOtherTask);

} // namespace
