// The Control Panel task: what CONTROL.EXE does with its command tail, and
// the rule that it ends when its last window closes.
//
// `control color` and `control desktop` open only that applet's window, as
// CONTROL.EXE of Windows 3.1 does; any other tail (none included) opens the
// Control Panel window with the applets' icons. The windows are modeless
// (the stand-in's applications run no loops of their own), and each window
// is made before startControlPanel returns, so whoever started the task
// finds it at once with FindWindow.
#include <algorithm>
#include <string>
#include <strings.h>

#include "desktop/control.h"
#include "desktop/control_internal.h"
#include "kernel/task.h"
#include "system.h"
#include "user/dialog.h"
#include "user/internal.h"

namespace win16::desktop {

namespace control {

void windowClosing(HWND closing) {
    HTASK task = GetWindowTask(closing);
    for (HWND h : user::topLevelWindows()) {
        user::Window* w = user::window(h);
        if (h != closing && w && w->task == task && !w->destroying)
            return;
    }
    PostQuitMessage(0);
}

void openApplet(const char* caption, HWND owner) {
    HTASK task = kernel::currentTaskHandle();
    for (HWND h : user::topLevelWindows())
        if (user::Window* w = user::window(h);
            w && w->task == task && w->text == caption && !w->destroying) {
            ShowWindow(h, SW_SHOWNORMAL);
            BringWindowToTop(h);
            return;
        }
    HWND dlg = std::string(caption) == kColorCaption ? createColorDialog(owner)
                                                     : createDesktopDialog(owner);
    if (dlg)
        ShowWindow(dlg, SW_SHOWNORMAL);
}

HWND createAppletDialog(const char* caption, int cx, int cy, const Item* items, size_t count,
                        HWND owner, DLGPROC_TYPED proc) {
    kernel::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    // Centred on the screen; a dialog unit is half a base unit of the
    // system font (the templates have no font of their own).
    DWORD base = GetDialogBaseUnits();
    int ux = LOWORD(base) / 4 ? LOWORD(base) / 4 : 1, uy = HIWORD(base) / 8 ? HIWORD(base) / 8 : 1;
    t.x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) / ux - cx) / 2);
    t.y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) / uy - cy) / 2 - 8);
    for (size_t i = 0; i < count; ++i) {
        const Item& item = items[i];
        kernel::DialogControl c;
        c.className = item.className;
        c.text = item.text;
        c.id = item.id;
        c.style = item.style | WS_CHILD | WS_VISIBLE;
        c.x = item.x;
        c.y = item.y;
        c.cx = item.cx;
        c.cy = item.cy;
        t.controls.push_back(c);
    }
    kernel::Task& task = kernel::currentTask();
    return user::createDialog(t, task.instance, owner, proc, 0, false);
}

} // namespace control

namespace {

std::string trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

UINT startControlPanel(const std::string& commandTail, UINT show) {
    kernel::Task& t = kernel::createAppTask("CONTROL");
    t.commandLine = commandTail;
    t.cmdShow = int(show);
    kernel::TaskScope scope(t);

    std::string applet = trimmed(commandTail);
    HWND hwnd;
    if (strcasecmp(applet.c_str(), "color") == 0)
        hwnd = control::createColorDialog(0);
    else if (strcasecmp(applet.c_str(), "desktop") == 0)
        hwnd = control::createDesktopDialog(0);
    else
        hwnd = control::createMainWindow();
    if (!hwnd) {
        kernel::endTask(t, 0);
        return 0; // out of memory or system resources
    }
    if (show != SW_HIDE)
        ShowWindow(hwnd, int(show));
    return t.instance;
}

} // namespace win16::desktop
