// The menu functions of <windows.h>: making and destroying menus, adding,
// changing and removing items, and reading their state.
#include <algorithm>
#include <cstring>

#include "system.h"
#include "user/menu.h"
#include "user/menutrack.h"
#include "user/state.h"

namespace win16::user {

namespace {

// An item as AppendMenu, InsertMenu and ModifyMenu describe it. The last
// argument is a text, a bitmap handle (MF_BITMAP) or the application's own
// 32-bit value (MF_OWNERDRAW), as in Windows.
bool makeItem(UINT flags, UINT idNewItem, LPCSTR newItem, MenuItem* out) {
    MenuItem item;
    item.flags = flags & (kMenuTypeBits | (kMenuStateBits & ~MF_HILITE));
    if (flags & MF_POPUP) {
        HMENU sub = HMENU(idNewItem);
        Menu* m = menu(sub);
        if (!m)
            return false;
        m->popup = true;
        item.popup = sub;
        item.id = idNewItem;
    } else {
        item.id = idNewItem;
    }
    auto value = reinterpret_cast<uintptr_t>(newItem);
    if (flags & MF_SEPARATOR) {
        item.flags &= ~(MF_BITMAP | MF_OWNERDRAW | MF_POPUP);
        item.id = 0;
        item.popup = 0;
    } else if (flags & MF_BITMAP) {
        item.bitmap = HBITMAP(LOWORD(value));
    } else if (flags & MF_OWNERDRAW) {
        item.itemData = DWORD(value);
    } else if (newItem) {
        item.text = newItem;
    } else {
        // A string item without a string is a separator.
        item.flags |= MF_SEPARATOR;
        item.flags &= ~MF_POPUP;
        item.id = 0;
        item.popup = 0;
    }
    *out = std::move(item);
    return true;
}

void changed(HMENU handle) {
    if (MenuTracker* t = userState().menus->tracker)
        t->menuChanged(handle);
}

} // namespace

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

HMENU WINAPI CreateMenu(void) {
    return createMenuObject(false);
}

HMENU WINAPI CreatePopupMenu(void) {
    return createMenuObject(true);
}

BOOL WINAPI DestroyMenu(HMENU hmenu) {
    return destroyMenuObject(hmenu);
}

BOOL WINAPI IsMenu(HMENU hmenu) {
    return menu(hmenu) != nullptr;
}

BOOL WINAPI AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    Menu* m = menu(hmenu);
    MenuItem item;
    if (!m || !makeItem(fuFlags, idNewItem, lpNewItem, &item) || item.popup == hmenu)
        return FALSE;
    m->items.push_back(std::move(item));
    changed(hmenu);
    return TRUE;
}

// Inserts before the item named by idItem; by position, a position past
// the end (or -1) appends; by command, -1 appends and an unknown command
// fails.
BOOL WINAPI InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    Menu* m = menu(hmenu);
    MenuItem item;
    if (!m || !makeItem(fuFlags, idNewItem, lpNewItem, &item) || item.popup == hmenu)
        return FALSE;
    Menu* target = m;
    size_t pos;
    if (fuFlags & MF_BYPOSITION) {
        pos = std::min<size_t>(idItem, m->items.size());
    } else if (MenuItemRef r = findMenuItem(hmenu, idItem, MF_BYCOMMAND)) {
        target = r.menu;
        pos = size_t(r.index);
    } else if (idItem == UINT(-1)) {
        pos = m->items.size();
    } else {
        return FALSE;
    }
    target->items.insert(target->items.begin() + std::ptrdiff_t(pos), std::move(item));
    changed(target->handle);
    return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    MenuItemRef r = findMenuItem(hmenu, idItem, fuFlags);
    MenuItem item;
    if (!r || !makeItem(fuFlags, idNewItem, lpNewItem, &item) || item.popup == r.menu->handle)
        return FALSE;
    // The submenu an item no longer opens goes with it.
    HMENU old = (r.item().flags & MF_POPUP) ? r.item().popup : 0;
    HMENU holder = r.menu->handle;
    r.item() = std::move(item);
    if (old && old != r.item().popup)
        destroyMenuObject(old);
    changed(holder);
    return TRUE;
}

