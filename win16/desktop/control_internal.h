// The Control Panel's parts, shared among its files.
#pragma once

#include <cstddef>
#include <windows.h>

namespace win16::desktop::control {

// The captions Windows 3.1 gives the two applets' windows.
inline constexpr char kColorCaption[] = "Color";
inline constexpr char kDesktopCaption[] = "Desktop";
inline constexpr char kMainCaption[] = "Control Panel";

// Each creates its window for the running Control Panel task, owned by
// `owner` (0 for none), hidden; 0 when it cannot be created.
HWND createColorDialog(HWND owner);
HWND createDesktopDialog(HWND owner);
HWND createMainWindow();

// Called from the WM_DESTROY of each of the task's top-level windows: the
// task ends when the last of them has gone.
void windowClosing(HWND hwnd);

// Shows an applet window of the running task, making it if need be:
// an existing one (with the same caption) is brought to the top.
void openApplet(const char* caption, HWND owner);

// A dialog template's control, in dialog units.
struct Item {
    const char* className;
    const char* text;
    WORD id;
    DWORD style;
    int x, y, cx, cy;
};

// Makes an applet's modeless dialog for the running task from its
// controls (WS_CHILD and WS_VISIBLE are added), centred on the screen and
// hidden; 0 when it cannot be made.
HWND createAppletDialog(const char* caption, int cx, int cy, const Item* items, size_t count,
                        HWND owner, DLGPROC_TYPED proc);

} // namespace win16::desktop::control
