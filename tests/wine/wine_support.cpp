/*
 * Runs child programs under a time limit, builds the Windows 3.1 programs with Open Watcom and
 * drives them on a Wine desktop. Process starts and ends a child; run() wraps it, collects the
 * output through a temporary file and serves both the wmake calls and the Wine and xdotool
 * commands. WineDesktop::start() must succeed before the input and probe methods are used, since
 * they need the environment and folders it sets up. The view of the windows comes back as a
 * tab-separated file, which parseProbe() turns into TopWindow and Control records for the find
 * functions.
 */
#include "wine_support.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace winetest {

namespace {

// A file that cannot be opened reads as empty text, and probe() relies on this: when no file was
// written it reports no windows.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // The file is read in binary, so a line ending in CR LF still carries its CR here; "a\r\n"
        // becomes "a".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Empty fields are kept, so n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b". parseProbe()
// needs this, because an empty title or text must still count as a field.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Text without leading digits gives 0; a minus sign is honoured, as coordinates may be negative.
int toInt(const std::string& field) {
    return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

} // namespace

namespace {

// The program `name` on the search path `path`, or empty.
fs::path searchPath(const std::string& name, const std::string& path) {
    std::istringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty())
            continue;
        fs::path candidate = fs::path(dir) / name;
        // Directories pass the X_OK test too, so the candidate must also be a regular file.
        if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
            return candidate;
    }
    return {};
}

} // namespace

fs::path findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    return searchPath(name, path ? path : "");
}

Environment currentEnvironment() {
    Environment env;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        // Splits at the first "=", so a value that itself holds "=" stays whole.
        size_t eq = text.find('=');
        if (eq != std::string::npos)
            env[text.substr(0, eq)] = text.substr(eq + 1);
    }
    return env;
}

// ---- Process ---------------------------------------------------------

