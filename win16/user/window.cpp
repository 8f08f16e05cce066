// Windows: creation and destruction, the window tree and what a window
// holds (text, words, relations).
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "kernel/task.h"
#include "observer.h"
#include "system.h"
#include "user/dialog.h"
#include "user/internal.h"
#include "user/timer.h"
#include "user/message.h"

namespace win16::user {

// Holds each window as a heap record in a map keyed by handle, while parents, children, owners and
// Z-order refer to each other by handle and are looked up again at each use. createWindow enters
// and links a record, sends the creation messages and shows the window last. destroyWindow works
// the other way: it hides the window, gives up focus and capture, destroys owned windows, then
// sends WM_DESTROY down the tree and WM_NCDESTROY up it, freeing records as it goes. Message
// handlers may destroy windows, so a handle is looked up again after a send before the code goes
// on.
Window* window(HWND hwnd) {
    if (!hwnd || !haveSystem())
        return nullptr;
    auto& ws = userState().windows;
    auto it = ws.find(hwnd);
    return it == ws.end() ? nullptr : it->second.get();
}

// Dereferences the lookup unchecked, so startUser must have stored the desktop's handle first.
Window& desktop() {
    return *window(userState().desktop);
}
HWND desktopHandle() {
    return userState().desktop;
}

// A top-level window has parent 0, not the desktop's handle. The desktop has parent 0 as well,
// hence the second test.
bool isTopLevel(const Window& w) {
    return w.parent == 0 && w.hwnd != userState().desktop;
}

// Gives the live list, not a copy: the parent's children, or the desktop's for parent 0. The front
// of the list is the top of the Z-order, and the parent must still exist.
std::vector<HWND>& siblings(Window& w) {
    Window* p = w.parent ? window(w.parent) : &desktop();
    return p->children;
}

// Climbs until parent 0. Null in gives null out, and so does a chain whose parent is no longer in
// the map.
Window* topLevel(Window* w) {
    while (w && w->parent)
        w = window(w->parent);
    return w;
}

// Needs WS_VISIBLE on the window and on every ancestor. The loop ends without an answer only when
// a parent can't be found, which counts as not visible.
bool reallyVisible(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE))
            return false;
        if (!p->parent)
            return true;
        p = window(p->parent);
    }
    return false;
}

// The walk starts at the parent, so a minimized window is itself drawable while the windows inside
// it are not.
bool drawable(const Window& w) {
    if (!reallyVisible(w))
        return false;
    for (const Window* p = window(w.parent); p; p = window(p->parent))
        if (p->style & WS_MINIMIZE)
            return false;
    return true;
}

// A window is not its own descendant, so callers that want the whole subtree compare the handles
// too. Top-level windows have parent 0, so asking with the desktop's handle gives false.
bool isDescendant(HWND ancestor, HWND hwnd) {
    Window* w = window(hwnd);
    while (w && w->parent) {
        if (w->parent == ancestor)
            return true;
        w = window(w->parent);
    }
    return false;
}

// Rectangles are kept in screen coordinates even for children, so moving a window means shifting
// its whole subtree, pending update regions included. normalRect is left as it was.
void offsetWindowTree(Window& w, int dx, int dy) {
    OffsetRect(&w.rect, dx, dy);
    OffsetRect(&w.client, dx, dy);
    w.update.offset(dx, dy);
    for (HWND c : w.children)
        if (Window* cw = window(c))
            offsetWindowTree(*cw, dx, dy);
}

// Finds the list through w.parent, so it has to run before the parent is changed.
void unlinkWindow(Window& w) {
    auto& list = siblings(w);
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
}

