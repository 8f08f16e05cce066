/*
 * Builds and tears down one simulated Windows and holds the pointer to the one in use, which sys()
 * returns and SystemScope sets and then restores.
 */
#include "system.h"

#include <cassert>

#include "gdi/gdi.h"
#include "kernel/state.h"
#include "user/state.h"

namespace win16::user {
void startUser();
}

namespace win16 {

namespace {
System* current = nullptr;
}

System::System(Config cfg) : config(std::move(cfg)) {
    kernel = std::make_unique<kernel::KernelState>(config);
    gdi.reset(gdi::makeState(config).release());
    user = std::make_unique<user::UserState>(config);
    // sys() must find this object while startUser runs.
    SystemScope scope(*this);
    user::startUser();
}

System::~System() {
    SystemScope scope(*this);
    // The parts go in reverse order of creation, while sys() still returns this object.
    user.reset();
    gdi.reset();
    kernel.reset();
}

void GdiStateDeleter::operator()(gdi::GdiState* state) const {
    gdi::destroyState(state);
}

System& sys() {
    assert(current && "no simulated Windows is running");
    return *current;
}

bool haveSystem() {
    return current != nullptr;
}

SystemScope::SystemScope(System& system) : previous_(current) {
    current = &system;
}
SystemScope::~SystemScope() {
    current = previous_;
}

} // namespace win16
