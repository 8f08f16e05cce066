#include "transcript.h"

#include "kernel/state.h"
#include "kernel/task.h"
#include "system.h"
#include "user/message.h"
#include "user/window.h"

namespace orvo {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string classOf(HWND hwnd) {
    win16::user::Window* w = win16::user::window(hwnd);
    return (w && w->cls) ? upper(w->cls->name) : std::string();
}

std::string titleOf(HWND hwnd) {
    win16::user::Window* w = win16::user::window(hwnd);
    return w ? w->text : std::string();
}

} // namespace

std::string taskName(HTASK task) {
    win16::kernel::Task* t = win16::kernel::task(task);
    if (!t)
        return std::string();
    // The second and later tasks of a name (another copy of a program)
    // are told apart by their number: NOTEPAD, NOTEPAD#2...
    int earlier = 0;
    for (win16::kernel::Task* other : win16::kernel::tasks()) {
        if (other == t)
            break;
        if (other->name == t->name)
            ++earlier;
    }
    return earlier ? t->name + "#" + std::to_string(earlier + 1) : t->name;
}

std::vector<std::string> runningTasks() {
    std::vector<std::string> names;
    HTASK system = win16::kernel::kernelState().systemTask;
    for (win16::kernel::Task* t : win16::kernel::tasks())
        if (t->running && t->handle != system)
            names.push_back(taskName(t->handle));
    return names;
}

