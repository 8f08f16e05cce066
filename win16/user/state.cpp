#include "user/state.h"

#include "kernel/task.h"
#include "system.h"
#include "user/controls.h"
#include "user/internal.h"
#include "user/syscolors.h"

namespace win16::user {

UserState::UserState(const Config& config)
    : screenWidth(config.screenWidth), screenHeight(config.screenHeight),
      freeResources(config.freeResources) {}

UserState::~UserState() = default;

UserState& userState() {
    return *sys().user;
}

// Registers the system's classes and makes the desktop window, which
// belongs to the system's own task.
void startUser() {
    registerSystemClasses();
    kernel::TaskScope scope(kernel::currentTask());
    UserState& u = userState();
    HWND d = sys().handles.allocate(HandleKind::Window);
    auto w = std::make_unique<Window>();
    w->hwnd = d;
    w->cls = findClass("Desktop", 0);
    w->proc = w->cls ? w->cls->proc : nullptr;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    w->rect = w->client = RECT{0, 0, u.screenWidth, u.screenHeight};
    w->normalRect = w->rect;
    w->task = kernel::currentTaskHandle();
    w->created = true;
    u.windows[d] = std::move(w);
    u.desktop = d;
    redrawWindow(*u.windows[d], nullptr, RDW_INVALIDATE | RDW_ERASE);
    // What WIN.INI says of the look, as USER reads it when Windows starts.
    loadSysColors();
    loadCaretBlinkTime();
}

} // namespace win16::user
