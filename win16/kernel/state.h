// KERNEL's share of the Windows state: tasks, modules and instances, the
// drives and the clock.
#pragma once

#include "config.h"
#include "kernel/drives.h"

namespace win16::kernel {

struct KernelState {
    explicit KernelState(const Config& config);
    DriveTable drives;
};

} // namespace win16::kernel
