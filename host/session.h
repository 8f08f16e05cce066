// A session: one simulated Windows on a desktop, the program in it, and
// the shell that starts the program and keeps the desktop going while no
// program runs. The front end (script or window) feeds the input; when
// Windows ends with EW_RESTARTWINDOWS the desktop starts again from its
// description, and the session goes on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "desktop/description.h"
#include "frontend.h"
#include "kernel/task.h"
#include "system.h"

namespace orvo {

class InputListener;
class Transcript;

// What feeds a session: FrontEnd::idle() plus what the session tells it.
class Driver : public win16::FrontEnd {
  public:
    // A new System was made (at the start, and after a restart).
    virtual void systemStarted() {}
    // Windows has ended for good and the screen shows DOS again: the
    // front end shows it for a moment before it goes.
    virtual void windowsEnded() {}
    // Who hears every input first (the recorder); null for nobody.
    virtual void setListener(InputListener* listener) { (void)listener; }
};

struct SessionResult {
    // The exit status: the program's exit code when it ended, 3 when the
    // input ended with the program still waiting, the DOS exit code when
    // Windows ended.
    int status = 0;
    bool programWaiting = false;
    bool windowsEnded = false;
};

class Session {
  public:
    // `startTime`: the clock's start (Config::startTime); 0 for the host's.
    Session(win16::desktop::Description description, long long startTime);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void setDriver(Driver* driver) { driver_ = driver; }
    void setTranscript(Transcript* transcript) { transcript_ = transcript; }
    // Where a windowed run says in one line what became of Windows: ended
    // (with the exit code), restarted, or an Exit Windows refused, and by
    // whom. A scripted run has its transcript for that instead. Set before
    // run().
    void setReport(std::ostream* report);
    // Called once when the run ends, before the final screen and end
    // lines, with the exit status; returns the status the run ends with
    // (the final screenshot that cannot be written makes it 1).
    void setBeforeEnd(std::function<int(int)> beforeEnd) { beforeEnd_ = std::move(beforeEnd); }

    win16::System& system() { return *system_; }

    // Starts the program with `commandLine`, then keeps the desktop going
    // until the driver has no more input or Windows ends.
    SessionResult run(const std::string& commandLine);

    // The shell starts the program (a double-click on the desktop, Ctrl+Esc,
    // SC_TASKLIST, the script's start) as soon as every task waits.
    void requestStart(const std::string& commandLine);
    // Starts it now, from inside the front end's idle() or the shell loop;
    // a copy that is running makes this one a second copy.
    void startProgram(const std::string& commandLine);

    // Lets every task run until none has anything to do: the shell's own
    // message loop, run by the system's task.
    void settle();

    // Writes the final screen line and the end line with `status`.
    void writeEnd(int status, bool windowsEnded = false);

  private:
    class Idle;
    class Report;
    void makeSystem();
    void shellLoop();
    SessionResult finish(bool windowsEnded, DWORD code);

    win16::desktop::Description description_;
    long long startTime_;
    std::unique_ptr<win16::System> system_;
    std::unique_ptr<win16::SystemScope> scope_;
    std::unique_ptr<Idle> idle_;
    std::unique_ptr<Report> report_;
    std::ostream* reportTo_ = nullptr;
    Driver* driver_ = nullptr;
    Transcript* transcript_ = nullptr;
    std::function<int(int)> beforeEnd_;
    std::optional<std::string> pendingStart_;
    std::optional<int> lastExit_;
};

// The date scripted runs start at when the desktop names none: Monday,
// 6 April 1992, 9 a.m., the day Windows 3.1 came out.
long long defaultScriptClock();

} // namespace orvo
