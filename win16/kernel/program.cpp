// Starting and ending tasks, and the KERNEL and USER calls that ask about
// the running task and its module.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "gdi/icons.h"
#include "kernel/resources.h"
#include "kernel/state.h"
#include "kernel/task.h"
#include "observer.h"
#include "system.h"
#include "user/internal.h"
#include "user/timer.h"

namespace win16::kernel {

void endTask(Task& t, int exitCode) {
    // A task that has already ended is left alone, so its first exit code stands and the cleanup
    // runs once.
    if (!t.running)
        return;
    {
        TaskScope scope(t);
        // Windows destroys what an ending task leaves behind.
        user::destroyTaskWindows(t.handle);
    }
    // The task counts as running until its windows are gone. Clearing the queue after that also
    // drops messages queued while they were being destroyed.
    t.running = false;
    t.exitCode = exitCode;
    t.queue.clear();
    t.quit = false;
    user::killTaskTimers(t.handle);
    user::unregisterInstanceClasses(t.instance);
    if (kernelState().dataOwner == t.handle)
        kernelState().dataOwner = 0;
    if (Observer* o = sys().observer)
        o->taskExit(t.handle, t.name, exitCode);
}

StartResult startProgram(const Module& m, const std::string& commandLine, int cmdShow) {
    KernelState& k = kernelState();
    HINSTANCE prev = 0;
    // The new task is not in the list yet, so it cannot find itself. The loop does not stop at a
    // match: with two running copies, prev is the one later in the list; for a first copy it stays
    // 0.
    for (auto& other : k.tasks)
        if (other->running && other->module == &m)
            prev = other->instance;
    auto owned = std::make_unique<Task>();
    Task& t = *owned;
    t.handle = sys().handles.allocate(HandleKind::Task);
    t.instance = sys().handles.allocate(HandleKind::Instance);
    t.name = m.name;
    t.module = &m;
    t.commandLine = commandLine;
    t.cmdShow = cmdShow;
    initInstanceData(t);
    // The list takes over the pointer, not the Task itself, so t stays valid even if the list
    // grows while the program runs.
    k.tasks.push_back(std::move(owned));

    StartResult r;
    r.result = t.instance;
    r.task = t.handle;
    std::vector<char> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back(0);
    {
        TaskScope scope(t);
        t.inWinMain = true;
        int code;
        try {
            code = m.entry(t.instance, prev, cmd.data(), cmdShow);
        } catch (...) {
            // The session ended (or Windows did) while the task ran: it
            // stays as it is, for the caller to look at.
            t.inWinMain = false;
            throw;
        }
        t.inWinMain = false;
        endTask(t, code);
    }
    // Read from the task rather than from code: if the task was already ended during the entry
    // call, endTask did nothing and the earlier exit code is reported.
    r.exitCode = t.exitCode;
    r.ended = true;
    return r;
}

} // namespace win16::kernel

using namespace win16;
using namespace win16::kernel;

extern "C" {

HTASK WINAPI GetCurrentTask(void) {
    return currentTaskHandle();
}

HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName) {
    if (!lpszModuleName)
        return 0;
    for (Task* t : tasks())
        if (t->running && t->module && strcasecmp(t->module->name.c_str(), lpszModuleName) == 0)
            return t->instance;
    return 0;
}

int WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFilename, int cbFileName) {
    Task* t = taskOfInstance(hinst);
    if (!t || !lpszFilename || cbFileName <= 0)
        return 0;
    std::string path = sys().config.windowsDirectory + "\\" + t->name + ".EXE";
    // One byte is kept for the NUL. With directory C:\WINDOWS and task name ABC the path has 18
    // characters; a buffer of 8 receives the first 7, and 7 is returned.
    int n = std::min<int>(int(path.size()), cbFileName - 1);
    std::memcpy(lpszFilename, path.data(), size_t(n));
    lpszFilename[n] = 0;
    return n;
}

int WINAPI LoadString(HINSTANCE hinst, UINT idResource, LPSTR lpszBuffer, int cbBuffer) {
    Task* t = taskOfInstance(hinst);
    if (!t || !t->module || !t->module->resources)
        return 0;
    return loadString(*t->module->resources, idResource, lpszBuffer, cbBuffer);
}

// The program's resources hold no icons or cursors; the system's own
// (a null instance with an IDI_ or IDC_ id) always exist.
HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon) {
    if (hinst || (reinterpret_cast<uintptr_t>(lpszIcon) >> 16) != 0)
        return 0;
    WORD id = WORD(reinterpret_cast<uintptr_t>(lpszIcon));
    if (id < 32512 || id > 32516)
        return 0;
    return gdi::systemIcon(id);
}

HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR lpszCursor) {
    if (hinst || (reinterpret_cast<uintptr_t>(lpszCursor) >> 16) != 0)
        return 0;
    WORD id = WORD(reinterpret_cast<uintptr_t>(lpszCursor));
    if ((id < 32512 || id > 32516) && (id < 32640 || id > 32645))
        return 0;
    // The handle is computed, not allocated: 32512 (0x7F00) gives 0x7E00 and 32640 (0x7F80) gives
    // 0x7E80. The low bytes of the two accepted ranges do not overlap, so each id has its own
    // nonzero handle.
    return HCURSOR(0x7E00 | (id & 0xFF));
}

BOOL WINAPI DestroyIcon(HICON) {
    return TRUE;
}
BOOL WINAPI DestroyCursor(HCURSOR) {
    return TRUE;
}
HCURSOR WINAPI SetCursor(HCURSOR hcur) {
    return hcur;
}

void WINAPI FatalExit(int nErrCode) {
    Task& t = currentTask();
    endTask(t, nErrCode);
    // The exception leaves the program's entry call and reaches startProgram, which rethrows it
    // without calling endTask, so the task must be ended first.
    throw RunAborted{};
}

} // extern "C"