// DeleteMenu destroys the submenu of a popup item; RemoveMenu keeps it for
// the caller.
static BOOL takeOutItem(HMENU hmenu, UINT idItem, UINT fuFlags, bool destroySubmenu) {
    MenuItemRef r = findMenuItem(hmenu, idItem, fuFlags);
    if (!r)
        return FALSE;
    HMENU sub = (r.item().flags & MF_POPUP) ? r.item().popup : 0;
    HMENU holder = r.menu->handle;
    r.menu->items.erase(r.menu->items.begin() + r.index);
    if (sub && destroySubmenu)
        destroyMenuObject(sub);
    changed(holder);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    return takeOutItem(hmenu, idItem, fuFlags, true);
}

BOOL WINAPI RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    return takeOutItem(hmenu, idItem, fuFlags, false);
}

// Returns the item's previous MF_GRAYED / MF_DISABLED bits (MF_ENABLED is
// 0), or -1 when there is no such item.
BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable) {
    MenuItemRef r = findMenuItem(hmenu, idEnableItem, uEnable);
    if (!r)
        return -1;
    MenuItem& item = r.item();
    UINT previous = item.flags & (MF_GRAYED | MF_DISABLED);
    item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    if (previous != (item.flags & (MF_GRAYED | MF_DISABLED)))
        changed(r.menu->handle);
    return BOOL(previous);
}

// Returns the previous MF_CHECKED bit, or -1 when there is no such item.
DWORD WINAPI CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck) {
    MenuItemRef r = findMenuItem(hmenu, idCheckItem, uCheck);
    if (!r)
        return DWORD(-1);
    MenuItem& item = r.item();
    DWORD previous = item.flags & MF_CHECKED;
    item.flags = (item.flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    if (previous != (item.flags & MF_CHECKED))
        changed(r.menu->handle);
    return previous;
}

// The item's flags; for a popup item the low byte holds its flags and the
// high byte the number of items of its submenu. -1 for no such item.
UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags) {
    MenuItemRef r = findMenuItem(hmenu, idItem, fuFlags);
    if (!r)
        return UINT(-1);
    const MenuItem& item = r.item();
    UINT flags = item.flags & (kMenuTypeBits | kMenuStateBits);
    if (item.flags & MF_POPUP) {
        Menu* sub = menu(item.popup);
        size_t count = sub ? std::min<size_t>(sub->items.size(), 0xFF) : 0;
        return UINT(MAKEWORD(LOBYTE(flags), BYTE(count)));
    }
    return flags;
}

int WINAPI GetMenuItemCount(HMENU hmenu) {
    Menu* m = menu(hmenu);
    return m ? int(m->items.size()) : -1;
}

// The command id of the item at a position: 0 for a separator, -1 for a
// popup item or no item.
UINT WINAPI GetMenuItemID(HMENU hmenu, int pos) {
    Menu* m = menu(hmenu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size())
        return UINT(-1);
    const MenuItem& item = m->items[size_t(pos)];
    if (item.flags & MF_POPUP)
        return UINT(-1);
    return item.id;
}

HMENU WINAPI GetSubMenu(HMENU hmenu, int nPos) {
    Menu* m = menu(hmenu);
    if (!m || nPos < 0 || size_t(nPos) >= m->items.size())
        return 0;
    const MenuItem& item = m->items[size_t(nPos)];
    return (item.flags & MF_POPUP) && menu(item.popup) ? item.popup : 0;
}

// Copies at most cbMax - 1 characters of the item's text (with its "&"
// and accelerator) and a NUL; returns the number copied.
int WINAPI GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cbMax, UINT fwFlags) {
    MenuItemRef r = findMenuItem(hmenu, idItem, fwFlags);
    if (!lpsz || cbMax <= 0)
        return 0;
    lpsz[0] = 0;
    if (!r)
        return 0;
    const MenuItem& item = r.item();
    if (item.flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))
        return 0;
    size_t n = std::min(item.text.size(), size_t(cbMax) - 1);
    std::memcpy(lpsz, item.text.data(), n);
    lpsz[n] = 0;
    return int(n);
}

} // extern "C"
