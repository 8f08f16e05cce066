/*
 * Drives the program through fixed mouse and key input on a simulated desktop and reports what
 * went wrong as text, where empty means success. Each step runs while the program waits for input:
 * it checks the state reached so far, then queues its own input, whose effect a later step or the
 * final checks can see.
 */
#include "demo_script.h"

#include "orvo.h"
#include "user/menuquery.h"

namespace orvobench {

const char* const kDemoTool = "Tool0=Notepad,notepad.exe C:\\README.TXT";

bool Script::idle() {
    if (next >= steps.size()) {
        failure = "the program still waits after the last step";
        return false;
    }
    // next moves on before the step's result is known, so a failing last step also leaves it at
    // the end; that is why complete() looks at failure too.
    failure = steps[next++]();
    return failure.empty();
}

Script demoScript() {
    Script s;
    s.steps.push_back([]() -> std::string {
        HWND list = topDialog();
        if (!list)
            return "no task list";
        HWND bar = GetDlgItem(list, IDD_TASKSCROLL);
        RECT r;
        GetWindowRect(bar, &r);
        // The down arrow is the square at the bar's bottom.
        clickAt((r.left + r.right) / 2, r.bottom - (r.right - r.left) / 2);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        if (topRow != 1)
            return "the down arrow did not scroll one line (topRow " + std::to_string(topRow) + ")";
        // The system-menu box of the first row, left of its button.
        POINT pt{10, 14};
        // The box of row 0 covers client x 2 to 19 and y 5 to 22, so (10, 14) falls inside it.
        ClientToScreen(topDialog(), &pt);
        clickAt(pt.x, pt.y);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        // The task's system menu is open: Escape closes it.
        if (!win16::user::openPopupMenu())
            return "the system-menu box opened no menu";
        pressKey(VK_ESCAPE);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        HWND list = topDialog();
        HWND tools = list ? GetDlgItem(list, IDD_RUVIREDID) : 0;
        if (!tools)
            return "the task list is gone after the system menu";
        clickOn(tools);
        return {};
    });
    s.steps.push_back([]() -> std::string {
        HWND dlg = topDialog();
        HWND tool = dlg ? GetDlgItem(dlg, IDD_TOOL0) : 0;
        if (!tool)
            return "no RuvirEdids dialog";
        clickOn(tool);
        return {};
    });
    return s;
}

std::unique_ptr<Desktop> demoDesktop() {
    return std::make_unique<Desktop>(kDemoWindows, std::vector<std::string>{kDemoTool});
}

std::string runDemo(Desktop& desktop) {
    Script script = demoScript();
    // The callback refers to the local script, so it must be taken off the player before this
    // function returns.
    desktop.player.onIdle = [&] { return script.idle(); };
    unsigned long execs = desktop.counts.execs;
    bool ended = desktop.runProgram();
    desktop.player.onIdle = nullptr;
    // A repaint difference stops the run without calling the script, so it is reported first;
    // otherwise only the vaguer "the run stopped" would be left to say.
    if (!desktop.player.checkFailure.empty())
        return "the screen is not what the windows paint, " + desktop.player.checkFailure;
    if (!script.failure.empty())
        return script.failure;
    if (!ended)
        return "the run stopped";
    if (!script.complete())
        return "the program ended before the last step";
    // One desktop can play several runs and the count carries on, so it is compared with its value
    // from before this run.
    if (desktop.counts.execs != execs + 1)
        return "the tool did not run";
    return {};
}

std::string runStartToList(Desktop& desktop) {
    bool shown = false;
    desktop.player.onIdle = [&] {
        HWND dlg = topDialog();
        // False stops the run, so the list must be up and painted at the first idle call. A second
        // call means the program still waits after the cancel, and stops it too.
        if (shown || !dlg || paintPending())
            return false;
        shown = true;
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    bool ended = desktop.runProgram();
    desktop.player.onIdle = nullptr;
    if (!shown)
        return "the task list did not come up painted";
    if (!ended)
        return "the program did not end when its list was cancelled";
    return {};
}

} // namespace orvobench
