/*
 * Runs one simulated Windows from start to end, rebuilding it whenever it ends with a restart.
 * run() makes a System and starts the program, then alternates between draining messages, starting
 * what was asked for and letting the driver wait for input. Start requests pass through
 * pendingStart_, which is read both by the shell loop and by the idle hook that tasks call while
 * waiting. The end or restart of Windows arrives in run() as an exception, thrown through whatever
 * was running.
 */
#include "session.h"

#include "desktop/install.h"
#include "dosscreen.h"
#include "kernel/resources.h"
#include "kernel/state.h"
#include "screen.h"
#include "transcript.h"
#include "user/exitwindows.h"
#include "user/internal.h"
#include "user/state.h"

namespace orvo {

namespace kernel = win16::kernel;

long long defaultScriptClock() {
    return *win16::desktop::parseClock("1992-04-06 09:00:00");
}

// What the tasks call when they all wait: a start the shell was asked for
// comes first, then the driver's input.
class Session::Idle : public win16::FrontEnd {
  public:
    explicit Idle(Session& session) : session_(session) {}
    bool idle() override {
        // The request is copied and cleared before the start, because the started program can wait
        // and enter idle() again; a slot still full would then start another copy each time.
        if (session_.pendingStart_) {
            std::string line = *session_.pendingStart_;
            session_.pendingStart_.reset();
            session_.startProgram(line);
            return true;
        }
        return session_.driver_ && session_.driver_->idle();
    }

  private:
    Session& session_;
};

// The windowed run's report of what became of Windows.
class Session::Report : public win16::Observer {
  public:
    // The system takes a single observer, so this one stands in front of the transcript and has to
    // pass on each call it receives. `next` is null when no transcript is written.
    Report(std::ostream& out, win16::Observer* next) : out_(out), next_(next) {}
    // What the transcript hears (a windowed run may write one too).
    void message(HTASK from, HWND to, UINT msg, WPARAM wParam, LPARAM lParam, bool posted,
                 bool delivered) override {
        if (next_)
            next_->message(from, to, msg, wParam, lParam, posted, delivered);
    }
    void windowChanged(HTASK by, HWND window, const std::string& change) override {
        if (next_)
            next_->windowChanged(by, window, change);
    }
    void exec(HTASK by, const std::string& command, UINT show, UINT result) override {
        if (next_)
            next_->exec(by, command, show, result);
    }
    void profileWrite(HTASK by, const std::string& file, const std::string& section,
                      const std::string& key, const std::string& value, bool ok) override {
        if (next_)
            next_->profileWrite(by, file, section, key, value, ok);
    }
    void exitWindows(HTASK by, DWORD code, bool ended) override {
        if (next_)
            next_->exitWindows(by, code, ended);
    }
    void taskExit(HTASK task, const std::string& name, int code) override {
        if (next_)
            next_->taskExit(task, name, code);
    }
    void exitWindowsRefused(HTASK by, DWORD code, HWND refusing) override {
        if (next_)
            next_->exitWindowsRefused(by, code, refusing);
        out_ << "orvo: " << (LOWORD(code) == EW_RESTARTWINDOWS ? "Restart" : "Exit")
             << " Windows was refused";
        // The refusing window may no longer exist; the line then ends without a name.
        if (win16::user::Window* w = win16::user::window(refusing))
            out_ << " by \"" << w->text << "\" (task " << taskName(w->task) << ")";
        out_ << "; Windows goes on" << std::endl;
    }
    void ended(int status) { out_ << "orvo: Windows ended, exit code " << status << std::endl; }
    void restarted() { out_ << "orvo: Windows was restarted" << std::endl; }

