// Messages: sending, posting, the task queues and GetMessage, which is also
// where one task lets the others run.
#include <algorithm>
#include <array>

#include "frontend.h"
#include "kernel/task.h"
#include "observer.h"
#include "system.h"
#include "user/internal.h"
#include "user/message.h"
#include "user/timer.h"

namespace win16::user {

// ---- pointers in lParam

LPARAM pointerParam(const void* p) {
    // Null travels as 0, which paramPointerRaw turns back into null.
    if (!p)
        return 0;
    // The slots form a ring: the vector grows up to kPointerSlots entries, then the oldest are
    // overwritten. A token is therefore good only until that many newer ones have been made, and
    // must not be kept for long.
    UserState& u = userState();
    uint32_t index = u.nextPointer++ % kPointerSlots;
    if (index == u.pointerSlots.size())
        u.pointerSlots.push_back(p);
    else
        u.pointerSlots[index] = p;
    // Tokens are never 0 and carry a tag in the high bits.
    return LPARAM(0x40000000u | (index + 1));
}

void* paramPointerRaw(LPARAM token) {
    if (!token)
        return nullptr;
    uint32_t t = uint32_t(token);
    // The top two bits must be exactly 01. The first slot's token is 0x40000001, and taking off
    // the tag and 1 gives index 0. A bare 0x40000000 wraps to a huge index, which the bounds check
    // turns away.
    if ((t & 0xC0000000u) != 0x40000000u)
        return nullptr;
    uint32_t index = (t & 0x3FFFFFFFu) - 1;
    const std::vector<const void*>& slots = userState().pointerSlots;
    if (index >= slots.size())
        return nullptr;
    return const_cast<void*>(slots[index]);
}

// ---- sending and posting

LRESULT callWindowProc(Window& w, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Copied before the call, since the procedure may destroy the window; w is not touched once it
    // has returned.
    WNDPROC proc = w.proc;
    HWND hwnd = w.hwnd;
    if (!proc)
        return 0;
    HTASK from = kernel::currentTaskHandle();
    // A window whose task no longer exists is also called directly, as there is no task to switch
    // to.
    if (from == w.task || !kernel::task(w.task))
        return proc(hwnd, msg, wParam, lParam);
    // Another task's window: its task runs the procedure while the sender
    // waits, with its own instance data in place.
    UserState& u = userState();
    // Counts nested sends between tasks for InSendMessage. The inner block ends the TaskScope, and
    // with it the switch to the other task, before the count goes down.
    ++u.interTaskSends;
    LRESULT r;
    {
        kernel::TaskScope scope(w.task);
        r = proc(hwnd, msg, wParam, lParam);
    }
    --u.interTaskSends;
    return r;
}

LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Each handle is looked up again because a procedure called earlier in the loop may have
        // destroyed that window.
        for (HWND h : topLevelWindows())
            if (window(h))
                sendMessage(h, msg, wParam, lParam);
        return 0;
    }
    Window* w = window(hwnd);
    if (!w)
        return 0;
    HTASK from = kernel::currentTaskHandle();
    // The observer hears only of messages that cross tasks, and before the procedure runs, so
    // nested sends are reported in the order they start.
    if (from != w->task)
        if (Observer* o = sys().observer)
            o->message(from, hwnd, msg, wParam, lParam, false, true);
    return callWindowProc(*w, msg, wParam, lParam);
}

// Fails for an unknown window, a stopped task or a full queue. A broadcast returns true even if
// some of its posts failed.
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : topLevelWindows())
            postMessage(h, msg, wParam, lParam);
        return true;
    }
    HTASK from = kernel::currentTaskHandle();
    Window* w = window(hwnd);
    kernel::Task* t = w ? kernel::task(w->task) : nullptr;
    bool ok = t && t->running && t->queue.size() < t->queueLimit;
    if (ok) {
        // Stamped with the time and the cursor position of the posting, which GetMessageTime and
        // GetMessagePos report once the message is retrieved.
        MSG m{hwnd, msg, wParam, lParam, userState().clock, userState().cursor};
        t->queue.push_back(m);
    }
    if (w && from != w->task)
        if (Observer* o = sys().observer)
            o->message(from, hwnd, msg, wParam, lParam, true, ok);
    return ok;
}

// ---- the other tasks

void deliverToApp(MSG& m) {
    Window* w = window(m.hwnd);
    Window* top = topLevel(w);
    kernel::Task* t = w ? kernel::task(w->task) : nullptr;
    // A task without a module has no loop of its own to call IsDialogMessage, so it is done here.
    // When that takes the message it has already been handled, and dispatching it again would
    // process it twice.
    if (t && !t->module && top && top->dialog && IsDialogMessage(top->hwnd, &m))
        return;
    TranslateMessage(&m);
    DispatchMessage(&m);
}

