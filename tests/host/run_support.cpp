/*
 * Runs programs as child processes for the host tests and collects their exit status and output.
 * runOrvo finds the binary, completes the arguments and starts a Child whose streams go to two
 * files in the run's folder. It polls until the child exits or the time is up, stops it, and only
 * then reads and deletes the files. Child owns the process: running() reaps a normal exit and
 * records its status, and stop() builds on that.
 */
#include "run_support.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace hosttest {

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts a process; in the child, standard output and error go to the
// files, `extraFd` (if any) stays open as descriptor 3.
int spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
          const std::map<std::string, std::string>& env, const fs::path& outFile,
          const fs::path& errFile, int extraFd) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    // The parent leaves here, also with -1 from a failed fork, which running() treats as not
    // running.
    if (pid != 0)
        return pid;
    // The child. A sanitized build's leak checker would report the
    // suppressions it used on standard error, which the tests read.
    std::string lsan = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
    // An existing value is kept in front: "a=1" becomes "a=1:print_suppressions=0".
    setenv("LSAN_OPTIONS", (lsan.empty() ? "" : lsan + ":").append("print_suppressions=0").c_str(),
           1);
    // Applied after the line above, so a caller's own LSAN_OPTIONS wins.
    for (const auto& [name, value] : env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    // Both files are opened before chdir, so relative paths still resolve against the parent's
    // folder.
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and buffered output copied from the test process. Status 126
    // means the setup failed, 127 below that execv did.
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0)
        _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    // A descriptor that is already 3 must be left alone: dup2 would do nothing and close would
    // then lose it.
    if (extraFd >= 0 && extraFd != 3) {
        dup2(extraFd, 3);
        close(extraFd);
    }
    // These pointers lead into the strings of argv, which must not change before execv.
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(127);
}

} // namespace

std::optional<fs::path> orvoBinary() {
    // An empty ORVO_BINARY counts as unset; a set one is taken without checking that it exists.
    if (const char* b = std::getenv("ORVO_BINARY"); b && *b)
        return fs::path(b);
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    // build/tests/host_tests beside build/orvo.
    fs::path candidate = self.parent_path().parent_path() / "orvo";
    if (fs::exists(candidate, ec))
        return candidate;
    return std::nullopt;
}

Run runOrvo(const std::vector<std::string>& givenArgs, const fs::path& folder,
            const std::map<std::string, std::string>& env, int timeoutSeconds, Check check) {
    Run r;
    auto binary = orvoBinary();
    if (!binary) {
        // The status stays -1, so the caller sees a failed run with the reason in err.
        r.err = "orvo is not built";
        return r;
    }
    std::vector<std::string> args = givenArgs;
    auto has = [&](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    if (check == Check::Repaint && has("--script") && !has("--check-repaint")) {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() : "run";
        // A parameterized test's name contains slashes; "Runs/ScriptedRuns.X/switch" becomes the
        // single folder name "Runs-ScriptedRuns-X-switch".
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '-';
        // Put at the front so that it stays ahead of any "--" and the words after it.
        args.insert(
            args.begin(),
            {"--check-repaint", (fs::path(::testing::TempDir()) / "orvo-repaint" / name).string()});
    }
    fs::path out = folder / ".orvo-stdout", err = folder / ".orvo-stderr";
    {
        Child child(*binary, args, folder, env, out, err);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (child.running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r.status = child.stop(5);
    }
    r.out = slurp(out);
    r.err = slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

Child::Child(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
             const std::map<std::string, std::string>& env, const fs::path& outFile,
             const fs::path& errFile, int extraFd)
    : pid_(spawn(program, args, folder, env, outFile, errFile, extraFd)) {}

Child::~Child() {
    stop(5);
}

bool Child::running() {
    if (reaped_ || pid_ <= 0)
        return false;
    int status = 0;
    // WNOHANG makes this a poll. A status can be collected only once, so reaped_ keeps later calls
    // from waiting on the pid again.
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        reaped_ = true;
        // Exit code 3 gives 3; death by a signal gives -1.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    // Zero means still running. An error from waitpid counts as not running and leaves the status
    // at -1.
    return r == 0;
}

int Child::stop(int seconds) {
    // A child already reaped gets no signal, since its pid may belong to another process by now.
    // This also lets the destructor call stop() again after runOrvo has.
    if (!running())
        return status_;
    kill(pid_, SIGTERM);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        // Waiting without a limit is fine here because SIGKILL cannot be caught or ignored.
        waitpid(pid_, &status, 0);
        reaped_ = true;
        status_ = -1;
    }
    return status_;
}

void copyDesktops(const fs::path& to) {
    fs::copy(fs::path(ORVO_SOURCE_DIR) / "tests" / "desktops", to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace hosttest
