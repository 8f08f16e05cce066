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
    return t ? t->name : std::string();
}

std::vector<std::string> runningTasks() {
    std::vector<std::string> names;
    HTASK system = win16::kernel::state().systemTask;
    for (win16::kernel::Task* t : win16::kernel::tasks())
        if (t->running && t->handle != system)
            names.push_back(t->name);
    return names;
}

void Transcript::write(const Json& line) {
    out_ << line.dump() << '\n' << std::flush;
}

void Transcript::message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                         bool delivered) {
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
    j["msg"] = messageName(msg, classOf(to));
    j["wParam"] = wParamValue(msg, wParam);
    j["lParam"] = lParamValue(msg, lParam, text);
    if (posted)
        j["delivered"] = delivered;
    write(j);
}

void Transcript::windowChanged(HTASK by, HWND window, const std::string& change) {
    win16::user::Window* w = win16::user::window(window);
    Json j;
    j["event"] = "window";
    j["by"] = taskName(by);
    j["task"] = w ? taskName(w->task) : std::string();
    j["title"] = titleOf(window);
    j["change"] = change;
    write(j);
}

void Transcript::exec(HTASK by, const std::string& command, UINT show, UINT result) {
    Json j;
    j["event"] = "exec";
    j["by"] = taskName(by);
    j["command"] = command;
    j["show"] = showCommandName(show);
    j["result"] = result;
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

void Transcript::exitWindows(HTASK by, DWORD code, bool ended) {
    Json j;
    j["event"] = "exitwindows";
    j["by"] = taskName(by);
    if (LOWORD(code) == EW_RESTARTWINDOWS)
        j["code"] = "EW_RESTARTWINDOWS";
    else
        j["code"] = code;
    j["ended"] = ended;
    write(j);
}

void Transcript::taskExit(HTASK, const std::string& name, int code) {
    Json j;
    j["event"] = "exit";
    j["task"] = name;
    j["code"] = code;
    write(j);
}

} // namespace orvo