// Does at most one piece of work, for the first task that has some, then returns true so that the
// caller can look at its own queue again. False means that no other task had anything to do.
bool runOtherTasks(HTASK except) {
    for (kernel::Task* t : kernel::tasks()) {
        if (t->handle == except || !t->running || t->inWinMain)
            continue;
        if (t->module)
            continue; // a program task runs its own loop
        if (!t->queue.empty()) {
            // Taken off the queue before delivery, because the handler may itself post messages or
            // run this function again.
            MSG m = t->queue.front();
            t->queue.pop_front();
            kernel::TaskScope scope(*t);
            deliverToApp(m);
            return true;
        }
        // Reached only with an empty queue, so messages posted before the quit are still
        // delivered.
        if (t->quit) {
            t->quit = false;
            kernel::endTask(*t, t->quitCode);
            return true;
        }
        if (HWND p = findPaintWindow(t->handle)) {
            kernel::TaskScope scope(*t);
            if (Window* w = window(p))
                paintWindowNow(*w);
            return true;
        }
        if (MSG m; takeTimerMessage(t->handle, &m, 0, 0, 0, true)) {
            kernel::TaskScope scope(*t);
            deliverToApp(m);
            return true;
        }
    }
    return false;
}

namespace {

bool inRange(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0)
        return true;
    return msg >= min && msg <= max;
}

// A filter lets through its own window and the windows inside it.
bool matchesWindow(HWND msgWindow, HWND filter) {
    return !filter || msgWindow == filter || isDescendant(filter, msgWindow);
}

// The heart of GetMessage and PeekMessage, in the order Windows 3.1 looks:
// posted messages, the quit flag, input, painting, timers; then the other
// tasks run; then the task waits for input. The system's own timers (the
// caret's blink) run first, whenever a task looks.
bool getMessageImpl(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool wait, bool yield) {
    kernel::Task& t = kernel::currentTask();
    UserState& u = userState();
    bool yielded = false;
    for (;;) {
        runSystemTimers();
        // Takes the first message that matches, not necessarily the front one; those passed over
        // keep their order.
        for (auto it = t.queue.begin(); it != t.queue.end(); ++it) {
            if (!matchesWindow(it->hwnd, filter) || !inRange(it->message, min, max))
                continue;
            *out = *it;
            if (remove)
                t.queue.erase(it);
            u.messageTime = out->time;
            u.messagePos = out->pt;
            return true;
        }
        // Made from the flag only when no posted message matches. The window filter does not hold
        // WM_QUIT back, but the message range does, and a peek without removal leaves the flag
        // set.
        if (t.quit && inRange(WM_QUIT, min, max)) {
            *out = MSG{0, WM_QUIT, WPARAM(t.quitCode), 0, u.clock, u.cursor};
            if (remove)
                t.quit = false;
            return true;
        }
        // In this switch, continue restarts the outer loop, while break only moves on to painting.
        switch (takeInput(t.handle, out, filter, min, max, remove)) {
            case InputResult::Ours: return true;
            case InputResult::Others: continue;
            case InputResult::None: break;
        }
        if (HWND p = findPaintWindow(t.handle); p && matchesWindow(p, filter)) {
            // Only the frame waits: WM_NCPAINT now, then look again.
            Window* w = window(p);
            // The frame is painted here without handing the program a message. The search then
            // starts over, as that may have led to new messages.
            if (frameOnlyWaits(*w)) {
                paintFrameOnly(*w);
                continue;
            }
            UINT msg = paintMessageFor(*w);
            // Painting is not a queue entry, so remove plays no part: the same message comes again
            // until the window has been painted. wParam is 1 for WM_PAINTICON and 0 otherwise.
            if (inRange(msg, min, max)) {
                *out = MSG{p, msg, msg == WM_PAINTICON, 0, u.clock, u.cursor};
                return true;
            }
        }
        if (takeTimerMessage(t.handle, out, filter, min, max, remove))
            return true;
        // The work just done may have posted to this task, so everything is looked at again before
        // waiting.
        if (runOtherTasks(t.handle))
            continue;
        if (!wait) {
            // A yielding peek makes one more full round before it reports that there is nothing.
            if (yield && !yielded) {
                yielded = true;
                continue;
            }
            return false;
        }
        // Without a front end, or once idle() returns false, the wait ends by an exception that
        // unwinds the caller instead of a return.
        if (!sys().frontEnd || !sys().frontEnd->idle())
            throw kernel::RunAborted{};
    }
}

} // namespace

bool peekMessage(MSG* msg, HWND filter, UINT min, UINT max, UINT flags) {
    return getMessageImpl(msg, filter, min, max, flags & PM_REMOVE, false, !(flags & PM_NOYIELD));
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

LRESULT WINAPI SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return sendMessage(hwnd, uMsg, wParam, lParam);
}

BOOL WINAPI PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return postMessage(hwnd, uMsg, wParam, lParam);
}

