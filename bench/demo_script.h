// The scripted demo, as a user does it with the mouse: the program starts
// with a desktop of twelve windows, the task list comes up, its scroll
// bar's down arrow scrolls one line, a task's system-menu box opens that
// task's menu and Escape closes it, RuvirEdid opens the tools and a tool
// button runs its tool, which ends the program. The benchmarks and the
// instruction-count driver play the same steps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop.h"

namespace orvobench {

const int kDemoWindows = 12;
extern const char* const kDemoTool;

// The steps of the run: each one checks what the screen should show and
// queues the next input. A step that finds something else names it.
struct Script {
    std::vector<std::function<std::string()>> steps;
    size_t next = 0;
    std::string failure;

    // For the Player: plays the next step; false to stop the run.
    bool idle();
    bool complete() const { return next == steps.size() && failure.empty(); }
};

Script demoScript();

// A desktop for the demo: kDemoWindows windows and the tool.
std::unique_ptr<Desktop> demoDesktop();

// Plays the demo once on `desktop`; empty when it ran to its end and the
// tool was started, otherwise what went wrong.
std::string runDemo(Desktop& desktop);

// Starts the program on `desktop` and cancels the task list as soon as it
// is up and painted; empty when that went so, otherwise what went wrong.
std::string runStartToList(Desktop& desktop);

} // namespace orvobench
