// System menus: the default items, each window's own copy (GetSystemMenu),
// the system's graying of the window-state items, and opening the menu
// from the system-menu box, an icon or Alt+Space (trackSystemMenu, which
// DefWindowProc calls for SC_MOUSEMENU and SC_KEYMENU).
#include "user/menusys.h"

#include <array>

#include "user/hooks.h"
#include "user/internal.h"
#include "user/menu.h"
#include "user/menubar.h"
#include "user/menutrack.h"

namespace win16::user {

namespace {

struct SystemItem {
    UINT id; // 0: a separator
    const char* text;
};

// The system menu of a top-level window in Windows 3.1.
constexpr std::array<SystemItem, 9> kWindowMenu = {{
    {SC_RESTORE, "&Restore"},
    {SC_MOVE, "&Move"},
    {SC_SIZE, "&Size"},
    {SC_MINIMIZE, "Mi&nimize"},
    {SC_MAXIMIZE, "Ma&ximize"},
    {0, nullptr},
    {SC_CLOSE, "&Close\tAlt+F4"},
    {0, nullptr},
    {SC_TASKLIST, "S&witch To...\tCtrl+Esc"},
}};

// The system menu of a document window inside an application (a child
// window with a system-menu box): Close and Next Window take the
// document's keys, and there is no Switch To.
constexpr std::array<SystemItem, 9> kDocumentMenu = {{
    {SC_RESTORE, "&Restore"},
    {SC_MOVE, "&Move"},
    {SC_SIZE, "&Size"},
    {SC_MINIMIZE, "Mi&nimize"},
    {SC_MAXIMIZE, "Ma&ximize"},
    {0, nullptr},
    {SC_CLOSE, "&Close\tCtrl+F4"},
    {0, nullptr},
    {SC_NEXTWINDOW, "Nex&t Window\tCtrl+F6"},
}};

void gray(HMENU m, UINT id, bool grayed) {
    EnableMenuItem(m, id, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

} // namespace

HMENU createSystemMenu(const Window& w) {
    HMENU h = createMenuObject(true);
    Menu* m = menu(h);
    if (!m)
        return 0;
    m->systemMenuOf = w.hwnd;
    const auto& items = (w.style & WS_CHILD) ? kDocumentMenu : kWindowMenu;
    for (const SystemItem& item : items) {
        MenuItem mi;
        if (item.id) {
            mi.id = item.id;
            mi.text = item.text;
        } else {
            mi.flags = MF_SEPARATOR;
        }
        m->items.push_back(std::move(mi));
    }
    return h;
}

// The rules: Restore is usable for an icon or a maximized window; Move
// for any window that is not maximized (an icon can be moved); Size only
// with a sizing frame in the normal state; Minimize and Maximize with
// their box and when not in that state already. Close is grayed for a
// class with CS_NOCLOSE and otherwise left as the application set it;
// Switch To and items the application added are not touched.
void applySystemMenuGraying(const Window& w, HMENU m) {
    bool minimized = w.style & WS_MINIMIZE, maximized = w.style & WS_MAXIMIZE;
    gray(m, SC_RESTORE, !minimized && !maximized);
    gray(m, SC_MOVE, maximized);
    gray(m, SC_SIZE, !(w.style & WS_THICKFRAME) || minimized || maximized);
    gray(m, SC_MINIMIZE, !(w.style & WS_MINIMIZEBOX) || minimized);
    gray(m, SC_MAXIMIZE, !(w.style & WS_MAXIMIZEBOX) || maximized);
    if (w.cls && (w.cls->style & CS_NOCLOSE))
        gray(m, SC_CLOSE, true);
}

// SC_MOUSEMENU: a click on the system-menu box, or on an icon (its menu
// opens above it); with HTMENU in the low bits, a click on the menu bar.
// SC_KEYMENU: Alt+Space opens the system menu with its first item
// highlighted; another character opens the menu-bar item with that
// mnemonic. The chosen command comes back to the window as WM_SYSCOMMAND
// (posted), or as WM_COMMAND from the menu bar.
void trackSystemMenu(HWND hwnd, WPARAM command, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w || currentMenuTracker())
        return;
    UINT kind = command & 0xFFF0;
    if (kind == SC_MOUSEMENU && (command & 0x000F) == HTMENU) {
        trackMenuBar(hwnd, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return;
    }
    if (kind == SC_KEYMENU && lParam != ' ') {
        trackMenuBarKey(hwnd, BYTE(lParam));
        return;
    }
    if (!(w->style & WS_SYSMENU))
        return;
    HMENU sysMenu = GetSystemMenu(hwnd, FALSE);
    if (!(w = window(hwnd)) || !sysMenu)
        return;
    MenuTrackRequest request;
    request.menu = sysMenu;
    request.owner = hwnd;
    request.keyboard = kind == SC_KEYMENU;
    if (w->style & WS_MINIMIZE) {
        request.place.at = POINT{w->rect.left, w->rect.top};
        request.place.above = true;
        request.place.belowTop = iconTitleRect(*w).bottom;
    } else {
        RECT box = sysMenuButtonRect(*w);
        request.place.at = POINT{box.left, box.bottom};
    }
    MenuTracker tracker(request);
    tracker.run();
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// FALSE: the window's own copy of its system menu, made from the default
// the first time; TRUE: the copy is thrown away (the window goes back to
// the default) and NULL is returned. A window without WS_SYSMENU has no
// system menu.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (fRevert) {
        if (w->sysMenu) {
            HMENU copy = w->sysMenu;
            w->sysMenu = 0;
            destroyMenuObject(copy);
        }
        return 0;
    }
    if (!(w->style & WS_SYSMENU))
        return 0;
    if (!menu(w->sysMenu))
        w->sysMenu = createSystemMenu(*w);
    return w->sysMenu;
}

} // extern "C"
