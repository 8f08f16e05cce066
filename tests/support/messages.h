// Message sequences, in the manner of Wine's user32 tests (msg.c): windows
// of one application record every message their procedure receives, and a
// test compares what they heard with a named expected sequence.
//
// Each message received is recorded with how it came:
//  - posted: taken from the application's queue by its message loop
//    (pump(), PeekMessage and DispatchMessage), WM_PAINT included;
//  - sent: everything else that reaches the procedure;
//  - defwinproc: it came while the procedure was in DefWindowProc;
//  - beginpaint: it came while the procedure was in BeginPaint.
// An expected message names its message, the flags that must match (sent
// or posted, defwinproc, beginpaint), optionally its wParam or lParam and
// the window (by the name it was made with), and may be optional: left out
// without failing. Messages nobody asks about (WM_GETTEXT, WM_NCHITTEST,
// WM_SETCURSOR, WM_CTLCOLOR, WM_GETMINMAXINFO...) are not recorded.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

#include "support/sandbox.h"

namespace orvotest {

namespace msgflags {
enum : unsigned {
    sent = 0x01,
    posted = 0x02,
    optional = 0x04,
    wparam = 0x08,
    lparam = 0x10,
    defwinproc = 0x20,
    beginpaint = 0x40,
};
}

struct ExpectedMessage {
    UINT message;
    unsigned flags;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const char* window = nullptr; // the window's name; null for any
};

struct Sequence {
    const char* name;
    std::vector<ExpectedMessage> messages;
};

struct ReceivedMessage {
    std::string window;
    UINT message;
    unsigned flags; // sent or posted, defwinproc, beginpaint
    WPARAM wParam;
    LPARAM lParam;
};

class MessageRecorder {
  public:
    // An application task named `task` in the sandbox with a window class
    // whose windows record; `classStyle` and `icon` are the class's.
    MessageRecorder(Sandbox& sandbox, const std::string& task,
                    UINT classStyle = CS_HREDRAW | CS_VREDRAW, HICON icon = 0);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Another class of recording windows, for windows of other class
    // styles (CS_SAVEBITS...).
    void registerClass(const char* className, UINT classStyle, HICON icon = 0);
    // A window of the application, named `name` in the sequences (its
    // title), of class "Recorded" or one registered above, shown with
    // `show`.
    HWND create(const std::string& name, RECT rect, DWORD style = WS_OVERLAPPEDWINDOW,
                int show = SW_SHOWNORMAL, const char* className = "Recorded");

    // Runs `action` as the application: its calls are the application's.
    template <typename F>
    void act(F action) {
        win16::kernel::TaskScope scope(task_);
        action();
    }

    // The application's message loop until nothing is left to do: its
    // queue, its painting and the other tasks'.
    void pump();

    void clear() { log.clear(); }
    // Compares the log with `expected`, whole.
    ::testing::AssertionResult matches(const Sequence& expected) const;
    // The log, one message a line, for a failure message.
    std::string dump() const;

    std::vector<ReceivedMessage> log;
    HTASK task() const { return task_; }

  private:
    friend LRESULT CALLBACK recordingProc(HWND, UINT, WPARAM, LPARAM);
    HTASK task_ = 0;
    std::map<HWND, std::string> names_;
    int depth_ = 0;        // nested calls of the procedure
    int inDefProc_ = 0;    // within DefWindowProc
    int inBeginPaint_ = 0; // within BeginPaint
    bool dispatching_ = false;
};

} // namespace orvotest
