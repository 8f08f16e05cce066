// The desktop's applications: tasks of the stand-in whose windows behave as
// an ordinary Windows 3.1 program's do. Their one window procedure leaves
// almost everything to DefWindowProc (minimize, maximize, restore, move,
// size, the task list, activation) and adds what the desktop says of each
// window: whether it closes, asks first or refuses, whether it lets
// Windows end, what its added system-menu items open, and what it shows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "desktop/description.h"
#include "kernel/task.h"

namespace win16::desktop {

// What one window of an application is and does.
struct AppWindow {
    enum class Role {
        Main,     // a top-level window of the application
        Popup,    // an owned popup: a dialog; OK, Cancel, Yes or No closes it
        Question, // the message box a window with CloseRule::Ask opens
    };
    Role role = Role::Main;
    CloseRule close = CloseRule::Destroy;
    std::string question;
    EndSessionRule endSession = EndSessionRule::Agree;
    bool modal = false; // a popup that disabled its owner
    std::vector<MenuItemDesc> systemMenu;
    std::vector<std::string> content;
    HWND asking = 0; // the question box open for this window
};

// The simulated desktop of one Windows: its description and its
// applications' windows (System::desktop).
struct Desktop {
    Description description;
    std::map<HWND, AppWindow> windows;
    // The icons made of the description's icon files, by file.
    std::map<std::string, HICON> icons;
};

// The current Windows' desktop, made (empty) on first use.
Desktop& currentDesktop();

// Makes the task of an application named `taskName`.
kernel::Task& createApplication(const std::string& taskName);

// Creates a top-level window of `task` from its description, hidden, with
// its children and its system-menu items, owned by `owner` (0 for none);
// its popups are not created. Returns 0 when the window cannot be made.
HWND createAppWindow(kernel::Task& task, const WindowDesc& desc, HWND owner, bool popup);

// Shows a window made by createAppWindow as `show` says (SW_...).
void showAppWindow(kernel::Task& task, HWND hwnd, int show);

// The show command that gives a window its described state without
// activating it.
int quietShowCommand(const WindowDesc& desc);

} // namespace win16::desktop
