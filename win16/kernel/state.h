// KERNEL's share of the Windows state: tasks, modules and instances, the
// drives and the clock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config.h"
#include "kernel/drives.h"
#include "kernel/task.h"

namespace win16::kernel {

struct KernelState {
    explicit KernelState(const Config& config);
    ~KernelState();

    DriveTable drives;

    std::vector<std::unique_ptr<Task>> tasks; // in start order
    std::map<std::string, Module> modules;    // by upper-case name
    HTASK current = 0;
    // The program task whose data is in the instance block now.
    HTASK dataOwner = 0;
    // The task that stands for the system itself (the shell, the desktop
    // window); the current task when no other runs.
    HTASK systemTask = 0;
};

KernelState& kernelState();

} // namespace win16::kernel