namespace {

// The numbers of the Z-order leave this much room between two windows, so
// that a window put between two others finds a number there; when none is
// left, the whole list is numbered again.
constexpr long long kZGap = 1LL << 20;

// Numbers from the top down in steps of kZGap: three windows get 0, 1048576 and 2097152. A handle
// that is no longer a window uses up no number.
void numberZOrder(const std::vector<HWND>& list) {
    long long key = 0;
    for (HWND h : list)
        if (Window* o = window(h)) {
            o->zKey = key;
            key += kZGap;
        }
}

// Gives the top-level window at `index` of the desktop's list a number
// between those of its neighbours.
void numberPlace(const std::vector<HWND>& list, size_t index) {
    // The window must already stand in the list at `index`, as its neighbours are read from there.
    Window* w = window(list[index]);
    Window* above = index > 0 ? window(list[index - 1]) : nullptr;
    Window* below = index + 1 < list.size() ? window(list[index + 1]) : nullptr;
    // A new top window goes one gap below the smallest key, so keys may be negative: above key 0
    // it gets -1048576. Between 0 and 1048576 it gets 524288. Putting windows again and again
    // right under the same one halves the room each time, so twenty fit and the next finds a
    // difference of 1 and has the list numbered afresh.
    if (!above && !below)
        w->zKey = 0;
    else if (!above)
        w->zKey = below->zKey - kZGap;
    else if (!below)
        w->zKey = above->zKey + kZGap;
    else if (below->zKey - above->zKey >= 2)
        w->zKey = above->zKey + (below->zKey - above->zKey) / 2;
    else
        numberZOrder(list);
}

} // namespace

// Links `w` into its sibling list after `after` (HWND_TOP, HWND_BOTTOM or
// a sibling). Keeping owned windows above their owners is winpos.cpp's.
void linkWindow(Window& w, HWND after) {
    auto& list = siblings(w);
    // Taking the window out first lets the same call move a window already linked, and makes the
    // index below count only the others.
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
    size_t at;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        at = 0;
    } else if (after == HWND_BOTTOM) {
        at = list.size();
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        // With siblings A, B, C and `after` B this gives 2, so the list becomes A, B, w, C. An
        // `after` that is not a sibling puts the window on top.
        at = it == list.end() ? 0 : size_t(it - list.begin()) + 1;
    }
    list.insert(list.begin() + std::ptrdiff_t(at), w.hwnd);
    // Children take their order from the list alone; only top-level windows carry a zKey.
    if (isTopLevel(w))
        numberPlace(list, at);
}

// The smaller key is nearer the top. The answer means something only for top-level windows, since
// linkWindow numbers no others.
bool aboveInZOrder(const Window& a, const Window& b) {
    return a.zKey < b.zKey;
}

// taskWindows is in order of creation and may still name a window that SetParent has since made a
// child, so the list is filtered and then sorted topmost first.
std::vector<HWND> taskTopLevelWindows(HTASK task) {
    std::vector<HWND> out;
    UserState& u = userState();
    auto it = u.taskWindows.find(task);
    if (it == u.taskWindows.end())
        return out;
    for (HWND h : it->second)
        if (Window* w = window(h); w && isTopLevel(*w))
            out.push_back(h);
    // The comparison can dereference its lookups because the loop above kept only live windows and
    // no message is sent in between.
    std::sort(out.begin(), out.end(),
              [](HWND a, HWND b) { return window(a)->zKey < window(b)->zKey; });
    return out;
}

// Returns a copy, so callers may send messages or destroy windows while they walk it.
std::vector<HWND> topLevelWindows() {
    return desktop().children;
}

// Tells the observer only of what one task does to another task's top-level window. Once
// `destroying` is set it stays silent; destroyWindow makes that report itself.
void reportWindowChange(Window& w, const char* change) {
    Observer* o = sys().observer;
    if (!o || !isTopLevel(w) || w.destroying)
        return;
    HTASK by = kernel::currentTaskHandle();
    if (by == w.task)
        return;
    o->windowChanged(by, w.hwnd, change);
}

