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

// Marks what runs while it lives as Windows' own doing (windowsOnItsOwn):
// the consequences it draws itself of a task's action.
class OnItsOwn {
  public:
    OnItsOwn();
    ~OnItsOwn();
    OnItsOwn(const OnItsOwn&) = delete;
    OnItsOwn& operator=(const OnItsOwn&) = delete;
};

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

// ---- window.cpp (the Z-order and the tasks' windows)
// Whether top-level window `a` lies above `b`.
bool aboveInZOrder(const Window& a, const Window& b);
// A task's top-level windows, topmost first.
std::vector<HWND> taskTopLevelWindows(HTASK task);

// ---- winpos.cpp
// Flags Windows 3.1 adds to what WM_WINDOWPOSCHANGED carries: the client
// area did not move, or kept its size, so DefWindowProc sends no WM_MOVE,
// or no WM_SIZE.
inline constexpr UINT kNoClientSize = 0x0800;
inline constexpr UINT kNoClientMove = 0x1000;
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
// How far below the top of its cell an icon lies; its title fills the cell
// below it.
inline constexpr int kIconTop = 2;

// ---- icontitle.cpp
void registerIconTitleClass();
bool isIconTitleWindow(HWND hwnd);
// Shows, moves or hides a top-level window's icon title as the window is
// (an icon that shows, or not), directly beneath it in the Z-order.
void placeIconTitle(Window& icon);
// The icon's text changed / its activation changed: the title follows.
void iconTitleChanged(Window& icon);
void iconActivationChanged(Window& icon);
// Where the title under an icon is, or would be, in screen coordinates.
RECT iconTitleRect(const Window& icon);

// ---- iconpaint.cpp
// What DefWindowProc paints for a minimized window: the desktop's
// background behind the icon (WM_ICONERASEBKGND, and WM_ERASEBKGND for a
// class without an icon), the class icon (WM_PAINTICON), and the system's
// default picture for a class without one (WM_PAINT).
LRESULT eraseIconBackground(HDC dc);
void paintClassIcon(Window& w);
void paintIconWithoutClassIcon(Window& w);

// ---- activation.cpp
void activateWindow(HWND hwnd, int how /* WA_ACTIVE or WA_CLICKACTIVE */);
// After `gone` stopped being activatable (hidden, destroyed, disabled):
// gives activation to its owner or to the next top-level window.
void activateOtherWindow(HWND gone);
bool canActivate(const Window& w);
void setFocusWindow(HWND hwnd);

// ---- paint.cpp
// RedrawWindow: the one way an update region grows or shrinks. `region` is
// in screen coordinates, null for the whole window (the whole client area
// without RDW_FRAME); children follow as RedrawWindow's flags say.
void redrawWindow(Window& w, const gdi::Region* region, UINT flags);
// The update region of a window that moved by (dx, dy) or changed size:
// moved with it and cut to its new rectangle, the window no longer waiting
// to be painted when nothing is left.
void moveUpdateRegion(Window& w, int dx, int dy);
// A part of `parent`'s client area (of the screen, for the desktop) that
// was uncovered: every window that shows there repaints its share of it,
// frame, background and client.
void exposeRegion(Window& parent, const gdi::Region& region);
// Forgets what `w` and its descendants wait to paint (a window that hides).
void validateWindowTree(Window& w);
void forgetWindowPaint(Window& w);
bool waitsForPaint(const Window& w);
// The part of a window's client area (or whole window) that shows on
// screen; within `within` only, when given (screen coordinates).
gdi::Region visibleRegion(const Window& w, bool clientOnly, const gdi::Region* within = nullptr);
// The window of `task` to paint next: parents before children, top-level
// windows topmost first, the desktop last; 0 if none.
HWND findPaintWindow(HTASK task);
// The first visible window that waits to be painted, of any task; 0 if none.
HWND firstWindowWaitingForPaint();
// WM_PAINT, or WM_PAINTICON for a minimized window whose class has an icon.
UINT paintMessageFor(const Window& w);
// Only the frame waits: GetMessage sends WM_NCPAINT (paintFrameOnly)
// instead of returning WM_PAINT.
bool frameOnlyWaits(const Window& w);
void paintFrameOnly(Window& w);
// Delivers WM_PAINT or WM_PAINTICON; a procedure that does not call
// BeginPaint leaves nothing to paint all the same.
LRESULT dispatchPaint(Window& w, UINT msg, WPARAM wParam, LPARAM lParam);
// Paints a window now, as its task's GetMessage would have it.
void paintWindowNow(Window& w);
// Invalidates `w` whole (frame, background and client; with `children`,
// its children too) and has it painted now, each window by its own task,
// parents before children.
void repaintTreeNow(Window& w, bool children);

// ---- expose.cpp
// What a change of place, size, state, visibility or Z-order of `w` asks
// to be painted: setWindowPos takes `Before` ahead of the change and calls
// expose() after it.
struct Before {
    RECT rect{};
    RECT client{};
    bool visible = false;
    gdi::Region shown; // what showed of the whole window
};
Before beforeChange(const Window& w);
// The change's part of the picture: what stayed valid of the window is
// kept (moved on the screen when the window moved, the client's valid part
// when it was sized, unless CS_HREDRAW, CS_VREDRAW, SWP_NOCOPYBITS or the
// WM_NCCALCSIZE result say otherwise), the rest of it is invalidated, and
// what it uncovered is exposed to the windows beneath, or put back from the
// bits saved when a CS_SAVEBITS window showed.
struct ValidBits {
    bool any = false; // false: nothing of the old client area is kept
    RECT to{};        // where the kept client bits go, screen coordinates
    RECT from{};      // and where they come from
};
void expose(Window& w, const Before& before, UINT flags, const ValidBits& valid);
// The bits under a CS_SAVEBITS window: saved when it shows, forgotten as
// soon as something beneath it is invalidated or drawn, or the window
// moves.
void noteInvalidated(const Window& w, const gdi::Region& screenRegion);
void noteDrawing(const Window& w);
void forgetSavedBits(HWND hwnd);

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
