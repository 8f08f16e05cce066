// LoadMenu: a menu built from a MENU template of the module's resource
// script. The template's outer menu is a menu bar; its POPUP items become
// popup menus.
#include "kernel/resources.h"
#include "kernel/task.h"
#include "user/menu.h"

namespace win16::user {

namespace {

bool appendItems(HMENU target, const std::vector<kernel::MenuItem>& items) {
    for (const kernel::MenuItem& item : items) {
        if (item.flags & MF_POPUP) {
            HMENU sub = createMenuObject(true);
            if (!sub || !appendItems(sub, item.items) ||
                !AppendMenu(target, item.flags, UINT(sub), item.text.c_str())) {
                destroyMenuObject(sub);
                return false;
            }
        } else if (item.flags & MF_SEPARATOR) {
            if (!AppendMenu(target, MF_SEPARATOR, 0, nullptr))
                return false;
        } else if (!AppendMenu(target, item.flags, item.id, item.text.c_str())) {
            return false;
        }
    }
    return true;
}

} // namespace

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" HMENU WINAPI LoadMenu(HINSTANCE hinst, LPCSTR lpszMenuName) {
    kernel::Task* t = kernel::taskOfInstance(hinst);
    if (!t || !t->module || !t->module->resources || !lpszMenuName)
        return 0;
    const kernel::MenuTemplate* tmpl = t->module->resources->findMenu(lpszMenuName);
    if (!tmpl)
        return 0;
    HMENU bar = createMenuObject(false);
    if (!bar)
        return 0;
    if (!appendItems(bar, tmpl->items)) {
        destroyMenuObject(bar);
        return 0;
    }
    return bar;
}
