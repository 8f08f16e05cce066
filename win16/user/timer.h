// Timers on the simulated clock: SetTimer's timers, which come to their
// task as WM_TIMER, and the system's own (the caret's blink), which USER
// runs itself.
//
// As in Windows 3.1 a timer does not queue a message each time it comes
// due: it is marked ready, and the task's GetMessage makes one WM_TIMER of
// it when nothing else (posted messages, input, painting) is waiting. Time
// that passed over several periods at once still gives one WM_TIMER, and
// the next one is due at the first period boundary after the clock.
// Windows 3.1 rounds every period to its 55 ms timer tick; here periods
// are exact milliseconds of the simulated clock, so scripted runs can say
// to the millisecond when a timer fires.
#pragma once

#include <functional>
#include <optional>
#include <windows.h>

namespace win16::user {

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    HTASK task = 0;
    DWORD period = 1;
    DWORD due = 0;
    TIMERPROC proc = nullptr;
    // A system timer: run by USER at its time, never a message.
    std::function<void()> action;
};

// The clock time at which the next timer of any kind is due, or nothing
// when there is none: what a front end that sleeps waits for.
std::optional<DWORD> nextTimerDue();

// Makes a WM_TIMER for a timer of `task` that is due and fits the filter;
// with `remove` the timer's next period starts.
bool takeTimerMessage(HTASK task, MSG* out, HWND filter, UINT min, UINT max, bool remove);
// True when a timer of `task` is due.
bool timerDue(HTASK task);

// A system timer: `action` runs every `period` milliseconds of the clock
// from now on, until killSystemTimer. Returns its number (never 0).
UINT setSystemTimer(DWORD period, std::function<void()> action);
void killSystemTimer(UINT number);
// Runs every system timer that is due, each once. True when one ran.
bool runSystemTimers();

// Forgets the timers of a window that is going away, or of a task that ends.
void killWindowTimers(HWND hwnd);
void killTaskTimers(HTASK task);

} // namespace win16::user
