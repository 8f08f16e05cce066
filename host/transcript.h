// The transcript: what the run shows, one JSON object a line, each with
// "event". The observer's reports become post, send, window, exec,
// profile, exitwindows and exit lines; the front ends add start, screen,
// restart and end.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "names.h"
#include "observer.h"

namespace orvo {

class Transcript : public win16::Observer {
  public:
    explicit Transcript(std::ostream& out) : out_(out) {}

    void write(const Json& line);

    void message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                 bool delivered) override;
    void windowChanged(HTASK by, HWND window, const std::string& change) override;
    void exec(HTASK by, const std::string& command, UINT show, UINT result) override;
    void profileWrite(HTASK by, const std::string& file, const std::string& section,
                      const std::string& key, const std::string& value, bool ok) override;
    void exitWindows(HTASK by, DWORD code, bool ended) override;
    void exitWindowsRefused(HTASK by, DWORD code, HWND refusing) override;
    void taskExit(HTASK task, const std::string& name, int code) override;

  private:
    std::ostream& out_;
};

// A task's name ("ORVO", "NOTEPAD"), with "#2", "#3"... for the second and
// later tasks of the same name; "" for none.
std::string taskName(HTASK task);
// The names of the tasks still running, in the order they started (the
// system's own task left out).
std::vector<std::string> runningTasks();

} // namespace orvo