  private:
    std::ostream& out_;
    win16::Observer* next_;
};

void Session::setReport(std::ostream* report) {
    reportTo_ = report;
}

Session::Session(win16::desktop::Description description, long long startTime)
    : description_(std::move(description)), startTime_(startTime),
      idle_(std::make_unique<Idle>(*this)) {}

// The scope goes before the system it was made for. Both are reset by hand because idle_ and
// report_, declared later, would otherwise be destroyed while the system still points to them.
Session::~Session() {
    scope_.reset();
    system_.reset();
}

void Session::makeSystem() {
    win16::Config config = description_.config();
    config.startTime = startTime_;
    // Read before the old system is destroyed; 0 on the first call.
    DWORD clock = system_ ? system_->user->clock : 0;
    scope_.reset();
    system_.reset();
    system_ = std::make_unique<win16::System>(config);
    scope_ = std::make_unique<win16::SystemScope>(*system_);
    // Time goes on across a restart of Windows.
    system_->user->clock = clock;
    win16::desktop::installDesktop(description_);
    kernel::registerModule({"ORVO", &WinMain, &kernel::programResources(), true});
    system_->observer = transcript_;
    if (reportTo_) {
        // On a restart this frees the previous Report, which is possible only because the system
        // that pointed to it is already gone.
        report_ = std::make_unique<Report>(*reportTo_, transcript_);
        system_->observer = report_.get();
    }
    system_->frontEnd = idle_.get();
    // The shell starts the task list as Windows 3.1's does: SC_TASKLIST
    // gives no point, a double-click on the desktop gives the one clicked.
    win16::user::userState().taskListHandler = [this](HWND, int x, int y) {
        // A click at 120, 80 gives the command line "120 80"; a negative coordinate gives an empty
        // one.
        requestStart(x < 0 || y < 0 ? std::string() : std::to_string(x) + " " + std::to_string(y));
    };
    if (driver_)
        driver_->systemStarted();
}

// There is one slot, not a queue: a second request made before the first is taken replaces it.
void Session::requestStart(const std::string& commandLine) {
    pendingStart_ = commandLine;
}

void Session::startProgram(const std::string& commandLine) {
    const kernel::Module* module = kernel::findModule("ORVO");
    if (!module)
        return;
    if (transcript_) {
        Json j;
        j["event"] = "start";
        j["commandLine"] = commandLine;
        transcript_->write(j);
    }
    kernel::StartResult r = kernel::startProgram(*module, commandLine, SW_SHOWNORMAL);
    lastExit_ = r.exitCode;
}

void Session::settle() {
    // The shell's loop, as the system's own task.
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        // PeekMessage returns true for WM_QUIT too; it is dropped so that the shell keeps draining
        // the queue.
        if (m.message == WM_QUIT)
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

void Session::shellLoop() {
    for (;;) {
        settle();
        if (pendingStart_) {
            std::string line = *pendingStart_;
            pendingStart_.reset();
            startProgram(line);
            continue;
        }
        // Without a driver the loop ends once nothing is pending. A request made inside idle() is
        // taken on the next pass, after the messages have settled.
        if (!driver_ || !driver_->idle())
            return;
    }
}

SessionResult Session::finish(bool windowsEnded, DWORD code) {
    SessionResult r;
    r.windowsEnded = windowsEnded;
    if (windowsEnded) {
        // Only the low byte survives, as in a DOS exit code: 0x0142 gives 0x42, that is 66.
        r.status = LOWORD(code) & 0xFF;
    } else {
        for (kernel::Task* t : kernel::tasks())
            if (t->module && t->running)
                r.programWaiting = true;
        // A waiting program outranks an earlier exit code. Otherwise the low byte of the last one
        // counts, so -1 becomes 255, and no code at all becomes 0.
        r.status = r.programWaiting ? 3 : (lastExit_.value_or(0) & 0xFF);
    }
    // The hook comes before writeEnd() so that the end line carries the status it returns.
    if (beforeEnd_)
        r.status = beforeEnd_(r.status);
    writeEnd(r.status, windowsEnded);
    return r;
}

void Session::writeEnd(int status, bool windowsEnded) {
    if (!transcript_ || !system_)
        return;
    transcript_->write(screenState());
    Json j;
    j["event"] = "end";
    j["running"] = windowsEnded ? std::vector<std::string>() : runningTasks();
    j["status"] = status;
    transcript_->write(j);
}

SessionResult Session::run(const std::string& commandLine) {
    makeSystem();
    bool first = true;
    for (;;) {
        try {
            if (first) {
                // Cleared before the start, since the program may restart Windows from inside it;
                // the command line is then not run a second time.
                first = false;
                startProgram(commandLine);
            }
            shellLoop();
            return finish(false, 0);
        } catch (const kernel::RunAborted&) {
            return finish(false, 0);
        } catch (const win16::WindowsEnded& e) {
            if (!e.restart()) {
                // Back in DOS.
                paintDosScreen();
                if (driver_)
                    driver_->windowsEnded();
                SessionResult r = finish(true, e.code);
                if (report_)
                    report_->ended(r.status);
                return r;
            }
            // Windows starts again on the same desktop; the program is not
            // running any more.
            if (transcript_) {
                Json j;
                j["event"] = "restart";
                transcript_->write(j);
            }
            if (report_)
                report_->restarted();
            // A request left from the old Windows would otherwise start the program on the new
            // desktop.
            pendingStart_.reset();
            lastExit_ = 0;
            makeSystem();
        }
    }
}

} // namespace orvo
