// Tasks, modules and instances.
//
// A task is a running application instance with its own message queue.
// Two kinds exist: program tasks, which run code of their own (a module's
// WinMain, on the caller's stack), and the stand-in's own applications,
// whose windows are served by the stand-in's window procedures, so that
// "running" them means dispatching their queued messages.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace win16::kernel {

class ResourceScript;

using EntryPoint = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// A module that runs code of its own: its name, WinMain and resources.
struct Module {
    std::string name; // "ORVO"
    EntryPoint entry = nullptr;
    const ResourceScript* resources = nullptr;
    // Whether the module's instances have their own data, kept in the
    // block that the linker gathers for the program (instance.cpp).
    bool instanceData = true;
};

struct Task {
    HTASK handle = 0;
    HINSTANCE instance = 0;
    std::string name;               // module name, e.g. "ORVO", or the application's name
    const Module* module = nullptr; // null for the stand-in's own applications
    std::string commandLine;
    int cmdShow = SW_SHOWNORMAL;

    std::deque<MSG> queue;
    size_t queueLimit = 8;
    bool quit = false;
    int quitCode = 0;

    bool running = true;
    int exitCode = 0;
    // A program task whose WinMain is on the stack.
    bool inWinMain = false;

    // The task's copy of the instance data while another instance's data
    // occupies the block.
    std::vector<unsigned char> data;

    // For the stand-in's own applications: what the desktop says of them.
    std::shared_ptr<void> app;
};

Task* task(HTASK handle);
Task* taskOfInstance(HINSTANCE instance);
Task& currentTask();
HTASK currentTaskHandle();
std::vector<Task*> tasks(); // in the order they started

// Makes a task for one of the stand-in's own applications.
Task& createAppTask(const std::string& name);
// Ends a task: its windows are destroyed and its classes unregistered.
void endTask(Task& task, int exitCode);

// Makes `task` the one whose code runs (the current task) for the scope's
// lifetime, with its instance data in place.
class TaskScope {
  public:
    explicit TaskScope(Task& task);
    explicit TaskScope(HTASK task);
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

  private:
    HTASK previous_;
};

// Registers a module that program tasks can be started from.
void registerModule(const Module& module);
const Module* findModule(const std::string& name);

// Starts a task of `module` and runs its WinMain until it returns (or until
// the front end runs out of input: then RunAborted propagates after the
// task's windows are gone). Returns the new task's instance handle, or an
// error code below 32. The exit code is in the task, which stays listed as
// ended.
struct StartResult {
    UINT result = 0; // the instance handle, or a WinExec error code
    HTASK task = 0;
    int exitCode = 0;
    bool ended = false;
};
StartResult startProgram(const Module& module, const std::string& commandLine, int cmdShow);

// Thrown out of a task's wait when the front end has no more input: the
// session is over while a task still waits.
struct RunAborted {};

// The instance data block (see instance.cpp).
void saveInstanceData(Task& task);
void loadInstanceData(Task& task);
void initInstanceData(Task& task);
bool haveInstanceData();

} // namespace win16::kernel
