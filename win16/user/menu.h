// Menus as USER keeps them: a menu is a list of items, each a command, a
// separator or a popup (a submenu of its own). Texts are kept as given,
// with the "&" before the mnemonic and the accelerator text after a tab.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include "user/menustate.h"

namespace win16::user {

// The bits of an item's flags that say what it is and how it is drawn.
inline constexpr UINT kMenuTypeBits =
    MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;
// The bits that EnableMenuItem, CheckMenuItem and highlighting change.
inline constexpr UINT kMenuStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

struct MenuItem {
    UINT flags = 0; // type and state bits (above)
    // The command id; 0 for a separator. A popup item has none of its own.
    UINT id = 0;
    HMENU popup = 0; // the submenu of an MF_POPUP item
    std::string text;
    HBITMAP bitmap = 0; // MF_BITMAP
    DWORD itemData = 0; // MF_OWNERDRAW: what the application gave instead of a text
};

struct Menu {
    HMENU handle = 0;
    bool popup = false; // made by CreatePopupMenu (or a submenu of a template)
    // The window whose own copy of the system menu this is; 0 for others.
    HWND systemMenuOf = 0;
    std::vector<MenuItem> items;
};

// The menu a handle names, or null.
Menu* menu(HMENU handle);
HMENU createMenuObject(bool popup);
// Destroys a menu and, as DestroyMenu does, the submenus of its items.
bool destroyMenuObject(HMENU handle);

// Where an item is: the menu that holds it (a submenu, for an item found
// by command) and its position there.
struct MenuItemRef {
    Menu* menu = nullptr;
    int index = -1;
    explicit operator bool() const { return menu != nullptr; }
    MenuItem& item() const { return menu->items[size_t(index)]; }
};
// Finds an item by position (MF_BYPOSITION in `flags`) or by command, in
// which case submenus are searched too, depth first, as Windows does.
MenuItemRef findMenuItem(HMENU handle, UINT item, UINT flags);

// The parts of an item's text: the label (with its "&") and what follows
// a tab (the accelerator column) or a backspace (text set to the right).
struct MenuText {
    std::string label;
    std::string column;     // after "\t", drawn in a column of its own
    std::string rightAlign; // after "\b", drawn against the right edge
};
MenuText splitMenuText(const std::string& text);
// The label as a user reads it: without "&" prefixes ("&&" stays one "&")
// and without the accelerator.
std::string plainMenuLabel(const std::string& text);
// The mnemonic character of a text (the one after a single "&"),
// upper-cased; 0 for none.
char menuMnemonic(const std::string& text);

bool isSeparator(const MenuItem& item);
// Whether choosing the item does something: not a separator, not grayed
// or disabled. (Popup items open their submenu instead.)
bool isChoosable(const MenuItem& item);

} // namespace win16::user
