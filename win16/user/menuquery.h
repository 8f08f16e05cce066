// What the front ends see of an open popup menu, and how they pick one of
// its items: the `choose "TEXT"` script event and the `menu` field of the
// screen dump are built on these.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace win16::user {

struct OpenMenuItem {
    UINT id = 0;      // the command id; 0 for a separator, the submenu handle for a popup item
    std::string text; // as the user reads it: without "&" and the accelerator
    std::string accelerator; // the text after the tab, e.g. "Alt+F4"
    bool separator = false;
    bool popup = false;
    bool grayed = false;
    bool disabled = false;
    bool checked = false;
    bool highlighted = false;
    RECT rect{0, 0, 0, 0}; // on the screen
};

struct OpenMenu {
    HWND window = 0; // the menu window (class "#32768")
    HMENU menu = 0;
    HWND owner = 0;          // the window the menu's messages go to
    bool systemMenu = false; // the owner's own system menu
    RECT rect{0, 0, 0, 0};   // the menu window, on the screen
    std::vector<OpenMenuItem> items;
};

// The popup menus open now, the outermost first (a submenu follows the
// menu it was opened from); empty when no menu is open.
std::vector<OpenMenu> openPopupMenus();
// The innermost popup menu open now, if any.
std::optional<OpenMenu> openPopupMenu();
// Whether a window is a menu window (front ends leave them out of their
// window lists).
bool isPopupMenuWindow(HWND hwnd);

// Queues the input that picks the item of an open menu whose text is
// `text` (as OpenMenuItem::text has it; compared exactly, else ignoring
// case): the mouse moves to the item's centre and the left button is
// pressed and released there. The innermost menu is searched first. A
// grayed item is clicked all the same, and nothing happens, as for a
// user. False, with a message in `error`, when no menu is open or none of
// its items has that text; nothing is queued then.
bool chooseMenuItem(const std::string& text, std::string* error = nullptr);

} // namespace win16::user
