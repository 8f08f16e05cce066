// Windows and window classes as USER keeps them.
//
// As in Windows 3.1, a window's rectangle and its client rectangle are
// kept in screen coordinates; moving a window moves its descendants'
// rectangles with it.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "gdi/region.h"
#include "user/dialog.h"

namespace win16::user {

struct DialogInfo;

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName;
    bool global = false; // the system's own classes: any instance may use them
    std::vector<BYTE> extra;
};

// Per-window state of a control class (button, edit, list box...): the
// control keeps its data behind this base and reaches it with
// controlState<T>().
struct ControlState {
    virtual ~ControlState() = default;
};

// A scroll bar's range and thumb position, as SetScrollRange and
// SetScrollPos keep them (user/scrollbar.h).
struct ScrollBarInfo {
    int min = 0;
    int max = 100;
    int pos = 0;
    // While a press of the mouse on the bar is followed: the part held down
    // (user::ScrollPart), whether the mouse is over it, and where the
    // dragged thumb is drawn (-1 when it is not dragged).
    int pressedPart = 0;
    bool pressedInside = false;
    int thumbPixel = -1;
};

struct Window {
    HWND hwnd = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    RECT rect{};     // window rectangle, screen coordinates
    RECT client{};   // client rectangle, screen coordinates
    HWND parent = 0; // 0 for a top-level window (its parent is the desktop)
    HWND owner = 0;
    std::vector<HWND> children; // Z-order, topmost first
    HINSTANCE instance = 0;
    HTASK task = 0;
    WORD id = 0; // child id, or the menu of a top-level window
    HMENU menu = 0;
    HMENU sysMenu = 0; // the window's own copy of the system menu, 0 until asked for
    std::vector<BYTE> extra;
    // The system's own undocumented word that GetWindowWord(-54) reads
    // (a desktop file sets it with "word54").
    WORD internalWord = 0;
    HWND lastActivePopup = 0;

    // Placement for restoring a minimized or maximized window.
    RECT normalRect{};
    POINT iconPos{-1, -1};
    bool restoreToMaximized = false;
    // Hidden because its owner was minimized; shown again on restore.
    bool hiddenByOwner = false;

    // Painting (user/paint.cpp). The update region, in screen coordinates,
    // covers the frame too: BeginPaint sends WM_NCPAINT for the part outside
    // the client area and leaves the rest to the client's painting.
    gdi::Region update;
    bool erase = false;         // WM_ERASEBKGND (WM_ICONERASEBKGND) due at BeginPaint
    bool internalPaint = false; // a WM_PAINT due with nothing invalid (RDW_INTERNALPAINT)
    bool paintQueued = false;   // in its task's list of windows that wait to be painted
    // Set while a WM_PAINT is out and BeginPaint has not been called; a
    // procedure that never calls it leaves nothing to paint all the same, so
    // the window does not ask for WM_PAINT forever.
    bool paintSkipped = false;

    // Top-level windows: the place in the Z-order as a number, smaller
    // above (user/window.cpp keeps it with the desktop's child list), so
    // that two windows are compared without walking the list.
    long long zKey = 0;
    // The top-level windows this one owns.
    std::vector<HWND> ownedWindows;
    // A minimized window's title (user/icontitle.cpp), made when it is
    // first minimized; 0 until then. For a title window: its icon.
    HWND iconTitle = 0;
    HWND titleOf = 0;

    // The frame is drawn active (WM_NCACTIVATE).
    bool frameActive = false;
    // The caption button (hit-test code) a press went down on.
    int ncPressed = 0;

    bool destroying = false;
    bool created = false; // WM_CREATE has been answered

    std::unique_ptr<DialogInfo> dialog;
    std::unique_ptr<ControlState> control;
    HFONT font = 0; // as set with WM_SETFONT, for the controls that keep it
    // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL), by SB_HORZ and
    // SB_VERT.
    ScrollBarInfo scrollBars[2];
};

// The window a handle names, or null.
Window* window(HWND hwnd);
Window& desktop();
HWND desktopHandle();

// The child list a window sits in: the desktop's for top-level windows.
std::vector<HWND>& siblings(Window& w);
// The top-level window a window belongs to (itself for top-level ones).
Window* topLevel(Window* w);
bool isTopLevel(const Window& w);
// True when `w` and every parent up to the desktop have WS_VISIBLE.
bool reallyVisible(const Window& w);
// Whether it shows on the screen at all: really visible, and no window it
// lies in is minimized (an icon shows none of its children).
bool drawable(const Window& w);

template <typename T>
T* controlState(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? dynamic_cast<T*>(w->control.get()) : nullptr;
}

// Registers the classes of the system's own controls (button, static,
// scroll bar, edit, list box, combo box) and the dialog and desktop
// classes; each control file adds itself to the table in user/classes.cpp.
void registerSystemClasses();

} // namespace win16::user
