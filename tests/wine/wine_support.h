// What the Windows 3.1 build's tests need around them: child processes,
// the Open Watcom build of ORVO.EXE and its helpers, and a Wine desktop on
// a private X server that the tests look at through PROBE.EXE and click
// with xdotool.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace winetest {

namespace fs = std::filesystem;

// The program named on the PATH, or empty.
fs::path findProgram(const std::string& name);

// The environment of this process with `overrides` applied.
using Environment = std::map<std::string, std::string>;
Environment currentEnvironment();

// A child process; the destructor kills one that still runs.
class Process {
  public:
    Process() = default;
    Process(const std::vector<std::string>& argv, const Environment& env, const fs::path& dir,
            const fs::path& output, int extraFd = -1);
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    bool started() const { return pid_ > 0; }
    // The exit code once the process has ended within `timeout`; -1000 - signal
    // for a process ended by a signal.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void kill();

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct RunResult {
    int code = -1; // -999 when it did not end in time
    std::string output;
};
// Runs a program to its end (at most `timeout`), standard output and error
// together.
RunResult run(const std::vector<std::string>& argv, const Environment& env, const fs::path& dir,
              std::chrono::milliseconds timeout = std::chrono::seconds(120));

// A folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// ---- The Open Watcom build ---------------------------------------------

// The environment in which Open Watcom's tools run: WATCOM set and its
// host binaries first on the PATH. Empty when WATCOM is not set.
std::optional<Environment> watcomEnvironment();

struct WatcomBuild {
    bool ok = false;
    std::string log; // every command's output
    fs::path dir;    // ORVO.EXE, TESTAPP.EXE, PROBE.EXE
};
// Builds ORVO.EXE and the helpers with win16build/makefile in a folder of
// its own, once per test program.
const WatcomBuild& buildWithWatcom();

// ---- The probe's view of the windows -----------------------------------

struct Control {
    unsigned id = 0;
    bool visible = false;
    bool enabled = false;
    int checked = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string className;
    std::string text;
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

struct TopWindow {
    unsigned handle = 0;
    bool visible = false;
    bool iconic = false;
    bool hasParent = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string className;
    std::string title;
    std::vector<Control> controls;
    const Control* control(unsigned id) const;
};

// Parses PROBE.EXE's file.
std::vector<TopWindow> parseProbe(const std::string& text);

// ---- A Wine desktop ------------------------------------------------------

// An X server of its own (Xvfb), a fresh Wine prefix with a 640 x 480
// virtual desktop, and a folder C:\ORVOTEST in it holding the built
// programs. Everything is ended and removed with the object.
class WineDesktop {
  public:
    // Empty string when it came up, otherwise why not.
    std::string start(const fs::path& programs);
    ~WineDesktop();

    const fs::path& testFolder() const { return testFolder_; }
    fs::path winIni() const;

    // Starts a program of the test folder ("ORVO.EXE") with arguments.
    Process launch(const std::string& program, const std::vector<std::string>& args,
                   const std::string& outputName);
    // The windows as PROBE.EXE sees them now.
    std::vector<TopWindow> probe();
    // Probes until `found` returns true for the windows, at most `timeout`.
    // Returns the last windows seen.
    template <typename Pred>
    std::vector<TopWindow> waitFor(Pred found,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        std::vector<TopWindow> windows;
        for (;;) {
            windows = probe();
            if (found(windows) || std::chrono::steady_clock::now() > deadline)
                return windows;
            pause(std::chrono::milliseconds(200));
        }
    }

    // Input through the X server, at a screen point of the Windows desktop.
    void click(int x, int y);
    void type(const std::string& text);
    void key(const std::string& name);
    // Writes the Windows desktop as PNG; false when it cannot.
    bool screenshot(const fs::path& png);

    static void pause(std::chrono::milliseconds time);

  private:
    Environment env_;
    std::optional<TempDir> root_;
    fs::path prefix_;
    fs::path testFolder_;
    Process xserver_;
    std::string display_;
    std::string desktopWindow_;
    int probeCount_ = 0;

    // The X window of Wine's virtual desktop, or empty.
    const std::string& desktopWindow();
    RunResult wine(const std::vector<std::string>& args);
    RunResult xdotool(const std::vector<std::string>& args);
};

// The first visible top-level window with this title, or null.
const TopWindow* findWindow(const std::vector<TopWindow>& windows, const std::string& title);
// The first visible top-level window that holds a control with this id and
// class, or null: the task list is found by its row button.
const TopWindow* findWindowWithControl(const std::vector<TopWindow>& windows, unsigned id,
                                       const std::string& className);

// The log a TESTAPP.EXE wrote, one entry a line.
std::vector<std::string> readLog(const fs::path& file);

} // namespace winetest
