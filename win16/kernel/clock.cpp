// The DOS clock: the date and time the program's C library reads, and
// GetTickCount.
#include <ctime>
#include <windows.h>

#include "system.h"
#include "user/state.h"

namespace {

// Seconds of local time since the epoch (taken as UTC, so no time zone
// applies again): the configured start plus the simulated clock, or the
// host's local time when no start is configured.
time_t localNow() {
    if (!win16::haveSystem())
        return std::time(nullptr);
    win16::System& s = win16::sys();
    if (s.config.startTime == 0) {
        time_t t = std::time(nullptr);
        struct tm lt;
        localtime_r(&t, &lt);
        return timegm(&lt);
    }
    return time_t(s.config.startTime) + time_t(s.user->clock / 1000);
}

} // namespace

extern "C" {

time_t win16_dos_time(time_t* t) {
    time_t now = localNow();
    if (t)
        *t = now;
    return now;
}

// The broken-down local time, in one buffer that each call overwrites, as
// the C library's localtime does.
struct tm* win16_dos_localtime(const time_t* t) {
    static thread_local struct tm result;
    time_t v = t ? *t : localNow();
    gmtime_r(&v, &result);
    return &result;
}

DWORD WINAPI GetTickCount(void) {
    return win16::haveSystem() ? win16::sys().user->clock : 0;
}

} // extern "C"
