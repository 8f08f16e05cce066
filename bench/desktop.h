// A simulated Windows for the benchmarks: a desktop of other applications'
// windows, the program's module, and a front end that plays a callback
// whenever every task waits. Unlike the test sandbox it records nothing, so
// that what is measured is the stand-in and the program alone.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

#include "frontend.h"
#include "observer.h"
#include "system.h"

namespace orvobench {

// Calls `onIdle` whenever every task waits, as the system, a second of
// simulated time after the last call (more than a double-click's time).
class Player : public win16::FrontEnd {
  public:
    bool idle() override;
    // Returns false when no more input will come: the wait ends.
    std::function<bool()> onIdle;
    unsigned long idles = 0;
    // With a folder: before every step the screen is compared with a fresh
    // repaint of every window (user/repaintcheck.h); a difference writes
    // the pictures there, stops the run and is described in checkFailure.
    std::optional<std::filesystem::path> checkFolder;
    std::string checkFailure;
};

// Counts what crosses from one task to another, keeping nothing.
class Counts : public win16::Observer {
  public:
    void message(HTASK, HWND, UINT, WPARAM, LPARAM, bool posted, bool) override {
        ++(posted ? posts : sends);
    }
    void exec(HTASK, const std::string&, UINT, UINT) override { ++execs; }
    void taskExit(HTASK, const std::string&, int) override { ++exits; }
    unsigned long posts = 0;
    unsigned long sends = 0;
    unsigned long execs = 0;
    unsigned long exits = 0;
};

class Desktop {
  public:
    // A Windows with `windows` overlapped windows of other applications,
    // ten to an application, cascaded over the screen, the last one on top.
    // `tools` WIN.INI lines go into the tools' section.
    explicit Desktop(int windows, const std::vector<std::string>& tools = {});
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // A child window `width` pixels wide and 24 high, of a window of the
    // first application (one is made if there is none): a stand-in for a
    // button whose size and display context are what count.
    HWND childWindow(int width);

    // A window of a new application `name` served by `proc`.
    HWND appWindow(const std::string& name, WNDPROC proc);

    // Lets the other applications handle what they were sent or posted and
    // paint.
    void settle();

    // Runs the program with `commandLine` until it ends (true) or the
    // player stops (false).
    bool runProgram(const std::string& commandLine = "");

    std::filesystem::path root;
    std::unique_ptr<win16::System> system;
    Player player;
    Counts counts;
    std::vector<HWND> windows;
    HTASK firstApp = 0;

  private:
    std::unique_ptr<win16::SystemScope> scope_;
    HWND parent_ = 0;
};

// Runs `body` as the WinMain of a program task of a module of its own (no
// instance data), so that it calls the API as a program does. False when
// the body waited with nothing to do and the player stopped it.
bool runAsProgram(const std::function<void(HINSTANCE)>& body);

// The program's dialogs that show, topmost first.
std::vector<HWND> programDialogs();
HWND topDialog();
// Queues a left click at the centre of a window, or at a screen point.
void clickOn(HWND hwnd);
void clickAt(int x, int y);
void pressKey(WORD vk);
// Whether any window still waits to be painted.
bool paintPending();

} // namespace orvobench
