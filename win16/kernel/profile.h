// The profile functions (GetProfileString and the rest, in profile.cpp)
// and what they share with the rest of KERNEL.
#pragma once

#include <windows.h>

namespace win16::kernel {

// The task reported to the observer as the writer of a profile entry.
// Until the task registry reports the current task, this is 0.
HTASK currentTaskForObserver();

} // namespace win16::kernel
