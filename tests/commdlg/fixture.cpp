/*
 * Builds the simulated Windows a test runs in and acts on it as a user would. The constructor lays
 * out the drives and fills config_, which boot() hands to the system it makes, so changes to it
 * belong before boot(). The input helpers only queue events; a window sees them when pump() or a
 * waiting program reads the queue. The reading helpers ask the windows afresh on each call, so
 * they show the state at that moment.
 */
#include "fixture.h"

#include "support/repaint.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "kernel/task.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/message.h"

namespace cdtest {

bool Steps::idle() {
    if (next_ >= steps_.size())
        return false;
    // More than a double-click's time passes between two steps.
    win16::user::userState().clock += 1000;
    // Taken by copy, and next_ moved on first: a step may call then(), which can move the vector's
    // storage, or wait itself and so come back into idle() for the step after it.
    auto step = steps_[next_++];
    win16::kernel::TaskScope scope(win16::user::desktop().task);
    step();
    return true;
}

WindowsTest::WindowsTest() {
    static std::atomic<int> counter{0};
    // Process id and counter together keep apart tests in parallel processes and fixtures made
    // within one process.
    root_ = fs::temp_directory_path() /
            ("orvo-commdlg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(driveC() / "WINDOWS" / "SYSTEM");
    fs::create_directories(driveD());
    config_.drives['C'] = driveC();
    config_.drives['D'] = driveD();
    config_.windowsDirectory = "C:\\WINDOWS";
}

WindowsTest::~WindowsTest() {
    // Whatever the test did, the screen it leaves, once every task has
    // painted, is what its windows paint.
    if (system_) {
        settle();
        EXPECT_TRUE(orvotest::screenIsFresh("at the end of the test"));
    }
    // The scope was made from *system_, so it goes first, the reverse of boot().
    scope_.reset();
    system_.reset();
    // The error_code overloads report a failing file system call instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

void WindowsTest::boot() {
    system_ = std::make_unique<win16::System>(config_);
    scope_ = std::make_unique<win16::SystemScope>(*system_);
    system_->observer = &recorder_;
    system_->frontEnd = &steps_;
}

void WindowsTest::file(const std::string& relative, const std::string& bytes) {
    fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void WindowsTest::folder(const std::string& relative) {
    fs::create_directories(root_ / relative);
}

void WindowsTest::settle() {
    while (win16::user::runOtherTasks(0)) {
    }
}

void WindowsTest::pump() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    settle();
}

void registerTestClass(const char* name, WNDPROC proc) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = win16::kernel::currentTask().instance;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

void clickAt(int x, int y) {
    win16::user::queueMouseMove(x, y);
    win16::user::queueButton(x, y, true);
    win16::user::queueButton(x, y, false);
}

// Both presses belong in one step: idle() moves the clock on by 1000 between steps, which would
// make them two single clicks.
void doubleClickAt(int x, int y) {
    clickAt(x, y);
    win16::user::queueButton(x, y, true);
    win16::user::queueButton(x, y, false);
}

void clickOn(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void key(WORD vk) {
    win16::user::queueKey(vk, true);
    win16::user::queueKey(vk, false);
}

void type(const std::string& text) {
    for (char c : text)
        win16::user::queueTypedChar(BYTE(c));
}

std::string textOf(HWND hwnd) {
    char buf[512] = "";
    GetWindowText(hwnd, buf, int(sizeof buf));
    return buf;
}

HWND windowCalled(const std::string& caption) {
    for (HWND h : win16::user::topLevelWindows())
        if (IsWindowVisible(h) && textOf(h) == caption)
            return h;
    return 0;
}

std::vector<std::string> listItems(HWND list) {
    std::vector<std::string> items;
    LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[300] = "";
        SendMessage(list, LB_GETTEXT, WPARAM(i), win16::user::pointerParam(buf));
        items.push_back(buf);
    }
    return items;
}

// LB_GETITEMRECT answers in the list's client coordinates, while clickAt() wants screen ones. A
// row from (0, 16) to (100, 32) gives (50, 24), then moved by the client area's origin.
POINT listItemPoint(HWND list, int index) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(index), win16::user::pointerParam(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
}

std::vector<std::string> comboItems(HWND combo) {
    std::vector<std::string> items;
    LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[300] = "";
        SendMessage(combo, CB_GETLBTEXT, WPARAM(i), win16::user::pointerParam(buf));
        items.push_back(buf);
    }
    return items;
}

} // namespace cdtest
