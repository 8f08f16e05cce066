// A simulated Windows for one test: drives in a temporary folder, other
// applications with windows that record what they receive, a front end
// that plays the test's steps when every task waits, and an observer that
// records what crosses from one task to another.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "frontend.h"
#include "kernel/task.h"
#include "observer.h"
#include "system.h"

namespace orvotest {

// One thing that crossed tasks, in a form tests compare easily.
struct Event {
    std::string kind; // "post", "send", "window", "exec", "profile", "exit", "exitwindows"
    HTASK from = 0;
    HWND to = 0;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string text; // window change, command, profile value...
    bool delivered = true;
    bool system = false; // Windows did it on its own (win16::windowsOnItsOwn)
};

class Recorder : public win16::Observer {
  public:
    void message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                 bool delivered) override;
    void windowChanged(HTASK by, HWND window, const std::string& change) override;
    void exec(HTASK by, const std::string& command, UINT show, UINT result) override;
    void profileWrite(HTASK by, const std::string& file, const std::string& section,
                      const std::string& key, const std::string& value, bool ok) override;
    void exitWindows(HTASK by, DWORD code, bool ended) override;
    void taskExit(HTASK task, const std::string& name, int code) override;

    std::vector<Event> events;
    // The posts to `window`, in order.
    std::vector<Event> postsTo(HWND window) const;
    std::vector<Event> posts() const;
    void clear() { events.clear(); }
    void dump() const;
};

// Plays steps: each idle() runs the next one; when they run out the wait
// ends (kernel::RunAborted), as a script that has ended.
class StepFrontEnd : public win16::FrontEnd {
  public:
    bool idle() override;
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t remaining() const { return steps_.size() - next_; }

  private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

// How a window of another application behaves and where it is.
struct AppWindow {
    std::string title;
    RECT rect{40, 40, 340, 240};
    int show = SW_SHOWNORMAL; // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, SW_HIDE
    HWND owner = 0;           // for an owned popup (a dialog of the application)
    HWND parent = 0;          // for a child window
    WORD word54 = 0;
    bool refuseEndSession = false;
};

class Sandbox {
  public:
    Sandbox();
    ~Sandbox();

    std::filesystem::path root; // the temporary folder; drive C is root/c
    win16::Config config;
    std::unique_ptr<win16::System> system;
    Recorder recorder;
    StepFrontEnd frontEnd;

    // Starts the simulated Windows (after config changes).
    void boot();

    // A window of an application task named `task` (made on first use).
    // Windows are created in order, each new one on top, so add them from
    // the bottom of the Z-order up.
    HWND addWindow(const std::string& task, const AppWindow& desc);
    HTASK appTask(const std::string& task);
    // The messages an application window received, in order.
    std::vector<MSG> received(HWND window) const;

    // Runs the program to its end (or until the steps run out). The
    // result's `ended` is false when the program was still waiting.
    struct Run {
        bool ended = false;
        int exitCode = 0;
        bool windowsEnded = false;
        DWORD windowsCode = 0;
    };
    Run runProgram(const std::string& commandLine = "");

    // Lets the other applications handle what they were sent or posted.
    void settle();

  private:
    std::unique_ptr<win16::SystemScope> scope_;
};

// The program's open dialog windows, bottom to top.
std::vector<HWND> programDialogs();
// The topmost visible dialog of the program.
HWND topDialog();
std::string windowText(HWND hwnd);
// Queues a left click at the centre of a window (a control).
void clickOn(HWND hwnd);
void clickAt(int x, int y);

} // namespace orvotest
