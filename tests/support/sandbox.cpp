/*
 * Gives each test its own small system: a temporary folder as drive C, scripted user steps,
 * application tasks with windows, and a recorder of what happens between tasks. The constructor
 * only prepares the folder and configuration; boot() creates the system and must come before the
 * calls that use tasks or windows. Test applications share one window procedure, which keeps
 * received messages in a static table that the destructor empties. The program under test runs
 * through runProgram(), while the front end plays one step each time it is asked for input. At the
 * end the destructor checks that all steps ran and that the screen matches a fresh repaint.
 */
#include "support/sandbox.h"
#include "support/repaint.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <unistd.h>

#include "kernel/resources.h"
#include "user/exitwindows.h"
#include "user/input.h"
#include "user/internal.h"

namespace orvotest {

namespace {

// Kept outside the Sandbox because the window procedure is handed nothing but the window's handle.
struct AppState {
    std::map<HWND, std::vector<MSG>> received;
    std::map<HWND, bool> refuseEndSession;
};
AppState& apps() {
    static AppState s;
    return s;
}

LRESULT CALLBACK appProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logged before anything is done with it, so a refused WM_QUERYENDSESSION is in the list as
    // well.
    apps().received[hwnd].push_back(MSG{hwnd, msg, wParam, lParam, 0, {0, 0}});
    if (msg == WM_QUERYENDSESSION && apps().refuseEndSession[hwnd])
        return FALSE;
    if (msg == WM_DESTROY) {
        // An application ends with its last window.
        HTASK task = GetWindowTask(hwnd);
        // The window being destroyed may still be listed, so it is left out of the search. A
        // window with a parent or owner never ends the application, even when no other is found.
        bool others = false;
        for (HWND h : win16::user::topLevelWindows())
            if (h != hwnd && GetWindowTask(h) == task && IsWindow(h))
                others = true;
        if (!others && !GetParent(hwnd))
            PostQuitMessage(0);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

void Recorder::message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                       bool delivered) {
    events.push_back(Event{posted ? "post" : "send",
                           from,
                           to,
                           msg,
                           wParam,
                           lParam,
                           {},
                           delivered,
                           win16::windowsOnItsOwn()});
}

void Recorder::windowChanged(HTASK by, HWND window, const std::string& change) {
    events.push_back(Event{"window", by, window, 0, 0, 0, change, true, win16::windowsOnItsOwn()});
}

// The shared Event fields are reused here: wParam holds the show value and lParam the result.
void Recorder::exec(HTASK by, const std::string& command, UINT show, UINT result) {
    events.push_back(Event{"exec", by, 0, 0, show, LPARAM(result), command, true});
}

// The file's name is dropped; section, key and value are joined with "|", so a test can compare a
// single string.
void Recorder::profileWrite(HTASK by, const std::string&, const std::string& section,
                            const std::string& key, const std::string& value, bool ok) {
    events.push_back(Event{"profile", by, 0, 0, 0, 0, section + "|" + key + "|" + value, ok});
}

void Recorder::exitWindows(HTASK by, DWORD code, bool ended) {
    events.push_back(Event{"exitwindows", by, 0, 0, WPARAM(code), ended, {}, true});
}

void Recorder::taskExit(HTASK task, const std::string& name, int code) {
    events.push_back(Event{"exit", task, 0, 0, 0, code, name, true});
}

std::vector<Event> Recorder::postsTo(HWND window) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.kind == "post" && e.to == window)
            out.push_back(e);
    return out;
}

std::vector<Event> Recorder::posts() const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.kind == "post")
            out.push_back(e);
    return out;
}

bool StepFrontEnd::idle() {
    // False tells the caller that the script is over. Each call plays no more than one step, which
    // leaves the program time to react before the next.
    if (next_ >= steps_.size())
        return false;
    // Time passes between one step and the next, as between two of a
    // user's actions (more than a double-click's time).
    win16::user::userState().clock += 1000;
    // The step is copied and the index moved on before it runs. If the step leads to another
    // idle() call, that call gets the next step and not this one again.
    auto step = steps_[next_++];
    // The user acts from outside every application: as the system.
    win16::kernel::TaskScope scope(win16::user::desktop().task);
    step();
    return true;
}

Sandbox::Sandbox() {
    // mkdtemp writes the final name into its argument, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/orvotest-XXXXXX";
    root = mkdtemp(tmpl);
    std::filesystem::create_directories(root / "c" / "WINDOWS");
    config.drives['C'] = root / "c";
    config.windowsDirectory = "C:\\WINDOWS";
    // Monday 3 January 2000, 09:05:07.
    config.startTime = 946890307;
}

