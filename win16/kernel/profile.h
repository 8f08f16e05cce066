// The profile functions (GetProfileString and the rest, in profile.cpp)
// and what they share with the rest of KERNEL.
#pragma once

#include <string_view>
#include <windows.h>

#include "kernel/profile_text.h"

namespace win16::kernel {

// The text of a profile file as the profile functions find it (a bare name
// is in the Windows directory); an empty text when it is missing or
// unreadable. For a reader of many keys at once (USER reading WIN.INI's
// [colors] as Windows starts), one read of the file.
ProfileText readProfile(std::string_view fileName);

// The task reported to the observer as the writer of a profile entry.
// Until the task registry reports the current task, this is 0.
HTASK currentTaskForObserver();

} // namespace win16::kernel