Process::Process(const std::vector<std::string>& argv, const Environment& env, const fs::path& dir,
                 const fs::path& output, int extraFd) {
    std::vector<std::string> envText;
    for (const auto& [name, value] : env)
        envText.push_back(name + "=" + value);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The pointers are taken only now that envText is complete: a vector that grows moves its
    // strings, and earlier pointers would dangle. Both pointer lists end in a null, as posix_spawn
    // requires.
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added. Standard input is
    // /dev/null, so a program that reads it meets end of file instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Standard error shares the open file of standard output, and with it one write position, so
    // neither overwrites the other's text. This must follow the opening of descriptor 1.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The child finds the extra descriptor under the fixed number 3, whatever its number is here.
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    // Comes after the output file is opened, so a relative output path counts from this process's
    // folder and not from dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // A process group of its own, so that ending it ends what it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's own pid; kill() depends on this when it
    // signals -pid_.
    posix_spawnattr_setpgroup(&attr, 0);

    // The program is looked for on the child's PATH, not on this one's.
    fs::path program = argv[0];
    if (argv[0].find('/') == std::string::npos) {
        auto path = env.find("PATH");
        program = searchPath(argv[0], path == env.end() ? "" : path->second);
    }
    // When the program is not found or cannot be spawned, pid_ stays -1 and started() returns
    // false.
    pid_t pid = -1;
    if (!program.empty() &&
        posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), envp.data()) == 0)
        pid_ = pid;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) {
    // The source gives up the pid, otherwise its destructor would kill the process that now
    // belongs to this object.
    other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The process held so far is ended first, since its pid is about to be overwritten. The
        // self-assignment test above keeps an object from killing its own child.
        kill();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Process::~Process() {
    kill();
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so later calls answer from the stored status. A process
    // that did not start gives no value.
    if (status_ || pid_ <= 0)
        return status_;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // Exit code 3 gives 3; an end by SIGKILL, signal 9, gives -1009. Exit codes are 0 to
            // 255, so the two ranges cannot meet.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
            return status_;
        }
        // Tested after waitpid, so even a timeout of zero looks at the child once. Running out of
        // time leaves the child running; ending it is up to kill() or the destructor.
        if (r < 0 || std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Process::kill() {
    // The guard matters: with pid_ at -1 the call below would signal process 1, and with 0 this
    // process's own group. After the child has been reaped its number may belong to another
    // process.
    if (pid_ <= 0 || status_)
        return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so waiting without a limit is short; it reaps the child and leaves
    // no zombie.
    waitpid(pid_, &status, 0);
    status_ = -1000 - SIGKILL;
}

RunResult run(const std::vector<std::string>& argv, const Environment& env, const fs::path& dir,
              std::chrono::milliseconds timeout) {
    static int counter = 0;
    // The pid keeps test programs that run at the same time apart, the counter the calls within
    // one of them.
    fs::path output = fs::temp_directory_path() /
                      ("orvo-run-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    RunResult result;
    {
        // The block ends the Process before the output is read. After a timeout its destructor
        // kills and reaps the child first, and the text written up to then is still returned.
        Process p(argv, env, dir, output);
        if (!p.started()) {
            result.output = "cannot start " + argv[0];
            return result;
        }
        std::optional<int> code = p.wait(timeout);
        // -999 lies outside both the exit codes and the signal values, which start at -1001.
        result.code = code ? *code : -999;
    }
    result.output = readFile(output);
    std::error_code ec;
    fs::remove(output, ec);
    return result;
}

// ---- TempDir ---------------------------------------------------------

TempDir::TempDir(const std::string& prefix) {
    // mkdtemp replaces the six X's in place, so it needs a writable string. On failure path_ stays
    // empty, which start() checks.
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Setting ORVO_WINE_KEEP to whatever value, even an empty one, leaves the folder in place for
    // inspection.
    if (!path_.empty() && std::getenv("ORVO_WINE_KEEP") == nullptr)
        fs::remove_all(path_, ec);
}

// ---- The Open Watcom build --------------------------------------------

std::optional<Environment> watcomEnvironment() {
    const char* watcom = std::getenv("WATCOM");
    if (watcom == nullptr || *watcom == '\0')
        return std::nullopt;
    Environment env = currentEnvironment();
    fs::path root = watcom;
    // With WATCOM=/opt/watcom the PATH begins /opt/watcom/binl64:/opt/watcom/binl, ahead of the
    // inherited entries. Process looks programs up on this PATH, which is how wmake is found.
    env["PATH"] = (root / "binl64").string() + ":" + (root / "binl").string() + ":" + env["PATH"];
    return env;
}

const WatcomBuild& buildWithWatcom() {
    static WatcomBuild build;
    // Static, so the folder with the built programs lasts until the test program exits and
    // build.dir stays valid for callers.
    static std::optional<TempDir> dir;
    static bool tried = false;
    if (tried)
        return build;
    // Set before the work starts, so a failure is remembered as well: later calls return the same
    // log instead of building again.
    tried = true;

    std::optional<Environment> env = watcomEnvironment();
    if (!env) {
        build.log = "WATCOM is not set";
        return build;
    }
    dir.emplace("orvo-watcom-");
    build.dir = dir->path();
    const std::string source = ORVO_SOURCE_DIR;
    const std::string makefile = source + "/win16build/makefile";
    for (const char* target : {"orvo.exe", "testapps"}) {
        // wmake runs in the temporary folder and is told through SRC where the sources are. The
        // first target that fails ends the build, with its output and code in the log; -999 there
        // means it ran out of time.
        RunResult r =
            run({"wmake", "-h", "-f", makefile, "SRC=" + source, target}, *env, build.dir);
        build.log += r.output;
        if (r.code != 0) {
            build.log += "wmake " + std::string(target) + " ended with " + std::to_string(r.code);
            return build;
        }
    }
    build.ok = true;
    return build;
}

// ---- The probe ---------------------------------------------------------

const Control* TopWindow::control(unsigned id) const {
    for (const Control& c : controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// The order of lines carries the structure: a "child" line belongs to the last "top" line before
// it, and one that comes before the first "top" is dropped.
std::vector<TopWindow> parseProbe(const std::string& text) {
    std::vector<TopWindow> windows;
    for (const std::string& line : splitLines(text)) {
        std::vector<std::string> f = splitTabs(line);
        // Index 10 is the highest one read below, so shorter lines, such as one cut off while
        // being written, are skipped.
        if (f.size() < 11)
            continue;
        if (f[0] == "top") {
            TopWindow w;
            w.handle = static_cast<unsigned>(toInt(f[1]));
            w.visible = f[2] == "1";
            w.iconic = f[3] == "1";
            w.hasParent = f[4] == "1";
            w.left = toInt(f[5]);
            w.top = toInt(f[6]);
            w.right = toInt(f[7]);
            w.bottom = toInt(f[8]);
            w.className = f[9];
            w.title = f[10];
            windows.push_back(w);
        } else if (f[0] == "child" && !windows.empty()) {
            Control c;
            c.id = static_cast<unsigned>(toInt(f[1]));
            c.visible = f[2] == "1";
            c.enabled = f[3] == "1";
            c.checked = toInt(f[4]);
            c.left = toInt(f[5]);
            c.top = toInt(f[6]);
            c.right = toInt(f[7]);
            c.bottom = toInt(f[8]);
            c.className = f[9];
            c.text = f[10];
            windows.back().controls.push_back(c);
        }
    }
    return windows;
}

// The result points into the caller's vector, which must outlive it; the result of probe() has to
// be stored before it is searched.
const TopWindow* findWindow(const std::vector<TopWindow>& windows, const std::string& title) {
    for (const TopWindow& w : windows) {
        if (w.visible && w.title == title)
            return &w;
    }
    return nullptr;
}

const TopWindow* findWindowWithControl(const std::vector<TopWindow>& windows, unsigned id,
                                       const std::string& className) {
    for (const TopWindow& w : windows) {
        if (!w.visible)
            continue;
        // Only the first control with this id is looked at; if its class differs, the window is
        // passed over.
        const Control* c = w.control(id);
        if (c != nullptr && c->className == className)
            return &w;
    }
    return nullptr;
}

std::vector<std::string> readLog(const fs::path& file) {
    return splitLines(readFile(file));
}

// ---- WineDesktop ---------------------------------------------------------

std::string WineDesktop::start(const fs::path& programs) {
    // Checked before anything is started, so a missing tool leaves nothing behind. The import
    // program is not in the list, as only screenshot() needs it.
    for (const char* tool : {"wine", "wineboot", "wineserver", "Xvfb", "xdotool"}) {
        if (findProgram(tool).empty())
            return std::string(tool) + " is not installed";
    }
    root_.emplace("orvo-wine-");
    if (root_->path().empty())
        return "no temporary folder";

    // The X server picks a free display and writes its number to the
    // pipe once it accepts connections.
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    // Keeps the read end out of the programs started from here.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xserver_ =
        Process({"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                currentEnvironment(), root_->path(), root_->path() / "xvfb.log", fds[1]);
    // With this copy of the write end closed, an Xvfb that dies shows up as end of file below
    // instead of costing the full 20 seconds.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // Waits at most 200 ms at a time, so that the deadline is tested even when nothing
        // arrives.
        if (poll(&p, 1, 200) <= 0)
            continue;
        char c;
        // Reads up to the newline that ends the number: "99\n" gives the display ":99". End of
        // file ends the loop too, and an empty number is then reported with the server's log.
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        return "Xvfb did not start: " + readFile(root_->path() / "xvfb.log");
    display_ = ":" + number;

    // Setting this also tells the destructor that there may be a wineserver to end.
    prefix_ = root_->path() / "prefix";
    env_ = currentEnvironment();
    env_["DISPLAY"] = display_;
    env_["WINEPREFIX"] = prefix_.string();
    env_["WINEARCH"] = "win32";
    env_["WINEDEBUG"] = "-all";
    // No offer to install Mono or Gecko into the new prefix.
    env_["WINEDLLOVERRIDES"] = "mscoree,mshtml=";

    RunResult boot = run({"wineboot", "-i"}, env_, root_->path(), std::chrono::seconds(180));
    if (boot.code != 0)
        return "wineboot failed: " + boot.output;
    // One virtual desktop the size of a VGA screen, so that every window
    // lives inside one X window and Wine itself manages activation.
    for (const std::vector<std::string>& reg :
         {std::vector<std::string>{"reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop",
                                   "/d", "Default", "/f"},
          std::vector<std::string>{"reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v",
                                   "Default", "/d", "640x480", "/f"}}) {
        RunResult r = wine(reg);
        if (r.code != 0)
            return "wine reg failed: " + r.output;
    }
    // The session that wineboot left running keeps the desktop it has;
    // the next program starts a new one, and with it the virtual desktop.
    run({"wineserver", "-k"}, env_, root_->path(), std::chrono::seconds(30));

    testFolder_ = prefix_ / "drive_c" / "ORVOTEST";
    fs::create_directories(testFolder_);
    for (const char* name : {"orvo", "testapp", "probe"}) {
        // launch() and probe() use the upper-case names in Unix paths, where case can matter, so
        // orvo.exe is stored as ORVO.EXE.
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::error_code ec;
        fs::copy_file(programs / (std::string(name) + ".exe"), testFolder_ / (upper + ".EXE"),
                      fs::copy_options::overwrite_existing, ec);
        if (ec)
            return "cannot copy " + std::string(name) + ".exe: " + ec.message();
    }
    return "";
}

WineDesktop::~WineDesktop() {
    // Wine is ended while its X server still runs, then the X server; root_ is destroyed after
    // this body, so the folder is removed once both are down. A prefix_ that is set implies that
    // root_ is too.
    if (!prefix_.empty())
        run({"wineserver", "-k"}, env_, root_->path(), std::chrono::seconds(30));
    xserver_.kill();
}

fs::path WineDesktop::winIni() const {
    return prefix_ / "drive_c" / "windows" / "win.ini";
}

RunResult WineDesktop::wine(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"wine"};
    argv.insert(argv.end(), args.begin(), args.end());
    // During start() the test folder is not set yet, and the reg commands run in the root folder
    // instead.
    return run(argv, env_, testFolder_.empty() ? root_->path() : testFolder_,
               std::chrono::seconds(60));
}

RunResult WineDesktop::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, env_, root_->path(), std::chrono::seconds(20));
}

Process WineDesktop::launch(const std::string& program, const std::vector<std::string>& args,
                            const std::string& outputName) {
    std::vector<std::string> argv{"wine", (testFolder_ / program).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // The caller owns the process, which is killed when the returned object goes away. Reusing an
    // outputName overwrites the earlier output.
    return Process(argv, env_, testFolder_, root_->path() / outputName);
}

std::vector<TopWindow> WineDesktop::probe() {
    // A new name for each probe, P1.TXT, P2.TXT and so on, so a probe that fails yields no windows
    // rather than the previous ones. The program gets the Windows path of the same file that is
    // read back here.
    std::string name = "P" + std::to_string(++probeCount_) + ".TXT";
    wine({(testFolder_ / "PROBE.EXE").string(), "C:\\ORVOTEST\\" + name});
    fs::path file = testFolder_ / name;
    std::vector<TopWindow> windows = parseProbe(readFile(file));
    std::error_code ec;
    fs::remove(file, ec);
    return windows;
}

const std::string& WineDesktop::desktopWindow() {
    // Only a window that was found is remembered; after a failed search the next call looks again.
    if (desktopWindow_.empty()) {
        RunResult found = xdotool({"search", "--name", "Wine desktop"});
        std::vector<std::string> ids = splitLines(found.output);
        // The output holds error messages as well, so its first line counts as a window id only
        // when xdotool succeeded.
        if (found.code == 0 && !ids.empty())
            desktopWindow_ = ids.front();
    }
    return desktopWindow_;
}

void WineDesktop::click(int x, int y) {
    // Relative to the desktop's X window, whose client area is the
    // Windows screen; the X server's root when it cannot be found.
    const std::string& window = desktopWindow();
    if (window.empty()) {
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
    } else {
        // With --sync the click waits until the pointer has moved; otherwise it could land at the
        // old position.
        xdotool({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y),
                 "click", "1"});
    }
}

void WineDesktop::type(const std::string& text) {
    // The text is passed as a single argument without a shell, so blanks and quotes arrive
    // unchanged.
    xdotool({"type", "--delay", "40", text});
}

void WineDesktop::key(const std::string& name) {
    xdotool({"key", name});
}

bool WineDesktop::screenshot(const fs::path& png) {
    if (findProgram("import").empty())
        return false;
    std::string window = desktopWindow().empty() ? "root" : desktopWindow();
    // import runs in the root folder, so a relative png path counts from there, and that folder is
    // removed with the object.
    return run({"import", "-window", window, png.string()}, env_, root_->path()).code == 0;
}

void WineDesktop::pause(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

} // namespace winetest