Sandbox::~Sandbox() {
    // A test whose steps did not all run has not shown what it meant to.
    EXPECT_EQ(frontEnd.remaining(), 0u) << "steps left over: the program ended early";
    // Whatever the test did, the screen it leaves, once every task has
    // painted, is what its windows paint.
    if (system) {
        // Both need the living system, so they come before the resets. Painting still outstanding
        // would otherwise show as a difference.
        settle();
        EXPECT_TRUE(screenIsFresh("at the end of the test"));
    }
    // The scope refers to the system and has to go first.
    scope_.reset();
    system.reset();
    // Handles can repeat in the next sandbox, which must not find messages or refusals from this
    // one.
    apps() = AppState{};
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void Sandbox::boot() {
    system = std::make_unique<win16::System>(config);
    // The scope makes the new system the current one, which registerModule below relies on.
    scope_ = std::make_unique<win16::SystemScope>(*system);
    system->observer = &recorder;
    system->frontEnd = &frontEnd;
    win16::kernel::registerModule(
        win16::kernel::Module{"ORVO", &WinMain, &win16::kernel::programResources(), true});
}

HTASK Sandbox::appTask(const std::string& name) {
    // A running application of this name is used again, so two windows added for "Calc" belong to
    // one task and the class is registered once. Tasks that have a module are passed over, which
    // keeps the program under test from being taken for an application.
    for (win16::kernel::Task* t : win16::kernel::tasks())
        if (t->name == name && t->running && !t->module)
            return t->handle;
    win16::kernel::Task& t = win16::kernel::createAppTask(name);
    win16::kernel::TaskScope scope(t);
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = appProc;
    wc.hInstance = t.instance;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "OrvoTestApp";
    RegisterClass(&wc);
    return t.handle;
}

HWND Sandbox::addWindow(const std::string& task, const AppWindow& desc) {
    HTASK t = appTask(task);
    win16::kernel::TaskScope scope(t);
    DWORD style = WS_OVERLAPPEDWINDOW;
    // A parent takes precedence over an owner. CreateWindow has one argument for both, and the
    // style decides what it means: parent for WS_CHILD, owner for WS_POPUP.
    if (desc.parent)
        style = WS_CHILD | WS_BORDER;
    else if (desc.owner)
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    HWND parent = desc.parent ? desc.parent : desc.owner;
    HWND h = CreateWindow("OrvoTestApp", desc.title.c_str(), style, desc.rect.left, desc.rect.top,
                          desc.rect.right - desc.rect.left, desc.rect.bottom - desc.rect.top,
                          parent, 0, win16::kernel::task(t)->instance, nullptr);
    EXPECT_NE(h, 0) << "window " << desc.title;
    SetWindowWord(h, -54, desc.word54);
    // Set once the handle is known; until then the procedure's lookup gives false and the window
    // agrees to end.
    apps().refuseEndSession[h] = desc.refuseEndSession;
    if (desc.show != SW_HIDE)
        ShowWindow(h, desc.show);
    // The new window and those it affects have painted before the test goes on.
    settle();
    return h;
}

std::vector<MSG> Sandbox::received(HWND window) const {
    // A copy, so later messages do not change it. An unknown window gives an empty list.
    return apps().received[window];
}

void Sandbox::settle() {
    // Returns only when no task has anything left to do, so a task that always finds work would
    // hold the test here.
    while (win16::user::runOtherTasks(0)) {
    }
}

Sandbox::Run Sandbox::runProgram(const std::string& commandLine) {
    Run r;
    // The result is used unchecked, so boot() must have registered the module.
    const win16::kernel::Module* m = win16::kernel::findModule("ORVO");
    // The program can finish in three ways. A normal return brings its own ended flag and exit
    // code; an aborted run counts as not ended; the end of Windows arrives as an exception whose
    // code is kept, and exitCode then stays at its default.
    try {
        win16::kernel::StartResult s = win16::kernel::startProgram(*m, commandLine, SW_SHOWNORMAL);
        r.ended = s.ended;
        r.exitCode = s.exitCode;
    } catch (win16::kernel::RunAborted&) {
        r.ended = false;
    } catch (win16::WindowsEnded& e) {
        r.windowsEnded = true;
        r.windowsCode = e.code;
    }
    settle();
    if (std::getenv("ORVO_TEST_TRACE"))
        recorder.dump();
    return r;
}

std::vector<HWND> programDialogs() {
    std::vector<HWND> out;
    auto top = win16::user::topLevelWindows();
    // Walked backwards, so the first window in the system's order comes last here, where
    // topDialog() picks it with back(). Only visible dialogs of tasks with a module count, which
    // leaves out the test applications' windows.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        win16::user::Window* w = win16::user::window(*it);
        if (!w || !w->dialog)
            continue;
        win16::kernel::Task* t = win16::kernel::task(w->task);
        if (t && t->module && (w->style & WS_VISIBLE))
            out.push_back(*it);
    }
    return out;
}

HWND topDialog() {
    auto d = programDialogs();
    return d.empty() ? 0 : d.back();
}

std::string windowText(HWND hwnd) {
    // A window that is gone reads as empty text, the same as one without a title.
    win16::user::Window* w = win16::user::window(hwnd);
    return w ? w->text : std::string();
}

void clickOn(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // The middle of the window in screen coordinates: edges at 10 and 110 give 60.
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void clickAt(int x, int y) {
    // The move comes first so that the pointer is there when the button goes down. All three are
    // only queued; the program sees them when it next takes input.
    win16::user::queueMouseMove(x, y);
    win16::user::queueButton(x, y, true);
    win16::user::queueButton(x, y, false);
}

} // namespace orvotest

namespace orvotest {

// With ORVO_TEST_TRACE set, prints what crossed tasks: a help when a test
// fails for reasons the assertions do not show.
void Recorder::dump() const {
    for (const Event& e : events) {
        // Looked up while printing, so the title is the present one, and it is empty for a window
        // destroyed since the event.
        win16::user::Window* w = win16::user::window(e.to);
        std::fprintf(stderr, "%s from=%u to=%u '%s' msg=0x%x w=0x%x l=0x%x %s\n", e.kind.c_str(),
                     unsigned(e.from), unsigned(e.to), w ? w->text.c_str() : "", e.msg,
                     unsigned(e.wParam), unsigned(e.lParam), e.text.c_str());
    }
}

} // namespace orvotest
