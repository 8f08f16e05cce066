/*
 * Builds a simulated Windows desktop in a temporary folder, fills it with other applications'
 * windows and runs the program on it inside the same process. While the program runs, Player::idle
 * is the way in for a caller: it optionally checks the screen, moves the clock on and hands over
 * to onIdle, which looks at the dialogs and queues input through the free functions at the end.
 * Those functions work on the current simulated system, so a Desktop must exist while they are
 * used.
 */
#include "desktop.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "kernel/resources.h"
#include "kernel/task.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/repaintcheck.h"

namespace orvobench {

namespace {

const int kWindowsPerApp = 10;

// The other applications' windows: DefWindowProc does everything.
LRESULT CALLBACK appProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HTASK makeApp(const std::string& name) {
    win16::kernel::Task& t = win16::kernel::createAppTask(name);
    win16::kernel::TaskScope scope(t);
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = appProc;
    wc.hInstance = t.instance;
    // Windows takes a system colour number plus 1 as a class brush; the 1 keeps colour 0 from
    // reading as no brush.
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "OrvoBenchApp";
    RegisterClass(&wc);
    return t.handle;
}

} // namespace

bool Player::idle() {
    ++idles;
    if (checkFolder) {
        win16::user::RepaintCheck check = win16::user::checkFreshRepaint();
        if (!check.same()) {
            // idles is not reset between runs, so with several runs on one desktop the step number
            // and the picture names go on counting.
            checkFailure = "before step " + std::to_string(idles) + ": " +
                           win16::user::describeDifference(check);
            std::error_code ec;
            std::filesystem::create_directories(*checkFolder, ec);
            std::filesystem::path stem = *checkFolder / ("repaint-" + std::to_string(idles));
            std::string error;
            if (check.compared() && win16::user::writeRepaintPictures(check, stem, &error))
                checkFailure += " (pictures: " + stem.string() + "-{screen,fresh,diff}.png)";
            return false;
        }
    }
    // Simulated time moves by a fixed amount for each idle call that passes the check, not with
    // the real clock, which keeps runs repeatable.
    win16::user::userState().clock += 1000;
    win16::kernel::TaskScope scope(win16::user::desktop().task);
    return onIdle ? onIdle() : false;
}

Desktop::Desktop(int count, const std::vector<std::string>& tools) {
    char tmpl[] = "/tmp/orvobench-XXXXXX";
    // mkdtemp writes the final name into tmpl itself, so the array must be writable and root is
    // taken from it afterwards.
    if (!mkdtemp(tmpl))
        throw std::runtime_error("cannot make a temporary folder");
    root = tmpl;
    std::filesystem::create_directories(root / "c" / "WINDOWS");
    {
        // The inner block closes the stream, so WIN.INI is complete on disk before the system is
        // created.
        std::ofstream ini(root / "c" / "WINDOWS" / "WIN.INI");
        ini << "[windows]\r\n";
        if (!tools.empty()) {
            ini << "[Orvo RuvirEdids]\r\n";
            for (const std::string& line : tools)
                ini << line << "\r\n";
        }
    }
    win16::Config config;
    config.drives['C'] = root / "c";
    config.windowsDirectory = "C:\\WINDOWS";
    // Monday 3 January 2000, 09:05:07.
    config.startTime = 946890307;
    system = std::make_unique<win16::System>(config);
    scope_ = std::make_unique<win16::SystemScope>(*system);
    // The system keeps pointers to these two members, so a Desktop must stay at one address for as
    // long as its system lives.
    system->frontEnd = &player;
    system->observer = &counts;
    win16::kernel::registerModule(
        win16::kernel::Module{"ORVO", &WinMain, &win16::kernel::programResources(), true});

    HTASK app = 0;
    for (int i = 0; i < count; ++i) {
        // A new application starts at every tenth window: with 12 windows, app0 owns windows 0 to
        // 9 and app1 owns 10 and 11.
        if (i % kWindowsPerApp == 0)
            app = makeApp("app" + std::to_string(i / kWindowsPerApp));
        if (!firstApp)
            firstApp = app;
        win16::kernel::TaskScope scope(app);
        std::string title = "Application " + std::to_string(i) + " - Document " +
                            std::to_string(i * 7 % 100) + ".TXT";
        // The windows cascade and start over after 40: window 39 is at (312, 234) and window 40 is
        // back at (0, 0).
        int x = 8 * (i % 40), y = 6 * (i % 40);
        HWND h = CreateWindow("OrvoBenchApp", title.c_str(), WS_OVERLAPPEDWINDOW, x, y, 320, 220, 0,
                              0, win16::kernel::task(app)->instance, nullptr);
        if (!h)
            throw std::runtime_error("cannot create the window " + title);
        ShowWindow(h, SW_SHOWNORMAL);
        windows.push_back(h);
    }
    settle();
}

// Gives the caller's window procedure a task of its own. The window is never shown here and is not
// added to windows.
HWND Desktop::appWindow(const std::string& name, WNDPROC proc) {
    HTASK t = makeApp(name);
    win16::kernel::TaskScope scope(t);
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = win16::kernel::task(t)->instance;
    wc.lpszClassName = "OrvoBenchPeer";
    RegisterClass(&wc);
    HWND h = CreateWindow("OrvoBenchPeer", name.c_str(), WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                          wc.hInstance, nullptr);
    if (!h)
        throw std::runtime_error("cannot create the window of " + name);
    return h;
}

HWND Desktop::childWindow(int width) {
    // A desktop built with a count of 0 has no application yet, so one is made on first need.
    if (!firstApp)
        firstApp = makeApp("app0");
    win16::kernel::TaskScope scope(firstApp);
    HINSTANCE instance = win16::kernel::task(firstApp)->instance;
    // The parent is created once and shared: later children land at the same position in it and
    // differ only in width.
    if (!parent_) {
        parent_ = CreateWindow("OrvoBenchApp", "Labels", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               600, 200, 0, 0, instance, nullptr);
    }
    HWND h = CreateWindow("OrvoBenchApp", "", WS_CHILD | WS_VISIBLE, 10, 10, width, 24, parent_, 0,
                          instance, nullptr);
    if (!h)
        throw std::runtime_error("cannot create a child window");
    settle();
    return h;
}

Desktop::~Desktop() {
    // The scope refers to the system and must go first. The folder goes last, once the system that
    // has its drive there is gone; the error code keeps a failed removal from throwing out of the
    // destructor.
    scope_.reset();
    system.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void Desktop::settle() {
    while (win16::user::runOtherTasks(0)) {
    }
}

bool Desktop::runProgram(const std::string& commandLine) {
    const win16::kernel::Module* m = win16::kernel::findModule("ORVO");
    bool ended = true;
    try {
        win16::kernel::startProgram(*m, commandLine, SW_SHOWNORMAL);
    } catch (win16::kernel::RunAborted&) {
        ended = false;
    }
    // The other tasks are run after an aborted run as well, so that the next run starts from a
    // settled desktop.
    settle();
    return ended;
}

namespace {

// benchMain has WinMain's fixed signature and cannot be handed a function object, so the body
// reaches it through this static. It holds one body at a time, which rules out nested calls of
// runAsProgram.
std::function<void(HINSTANCE)>& programBody() {
    static std::function<void(HINSTANCE)> body;
    return body;
}

int PASCAL benchMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    programBody()(instance);
    return 0;
}

} // namespace

bool runAsProgram(const std::function<void(HINSTANCE)>& body) {
    // Registered on first use only, so repeated calls share the one module.
    if (!win16::kernel::findModule("ORVOBENCH"))
        win16::kernel::registerModule(
            win16::kernel::Module{"ORVOBENCH", &benchMain, nullptr, false});
    programBody() = body;
    bool ended = true;
    try {
        win16::kernel::startProgram(*win16::kernel::findModule("ORVOBENCH"), "", SW_SHOWNORMAL);
    } catch (win16::kernel::RunAborted&) {
        ended = false;
    }
    // Dropped at once, because the body may hold references to the caller's locals.
    programBody() = nullptr;
    return ended;
}

std::vector<HWND> programDialogs() {
    std::vector<HWND> out;
    for (HWND h : win16::user::topLevelWindows()) {
        win16::user::Window* w = win16::user::window(h);
        if (!w || !w->dialog || !(w->style & WS_VISIBLE))
            continue;
        // Tasks without a module are passed over, which leaves only dialogs of programs started
        // from a registered one. The order of topLevelWindows is kept, and topDialog relies on it
        // when it takes the first.
        win16::kernel::Task* t = win16::kernel::task(w->task);
        if (t && t->module)
            out.push_back(h);
    }
    return out;
}

HWND topDialog() {
    std::vector<HWND> d = programDialogs();
    return d.empty() ? 0 : d.front();
}

void clickOn(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Only queues the input, in screen coordinates; the move comes first so that the pointer is in
// place before the button goes down.
void clickAt(int x, int y) {
    win16::user::queueMouseMove(x, y);
    win16::user::queueButton(x, y, true);
    win16::user::queueButton(x, y, false);
}

void pressKey(WORD vk) {
    win16::user::queueKey(vk, true);
    win16::user::queueKey(vk, false);
}

bool paintPending() {
    for (win16::kernel::Task* t : win16::kernel::tasks())
        if (t->running && win16::user::findPaintWindow(t->handle))
            return true;
    return false;
}

} // namespace orvobench
