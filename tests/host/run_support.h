// Running the orvo command itself, as a person would: a child process with
// its own environment, its standard output and error kept, its exit
// status. The command is the one built beside this test (build/orvo), or
// $ORVO_BINARY.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hosttest {

struct Run {
    int status = -1; // the exit status, or -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// The orvo command to run; nullopt when it cannot be found.
std::optional<std::filesystem::path> orvoBinary();

// Whether a scripted run also proves its screen after every event.
enum class Check { Repaint, None };

// Runs orvo with `args` in `folder`; `env` adds to (or, with an empty
// value, removes from) the environment. Killed after `timeoutSeconds`.
// A run with --script gets --check-repaint too (unless it names its own,
// or `check` is Check::None): a screen that is not what a fresh repaint of
// its windows gives ends it with status 4, the pictures in the test's
// folder of the temporary directory's orvo-repaint/.
Run runOrvo(const std::vector<std::string>& args, const std::filesystem::path& folder,
            const std::map<std::string, std::string>& env, int timeoutSeconds = 60,
            Check check = Check::Repaint);

// A child process running in the background, stopped (SIGTERM, then
// SIGKILL) when it goes out of scope.
class Child {
  public:
    Child(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::filesystem::path& folder, const std::map<std::string, std::string>& env,
          const std::filesystem::path& outFile, const std::filesystem::path& errFile,
          int extraFd = -1);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running();
    // Sends SIGTERM and waits up to `seconds` for the exit; the status, or
    // -1 when it had to be killed.
    int stop(int seconds);
    int pid() const { return pid_; }

  private:
    int pid_ = -1;
    int status_ = -1;
    bool reaped_ = false;
};

// Copies the test desktops (tests/desktops) into `to`, so that what a run
// writes (WIN.INI) stays out of the source tree.
void copyDesktops(const std::filesystem::path& to);

} // namespace hosttest
