#include "desktop/install.h"

#include <map>

#include "desktop/apps.h"
#include "system.h"
#include "user/internal.h"

namespace win16::desktop {

namespace {

struct Made {
    kernel::Task* task = nullptr;
    HWND hwnd = 0;
    const WindowDesc* desc = nullptr;
    HWND owner = 0;
};

} // namespace

void installDesktop(const Description& description) {
    Desktop& desktop = currentDesktop();
    desktop.description = description;

    // One task per name, started in the order the names first appear.
    std::map<std::string, kernel::Task*> tasks;
    for (const TaskWindow& tw : description.windows)
        if (!tasks.count(tw.task))
            tasks[tw.task] = &createApplication(tw.task);

    // Windows are made from the bottom up, so each goes on top of the ones
    // made before it; popups right after their owner.
    std::vector<Made> order; // topmost first, as the description lists them
    std::vector<std::vector<Made>> popupsOf(description.windows.size());
    std::vector<Made> owners(description.windows.size());
    for (size_t i = description.windows.size(); i-- > 0;) {
        const TaskWindow& tw = description.windows[i];
        kernel::Task& task = *tasks[tw.task];
        HWND hwnd = createAppWindow(task, tw.window, 0, false);
        owners[i] = Made{&task, hwnd, &tw.window, 0};
        for (size_t k = tw.window.popups.size(); k-- > 0;) {
            const WindowDesc& ps = tw.window.popups[k];
            HWND p = hwnd ? createAppWindow(task, ps, hwnd, true) : 0;
            popupsOf[i].insert(popupsOf[i].begin(), Made{&task, p, &ps, hwnd});
        }
    }
    for (size_t i = 0; i < description.windows.size(); ++i) {
        for (const Made& p : popupsOf[i])
            order.push_back(p);
        order.push_back(owners[i]);
    }

    // Shown without activation, from the bottom, so that icons take their
    // places in that order.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!it->hwnd)
            continue;
        int show = quietShowCommand(*it->desc);
        if (show != SW_HIDE)
            showAppWindow(*it->task, it->hwnd, show);
        // An icon of a maximized window comes back maximized, as one
        // minimized from its maximized state does.
        if (user::Window* w = user::window(it->hwnd); w && it->desc->restoresMaximized)
            w->restoreToMaximized = true;
    }
    // A modal popup keeps its owner disabled.
    for (const Made& m : order)
        if (m.hwnd && m.owner && m.desc->modal)
            EnableWindow(m.owner, FALSE);

    // The topmost window that can be active becomes active; an icon only
    // when no other window can.
    HWND active = 0, icon = 0;
    for (const Made& m : order) {
        user::Window* w = user::window(m.hwnd);
        if (!w || !user::canActivate(*w))
            continue;
        if (w->style & WS_MINIMIZE) {
            if (!icon)
                icon = m.hwnd;
            continue;
        }
        active = m.hwnd;
        break;
    }
    if (!active)
        active = icon;
    if (active) {
        kernel::TaskScope scope(user::window(active)->task);
        user::activateWindow(active, WA_ACTIVE);
    }

    // The Z-order as described (activation and maximizing moved windows).
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (user::Window* w = user::window(it->hwnd)) {
            kernel::TaskScope scope(w->task);
            user::setWindowPos(it->hwnd, HWND_TOP, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }

    // The last active popups as described.
    for (size_t i = 0; i < description.windows.size(); ++i) {
        int last = description.windows[i].window.lastActivePopup;
        user::Window* owner = user::window(owners[i].hwnd);
        if (!owner || last < 0 || size_t(last) >= popupsOf[i].size())
            continue;
        if (user::window(popupsOf[i][size_t(last)].hwnd))
            owner->lastActivePopup = popupsOf[i][size_t(last)].hwnd;
    }
}

} // namespace win16::desktop