void Transcript::write(const Json& line) {
    // Texts are the stand-in's bytes: a title the program cut inside a
    // UTF-8 sequence (as it cuts titles at 60 bytes), or a byte typed
    // from a script, is no valid UTF-8. Such bytes are written as U+FFFD
    // rather than ending the run.
    out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

namespace {

// A window as the transcript names it: a top-level window by its title,
// or its class in parentheses when it has none; a child window by its id;
// 0 for no window.
Json windowRef(HWND hwnd) {
    if (!hwnd)
        return 0;
    win16::user::Window* w = win16::user::window(hwnd);
    if (!w)
        return "window:(gone)";
    if (w->style & WS_CHILD)
        return "control:" + std::to_string(short(w->id));
    if (!w->text.empty())
        return "window:" + w->text;
    return "window:(" + (w->cls ? w->cls->name : std::string()) + ")";
}

Json taskRef(HTASK task) {
    if (!task)
        return 0;
    return "task:" + taskName(task);
}

std::string plain(const Json& j) {
    return j.is_string() ? j.get<std::string>()
                         : j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Handles change from run to run as soon as anything else allocates one,
// so parameters that carry a window or a task name it instead.
Json wParamOf(UINT msg, WPARAM w) {
    switch (msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_MOUSEACTIVATE:
        case WM_SETCURSOR:
        case WM_INITDIALOG: return windowRef(w);
        case WM_ERASEBKGND:
        case WM_CTLCOLOR:
        case WM_PAINTICON:
        case WM_ICONERASEBKGND: return w ? Json("HDC") : Json(0);
        default: return wParamValue(msg, w);
    }
}

Json lParamOf(UINT msg, WPARAM w, LPARAM l, const std::string& text) {
    switch (msg) {
        case WM_ACTIVATE:
            return "MAKELONG(" + plain(windowRef(LOWORD(l))) + ", " + std::to_string(HIWORD(l)) +
                   ")";
        case WM_ACTIVATEAPP: return taskRef(LOWORD(l));
        case WM_COMMAND:
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (LOWORD(l) == 0 && HIWORD(l) == 0)
                return 0;
            return "MAKELONG(" + plain(windowRef(LOWORD(l))) + ", " + std::to_string(HIWORD(l)) +
                   ")";
        case WM_PARENTNOTIFY:
            if (w == WM_CREATE || w == WM_DESTROY)
                return "MAKELONG(" + plain(windowRef(LOWORD(l))) + ", " +
                       std::to_string(HIWORD(l)) + ")";
            break;
        case WM_NCHITTEST:
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return "MAKELONG(" + std::to_string(short(LOWORD(l))) + ", " +
                   std::to_string(short(HIWORD(l))) + ")";
        default: break;
    }
    return lParamValue(msg, l, text);
}

} // namespace

void Transcript::message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                         bool delivered) {
    // What Windows itself does (the desktop's shell, input handled while no
    // program runs) is no task's doing.
    if (from == win16::kernel::kernelState().systemTask)
        return;
    win16::user::Window* w = win16::user::window(to);
    std::string text;
    if (msg == WM_SETTEXT)
        if (const char* s = win16::user::paramPointer<const char>(lParam))
            text = s;
    Json j;
    j["event"] = posted ? "post" : "send";
    j["from"] = taskName(from);
    j["to"] = w ? taskName(w->task) : std::string();
    j["title"] = titleOf(to);
    if (w && (w->style & WS_CHILD))
        j["control"] = short(w->id);
    j["msg"] = messageName(msg, classOf(to));
    j["wParam"] = wParamOf(msg, wParam);
    j["lParam"] = lParamOf(msg, wParam, lParam, text);
    if (posted)
        j["delivered"] = delivered;
    if (win16::windowsOnItsOwn())
        j["system"] = true;
    write(j);
}

void Transcript::windowChanged(HTASK by, HWND window, const std::string& change) {
    if (by == win16::kernel::kernelState().systemTask)
        return;
    win16::user::Window* w = win16::user::window(window);
    Json j;
    j["event"] = "window";
    j["by"] = taskName(by);
    j["task"] = w ? taskName(w->task) : std::string();
    j["title"] = titleOf(window);
    j["change"] = change;
    if (win16::windowsOnItsOwn())
        j["system"] = true;
    write(j);
}

void Transcript::exec(HTASK by, const std::string& command, UINT show, UINT result) {
    Json j;
    j["event"] = "exec";
    j["by"] = taskName(by);
    j["command"] = command;
    j["show"] = showCommandName(show);
    // An instance handle is named by its task; an error code stays a number.
    if (result >= 32) {
        win16::kernel::Task* t = win16::kernel::taskOfInstance(result);
        j["result"] = t ? "instance:" + taskName(t->handle) : std::string("instance");
    } else {
        j["result"] = result;
    }
    write(j);
}

void Transcript::profileWrite(HTASK by, const std::string& file, const std::string& section,
                              const std::string& key, const std::string& value, bool ok) {
    Json j;
    j["event"] = "profile";
    j["by"] = taskName(by);
    j["file"] = file;
    j["section"] = section;
    j["key"] = key;
    j["value"] = value;
    j["ok"] = ok;
    write(j);
}

namespace {

Json exitWindowsLine(HTASK by, DWORD code, bool ended) {
    Json j;
    j["event"] = "exitwindows";
    j["by"] = taskName(by);
    if (LOWORD(code) == EW_RESTARTWINDOWS)
        j["code"] = "EW_RESTARTWINDOWS";
    else
        j["code"] = code;
    j["ended"] = ended;
    return j;
}

} // namespace

void Transcript::exitWindows(HTASK by, DWORD code, bool ended) {
    write(exitWindowsLine(by, code, ended));
}

void Transcript::exitWindowsRefused(HTASK by, DWORD code, HWND refusing) {
    Json j = exitWindowsLine(by, code, false);
    // Who said no: the refusing window's task and title.
    if (win16::user::Window* w = win16::user::window(refusing)) {
        j["refusedBy"] = taskName(w->task);
        j["window"] = w->text;
    }
    write(j);
}

void Transcript::taskExit(HTASK task, const std::string& name, int code) {
    Json j;
    j["event"] = "exit";
    std::string shown = taskName(task);
    j["task"] = shown.empty() ? name : shown;
    j["code"] = code;
    write(j);
}

} // namespace orvo