BOOL WINAPI PostAppMessage(HTASK htask, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    kernel::Task* t = kernel::task(htask);
    if (!t || !t->running || t->queue.size() >= t->queueLimit)
        return FALSE;
    // With no window in it, DispatchMessage drops this message, so the task's own loop has to pick
    // it out.
    t->queue.push_back(MSG{0, uMsg, wParam, lParam, userState().clock, userState().cursor});
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
    kernel::Task& t = kernel::currentTask();
    // Only sets the flag; getMessageImpl makes the WM_QUIT from it later.
    t.quit = true;
    t.quitCode = nExitCode;
}

BOOL WINAPI GetMessage(MSG FAR* lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax) {
    MSG m{};
    getMessageImpl(&m, hwnd, uMsgFilterMin, uMsgFilterMax, true, true, true);
    // A null lpmsg still takes the message off the queue, and the result still tells whether it
    // was WM_QUIT.
    if (lpmsg)
        *lpmsg = m;
    return m.message != WM_QUIT;
}

BOOL WINAPI PeekMessage(MSG FAR* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast,
                        UINT fuRemove) {
    MSG m{};
    if (!peekMessage(&m, hwnd, uFilterFirst, uFilterLast, fuRemove))
        return FALSE;
    if (lpmsg)
        *lpmsg = m;
    return TRUE;
}

BOOL WINAPI WaitMessage(void) {
    MSG m{};
    // PM_NOREMOVE leaves the message in place for the GetMessage that follows.
    while (!peekMessage(&m, 0, 0, 0, PM_NOREMOVE))
        if (!sys().frontEnd || !sys().frontEnd->idle())
            throw kernel::RunAborted{};
    return TRUE;
}

void WINAPI Yield(void) {
    runOtherTasks(kernel::currentTaskHandle());
}

LONG WINAPI DispatchMessage(const MSG FAR* lpmsg) {
    if (!lpmsg)
        return 0;
    // A timer set with a procedure runs it instead of the window procedure.
    if (lpmsg->message == WM_TIMER && lpmsg->lParam) {
        // A token that leads to no pointer falls through, and the timer message goes to the window
        // procedure. This runs before the window check, so a timer procedure needs no window.
        if (void* p = paramPointerRaw(lpmsg->lParam)) {
            auto proc = reinterpret_cast<TIMERPROC>(p);
            proc(lpmsg->hwnd, WM_TIMER, UINT(lpmsg->wParam), lpmsg->time);
            return 0;
        }
    }
    if (!lpmsg->hwnd)
        return 0;
    Window* w = window(lpmsg->hwnd);
    if (!w)
        return 0;
    if (lpmsg->message == WM_PAINT || lpmsg->message == WM_PAINTICON)
        return dispatchPaint(*w, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
    return callWindowProc(*w, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
}

BOOL WINAPI TranslateMessage(const MSG FAR* lpmsg) {
    if (!lpmsg || (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN))
        return FALSE;
    UserState& u = userState();
    // Bit 0x80 says that the key is down, bit 0x01 that Caps Lock is switched on.
    bool shift = u.keyState[VK_SHIFT] & 0x80;
    bool ctrl = u.keyState[VK_CONTROL] & 0x80;
    bool caps = u.keyState[VK_CAPITAL] & 0x01;
    WORD vk = lpmsg->wParam;
    BYTE ch = charForKey(vk, shift);
    // Caps Lock reverses Shift for letters only: both together give the unshifted character, and
    // digits are unaffected.
    if (vk >= 'A' && vk <= 'Z' && caps)
        ch = charForKey(vk, !shift);
    // Ctrl with a letter gives codes 1 to 26, whatever Shift and Caps Lock say: Ctrl+C is 'C' -
    // 'A' + 1 = 3.
    if (ctrl && vk >= 'A' && vk <= 'Z')
        ch = BYTE(vk - 'A' + 1);
    if (!ch)
        return FALSE;
    UINT msg = lpmsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    kernel::Task& t = kernel::currentTask();
    // The character comes next, ahead of anything posted later.
    t.queue.push_front(MSG{lpmsg->hwnd, msg, ch, lpmsg->lParam, lpmsg->time, lpmsg->pt});
    return TRUE;
}

BOOL WINAPI InSendMessage(void) {
    return userState().interTaskSends > 0;
}

DWORD WINAPI GetMessagePos(void) {
    return DWORD(MAKELONG(userState().messagePos.x, userState().messagePos.y));
}

LONG WINAPI GetMessageTime(void) {
    return LONG(userState().messageTime);
}

BOOL WINAPI SetMessageQueue(int cMsg) {
    if (cMsg < 1 || cMsg > 120)
        return FALSE;
    kernel::Task& t = kernel::currentTask();
    // Changing the size throws away whatever is waiting, so a program has to call this before it
    // expects messages.
    t.queue.clear();
    t.queueLimit = size_t(cMsg);
    return TRUE;
}

LRESULT WINAPI CallWindowProc(WNDPROC wndprcPrev, HWND hwnd, UINT uMsg, WPARAM wParam,
                              LPARAM lParam) {
    if (!wndprcPrev)
        return 0;
    // Called in the current task, without the task switch that callWindowProc makes.
    return wndprcPrev(hwnd, uMsg, wParam, lParam);
}

} // extern "C"
