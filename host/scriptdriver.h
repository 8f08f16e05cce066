// The script front end: headless, it plays a script's events as mouse and
// keyboard input whenever every task waits, one event (or a few that only
// look) at a time, advancing the simulated clock as a person's pace would.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "script.h"
#include "session.h"

namespace orvo {

class Animation;
class Transcript;

// A control's text as the script names it: without the "&" of mnemonics.
std::string withoutMnemonics(const std::string& text);
// The first control below `top` (depth first, as `click ID` and
// `click "TEXT"` search) with that id, or that text; 0 for none.
HWND findControl(HWND top, bool byId, int id, const std::string& text);

// A scroll bar's parts along it, in pixels from its start.
struct ScrollBarLayout {
    bool vertical = false;
    RECT rect{};    // on the screen
    int length = 0; // the whole bar
    int arrow = 0;  // each arrow's length
    int thumbStart = 0, thumbEnd = 0;
};
ScrollBarLayout scrollBarLayout(HWND bar);
// The screen differed from a fresh repaint of its windows (--check-repaint):
// what differed, after which event, and where the pictures were written.
class RepaintMismatch : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ScriptDriver : public Driver {
  public:
    // The time between two events, in milliseconds: more than the
    // double-click time, so that two clicks in a row stay two clicks.
    static constexpr DWORD kEventGap = 600;
    // The time between a press and its release within one event.
    static constexpr DWORD kPressTime = 50;

    ScriptDriver(const Script& script, Session& session, Transcript& transcript)
        : script_(script), session_(session), transcript_(transcript) {}

    // Plays the next event; false once the script has ended. An event that
    // cannot be carried out throws ScriptError naming its line.
    bool idle() override;

    // Takes a frame of the screen whenever the events so far have settled.
    void setAnimation(Animation* animation) { animation_ = animation; }
    // Before every event and once the script has ended, compares the
    // screen with a fresh repaint of every window (user/repaintcheck.h); a
    // difference writes the pictures into `folder` and throws
    // RepaintMismatch. The check changes nothing the run shows.
    void checkRepaints(const std::filesystem::path& folder) { checkFolder_ = folder; }

  private:
    // True when the event gave the tasks something to do.
    bool play(const ScriptEvent& e);
    [[noreturn]] void fail(const ScriptEvent& e, const std::string& what) const;
    HWND activeWindow(const ScriptEvent& e) const;
    POINT clientPoint(const ScriptEvent& e) const;
    HWND findControl(const ScriptEvent& e, HWND top) const;
    void click(POINT screen);
    void scroll(const ScriptEvent& e);
    void activate(const ScriptEvent& e);
    void choose(const ScriptEvent& e);
    void advance(DWORD ms);
    void checkScreen();

    const Script& script_;
    Session& session_;
    Transcript& transcript_;
    size_t next_ = 0;
    Animation* animation_ = nullptr;
    std::optional<std::filesystem::path> checkFolder_;
    int checks_ = 0;
};

} // namespace orvo
