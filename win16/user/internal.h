// USER's internal operations, shared among its files.
#pragma once

#include <string>
#include <utility>
#include <vector>
#include <windows.h>

#include "gdi/region.h"
#include "user/state.h"
#include "user/window.h"

namespace win16::user {

// A Windows 3.1 FARPROC turned back into the procedure it stands for.
template <typename To>
To procAs(FARPROC p) {
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(p));
}

// ---- classes.cpp
WindowClass* findClass(LPCSTR name, HINSTANCE instance);
void unregisterInstanceClasses(HINSTANCE instance);
std::string className(LPCSTR name); // the name, or "#atom" for an atom

// ---- window.cpp
HWND createWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int cx,
                  int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param);
void destroyTaskWindows(HTASK task);
// Windows of a task, or all, in Z-order from the top.
std::vector<HWND> topLevelWindows();
bool isDescendant(HWND ancestor, HWND hwnd);
// Moves a window and every descendant by (dx, dy) on the screen.
void offsetWindowTree(Window& w, int dx, int dy);
// Links `w` into its sibling list after `after` (HWND_TOP / HWND_BOTTOM / a sibling).
void linkWindow(Window& w, HWND after);
void unlinkWindow(Window& w);

// ---- nonclient.cpp
// The frame widths a style gives: the client rectangle of a window rectangle.
RECT clientFromWindowRect(const RECT& rect, DWORD style, DWORD exStyle, bool menu);
void recalcClient(Window& w);
LRESULT nonClientHitTest(Window& w, POINT screenPt);
void paintNonClient(Window& w, bool active);
bool hasCaption(DWORD style);
// Where the caption's buttons and the icon title are, in screen coordinates.
RECT captionRect(const Window& w);
RECT sysMenuButtonRect(const Window& w);
RECT minButtonRect(const Window& w);
RECT maxButtonRect(const Window& w);
RECT iconTitleRect(const Window& w);

// ---- winpos.cpp
bool setWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
bool showWindow(HWND hwnd, int cmd);
// The next place for an icon: the first free cell from the bottom left.
POINT nextIconPosition(HWND except);

// ---- arrange.cpp
// Where the icon of the `index`th cell of the icon grid goes, in the
// coordinates of a client area of that size: the cells are
// SM_CXICONSPACING × SM_CYICONSPACING, filled from the bottom-left corner
// to the right, as many to a row as fit whole, then the row above; the
// icon is centred in its cell. Newly minimized and arranged icons share it.
POINT iconCell(int index, int clientWidth, int clientHeight);

// ---- activation.cpp
void activateWindow(HWND hwnd, int how /* WA_ACTIVE or WA_CLICKACTIVE */);
// After `gone` stopped being activatable (hidden, destroyed, disabled):
// gives activation to its owner or to the next top-level window.
void activateOtherWindow(HWND gone);
bool canActivate(const Window& w);
void setFocusWindow(HWND hwnd);

// ---- paint.cpp
void invalidateWindow(Window& w, const RECT* screenRect, bool erase, bool children);
void invalidateScreen(const gdi::Region& screenRegion);
// The part of a window's client area (or whole window) that shows on screen.
gdi::Region visibleRegion(const Window& w, bool clientOnly);
// A window of `task` that needs painting, parents before children; 0 if none.
HWND findPaintWindow(HTASK task);
// findPaintWindow for every task at once, in one walk over the windows:
// (task, window) for each task that has a window to paint.
std::vector<std::pair<HTASK, HWND>> paintWindowsByTask();
void paintWindowNow(Window& w);
void validateAll(Window& w);
// The first visible window that waits to be painted, of any task; 0 if none.
HWND firstWindowWaitingForPaint();
// Invalidates `w` whole (frame, background and client; with `children`,
// its children too) and has it painted now, each window by its own task,
// parents before children.
void repaintTreeNow(Window& w, bool children);

// ---- message.cpp
LRESULT callWindowProc(Window& w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// One round of letting the stand-in's own applications run: dispatches
// their queued messages and paints. True when there was anything to do.
bool runOtherTasks(HTASK except);
// Hands a message to another task's window as that task's message loop
// would: for the stand-in's own applications through IsDialogMessage when
// the window belongs to a dialog (their modeless dialogs take Tab, Enter,
// Esc and mnemonics), otherwise translated and dispatched.
void deliverToApp(MSG& m);

// ---- input.cpp
// Takes the head of the system queue if it is for `task`: turns it into a
// message. Input for another task is handled for that task first (the
// stand-in's applications), so true means `msg` holds one of ours.
enum class InputResult { None, Ours, Others };
InputResult takeInput(HTASK task, MSG* msg, HWND filter, UINT min, UINT max, bool remove);
DWORD now();

// ---- defwnd.cpp
LRESULT defWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- observer reporting
void reportWindowChange(Window& w, const char* change);

} // namespace win16::user
