// Window classes: RegisterClass, UnregisterClass, GetClassInfo and the
// system's own classes.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "kernel/task.h"
#include "system.h"
#include "user/controls.h"
#include "user/internal.h"

namespace win16::user {

namespace {

bool isAtom(LPCSTR name) {
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

bool sameName(const WindowClass& c, LPCSTR name) {
    if (isAtom(name))
        return c.atom == WORD(reinterpret_cast<uintptr_t>(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

} // namespace

std::string className(LPCSTR name) {
    if (!name)
        return {};
    if (isAtom(name))
        return "#" + std::to_string(WORD(reinterpret_cast<uintptr_t>(name)));
    return name;
}

WindowClass* findClass(LPCSTR name, HINSTANCE instance) {
    if (!name)
        return nullptr;
    auto& classes = userState().classes;
    // An application's own class first, then the system's global classes.
    for (auto& c : classes)
        if (!c->global && c->instance == instance && sameName(*c, name))
            return c.get();
    for (auto& c : classes)
        if (c->global && sameName(*c, name))
            return c.get();
    return nullptr;
}

void unregisterInstanceClasses(HINSTANCE instance) {
    auto& classes = userState().classes;
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [&](const auto& c) {
                                     if (c->global || c->instance != instance)
                                         return false;
                                     for (auto& [h, w] : userState().windows)
                                         if (w->cls == c.get())
                                             return false;
                                     return true;
                                 }),
                  classes.end());
}

ATOM registerClass(const WNDCLASS* wc, bool global) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    if (isAtom(wc->lpszClassName))
        return 0;
    // A class of the same name for the same instance exists already.
    for (auto& c : userState().classes)
        if ((c->global == global) && (global || c->instance == wc->hInstance) &&
            sameName(*c, wc->lpszClassName))
            return 0;
    // Class atoms come from the top quarter of the atom space; when it is
    // used up, no more classes can be registered.
    if (userState().nextAtom == 0)
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->atom = userState().nextAtom++;
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->clsExtra = std::max(0, wc->cbClsExtra);
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName && !isAtom(wc->lpszMenuName))
        c->menuName = wc->lpszMenuName;
    c->global = global || (wc->style & CS_GLOBALCLASS);
    c->extra.assign(size_t(c->clsExtra), 0);
    ATOM atom = c->atom;
    userState().classes.push_back(std::move(c));
    return atom;
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

ATOM WINAPI RegisterClass(const WNDCLASS FAR* lpwc) {
    return registerClass(lpwc, false);
}

BOOL WINAPI UnregisterClass(LPCSTR lpszClassName, HINSTANCE hinst) {
    auto& classes = userState().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        WindowClass& c = **it;
        if (c.global || c.instance != hinst || !sameName(c, lpszClassName))
            continue;
        // Windows refuses while windows of the class exist.
        for (auto& [h, w] : userState().windows)
            if (w->cls == &c)
                return FALSE;
        classes.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL WINAPI GetClassInfo(HINSTANCE hinst, LPCSTR lpszClassName, WNDCLASS FAR* lpwc) {
    WindowClass* c = findClass(lpszClassName, hinst);
    if (!c || !lpwc)
        return FALSE;
    lpwc->style = c->style;
    lpwc->lpfnWndProc = c->proc;
    lpwc->cbClsExtra = c->clsExtra;
    lpwc->cbWndExtra = c->wndExtra;
    lpwc->hInstance = c->global ? 0 : c->instance;
    lpwc->hIcon = c->icon;
    lpwc->hCursor = c->cursor;
    lpwc->hbrBackground = c->background;
    // Windows 3.1 hands back the menu name only as the caller gave it;
    // the stand-in keeps no pointer of the caller's, so it returns none.
    lpwc->lpszMenuName = nullptr;
    lpwc->lpszClassName = lpszClassName;
    return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR lpszClassName, int cchClassName) {
    Window* w = window(hwnd);
    if (!w || !lpszClassName || cchClassName <= 0)
        return 0;
    int n = std::min<int>(int(w->cls->name.size()), cchClassName - 1);
    std::memcpy(lpszClassName, w->cls->name.data(), size_t(n));
    lpszClassName[n] = 0;
    return n;
}

WORD WINAPI GetClassWord(HWND hwnd, int nIndex) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    WindowClass& c = *w->cls;
    if (nIndex >= 0) {
        if (nIndex + 2 > c.clsExtra)
            return 0;
        return WORD(c.extra[size_t(nIndex)] | (c.extra[size_t(nIndex) + 1] << 8));
    }
    switch (nIndex) {
        case GCW_HBRBACKGROUND: return c.background;
        case GCW_HCURSOR: return c.cursor;
        case GCW_HICON: return c.icon;
        case GCW_HMODULE: return c.instance;
        case GCW_CBWNDEXTRA: return WORD(c.wndExtra);
        case GCW_CBCLSEXTRA: return WORD(c.clsExtra);
        case GCW_STYLE: return c.style;
        case GCW_ATOM: return c.atom;
        default: return 0;
    }
}

LONG WINAPI GetClassLong(HWND hwnd, int nIndex) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (nIndex >= 0) {
        if (nIndex + 4 > w->cls->clsExtra)
            return 0;
        const BYTE* p = &w->cls->extra[size_t(nIndex)];
        return LONG(DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
    }
    return GetClassWord(hwnd, nIndex);
}

} // extern "C"

namespace win16::user {

ATOM registerSystemClass(const WNDCLASS& wc) {
    return registerClass(&wc, true);
}

// The control classes live in their own files (user/controls.h). They are
// named here directly: a static library gives the linker no reason to take
// a file that only a weak reference names, so the classes would be missing.
void registerSystemClasses() {
    registerDesktopClass();
    registerIconTitleClass();
    registerDialogClass();
    registerButtonClass();
    registerStaticClass();
    registerScrollBarClass();
    registerEditClass();
    registerListBoxClass();
    registerComboBoxClass();
}

} // namespace win16::user
