/*
 * Keeps the tasks and modules of the current System and tracks which task is running. A TaskScope
 * makes a task current and has switchData bring its instance data into the one shared block;
 * leaving the scope returns to the former task. Ended tasks stay in the list, so lookups differ in
 * whether they count.
 */
#include "kernel/task.h"

#include <algorithm>
#include <cctype>

#include "kernel/state.h"
#include "observer.h"
#include "system.h"

namespace win16::kernel {

KernelState::KernelState(const Config& config) : drives(config) {}
KernelState::~KernelState() = default;

KernelState& kernelState() {
    return *sys().kernel;
}

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

Task& newTask(const std::string& name) {
    KernelState& k = kernelState();
    auto t = std::make_unique<Task>();
    t->handle = sys().handles.allocate(HandleKind::Task);
    t->instance = sys().handles.allocate(HandleKind::Instance);
    t->name = name;
    k.tasks.push_back(std::move(t));
    // The reference outlives growth of the vector, which moves only the owning pointers.
    return *k.tasks.back();
}

// Puts `to`'s instance data into the block, saving the owner's first.
void switchData(HTASK to) {
    KernelState& k = kernelState();
    Task* target = task(to);
    // A task without instance data leaves the block and dataOwner alone, so going back to the
    // owner then needs no copying.
    if (!target || !target->module || !target->module->instanceData || !haveInstanceData())
        return;
    if (k.dataOwner == to)
        return;
    // An ended owner's data is dropped, not saved.
    if (Task* owner = task(k.dataOwner); owner && owner->running)
        saveInstanceData(*owner);
    loadInstanceData(*target);
    k.dataOwner = to;
}

} // namespace

Task* task(HTASK handle) {
    if (!haveSystem() || !handle)
        return nullptr;
    for (auto& t : kernelState().tasks)
        if (t->handle == handle)
            return t.get();
    return nullptr;
}

Task* taskOfInstance(HINSTANCE instance) {
    if (!instance)
        return nullptr;
    // Ended tasks are skipped here, though task() still finds them by handle.
    for (auto& t : kernelState().tasks)
        if (t->instance == instance && t->running)
            return t.get();
    return nullptr;
}

Task& currentTask() {
    KernelState& k = kernelState();
    if (Task* t = task(k.current))
        return *t;
    // The system task is made on first need, when no current task is found.
    if (!task(k.systemTask)) {
        Task& system = newTask("WINDOWS");
        k.systemTask = system.handle;
    }
    return *task(k.systemTask);
}

HTASK currentTaskHandle() {
    return currentTask().handle;
}

std::vector<Task*> tasks() {
    std::vector<Task*> all;
    for (auto& t : kernelState().tasks)
        all.push_back(t.get());
    return all;
}

Task& createAppTask(const std::string& name) {
    Task& t = newTask(name);
    // The stand-in's applications ask for a larger queue, as many real
    // Windows 3.1 programs did with SetMessageQueue.
    t.queueLimit = 120;
    return t;
}

TaskScope::TaskScope(Task& task) : TaskScope(task.handle) {}

// The former handle may be 0; the destructor then leaves the block as it is.
TaskScope::TaskScope(HTASK t) : previous_(kernelState().current) {
    kernelState().current = t;
    switchData(t);
}

TaskScope::~TaskScope() {
    kernelState().current = previous_;
    if (previous_)
        switchData(previous_);
}

void registerModule(const Module& module) {
    // Upper-casing here and in findModule makes "orvo" find "ORVO"; registering a name again
    // overwrites its entry.
    kernelState().modules[upper(module.name)] = module;
}

const Module* findModule(const std::string& name) {
    auto& mods = kernelState().modules;
    auto it = mods.find(upper(name));
    return it == mods.end() ? nullptr : &it->second;
}

} // namespace win16::kernel
