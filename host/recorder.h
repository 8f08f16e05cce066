// `orvo --record FILE`: what the person at the window does, written as the
// events of a script (docs/scripts.md) that `orvo --script FILE` plays back
// on the same desktop to the same transcript. Each input is read against
// the desktop as it finds it: a click on a button of the active window is
// `click "TEXT"` (or `click ID`), on a scroll bar `scroll ID ...`, on an
// item of an open menu `choose "TEXT"`, on another application's window
// `activate "TITLE"`, anywhere else `click X Y` in the active window's
// client coordinates; two clicks within the double-click time are one
// `dblclick`, a press and a release apart `press` and `release`; keys are
// `key NAME` and runs of typed characters one `type`; Ctrl+Esc is `start`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

#include "windowinput.h"

namespace orvo {

class Recorder : public InputListener {
  public:
    // Writes to `file` (made anew now and rewritten after every event);
    // `header` is a comment saying how to play it back.
    Recorder(std::filesystem::path file, std::string header);
    // False, with the reason, when the file cannot be written.
    bool ok(std::string* error) const;

    void mouseMoved(int x, int y) override;
    void button(int x, int y, bool down, int button) override;
    void key(WORD vk, bool down) override;
    void taskListKey() override;

    // The script so far, one event a line.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    // What a press landed on, read when it went down.
    struct Press {
        POINT at{};            // on the screen
        POINT client{};        // in the active window's client area
        std::string asClick;   // the event a click there is ("click 7002")
        std::string scrollBar; // "scroll ID" when it was on a scroll bar
        DWORD time = 0;
        size_t line = 0; // where its click was written, for a double-click
    };
    std::string clickEvent(POINT at, std::string* scrollBar) const;
    std::string scrollEvent(HWND bar, POINT at) const;
    void emit(const std::string& line, DWORD gameTime);
    void flushTyped();
    void holdModifiers();
    void write();

    std::filesystem::path file_;
    std::string header_;
    std::string error_;
    std::vector<std::string> lines_;
    std::string typed_;
    std::optional<Press> press_;
    std::optional<Press> lastClick_;
    POINT mouse_{};
    // The modifiers down now; which of them were written as `hold`, and
    // which were used by another key or a click.
    bool down_[3] = {}, held_[3] = {}, used_[3] = {};
    bool capsLock_ = false;
    DWORD typedAt_ = 0; // when the run of typed characters began
    // The clock a playback has reached at the end of the last event, and
    // the real clock then.
    DWORD playClock_ = 0;
    bool started_ = false;
    bool startsList_ = false; // the next event may start the list
};

} // namespace orvo
