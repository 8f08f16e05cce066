/*
 * Builds the JSON object for a "screen" line from the live window state. It walks the top-level
 * windows twice: once for a short entry on each, and once in reverse for the program's visible
 * windows, whose controls are gathered recursively into one flat list. The second walk sends
 * messages to the controls, so it enters each window's task first. An open popup menu is added
 * last. The JSON type keeps insertion order, so the order of the assignments is the order of the
 * keys in the output.
 */
#include "screen.h"

#include "kernel/task.h"
#include "system.h"
#include "transcript.h"
#include "user/internal.h"
#include "user/menuquery.h"
#include "user/message.h"

namespace orvo {

namespace user = win16::user;
namespace kernel = win16::kernel;

namespace {

// Changes ASCII letters only, which is enough to compare class names without regard to case.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

Json rectOf(const RECT& r) {
    return Json::array({r.left, r.top, r.right, r.bottom});
}

// Minimized is tested first, so a window with both style bits set is reported as "minimized".
const char* stateOf(const user::Window& w) {
    if (w.style & WS_MINIMIZE)
        return "minimized";
    if (w.style & WS_MAXIMIZE)
        return "maximized";
    return "normal";
}

// A task counts as a program only if it has a module; an unknown task handle gives false.
bool isProgramTask(HTASK task) {
    kernel::Task* t = kernel::task(task);
    return t && t->module;
}

// Holds 511 characters and the closing NUL; a longer text is cut.
std::string textOf(HWND hwnd) {
    char buf[512] = {};
    GetWindowText(hwnd, buf, int(sizeof buf));
    return buf;
}

// The handle must name an existing window, since it is used unchecked; addControls tests it just
// before. The id is shown as a signed 16-bit number, so 65535 appears as -1.
Json control(HWND hwnd) {
    user::Window* w = user::window(hwnd);
    std::string cls = w->cls ? upper(w->cls->name) : std::string();
    Json c;
    c["id"] = short(w->id);
    c["class"] = cls;
    c["text"] = textOf(hwnd);
    c["visible"] = (w->style & WS_VISIBLE) != 0;
    c["enabled"] = (w->style & WS_DISABLED) == 0;
    c["focus"] = user::userState().focus == hwnd;
    if (cls == "BUTTON") {
        // The low four style bits hold the button's type. Push buttons and group boxes fall to the
        // default and get no "checked" key at all.
        switch (w->style & 0x0F) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            case BS_3STATE:
            case BS_AUTO3STATE: {
                LRESULT check = SendMessage(hwnd, BM_GETCHECK, 0, 0);
                if (check == 2)
                    c["checked"] = "indeterminate";
                else
                    c["checked"] = check != 0;
                break;
            }
            default: break;
        }
    } else if (cls == "SCROLLBAR") {
        int min = 0, max = 0;
        GetScrollRange(hwnd, SB_CTL, &min, &max);
        c["min"] = min;
        c["max"] = max;
        c["pos"] = GetScrollPos(hwnd, SB_CTL);
    } else if (cls == "LISTBOX" || cls == "COMBOBOX") {
        bool list = cls == "LISTBOX";
        LRESULT n = SendMessage(hwnd, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
        Json items = Json::array();
        // At most 200 items are listed, yet "selection" below is the real index and may lie beyond
        // them.
        for (LRESULT i = 0; i < n && i < 200; ++i) {
            char buf[512] = {};
            LRESULT len = SendMessage(hwnd, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, WPARAM(i), 0);
            // The get-text messages take no buffer size, so the length is asked first. A text of
            // 512 characters or more, or an error (negative), leaves the buffer empty and lists
            // "", which keeps the later items at their own index.
            if (len >= 0 && len < LRESULT(sizeof buf))
                SendMessage(hwnd, list ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(i),
                            user::pointerParam(buf));
            items.push_back(std::string(buf));
        }
        c["items"] = items;
        c["selection"] = short(SendMessage(hwnd, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    }
    return c;
}

// Controls in their parent's Z-order (the tab order), their children after
// them.
void addControls(HWND parent, Json& out) {
    user::Window* p = user::window(parent);
    if (!p)
        return;
    // Walks a copy, because the messages sent by control() run window code that may change the
    // list of children; the test below skips a child that is gone by then.
    std::vector<HWND> kids = p->children;
    for (HWND c : kids) {
        if (!user::window(c))
            continue;
        out.push_back(control(c));
        addControls(c, out);
    }
}

Json dialog(HWND hwnd) {
    user::Window* w = user::window(hwnd);
    Json d;
    d["caption"] = w->text;
    d["rect"] = rectOf(w->rect);
    d["active"] = user::userState().active == hwnd;
    Json controls = Json::array();
    addControls(hwnd, controls);
    d["controls"] = controls;
    return d;
}

} // namespace

Json screenState() {
    user::UserState& u = user::userState();
    Json windows = Json::array();
    std::vector<HWND> tops = user::topLevelWindows();
    for (HWND h : tops) {
        user::Window* w = user::window(h);
        // The system's own windows (popup menus, the titles under icons)
        // are not the applications'.
        if (!w || user::isPopupMenuWindow(h) || user::isIconTitleWindow(h))
            continue;
        Json j;
        j["title"] = w->text;
        j["task"] = taskName(w->task);
        j["state"] = stateOf(*w);
        j["visible"] = (w->style & WS_VISIBLE) != 0;
        j["active"] = u.active == h;
        j["rect"] = rectOf(w->rect);
        if (w->style & WS_DISABLED)
            j["enabled"] = false;
        if (user::Window* o = user::window(w->owner))
            j["owner"] = o->text;
        windows.push_back(j);
    }
    // The program's open windows, bottom to top, each read by its own task.
    Json dialogs = Json::array();
    // Reversed because the list runs from the topmost window down.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        user::Window* w = user::window(*it);
        if (!w || !isProgramTask(w->task) || !(w->style & WS_VISIBLE) ||
            user::isPopupMenuWindow(*it))
            continue;
        // Lasts to the end of this pass, so every message dialog() sends goes out from the
        // window's own task.
        kernel::TaskScope scope(w->task);
        dialogs.push_back(dialog(*it));
    }
    Json s;
    s["event"] = "screen";
    s["windows"] = windows;
    s["dialogs"] = dialogs;
    // The innermost popup menu that is open, item by item.
    if (auto menu = user::openPopupMenu()) {
        Json items = Json::array();
        for (const user::OpenMenuItem& item : menu->items) {
            Json i;
            if (item.separator) {
                i["separator"] = true;
            } else {
                // An item that opens a submenu is shown with id 0 and marked "popup".
                i["id"] = item.popup ? 0 : item.id;
                i["text"] = item.text;
                i["grayed"] = item.grayed;
                if (item.checked)
                    i["checked"] = true;
                if (item.popup)
                    i["popup"] = true;
            }
            items.push_back(i);
        }
        s["menu"] = items;
    }
    return s;
}

} // namespace orvo
