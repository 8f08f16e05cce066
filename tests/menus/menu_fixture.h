// A simulated Windows for the menu tests: windows of a recording class,
// a second application task, and a front end that plays steps when every
// task waits (when the steps run out, the wait ends with RunAborted).
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

#include "frontend.h"
#include "kernel/task.h"
#include "system.h"

namespace menutest {

// A message a window of the recording class received.
struct Heard {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class Steps : public win16::FrontEnd {
  public:
    bool idle() override;
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t left() const { return steps_.size() - next_; }

  private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

class MenuTest : public ::testing::Test {
  protected:
    MenuTest();
    ~MenuTest() override;

    // A visible window of the recording class, made by the current task.
    HWND make(const char* title, DWORD style = WS_OVERLAPPEDWINDOW, HWND owner = 0,
              RECT rect = RECT{100, 80, 400, 300}, UINT classStyle = 0);
    // A task of another application and a window of it.
    HTASK otherTask();
    HWND makeOther(const char* title, RECT rect = RECT{300, 200, 600, 420});
    // Dispatches what the current task's queue holds.
    void pump();

    // The messages of the menu protocol (and WM_ACTIVATEAPP) received so far.
    std::vector<Heard> menuMessages() const;
    // A readable list, for failure messages.
    static std::string describe(const std::vector<Heard>& list);

    // Queues a key stroke (down and up).
    static void key(WORD vk);
    static void click(POINT pt);

    win16::System system;
    win16::SystemScope scope;
    Steps steps;
};

// What the recording class's procedure heard, in order, and what it does
// on some messages.
extern std::vector<Heard> heard;
extern std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> onMessage;

// The centre of a rectangle.
POINT centre(const RECT& r);
// A screen pixel as a COLORREF.
COLORREF screenPixel(int x, int y);

} // namespace menutest