namespace {

// Where an overlapped window with CW_USEDEFAULT goes: cascading down from
// the top left, as Windows 3.1 places new top-level windows.
POINT defaultPosition() {
    // Counts the top-level windows already linked, the new one not yet among them: with none it
    // gives 10,10, with three 70,70, and with eight it starts over at 10,10.
    int n = int(desktop().children.size()) % 8;
    return POINT{n * 20 + 10, n * 20 + 10};
}

// Passes the event up the chain of parents. The first ancestor that is not a child, or that has
// WS_EX_NOPARENTNOTIFY, still gets the message, and the climb ends there.
void sendParentNotify(Window& w, UINT event) {
    if (!(w.style & WS_CHILD) || (w.exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    LPARAM lp = MAKELONG(w.hwnd, w.id);
    for (Window* p = window(w.parent); p; p = window(p->parent)) {
        sendMessage(p->hwnd, WM_PARENTNOTIFY, event, lp);
        if (!(p->style & WS_CHILD) || (p->exStyle & WS_EX_NOPARENTNOTIFY))
            break;
    }
}

void freeWindow(HWND hwnd) {
    auto& ws = userState().windows;
    auto it = ws.find(hwnd);
    if (it == ws.end())
        return;
    // The record leaves the map before the cleanup, so lookups of the handle already fail, while
    // `gone` keeps its fields readable until the function returns.
    std::unique_ptr<Window> gone = std::move(it->second);
    ws.erase(it);
    killWindowTimers(hwnd);
    forgetWindowPaint(*gone);
    destroyCaretOf(hwnd);
    sys().handles.release(hwnd);
    // Whatever still names the window forgets it.
    UserState& u = userState();
    if (u.active == hwnd)
        u.active = 0;
    if (u.focus == hwnd)
        u.focus = 0;
    if (u.capture == hwnd)
        u.capture = 0;
    // Only the window itself and its owners remember it as their last
    // active popup (activateWindow), and only its owner lists it.
    for (Window* o = window(gone->owner); o; o = window(o->owner))
        if (o->lastActivePopup == hwnd)
            o->lastActivePopup = 0;
    if (Window* o = window(gone->owner))
        std::erase(o->ownedWindows, hwnd);
    // Windows still owned by this one live on without an owner, so that none keeps a handle that
    // has been released.
    for (HWND h : gone->ownedWindows)
        if (Window* o = window(h))
            o->owner = 0;
    if (Window* icon = window(gone->titleOf); icon && icon->iconTitle == hwnd)
        icon->iconTitle = 0;
    // A task's entry goes with its last window, so the map holds no empty lists left by tasks that
    // are done with their windows.
    if (auto t = u.taskWindows.find(gone->task); t != u.taskWindows.end()) {
        std::erase(t->second, hwnd);
        if (t->second.empty())
            u.taskWindows.erase(t);
    }
    if (gone->sysMenu)
        DestroyMenu(gone->sysMenu);
    // createWindow stores a child's menu argument as its id, so only windows that are not children
    // destroy a menu here.
    if (gone->menu && !(gone->style & WS_CHILD))
        DestroyMenu(gone->menu);
}

// Parent first, then its children from the top. The child list is copied and each handle looked up
// again, since a WM_DESTROY handler may change the tree.
void sendDestroy(Window& w) {
    sendMessage(w.hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> kids = w.children;
    for (HWND c : kids)
        if (Window* cw = window(c))
            sendDestroy(*cw);
}

// Children first, so a parent's record outlives those of its children. Each record is unlinked and
// freed right after its own WM_NCDESTROY.
void sendNcDestroy(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        sendNcDestroy(c);
    if (window(hwnd))
        sendMessage(hwnd, WM_NCDESTROY, 0, 0);
    if ((w = window(hwnd))) {
        // The desktop stands in no sibling list, so it would have nothing to be unlinked from.
        if (w->parent || isTopLevel(*w))
            unlinkWindow(*w);
        freeWindow(hwnd);
    }
}

} // namespace

// Gives 0 for an unknown class, an unusable parent, no free handle, or a refusal: 0 from
// WM_NCCREATE or -1 from WM_CREATE. A refusal goes through DestroyWindow, so the half-made window
// is unlinked and freed in the usual way.
HWND createWindow(DWORD exStyle, LPCSTR clsName, LPCSTR title, DWORD style, int x, int y, int cx,
                  int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    UserState& u = userState();
    WindowClass* cls = findClass(clsName, instance);
    if (!cls)
        return 0;

    HWND owner = 0;
    if (style & WS_CHILD) {
        if (!window(parent) || parent == u.desktop)
            return 0;
    } else {
        if (parent && !window(parent))
            return 0;
        // The owner of a top-level window is always a top-level window.
        if (Window* p = topLevel(window(parent)); p && p->hwnd != u.desktop)
            owner = p->hwnd;
        // For a window that is not a child the parent argument only names an owner: a dialog made
        // with a button as its parent is owned by the button's top-level window, and its own
        // parent is 0.
        parent = 0;
        // Overlapped windows always have a caption.
        if (!(style & WS_POPUP))
            style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }

    HWND hwnd = sys().handles.allocate(HandleKind::Window);
    if (!hwnd)
        return 0;
    auto owned = std::make_unique<Window>();
    // The reference outlives the move into the map, because the record stays where it is on the
    // heap. It is good only until the window is destroyed, hence the window(hwnd) tests after the
    // messages below.
    Window& w = *owned;
    w.hwnd = hwnd;
    w.cls = cls;
    w.proc = cls->proc;
    // WS_VISIBLE is held back so that the window counts as hidden during the creation messages.
    // The local `style` still has it, for the showing at the end.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.text = title ? title : "";
    w.parent = parent;
    w.owner = owner;
    w.instance = instance;
    w.task = kernel::currentTaskHandle();
    w.extra.assign(size_t(cls->wndExtra), 0);
    if (style & WS_CHILD)
        w.id = WORD(menu);
    else
        w.menu = menu;
    // Must come before the first message: window(hwnd) finds the window only once it is in the
    // map.
    u.windows[hwnd] = std::move(owned);
    if (Window* o = window(owner))
        o->ownedWindows.push_back(hwnd);
    if (!(style & WS_CHILD))
        u.taskWindows[w.task].push_back(hwnd);

    // Position: top-level windows on the screen, children in the parent's
    // client coordinates.
    if (!(style & (WS_CHILD | WS_POPUP))) {
        // The default is taken in two forms, the constant itself and 0x8000 as a signed 16-bit
        // number, -32768. Once x is the default, y is ignored, and likewise cy with cx.
        if (x == CW_USEDEFAULT || x == int(short(0x8000))) {
            POINT p = defaultPosition();
            x = p.x;
            y = p.y;
        }
        if (cx == CW_USEDEFAULT || cx == int(short(0x8000))) {
            // Three quarters of the screen: 480 by 360 on a 640 by 480 screen.
            cx = u.screenWidth * 3 / 4;
            cy = u.screenHeight * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
    }
    // Turns the child's position into screen coordinates. With the parent's client area at 100,80,
    // a 50 by 20 child at 5,5 gets the rectangle 105,85 to 155,105. For a top-level window the
    // origin stays 0,0.
    POINT origin{0, 0};
    if (Window* p = window(parent))
        origin = POINT{p->client.left, p->client.top};
    w.rect = RECT{origin.x + x, origin.y + y, origin.x + x + cx, origin.y + y + cy};
    w.normalRect = w.rect;
    recalcClient(w);

    // New children go to the bottom of their siblings, so that the first
    // one created is the first in the tab order; new top-level windows go
    // to the top.
    linkWindow(w, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    // A top-level window is told its owner here, which may be another window than the one the
    // caller passed.
    cs.hwndParent = parent ? parent : owner;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    // The style as asked for, WS_VISIBLE and any added caption bits included, so it differs from
    // w.style at this point.
    cs.style = LONG(style);
    cs.lpszName = title;
    cs.lpszClass = clsName;
    cs.dwExStyle = exStyle;
    // CREATESTRUCT travels by pointer (see pointerParam).
    if (!sendMessage(hwnd, WM_NCCREATE, 0, pointerParam(&cs))) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!window(hwnd))
        return 0;
    // Worked out a second time because the WM_NCCREATE handler may have changed the window.
    recalcClient(w);
    if (sendMessage(hwnd, WM_CREATE, 0, pointerParam(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!window(hwnd))
        return 0;
    w.created = true;
    sendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELONG(w.client.right - w.client.left, w.client.bottom - w.client.top));
    {
        POINT org{0, 0};
        if (Window* p = window(w.parent))
            org = POINT{p->client.left, p->client.top};
        // WM_MOVE gives the client area's corner relative to the parent's client area, or to the
        // screen for a top-level window.
        sendMessage(hwnd, WM_MOVE, 0, MAKELONG(w.client.left - org.x, w.client.top - org.y));
    }
    sendParentNotify(w, WM_CREATE);
    if (!window(hwnd))
        return 0;
    if (isTopLevel(w))
        reportWindowChange(w, "created");

    if (style & WS_VISIBLE) {
        if (style & WS_MINIMIZE) {
            // The bit is cleared first so that the window starts from its normal state and
            // showWindow makes the change itself; the maximized case does the same.
            w.style &= ~WS_MINIMIZE;
            showWindow(hwnd, SW_SHOWMINIMIZED);
        } else if (style & WS_MAXIMIZE) {
            w.style &= ~WS_MAXIMIZE;
            showWindow(hwnd, SW_SHOWMAXIMIZED);
        } else {
            showWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNOACTIVATE : SW_SHOW);
        }
    }
    // Showing runs handlers too, so the handle is given back only if the window is still there.
    return window(hwnd) ? hwnd : 0;
}

// False means nothing was begun: no such window, the desktop, or one already being destroyed. True
// also covers a window that vanished during one of the steps.
bool destroyWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w || hwnd == userState().desktop || w->destroying)
        return false;
    // Set before anything is sent, so a handler that calls DestroyWindow on the same window gets
    // false instead of starting a second destruction.
    w->destroying = true;
    if (isTopLevel(*w)) {
        Observer* o = sys().observer;
        HTASK by = kernel::currentTaskHandle();
        if (o && by != w->task)
            o->windowChanged(by, hwnd, "destroyed");
    }
    sendParentNotify(*w, WM_DESTROY);

    // Hide first; activation moves elsewhere if it was here.
    if (w->style & WS_VISIBLE) {
        if (isTopLevel(*w))
            setWindowPos(hwnd, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            setWindowPos(hwnd, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((w = window(hwnd)) == nullptr)
        return true;
    UserState& u = userState();
    // isDescendant leaves out the window itself, so the focus is tested both ways. It is cleared
    // before another window is activated.
    if (u.active == hwnd || isDescendant(hwnd, u.focus) || u.focus == hwnd) {
        if (u.focus == hwnd || isDescendant(hwnd, u.focus))
            u.focus = 0;
        if (u.active == hwnd)
            activateOtherWindow(hwnd);
    }
    if (u.capture == hwnd || isDescendant(hwnd, u.capture))
        ReleaseCapture();

    // Owned windows go first, each completely, topmost first.
    if (isTopLevel(*w)) {
        // A copy, because each owned window erases itself from ownedWindows as it is freed.
        std::vector<HWND> owned = w->ownedWindows;
        std::sort(owned.begin(), owned.end(), [](HWND a, HWND b) {
            Window *x = window(a), *y = window(b);
            return x && y && x->zKey < y->zKey;
        });
        for (HWND o : owned)
            destroyWindow(o);
    }
    if ((w = window(hwnd)) == nullptr)
        return true;
    // The whole tree hears WM_DESTROY before any window gets WM_NCDESTROY, so during the first
    // pass children can still be reached. The second pass takes the handle, as the record may be
    // gone by then.
    sendDestroy(*w);
    sendNcDestroy(hwnd);
    return true;
}

// Only top-level windows are listed; their children go with them.
void destroyTaskWindows(HTASK task) {
    // Topmost first; a window gone meanwhile (with its owner) is passed over.
    for (HWND h : taskTopLevelWindows(task))
        if (Window* w = window(h); w && !w->destroying)
            destroyWindow(h);
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

HWND WINAPI CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                         int nWidth, int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                         void FAR* lpvParam) {
    return createWindow(0, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                        hwndParent, hmenu, hinst, lpvParam);
}

HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                           DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hwndParent,
                           HMENU hmenu, HINSTANCE hinst, void FAR* lpvParam) {
    return createWindow(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                        hwndParent, hmenu, hinst, lpvParam);
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    return destroyWindow(hwnd);
}

BOOL WINAPI IsWindow(HWND hwnd) {
    return window(hwnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = window(hwnd);
    return w && reallyVisible(*w);
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = window(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = window(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd) {
    return isDescendant(hwndParent, hwnd);
}

// The parent of a child window; the owner of any other window. Windows 3.1
// answers with the owner for every window without WS_CHILD, popup or
// overlapped alike.
HWND WINAPI GetParent(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// A null new parent means the desktop. Returns the former parent, with the desktop's handle
// standing for parent 0, and 0 on failure.
HWND WINAPI SetParent(HWND hwndChild, HWND hwndNewParent) {
    Window* w = window(hwndChild);
    Window* p = hwndNewParent ? window(hwndNewParent) : &desktop();
    if (!w || !p || hwndChild == userState().desktop)
        return 0;
    HWND old = w->parent;
    bool visible = w->style & WS_VISIBLE;
    if (visible)
        ShowWindow(hwndChild, SW_HIDE);
    RECT r = w->rect;
    // Unlinking comes before the new parent is stored, because the sibling list is found through
    // w->parent; the other way round the old parent would keep the handle.
    unlinkWindow(*w);
    // The desktop as parent is stored as 0, the form isTopLevel tests for.
    w->parent = p->hwnd == userState().desktop ? 0 : p->hwnd;
    linkWindow(*w, HWND_TOP);
    // A window that becomes top-level joins its task's list unless it is there already. One that
    // becomes a child may stay in it, as taskTopLevelWindows filters it out.
    if (auto& mine = userState().taskWindows[w->task];
        !w->parent && std::find(mine.begin(), mine.end(), hwndChild) == mine.end())
        mine.push_back(hwndChild);
    (void)r;
    if (visible)
        ShowWindow(hwndChild, SW_SHOWNA);
    return old ? old : userState().desktop;
}

HWND WINAPI GetDesktopWindow(void) {
    return userState().desktop;
}

HWND WINAPI GetWindow(HWND hwnd, UINT fuRel) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (fuRel == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (fuRel == GW_OWNER)
        return (w->style & WS_CHILD) ? 0 : w->owner;
    // The desktop has parent 0, so siblings() would give its own children as its siblings.
    if (hwnd == userState().desktop)
        return 0;
    auto& list = siblings(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (fuRel) {
        case GW_HWNDFIRST: return list.front();
        case GW_HWNDLAST: return list.back();
        // The list runs from top to bottom, so the next window is the one beneath and the previous
        // the one above.
        case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? 0 : *(it + 1);
        case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? 0 : *(it - 1);
        default: return 0;
    }
}

HWND WINAPI GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? window(hwnd) : &desktop();
    return (w && !w->children.empty()) ? w->children.front() : 0;
}

HWND WINAPI GetNextWindow(HWND hwnd, UINT uFlag) {
    // Whatever is not GW_HWNDPREV counts as next.
    return GetWindow(hwnd, uFlag == GW_HWNDPREV ? GW_HWNDPREV : GW_HWNDNEXT);
}

HWND WINAPI GetLastActivePopup(HWND hwndOwner) {
    Window* w = window(hwndOwner);
    if (!w)
        return 0;
    Window* p = window(w->lastActivePopup);
    // With no popup remembered, or one that is gone, the answer is the window asked about.
    return p ? p->hwnd : hwndOwner;
}

HTASK WINAPI GetWindowTask(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->task : 0;
}

// EnumWindows takes the list first, so windows that open or close during
// the callbacks do not disturb the walk; a window destroyed meanwhile is
// passed over.
BOOL WINAPI EnumWindows(WNDENUMPROC wndenmprc, LPARAM lParam) {
    auto proc = procAs<WNDENUMPROC_TYPED>(wndenmprc);
    if (!proc)
        return FALSE;
    for (HWND h : topLevelWindows()) {
        if (!window(h))
            continue;
        if (!proc(h, lParam))
            return FALSE;
    }
    return TRUE;
}

// Walks a copy of the list, topmost first, as EnumWindows does, and keeps to the windows of one
// task. A callback that returns 0 ends the walk and makes the result FALSE.
BOOL WINAPI EnumTaskWindows(HTASK htask, WNDENUMPROC wndenmprc, LPARAM lParam) {
    auto proc = procAs<WNDENUMPROC_TYPED>(wndenmprc);
    if (!proc)
        return FALSE;
    for (HWND h : topLevelWindows()) {
        Window* w = window(h);
        if (!w || w->task != htask)
            continue;
        if (!proc(h, lParam))
            return FALSE;
    }
    return TRUE;
}

// Visits each child and then all beneath it before the next sibling. False from the callback
// passes up through every level and ends the whole walk; a parent gone meanwhile just counts as
// finished.
static bool enumChildren(HWND parent, WNDENUMPROC_TYPED proc, LPARAM lParam) {
    Window* p = window(parent);
    if (!p)
        return true;
    std::vector<HWND> kids = p->children;
    for (HWND c : kids) {
        if (!window(c))
            continue;
        if (!proc(c, lParam))
            return false;
        if (!enumChildren(c, proc, lParam))
            return false;
    }
    return true;
}

BOOL WINAPI EnumChildWindows(HWND hwndParent, WNDENUMPROC wndenmprc, LPARAM lParam) {
    auto proc = procAs<WNDENUMPROC_TYPED>(wndenmprc);
    if (!proc || !window(hwndParent))
        return FALSE;
    return enumChildren(hwndParent, proc, lParam);
}

HWND WINAPI FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindow) {
    for (HWND h : topLevelWindows()) {
        Window* w = window(h);
        if (!w)
            continue;
        if (lpszClassName && !findClass(lpszClassName, w->instance))
            continue;
        // The name is resolved for each window's own instance, since the same name can mean
        // different classes in different programs, and then compared by class record.
        if (lpszClassName && findClass(lpszClassName, w->instance) != w->cls)
            continue;
        // Compares the stored text exactly, case included, without sending WM_GETTEXT. A null
        // class or title matches anything, and the topmost match wins.
        if (lpszWindow && w->text != lpszWindow)
            continue;
        return h;
    }
    return 0;
}

int WINAPI GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax) {
    if (!window(hwnd) || !lpsz || cbMax <= 0)
        return 0;
    // The window procedure answers, so a control may supply its own text. The cap keeps the count
    // within 16 bits.
    return int(sendMessage(hwnd, WM_GETTEXT, WPARAM(std::min(cbMax, 0xFFFF)), pointerParam(lpsz)));
}

int WINAPI GetWindowTextLength(HWND hwnd) {
    if (!window(hwnd))
        return 0;
    return int(sendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

void WINAPI SetWindowText(HWND hwnd, LPCSTR lpsz) {
    if (!window(hwnd))
        return;
    sendMessage(hwnd, WM_SETTEXT, 0, pointerParam(lpsz ? lpsz : ""));
}

WORD WINAPI GetWindowWord(HWND hwnd, int nOffset) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (nOffset >= 0) {
        // Both bytes must lie in the extra bytes: with four of them, offsets 0 to 2 will do and 3
        // gives 0.
        if (nOffset + 2 > int(w->extra.size()))
            return 0;
        // Low byte first: bytes 0x34, 0x12 read as 0x1234.
        return WORD(w->extra[size_t(nOffset)] | (w->extra[size_t(nOffset) + 1] << 8));
    }
    switch (nOffset) {
        case GWW_HINSTANCE: return w->instance;
        case GWW_HWNDPARENT: return GetParent(hwnd);
        case GWW_ID: return w->id;
        case GWL_STYLE: return LOWORD(w->style);
        case GWL_STYLE + 2: return HIWORD(w->style);
        // A word of the system's own window structure, beyond the
        // documented indexes. The stand-in keeps one such word per window,
        // which the desktop description can set and which is 0 otherwise;
        // the task list leaves out windows whose word is not 0, so it marks
        // a window as one the user does not switch to.
        case -54: return w->internalWord;
        default: return 0;
    }
}

WORD WINAPI SetWindowWord(HWND hwnd, int nOffset, WORD nVal) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    // Read before the write, as the old value is the result. A result of 0 can mean an old value
    // of 0 or an offset that was refused.
    WORD old = GetWindowWord(hwnd, nOffset);
    if (nOffset >= 0) {
        if (nOffset + 2 > int(w->extra.size()))
            return 0;
        w->extra[size_t(nOffset)] = LOBYTE(nVal);
        w->extra[size_t(nOffset) + 1] = HIBYTE(nVal);
        return old;
    }
    // Fewer indexes than GetWindowWord reads: the parent and the two halves of the style can't be
    // set through here.
    switch (nOffset) {
        case GWW_ID: w->id = nVal; break;
        case GWW_HINSTANCE: w->instance = nVal; break;
        case -54: w->internalWord = nVal; break;
        default: return 0;
    }
    return old;
}

LONG WINAPI GetWindowLong(HWND hwnd, int nOffset) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (nOffset >= 0) {
        if (nOffset + 4 > int(w->extra.size()))
            return 0;
        const BYTE* p = &w->extra[size_t(nOffset)];
        // Each byte is widened to DWORD before the shift, so a top byte of 0x80 or more does not
        // overflow a signed int.
        return LONG(DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
    }
    switch (nOffset) {
        case GWL_STYLE: return LONG(w->style);
        case GWL_EXSTYLE: return LONG(w->exStyle);
        // Other negative indexes are answered as words, widened without a sign.
        default: return LONG(GetWindowWord(hwnd, nOffset));
    }
}

LONG WINAPI SetWindowLong(HWND hwnd, int nOffset, LONG nVal) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    LONG old = GetWindowLong(hwnd, nOffset);
    if (nOffset >= 0) {
        if (nOffset + 4 > int(w->extra.size()))
            return 0;
        BYTE* p = &w->extra[size_t(nOffset)];
        // Low byte first, to match the word functions: 0x12345678 at offset 0 is stored as 78 56
        // 34 12, and GetWindowWord at offset 2 gives 0x1234.
        for (int i = 0; i < 4; ++i)
            p[i] = BYTE(DWORD(nVal) >> (8 * i));
        return old;
    }
    switch (nOffset) {
        // Only the bits are replaced. Nothing is shown, hidden, measured again or repainted here.
        case GWL_STYLE: w->style = DWORD(nVal); break;
        case GWL_EXSTYLE: w->exStyle = DWORD(nVal); break;
        default: return 0;
    }
    return old;
}

} // extern "C"
