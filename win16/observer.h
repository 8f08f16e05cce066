// What one task does to another, reported as it happens. The front ends
// turn these reports into the transcript.
#pragma once

#include <string>
#include <windows.h>

namespace win16 {

// True while Windows acts on its own as a consequence of what a task did:
// when the active window goes away, Windows itself picks the next window
// to activate and brings it to the top. A task that hides or destroys one
// of its own windows has asked for nothing of the others, so what is
// reported meanwhile is the system's doing, although it runs in that
// task's turn.
bool windowsOnItsOwn();

class Observer {
  public:
    virtual ~Observer() = default;
    // A message from a task to a window of another task. `posted` tells a
    // PostMessage from a SendMessage; `delivered` is false when the post
    // failed (no such window, full queue).
    virtual void message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                         bool delivered) {
        (void)from, (void)to, (void)msg, (void)wParam, (void)lParam, (void)posted, (void)delivered;
    }
    // A top-level window of another task than `by` changed: "shown",
    // "hidden", "minimized", "maximized", "restored", "moved", "raised",
    // "activated", "destroyed", "created".
    virtual void windowChanged(HTASK by, HWND window, const std::string& change) {
        (void)by, (void)window, (void)change;
    }
    virtual void exec(HTASK by, const std::string& command, UINT show, UINT result) {
        (void)by, (void)command, (void)show, (void)result;
    }
    virtual void profileWrite(HTASK by, const std::string& file, const std::string& section,
                              const std::string& key, const std::string& value, bool ok) {
        (void)by, (void)file, (void)section, (void)key, (void)value, (void)ok;
    }
    // ExitWindows: whether Windows ended (every task agreed).
    virtual void exitWindows(HTASK by, DWORD code, bool ended) {
        (void)by, (void)code, (void)ended;
    }
    // ExitWindows, refused by `refusing` (a window that answered
    // WM_QUERYENDSESSION with FALSE, alive when this is told); by default
    // reported as exitWindows(by, code, false).
    virtual void exitWindowsRefused(HTASK by, DWORD code, HWND refusing) {
        (void)refusing;
        exitWindows(by, code, false);
    }
    virtual void taskExit(HTASK task, const std::string& name, int code) {
        (void)task, (void)name, (void)code;
    }
};

} // namespace win16
