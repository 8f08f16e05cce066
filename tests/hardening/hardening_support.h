// What the hardening tests share: a folder per test, a simulated Windows
// whose drive C: is in it, work done in a child process, and a record of a
// host folder's whole contents to show that nothing in it changed.
#pragma once

#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/files.h"
#include "system.h"

namespace hardening {

namespace fs = std::filesystem;
using testfiles::readFile;
using testfiles::TempFolder;
using testfiles::writeFile;

// A simulated Windows with C: on a temporary folder that holds WINDOWS\.
class WindowsOnDisk {
  public:
    WindowsOnDisk() {
        fs::create_directories(windowsDir());
        config.drives['C'] = driveC();
    }
    void boot() {
        system = std::make_unique<win16::System>(config);
        scope_ = std::make_unique<win16::SystemScope>(*system);
    }
    fs::path driveC() const { return folder.path() / "c"; }
    fs::path windowsDir() const { return driveC() / "WINDOWS"; }
    fs::path winIni() const { return windowsDir() / "WIN.INI"; }

    TempFolder folder;
    win16::Config config;
    std::unique_ptr<win16::System> system;

  private:
    std::unique_ptr<win16::SystemScope> scope_;
};

// Runs `work` in a child process and gives its exit status (the code of
// _exit, or 128 + the signal that ended it). The child never returns into
// the test.
inline int inChild(const std::function<int()>& work) {
    pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        int code = 1;
        try {
            code = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: exception: %s\n", e.what());
            code = 99;
        } catch (...) {
            std::fprintf(stderr, "child: exception\n");
            code = 99;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Gives up root's rights in a child, so that permissions stop it as they
// stop any other user. False when that is not possible.
inline bool dropRoot() {
    if (::geteuid() != 0)
        return true;
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// Every entry of a host folder, with what a link points to or a file holds.
using TreeRecord = std::map<std::string, std::string>;

inline TreeRecord recordTree(const fs::path& root) {
    TreeRecord out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string name = fs::relative(it->path(), root, ec).string();
        if (it->is_symlink(ec))
            out[name] = "link " + fs::read_symlink(it->path(), ec).string();
        else if (it->is_directory(ec))
            out[name] = "dir";
        else
            out[name] = "file " + readFile(it->path());
    }
    return out;
}

} // namespace hardening
