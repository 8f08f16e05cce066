/*
 * Gives the program's tests a recorder, other applications' windows to act on, and input queued as
 * mouse and keyboard events. A test boots a sandbox with a Watch as observer, adds windows, queues
 * steps and runs the program, then asks the Watch what the program did. The Watch stores events
 * through its Recorder base, forwards them to a second recorder, and for posts and program starts
 * also notes whether a program window still existed. Its queries keep only events caused by a task
 * with a module, so what other tasks do is left out.
 */
#include "program_support.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "kernel/task.h"
#include "user/input.h"
#include "user/internal.h"

namespace orvotest {

bool programHasWindows() {
    for (HWND h : win16::user::topLevelWindows()) {
        win16::user::Window* w = win16::user::window(h);
        win16::kernel::Task* t = w ? win16::kernel::task(w->task) : nullptr;
        if (t && t->module)
            return true;
    }
    return false;
}

namespace {

bool isProgramTask(HTASK task) {
    win16::kernel::Task* t = win16::kernel::task(task);
    return t && t->module;
}

} // namespace

void Watch::message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                    bool delivered) {
    Recorder::message(from, to, msg, wParam, lParam, posted, delivered);
    // The base call above has to come first, because events.back() is taken to be the entry it has
    // just added. Sent messages get no Act.
    if (posted)
        acts.push_back(Act{events.back(), programHasWindows()});
    if (also)
        also->message(from, to, msg, wParam, lParam, posted, delivered);
}

void Watch::windowChanged(HTASK by, HWND window, const std::string& change) {
    Recorder::windowChanged(by, window, change);
    if (also)
        also->windowChanged(by, window, change);
}

void Watch::exec(HTASK by, const std::string& command, UINT show, UINT result) {
    Recorder::exec(by, command, show, result);
    acts.push_back(Act{events.back(), programHasWindows()});
    if (also)
        also->exec(by, command, show, result);
}

void Watch::profileWrite(HTASK by, const std::string& file, const std::string& section,
                         const std::string& key, const std::string& value, bool ok) {
    Recorder::profileWrite(by, file, section, key, value, ok);
    if (also)
        also->profileWrite(by, file, section, key, value, ok);
}

void Watch::exitWindows(HTASK by, DWORD code, bool ended) {
    Recorder::exitWindows(by, code, ended);
    if (also)
        also->exitWindows(by, code, ended);
}

void Watch::taskExit(HTASK task, const std::string& name, int code) {
    Recorder::taskExit(task, name, code);
    if (also)
        also->taskExit(task, name, code);
}

// Returns copies in the order recorded. The sender's task is looked up when this is called, not
// when the post was recorded.
std::vector<Watch::Act> Watch::postsTo(const std::vector<HWND>& windows) const {
    std::vector<Act> out;
    for (const Act& a : acts)
        if (a.event.kind == "post" && isProgramTask(a.event.from) &&
            std::find(windows.begin(), windows.end(), a.event.to) != windows.end())
            out.push_back(a);
    return out;
}

std::vector<Watch::Act> Watch::execs() const {
    std::vector<Act> out;
    for (const Act& a : acts)
        if (a.event.kind == "exec" && isProgramTask(a.event.from))
            out.push_back(a);
    return out;
}

// Indexes from separate calls can be compared to prove order, as both count in the same list.
// Check for -1 first, since a missing event would otherwise seem to come before everything. An
// empty `change` matches any text.
int Watch::firstEvent(const std::string& kind, HWND window, const std::string& change) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == kind && events[i].to == window && isProgramTask(events[i].from) &&
            (change.empty() || events[i].text == change))
            return int(i);
    return -1;
}

// The observer is set after booting, so `watch` sees nothing of the boot itself. Only a pointer is
// kept, so `watch` must outlive the system in `s`.
void bootWatched(Sandbox& s, Watch& watch) {
    s.boot();
    watch.also = &s.recorder;
    s.system->observer = &watch;
}

std::vector<HWND> addApps(Sandbox& s, int n, const std::vector<int>& shows, const char* prefix) {
    std::vector<HWND> out;
    for (int i = 0; i < n; ++i) {
        AppWindow w;
        w.title = std::string(prefix) + std::to_string(i);
        w.rect = RECT{10 + 5 * i, 10 + 5 * i, 300 + 5 * i, 200 + 5 * i};
        // A list shorter than `n` leaves the remaining windows with AppWindow's default show
        // command.
        if (size_t(i) < shows.size())
            w.show = shows[size_t(i)];
        out.push_back(s.addWindow("app" + std::to_string(i), w));
    }
    return out;
}

Desk::Desk(const Setup& setup) {
    // Files, drive D and WIN.INI are all in place before the boot below, so the system starts with
    // them present.
    for (const std::string& f : setup.files) {
        writeFile(s.root / f, "");
        if (f.compare(0, 2, "d/") == 0)
            s.config.drives['D'] = s.root / "d";
    }
    if (!setup.winIni.empty())
        writeFile(winIniPath(), setup.winIni);
    bootWatched(s, watch);
    windows = addApps(s, setup.tasks, setup.shows);
}

std::filesystem::path Desk::winIniPath() const {
    return s.root / "c" / "WINDOWS" / "WIN.INI";
}

std::string Desk::winIni() const {
    return readFile(winIniPath());
}

void Desk::chooseFile(const char* dialog, int button, const char* openTitle,
                      const std::string& path) {
    // The captures copy `path` but only the pointers `dialog` and `openTitle`, so those two
    // strings must live until the steps run; literals do.
    then([=] { clickOn(item(dialogCaptioned(dialog), button)); });
    then([=] {
        dialogCaptioned(openTitle);
        typeText(path);
        key(VK_RETURN);
    });
}

POINT screenPoint(HWND hwnd, int clientX, int clientY) {
    POINT p{clientX, clientY};
    ClientToScreen(hwnd, &p);
    return p;
}

void pressAt(POINT p) {
    win16::user::queueMouseMove(p.x, p.y);
    win16::user::queueButton(p.x, p.y, true);
}

void releaseAt(POINT p) {
    win16::user::queueMouseMove(p.x, p.y);
    win16::user::queueButton(p.x, p.y, false);
}

void doubleClickAt(POINT p) {
    win16::user::queueMouseMove(p.x, p.y);
    for (int i = 0; i < 2; ++i) {
        win16::user::queueButton(p.x, p.y, true);
        win16::user::queueButton(p.x, p.y, false);
    }
}

void key(WORD vk) {
    win16::user::queueKey(vk, true);
    win16::user::queueKey(vk, false);
}

void typeText(const std::string& text) {
    for (char c : text)
        win16::user::queueTypedChar(BYTE(c));
}

// A wrong caption fails the test without stopping it, and the topmost dialog is returned all the
// same.
HWND dialogCaptioned(const char* caption) {
    HWND d = topDialog();
    EXPECT_EQ(windowText(d), caption);
    return d;
}

std::string itemText(int id) {
    return windowText(GetDlgItem(topDialog(), id));
}

HWND item(HWND dlg, int id) {
    return GetDlgItem(dlg, id);
}

std::vector<int> tabOrder(HWND dlg) {
    std::vector<int> out;
    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    HWND h = first;
    // The walk wraps round to the first control, which ends it; the limit of 40 stops a cycle that
    // never returns there. A dialog without tab stops gives an empty list.
    while (h && out.size() < 40) {
        out.push_back(GetDlgCtrlID(h));
        h = GetNextDlgTabItem(dlg, h, FALSE);
        if (h == first)
            break;
    }
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are in the file. A file that can't be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace orvotest
