// The Windows state: one simulated Windows 3.1 session.
//
// Everything that Windows 3.1 keeps system-wide (the window list, the task
// list, the handle tables, the screen, the system queue) lives in one
// System object. The API functions of <windows.h> act on the current
// System, which a SystemScope installs; tests make a fresh one per test.
#pragma once

#include <memory>
#include <windows.h>

#include "config.h"
#include "handles.h"

namespace win16 {

namespace kernel {
struct KernelState;
}
namespace user {
struct UserState;
}
namespace gdi {
struct GdiState;
}

class Observer;
class FrontEnd;

struct GdiStateDeleter {
    void operator()(gdi::GdiState* state) const;
};

struct System {
    explicit System(Config config = {});
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Config config;
    HandleTable handles;
    std::unique_ptr<kernel::KernelState> kernel;
    std::unique_ptr<gdi::GdiState, GdiStateDeleter> gdi;
    std::unique_ptr<user::UserState> user;

    // Told of every effect one task has on another; may be null.
    Observer* observer = nullptr;
    // The simulated desktop (win16/desktop's Desktop): the programs it can
    // start and what it says of its applications; null when none was
    // installed. Kept untyped so that this header does not name the desktop.
    std::shared_ptr<void> desktop;
    // Feeds input when every task waits; may be null (then a task that
    // waits with nothing to do ends the run, see user/scheduler.h).
    FrontEnd* frontEnd = nullptr;

    // COMMDLG's error code of its last call (CommDlgExtendedError).
    DWORD commDlgError = 0;
};

// The current Windows. Calling an API function without one is a fault.
System& sys();
bool haveSystem();

// Installs a System as the current one for its lifetime.
class SystemScope {
  public:
    explicit SystemScope(System& system);
    ~SystemScope();
    SystemScope(const SystemScope&) = delete;
    SystemScope& operator=(const SystemScope&) = delete;

  private:
    System* previous_;
};

} // namespace win16
