// Menu objects: their handles, finding items, and the texts of items.
#include "user/menu.h"

#include <cctype>

#include "system.h"
#include "user/state.h"

namespace win16::user {

MenuState::MenuState() = default;
MenuState::~MenuState() = default;

namespace {

MenuState& menuState() {
    return *userState().menus;
}

} // namespace

Menu* menu(HMENU handle) {
    if (!handle || !haveSystem() || !sys().handles.is(handle, HandleKind::Menu))
        return nullptr;
    auto& all = menuState().menus;
    auto it = all.find(handle);
    return it == all.end() ? nullptr : it->second.get();
}

HMENU createMenuObject(bool popup) {
    HMENU h = sys().handles.allocate(HandleKind::Menu);
    if (!h)
        return 0;
    auto m = std::make_unique<Menu>();
    m->handle = h;
    m->popup = popup;
    menuState().menus[h] = std::move(m);
    return h;
}

bool destroyMenuObject(HMENU handle) {
    Menu* m = menu(handle);
    if (!m)
        return false;
    // Taken out of the table first, so that a menu that (wrongly) holds
    // itself as a submenu cannot be destroyed twice.
    std::unique_ptr<Menu> gone = std::move(menuState().menus[handle]);
    menuState().menus.erase(handle);
    sys().handles.release(handle);
    // A window forgets its system-menu copy or menu bar when it goes.
    for (auto& [hwnd, w] : userState().windows) {
        if (w->sysMenu == handle)
            w->sysMenu = 0;
        if (w->menu == handle && !(w->style & WS_CHILD))
            w->menu = 0;
    }
    // An open menu that showed it closes as its loop notices.
    for (const MenuItem& item : gone->items)
        if (item.flags & MF_POPUP)
            destroyMenuObject(item.popup);
    return true;
}

namespace {

MenuItemRef findByCommand(Menu& m, UINT id, int depth) {
    // Menus nest only a few levels; the bound keeps a menu that holds
    // itself from being searched forever.
    if (depth > 16)
        return {};
    for (size_t i = 0; i < m.items.size(); ++i) {
        MenuItem& item = m.items[i];
        if (item.flags & MF_POPUP) {
            if (Menu* sub = menu(item.popup))
                if (MenuItemRef r = findByCommand(*sub, id, depth + 1))
                    return r;
        } else if (item.id == id && !isSeparator(item)) {
            return MenuItemRef{&m, int(i)};
        }
    }
    return {};
}

} // namespace

MenuItemRef findMenuItem(HMENU handle, UINT item, UINT flags) {
    Menu* m = menu(handle);
    if (!m)
        return {};
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return {};
        return MenuItemRef{m, int(item)};
    }
    return findByCommand(*m, item, 0);
}

MenuText splitMenuText(const std::string& text) {
    MenuText t;
    size_t tab = text.find_first_of("\t\b");
    t.label = text.substr(0, tab);
    if (tab == std::string::npos)
        return t;
    std::string rest = text.substr(tab + 1);
    if (text[tab] == '\b') {
        t.rightAlign = rest;
        return t;
    }
    size_t back = rest.find('\b');
    t.column = rest.substr(0, back);
    if (back != std::string::npos)
        t.rightAlign = rest.substr(back + 1);
    return t;
}

std::string plainMenuLabel(const std::string& text) {
    std::string label = splitMenuText(text).label, out;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&')
                out += '&';
            ++i;
            if (i < label.size() && label[i] != '&')
                out += label[i];
            continue;
        }
        out += label[i];
    }
    return out;
}

char menuMnemonic(const std::string& text) {
    std::string label = splitMenuText(text).label;
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::toupper(static_cast<unsigned char>(label[i + 1])));
    }
    return 0;
}

bool isSeparator(const MenuItem& item) {
    return (item.flags & MF_SEPARATOR) != 0;
}

bool isChoosable(const MenuItem& item) {
    return !isSeparator(item) && !(item.flags & (MF_GRAYED | MF_DISABLED));
}

} // namespace win16::user
