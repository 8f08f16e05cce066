// USER's menus as part of the Windows state: every menu object by its
// handle, and the menu being tracked on the screen, if any. The menu
// objects themselves are described in user/menu.h.
#pragma once

#include <memory>
#include <unordered_map>
#include <windows.h>

namespace win16::user {

struct Menu;
class MenuTracker;

struct MenuState {
    MenuState();
    ~MenuState();
    MenuState(const MenuState&) = delete;
    MenuState& operator=(const MenuState&) = delete;

    std::unordered_map<HMENU, std::unique_ptr<Menu>> menus;
    // The menu loop running now (one at a time, as in Windows 3.1).
    MenuTracker* tracker = nullptr;
};

} // namespace win16::user
