// A desktop description: what the simulated Windows looks like before the
// program starts (the screen, the memory figures, the drives, the windows
// of the other applications) and which programs WinExec can start. It is
// read from a desktop file (JSON; the format is in docs/desktop-files.md)
// or taken from the built-in desktop (desktop/builtin.h).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

#include "config.h"
#include "gdi/icons.h"

namespace win16::desktop {

enum class ShowState { Normal, Minimized, Maximized };

// What a window does with WM_CLOSE: closes, asks first with a message box
// (Yes and No close it, Cancel keeps it), or stays.
enum class CloseRule { Destroy, Ask, Refuse };

// What a window answers when Windows asks whether it may end
// (WM_QUERYENDSESSION): yes, whatever the user wants (a message box with
// Yes, No and Cancel, as an application with unsaved work asks; Cancel
// keeps Windows going), or no.
enum class EndSessionRule { Agree, Ask, Refuse };

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

// An item the application adds to its system menu.
struct MenuItemDesc {
    bool separator = false;
    WORD id = 0;
    std::string text;
    // The title of a window the application opens when the item is chosen;
    // empty for an item that only shows in the transcript.
    std::string opens;
};

struct ChildDesc {
    std::string className; // "BUTTON", "EDIT", ... or empty for the application's own
    std::string text;
    WORD id = 0;
    Placement rect;  // in the parent's client coordinates
    DWORD style = 0; // WS_CHILD and WS_VISIBLE are added as `visible` says
    bool visible = true;
    bool enabled = true;
    bool checked = false;
};

struct WindowDesc {
    std::string title;
    std::string className;         // empty: the task's own class, named after the task
    std::optional<Placement> rect; // screen coordinates; none: Windows places it
    ShowState state = ShowState::Normal;
    // A minimized window that was maximized before: restored, it comes
    // back maximized (as Windows 3.1 restores such an icon).
    bool restoresMaximized = false;
    bool visible = true;
    bool enabled = true;
    std::optional<DWORD> style; // none: WS_OVERLAPPEDWINDOW, or a dialog's style for popups
    WORD word54 = 0;
    CloseRule close = CloseRule::Destroy;
    std::string question; // what an "ask" window asks; empty: a question made from the title
    EndSessionRule endSession = EndSessionRule::Agree;
    std::vector<MenuItemDesc> systemMenu;
    std::vector<std::string> content; // lines of text shown in the client area
    std::vector<ChildDesc> children;
    // Owned popups, topmost first. A modal popup disables its owner, as a
    // modal dialog box does.
    std::vector<WindowDesc> popups;
    bool modal = false;
    int lastActivePopup = -1; // index into popups, -1 for none
    // The class icon: the picture of an .ICO file on one of the drives
    // (read and checked with the description), and that file's full DOS
    // path; none: IDI_APPLICATION.
    std::string iconFile;
    std::optional<gdi::Icon> icon;
};

// A top-level window of the desktop and the task it belongs to.
struct TaskWindow {
    std::string task; // windows with the same task name belong to one task
    WindowDesc window;
};

// A program that WinExec can start: the windows it opens (titles may hold
// "%1", which becomes the file named in the command tail).
struct ProgramDesc {
    std::string file;                // upper case, e.g. "NOTEPAD.EXE"
    std::string task;                // the task's name, e.g. "NOTEPAD"
    std::vector<WindowDesc> windows; // each with the program's icon, if it has one
};

struct Description {
    // Where the description came from, for messages ("built-in desktop"
    // for the built-in one).
    std::string source;
    int screenWidth = 640;
    int screenHeight = 480;
    unsigned long freeMemoryKB = 14336;
    int freeResources = 72;
    // The local time the clock starts at, in seconds since 1970 (local
    // time counted as UTC); none: the host's time, or for scripted runs a
    // fixed date.
    std::optional<long long> clock;
    std::map<char, std::filesystem::path> drives; // absolute host folders
    std::string windowsDirectory = "C:\\WINDOWS";
    std::vector<TaskWindow> windows; // topmost first
    std::vector<ProgramDesc> programs;

    // The Config a System for this desktop is made with.
    Config config() const;
};

// A description that cannot be used. The message is one line: the file,
// where in it (a line and column, or the JSON path of the key) and what
// was expected there.
class DescriptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a description from JSON text. `source` names it in messages;
// drive folders are relative to `baseFolder`. Throws DescriptionError.
Description parseDescription(std::string_view json, const std::string& source,
                             const std::filesystem::path& baseFolder);
// The largest desktop file read: one describing as many windows as a
// desktop may have, with long texts, stays far below it.
constexpr size_t maxDescriptionBytes = size_t(16) << 20;

// Reads a desktop file; its drive folders are relative to the file's
// folder. Throws DescriptionError, also for a folder or a file larger than
// maxDescriptionBytes.
Description loadDescription(const std::filesystem::path& file);

// "1992-04-06 09:00:00" as seconds since 1970 counted as UTC; nullopt for
// anything else or an impossible date.
std::optional<long long> parseClock(std::string_view text);

// The style bits a style name stands for ("WS_CAPTION", "BS_CHECKBOX"...);
// nullopt for an unknown name.
std::optional<DWORD> styleBits(std::string_view name);

} // namespace win16::desktop
