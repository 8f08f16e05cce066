// Activation, focus and enabling: the active top-level window, the
// messages that go with a change of it (WM_ACTIVATEAPP when the task
// changes), the keyboard focus and the window's enabled state.
#include "kernel/task.h"
#include "observer.h"
#include "system.h"
#include "user/internal.h"

namespace win16::user {

// An icon's title is never active: a click on it activates its icon.
bool canActivate(const Window& w) {
    return isTopLevel(w) && reallyVisible(w) && !(w.style & WS_DISABLED) && !w.titleOf;
}

namespace {

void sendActivateApp(HTASK task, BOOL active, HTASK other) {
    if (!task)
        return;
    // Every top-level window of the task hears it, hidden ones included,
    // topmost first.
    for (HWND h : taskTopLevelWindows(task))
        if (window(h))
            sendMessage(h, WM_ACTIVATEAPP, active, MAKELONG(other, 0));
}

} // namespace

void activateWindow(HWND hwnd, int how) {
    UserState& u = userState();
    Window* w = window(hwnd);
    if (hwnd && (!w || !isTopLevel(*w) || w->titleOf))
        return;
    if (u.active == hwnd && hwnd)
        return;
    HWND old = u.active;
    HTASK oldTask = u.activeTask;
    if (Window* o = window(old)) {
        sendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (window(old))
            sendMessage(old, WM_ACTIVATE, WA_INACTIVE,
                        MAKELONG(hwnd, (o->style & WS_MINIMIZE) ? 1 : 0));
    }
    if (hwnd && !(w = window(hwnd)))
        return;
    u.active = hwnd;
    if (!hwnd) {
        u.activeTask = 0;
        if (oldTask)
            sendActivateApp(oldTask, FALSE, 0);
        return;
    }
    // The last active popup of its owners is this window now.
    w->lastActivePopup = hwnd;
    for (Window* o = window(w->owner); o; o = window(o->owner))
        o->lastActivePopup = hwnd;
    if (!siblings(*w).empty() && siblings(*w).front() != hwnd)
        setWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!(w = window(hwnd)))
        return;
    HTASK newTask = w->task;
    if (newTask != oldTask) {
        u.activeTask = newTask;
        sendActivateApp(oldTask, FALSE, newTask);
        sendActivateApp(newTask, TRUE, oldTask);
    }
    if (!window(hwnd) || u.active != hwnd)
        return;
    sendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    if ((w = window(hwnd)))
        sendMessage(hwnd, WM_ACTIVATE, WPARAM(how),
                    MAKELONG(old, (w->style & WS_MINIMIZE) ? 1 : 0));
    // An icon takes no focus, so keys go to the active window itself; the
    // focus does not stay behind in the window that lost activation.
    if ((w = window(hwnd)) && u.active == hwnd && (w->style & WS_MINIMIZE) && u.focus &&
        u.focus != hwnd && !isDescendant(hwnd, u.focus))
        setFocusWindow(0);
}

OnItsOwn::OnItsOwn() {
    ++userState().onItsOwn;
}

OnItsOwn::~OnItsOwn() {
    --userState().onItsOwn;
}

void activateOtherWindow(HWND gone) {
    // Which window comes next is Windows' choice, not the choice of the
    // task whose window went away.
    OnItsOwn own;
    Window* g = window(gone);
    if (g && g->owner)
        if (Window* o = window(g->owner); o && canActivate(*o)) {
            activateWindow(o->hwnd, WA_ACTIVE);
            return;
        }
    // The next window down the Z-order that can be active; an icon only
    // when no other window can.
    HWND icon = 0;
    for (HWND h : topLevelWindows()) {
        Window* w = window(h);
        if (!w || h == gone || !canActivate(*w))
            continue;
        if (w->style & WS_MINIMIZE) {
            if (!icon)
                icon = h;
            continue;
        }
        activateWindow(h, WA_ACTIVE);
        return;
    }
    activateWindow(icon, WA_ACTIVE);
}

void setFocusWindow(HWND hwnd) {
    UserState& u = userState();
    HWND old = u.focus;
    if (old == hwnd)
        return;
    u.focus = hwnd;
    if (window(old))
        sendMessage(old, WM_KILLFOCUS, hwnd, 0);
    if (hwnd && u.focus == hwnd && window(hwnd))
        sendMessage(hwnd, WM_SETFOCUS, old, 0);
}

} // namespace win16::user

bool win16::windowsOnItsOwn() {
    return haveSystem() && user::userState().onItsOwn > 0;
}

using namespace win16;
using namespace win16::user;

extern "C" {

HWND WINAPI SetActiveWindow(HWND hwnd) {
    HWND old = userState().active;
    Window* w = window(hwnd);
    if (!w || !isTopLevel(*w) || !(w->style & WS_VISIBLE))
        return old;
    activateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND WINAPI GetActiveWindow(void) {
    return userState().active;
}

HWND WINAPI SetFocus(HWND hwnd) {
    UserState& u = userState();
    HWND old = u.focus;
    if (hwnd) {
        Window* w = window(hwnd);
        if (!w)
            return 0;
        Window* top = topLevel(w);
        if (top && top->hwnd != u.active) {
            // Focus in an inactive window makes that window active first.
            if (!canActivate(*top))
                return 0;
            activateWindow(top->hwnd, WA_ACTIVE);
            if (!window(hwnd))
                return old;
        }
    }
    setFocusWindow(hwnd);
    return old;
}

HWND WINAPI GetFocus(void) {
    return userState().focus;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = window(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before the call.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (fEnable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        sendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!fEnable && !wasDisabled) {
        w->style |= WS_DISABLED;
        sendMessage(hwnd, WM_ENABLE, FALSE, 0);
        UserState& u = userState();
        if (window(hwnd) && (u.focus == hwnd || isDescendant(hwnd, u.focus)))
            setFocusWindow(0);
        if (u.capture == hwnd)
            ReleaseCapture();
    }
    return wasDisabled;
}

HWND WINAPI SetCapture(HWND hwnd) {
    UserState& u = userState();
    HWND old = u.capture;
    if (window(hwnd))
        u.capture = hwnd;
    return old;
}

void WINAPI ReleaseCapture(void) {
    userState().capture = 0;
}

HWND WINAPI GetCapture(void) {
    return userState().capture;
}

} // extern "C"
