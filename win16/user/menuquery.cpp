// The front ends' view of open popup menus.
#include "user/menuquery.h"

#include <strings.h>

#include "user/input.h"
#include "user/internal.h"
#include "user/menu.h"
#include "user/menutrack.h"
#include "user/menuwindow.h"

namespace win16::user {

// Takes a snapshot of the menus the current tracker has open and turns a choice by text into mouse
// input. The other lookups start from this list, which is built afresh on each call and holds
// copies, so it does not follow later changes to the menus. Choosing an item only queues events;
// the tracker's own loop acts on them afterwards.
std::vector<OpenMenu> openPopupMenus() {
    std::vector<OpenMenu> out;
    MenuTracker* t = currentMenuTracker();
    if (!t)
        return out;
    for (const MenuTracker::Level& level : t->levels()) {
        Window* w = window(level.window);
        Menu* m = menu(level.menu);
        // A window or menu can be destroyed before the tracker's loop next drops its level, so
        // such a level is skipped.
        if (!w || !m)
            continue;
        OpenMenu om;
        om.window = level.window;
        om.menu = level.menu;
        om.owner = t->owner();
        om.systemMenu = t->systemMenu();
        om.rect = w->rect;
        for (size_t i = 0; i < m->items.size(); ++i) {
            const MenuItem& item = m->items[i];
            OpenMenuItem oi;
            oi.id = item.id;
            oi.separator = isSeparator(item);
            oi.popup = item.flags & MF_POPUP;
            oi.grayed = item.flags & MF_GRAYED;
            oi.disabled = item.flags & MF_DISABLED;
            oi.checked = item.flags & MF_CHECKED;
            oi.highlighted = item.flags & MF_HILITE;
            // Bitmap and owner-drawn items keep an empty text and accelerator.
            if (!oi.separator && !(item.flags & (MF_BITMAP | MF_OWNERDRAW))) {
                oi.text = plainMenuLabel(item.text);
                oi.accelerator = splitMenuText(item.text).column;
            }
            oi.rect = menuItemScreenRect(level.window, int(i));
            om.items.push_back(std::move(oi));
        }
        out.push_back(std::move(om));
    }
    return out;
}

std::optional<OpenMenu> openPopupMenu() {
    std::vector<OpenMenu> all = openPopupMenus();
    if (all.empty())
        return std::nullopt;
    return all.back();
}

bool isPopupMenuWindow(HWND hwnd) {
    return isMenuWindow(hwnd);
}

bool chooseMenuItem(const std::string& text, std::string* error) {
    std::vector<OpenMenu> all = openPopupMenus();
    if (all.empty()) {
        if (error)
            *error = "no menu is open to choose \"" + text + "\" from";
        return false;
    }
    const OpenMenuItem* found = nullptr;
    // The exact pass covers all the menus before case is ignored: with "Open" in the outer menu
    // and "open" in the inner one, asking for "Open" picks the outer item.
    for (bool exact : {true, false}) {
        for (auto m = all.rbegin(); m != all.rend() && !found; ++m)
            for (const OpenMenuItem& item : m->items)
                if (!item.separator && (exact ? item.text == text
                                              : strcasecmp(item.text.c_str(), text.c_str()) == 0)) {
                    found = &item;
                    break;
                }
        if (found)
            break;
    }
    if (!found) {
        if (error) {
            std::string names;
            // Only the innermost menu's items are listed, though the search covered the outer ones
            // too.
            for (const OpenMenuItem& item : all.back().items)
                if (!item.separator)
                    names += (names.empty() ? "\"" : ", \"") + item.text + "\"";
            *error = "the open menu has no item \"" + text + "\" (it has " + names + ")";
        }
        return false;
    }
    int x = (found->rect.left + found->rect.right) / 2;
    int y = (found->rect.top + found->rect.bottom) / 2;
    // The order matters: the move or press highlights the item and opens a submenu, and the
    // release chooses a plain item.
    queueMouseMove(x, y);
    queueButton(x, y, true);
    queueButton(x, y, false);
    return true;
}

} // namespace win16::user
