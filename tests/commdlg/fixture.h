// A simulated Windows for the tests of the common dialogs, WinExec, the
// Control Panel and ArrangeIconicWindows: drives C: and D: in a temporary
// folder (C:\WINDOWS and C:\WINDOWS\SYSTEM made), a front end that plays
// the test's steps when every task waits, and an observer that records
// program starts and task ends.
#pragma once

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "frontend.h"
#include "observer.h"
#include "system.h"

namespace cdtest {

namespace fs = std::filesystem;

struct ExecCall {
    HTASK by = 0;
    std::string command;
    UINT show = 0;
    UINT result = 0;
};

class Recorder : public win16::Observer {
  public:
    void exec(HTASK by, const std::string& command, UINT show, UINT result) override {
        execs.push_back({by, command, show, result});
    }
    void taskExit(HTASK task, const std::string& name, int code) override {
        (void)task, (void)code;
        exits.push_back(name);
    }
    void profileWrite(HTASK by, const std::string& file, const std::string& section,
                      const std::string& key, const std::string& value, bool ok) override {
        (void)by, (void)ok;
        profileWrites.push_back(file + " [" + section + "] " + key + "=" + value);
    }
    std::vector<ExecCall> execs;
    std::vector<std::string> exits;
    // "FILE [section] key=value", in order.
    std::vector<std::string> profileWrites;
};

// Plays steps: each idle() runs the next one, as the user acting from
// outside every application; when they run out the wait ends
// (kernel::RunAborted).
class Steps : public win16::FrontEnd {
  public:
    bool idle() override;
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t remaining() const { return steps_.size() - next_; }

  private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

class WindowsTest : public ::testing::Test {
  protected:
    WindowsTest();
    ~WindowsTest() override;

    // Starts the simulated Windows; config_ may be changed before.
    void boot();

    fs::path driveC() const { return root_ / "c"; }
    fs::path driveD() const { return root_ / "d"; }
    // Makes a file (and its folders) below the temporary folder, e.g.
    // file("c/WINDOWS/NOTEPAD.EXE").
    void file(const std::string& relative, const std::string& bytes = "");
    void folder(const std::string& relative);

    // Lets the stand-in's applications handle what they were sent.
    void settle();
    // Hands the queued input to the windows it is for (read as the system
    // reads it when no program waits), then settles.
    void pump();

    fs::path root_;
    win16::Config config_;
    std::unique_ptr<win16::System> system_;
    std::unique_ptr<win16::SystemScope> scope_;
    Recorder recorder_;
    Steps steps_;
};

// Registers a window class of the running task: `proc`, and a background
// so that every pixel of its windows is their own (the fresh-repaint check
// at the end of every test).
void registerTestClass(const char* name, WNDPROC proc = DefWindowProc);

// ---- input, as the user gives it

// A left click (or a double-click) at a screen point.
void clickAt(int x, int y);
void doubleClickAt(int x, int y);
// A click at the centre of a window.
void clickOn(HWND hwnd);
// A key pressed and released.
void key(WORD vk);
// Characters typed on the keyboard.
void type(const std::string& text);

// ---- what the screen shows

std::string textOf(HWND hwnd);
// The visible top-level window with this caption, 0 if none.
HWND windowCalled(const std::string& caption);
// A list box's items, and the screen point at the middle of one of them.
std::vector<std::string> listItems(HWND list);
POINT listItemPoint(HWND list, int index);
// A combo box's items.
std::vector<std::string> comboItems(HWND combo);

} // namespace cdtest
