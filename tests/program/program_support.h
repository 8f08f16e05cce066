// What the end-to-end tests of the program's dialogs share: a recorder
// that notes whether the program still had a window when it acted on
// another task, the other applications' windows, and input as a user
// gives it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

#include "support/sandbox.h"

namespace orvotest {

// Whether any top-level window of a program task (one that runs a module's
// code, as Orvo does) exists.
bool programHasWindows();

// Records as the sandbox's recorder does; for each message posted and each
// program started it also notes whether the program still had a window
// at that moment. Every action of the program must come after its windows
// are gone.
class Watch : public Recorder {
  public:
    struct Act {
        Event event;
        bool programUp = false;
    };
    std::vector<Act> acts; // posts and execs, in order

    // Everything is also passed on to `also` (the sandbox's recorder, whose
    // dump ORVO_TEST_TRACE prints).
    Recorder* also = nullptr;

    void message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                 bool delivered) override;
    void windowChanged(HTASK by, HWND window, const std::string& change) override;
    void exec(HTASK by, const std::string& command, UINT show, UINT result) override;
    void profileWrite(HTASK by, const std::string& file, const std::string& section,
                      const std::string& key, const std::string& value, bool ok) override;
    void exitWindows(HTASK by, DWORD code, bool ended) override;
    void taskExit(HTASK task, const std::string& name, int code) override;

    // What the program did: the posts to any of `windows`, in order.
    std::vector<Act> postsTo(const std::vector<HWND>& windows) const;
    std::vector<Act> execs() const;
    // The index in `events` of the first event of `kind` that the program
    // caused for `window`, or -1: "window" (with `change` "raised" ...),
    // "post" ...
    int firstEvent(const std::string& kind, HWND window, const std::string& change = "") const;
};

// Boots the sandbox with `watch` as its observer, passing everything on to
// the sandbox's own recorder.
void bootWatched(Sandbox& s, Watch& watch);

// Windows named <prefix>0, <prefix>1, ..., each its own application, the
// first one at the bottom of the Z-order: TaskTable row r holds
// <prefix><n-1-r>. `shows` gives the show command of each (default
// normal).
std::vector<HWND> addApps(Sandbox& s, int n, const std::vector<int>& shows = {},
                          const char* prefix = "A");

// A desktop for one run of the program: files on its drives, WIN.INI, the
// other applications' windows, and a watch on what the program does.
struct Desk {
    struct Setup {
        int tasks = 2;          // windows A0, A1, ... (see addApps)
        std::vector<int> shows; // their show commands
        // Files to make, below the sandbox's folder: "c/APPS/EDIT.EXE". A
        // file on "d/" gives the desktop a drive D.
        std::vector<std::string> files;
        std::string winIni; // C:\WINDOWS\WIN.INI, when not empty
    };
    explicit Desk(const Setup& setup);

    // The watch outlives the Windows that reports to it.
    Watch watch;
    Sandbox s;
    std::vector<HWND> windows;

    void then(std::function<void()> step) { s.frontEnd.then(std::move(step)); }
    std::filesystem::path winIniPath() const;
    std::string winIni() const; // as the file now holds it

    // Two steps: a click on `button` of the dialog captioned `dialog`,
    // which opens the Open dialog titled `openTitle`; then `path` typed
    // into its File Name box and chosen with Enter.
    void chooseFile(const char* dialog, int button, const char* openTitle, const std::string& path);
};

// ---- input, as a user gives it

POINT screenPoint(HWND hwnd, int clientX, int clientY);
void pressAt(POINT screen);
void releaseAt(POINT screen);
void doubleClickAt(POINT screen);
// A key pressed and released.
void key(WORD vk);
// Characters typed on the keyboard.
void typeText(const std::string& text);

// ---- what there is

// The program's topmost dialog, which must have this caption.
HWND dialogCaptioned(const char* caption);
// The text of a control of the program's topmost dialog.
std::string itemText(int id);

HWND item(HWND dlg, int id);
// The control ids of a dialog's tab stops, in the order Tab visits them
// from the first control.
std::vector<int> tabOrder(HWND dlg);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

} // namespace orvotest
