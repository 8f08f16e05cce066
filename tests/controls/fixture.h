// A small world for testing the system's controls: a simulated Windows, one
// application task, a top-level parent window that records what its
// controls tell it, and helpers that drive the mouse and the keyboard
// through the system queue and read pixels off the screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "kernel/task.h"
#include "system.h"

namespace controlstest {

// One message the parent received from a control.
struct Heard {
    HWND hwnd; // the window that received it
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    WORD code() const { return HIWORD(lParam); } // WM_COMMAND's notification
};

// 0x00RRGGBB, as the framebuffer holds colours.
uint32_t rgb(int r, int g, int b);
uint32_t sysRgb(int colorIndex);

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // What the simulated Windows is made with (drives, for instance).
    virtual void configure(win16::Config&) {}

    // A child control of the parent window, in client coordinates.
    HWND make(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy,
              int id = 100);
    // Dispatches until no message and no input is left.
    void pump();

    // The mouse, at client points of a window.
    void press(HWND hwnd, int x, int y, int button = 0);
    void release(HWND hwnd, int x, int y, int button = 0);
    void move(HWND hwnd, int x, int y);
    void click(HWND hwnd, int x, int y);
    void doubleClick(HWND hwnd, int x, int y);
    // The keyboard: a key pressed and let go, or held.
    void key(WORD vk);
    void keyDown(WORD vk);
    void keyUp(WORD vk);
    void type(const std::string& text);
    // Advances the clock, so that two clicks are not a double-click.
    void wait(DWORD ms = 1000);

    // The pixel at a client point of a window.
    uint32_t pixel(HWND hwnd, int x, int y);
    // How many pixels of a client rectangle have a colour.
    int count(HWND hwnd, RECT r, uint32_t color);
    std::string text(HWND hwnd);

    // What the parent heard of the given message, and forgets it.
    std::vector<Heard> heard(UINT msg);
    // The WM_COMMAND notification codes from a control, in order.
    std::vector<WORD> codes(HWND from);
    void forget();

    std::unique_ptr<win16::System> system;
    std::unique_ptr<win16::SystemScope> scope;
    std::unique_ptr<win16::kernel::TaskScope> taskScope;
    HINSTANCE instance = 0;
    HWND parent = 0;
};

// Everything the parent procedure receives, in order, and what it answers.
std::vector<Heard>& parentLog();
// Hands WM_MEASUREITEM's answer and the like to the parent procedure.
struct ParentAnswers {
    int itemHeight = 0;                  // WM_MEASUREITEM, when not 0
    std::vector<std::string> drawnItems; // WM_DRAWITEM: "id:action:state"
    HBRUSH ctlBrush = 0;                 // WM_CTLCOLOR, when not 0
};
ParentAnswers& parentAnswers();

} // namespace controlstest
