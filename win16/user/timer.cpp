// Timers: SetTimer and KillTimer, WM_TIMER made when a task asks for its
// next message, and the system timers USER runs itself (user/timer.h).
#include "user/timer.h"

#include <algorithm>

#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

// The first period boundary after the clock: periods missed while the
// clock jumped give no timers of their own.
void startNextPeriod(Timer& t, DWORD clock) {
    if (clock < t.due)
        return;
    t.due += t.period * ((clock - t.due) / t.period + 1);
}

bool isSystem(const Timer& t) {
    return bool(t.action);
}

bool matchesFilter(const Timer& t, HWND filter, UINT min, UINT max) {
    if (filter && t.hwnd != filter && !isDescendant(filter, t.hwnd))
        return false;
    return (min == 0 && max == 0) || (WM_TIMER >= min && WM_TIMER <= max);
}

} // namespace

std::optional<DWORD> nextTimerDue() {
    std::optional<DWORD> next;
    for (const Timer& t : userState().timers)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

bool timerDue(HTASK task) {
    UserState& u = userState();
    return std::any_of(u.timers.begin(), u.timers.end(), [&](const Timer& t) {
        return !isSystem(t) && t.task == task && u.clock >= t.due;
    });
}

bool takeTimerMessage(HTASK task, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    UserState& u = userState();
    for (Timer& t : u.timers) {
        if (isSystem(t) || t.task != task || u.clock < t.due || !matchesFilter(t, filter, min, max))
            continue;
        LPARAM proc = t.proc ? pointerParam(reinterpret_cast<const void*>(t.proc)) : 0;
        *out = MSG{t.hwnd, WM_TIMER, WPARAM(t.id), proc, u.clock, u.cursor};
        if (remove)
            startNextPeriod(t, u.clock);
        return true;
    }
    return false;
}

UINT setSystemTimer(DWORD period, std::function<void()> action) {
    UserState& u = userState();
    Timer t;
    t.id = u.nextTimerNumber++;
    t.period = std::max<DWORD>(period, 1);
    t.due = u.clock + t.period;
    t.action = std::move(action);
    u.timers.push_back(std::move(t));
    return u.timers.back().id;
}

void killSystemTimer(UINT number) {
    auto& ts = userState().timers;
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [&](const Timer& t) { return isSystem(t) && t.id == number; }),
             ts.end());
}

bool runSystemTimers() {
    UserState& u = userState();
    // An action may set or kill timers, so each due one is found afresh by
    // its number, and each runs at most once a call.
    std::vector<UINT> due;
    for (const Timer& t : u.timers)
        if (isSystem(t) && u.clock >= t.due)
            due.push_back(t.id);
    for (UINT number : due) {
        auto it = std::find_if(u.timers.begin(), u.timers.end(),
                               [&](const Timer& t) { return isSystem(t) && t.id == number; });
        if (it == u.timers.end())
            continue;
        startNextPeriod(*it, u.clock);
        std::function<void()> action = it->action; // the list may change under it
        action();
    }
    return !due.empty();
}

void killWindowTimers(HWND hwnd) {
    auto& ts = userState().timers;
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [&](const Timer& t) { return !isSystem(t) && t.hwnd == hwnd; }),
             ts.end());
}

void killTaskTimers(HTASK task) {
    auto& ts = userState().timers;
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [&](const Timer& t) { return !isSystem(t) && t.task == task; }),
             ts.end());
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// A window's timer is named by the window and the caller's id, and setting
// it again restarts it with the new period; a timer without a window gets
// a number of its own. Windows 3.1 has room for a fixed number of timers
// in all; this one has no such limit, so SetTimer does not fail for want of
// room.
UINT WINAPI SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc) {
    UserState& u = userState();
    Window* w = hwnd ? window(hwnd) : nullptr;
    if (hwnd && !w)
        return 0;
    Timer t;
    t.hwnd = hwnd;
    t.task = w ? w->task : kernel::currentTaskHandle();
    t.period = std::max<UINT>(uTimeout, 1);
    t.due = u.clock + t.period;
    t.proc = tmprc;
    if (hwnd) {
        t.id = idTimer;
        for (Timer& old : u.timers)
            if (!isSystem(old) && old.hwnd == hwnd && old.id == idTimer) {
                old = t;
                return idTimer ? idTimer : 1;
            }
    } else {
        t.id = u.nextTimerNumber++;
    }
    u.timers.push_back(t);
    return hwnd ? (idTimer ? idTimer : 1) : t.id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT idTimer) {
    auto& ts = userState().timers;
    auto it = std::find_if(ts.begin(), ts.end(), [&](const Timer& t) {
        return !isSystem(t) && t.hwnd == hwnd && t.id == idTimer;
    });
    if (it == ts.end())
        return FALSE;
    ts.erase(it);
    return TRUE;
}

} // extern "C"
