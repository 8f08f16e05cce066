// WIN.INI is never lost: a write that fails, whatever stops it, leaves the
// old file byte for byte and no temporary file behind. Each case runs in a
// child process, so that its limits, rights and mounts end with it.
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <windows.h>

#include "hardening_support.h"

using namespace hardening;

namespace {

const char* kSection = "Orvo RuvirEdids";

// Exit codes of a case's child.
enum Outcome {
    kRefused = 0,    // the write returned FALSE
    kWritten = 1,    // the write returned TRUE
    kNoSetup = 2,    // the case could not be set up (the reason printed)
    kUnreadable = 3, // the old file could not be read before the write
    kOldChanged = 4, // FALSE, yet the file changed
    kLeftBehind = 5, // FALSE, and a temporary file is left
};

std::string oldWinIni() {
    return "[windows]\r\nload=\r\n[Orvo RuvirEdids]\r\nTool0=Calc,calc.exe\r\n" +
           std::string(300, ';') + "\r\n\xe9t\xe9=\xff\nlast line";
}

void limitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

// The write, then what it left: the old file whole and no new file in the
// folder, or the outcome that says what went wrong.
int writeAndCheck(const fs::path& windowsDir, const std::string& old,
                  const std::set<std::string>& before, const std::function<void()>& release) {
    BOOL ok = WriteProfileString(kSection, "Tool0", "Editor,edit.exe a much longer value");
    if (release)
        release();
    if (ok)
        return kWritten;
    if (readFile(windowsDir / "WIN.INI") != old)
        return kOldChanged;
    if (entries(windowsDir) != before)
        return kLeftBehind;
    return kRefused;
}

struct Case {
    const char* what;
    // Prepares the child (after the old file is written); false: not
    // possible here.
    std::function<bool(WindowsOnDisk&)> setUp;
    // Gives back, after the write, what the check needs (may be empty).
    std::function<void()> release = nullptr;
};

std::vector<int> heldDescriptors;

} // namespace

TEST(WinIniKept, AFailedWriteLeavesTheOldFileByteForByte) {
    const std::string old = oldWinIni();
    const Case cases[] = {
        {"the file-size limit stops the new file half-way",
         [&](WindowsOnDisk&) {
             limitFileSize(old.size() / 2);
             return true;
         }},
        {"the file-size limit stops the first byte",
         [&](WindowsOnDisk&) {
             limitFileSize(0);
             return true;
         }},
        {"no file descriptor is left",
         [&](WindowsOnDisk&) {
             struct rlimit limit {};
             ::getrlimit(RLIMIT_NOFILE, &limit);
             limit.rlim_cur = 64;
             if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                 return false;
             for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
                 heldDescriptors.push_back(fd);
             return true;
         },
         [] {
             for (int fd : heldDescriptors)
                 ::close(fd);
         }},
        {"the Windows folder is read-only",
         [&](WindowsOnDisk& w) {
             fs::permissions(w.windowsDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
             fs::permissions(w.winIni(), fs::perms::all, fs::perm_options::add);
             return dropRoot();
         }},
        {"WIN.INI is read-only, to another user",
         [&](WindowsOnDisk& w) {
             fs::permissions(w.windowsDir(), fs::perms::all);
             fs::permissions(w.winIni(), fs::perms::owner_read | fs::perms::group_read |
                                             fs::perms::others_read);
             return dropRoot();
         }},
        {"WIN.INI is read-only, to its owner",
         [&](WindowsOnDisk& w) {
             fs::permissions(w.winIni(), fs::perms::owner_read | fs::perms::group_read |
                                             fs::perms::others_read);
             return true;
         }},
        {"the disk is full",
         [&](WindowsOnDisk& w) {
             // A small file system of its own on the Windows folder, in a
             // mount namespace of this child; then a file fills it.
             if (::geteuid() != 0 && ::unshare(CLONE_NEWUSER) != 0)
                 return false;
             if (::unshare(CLONE_NEWNS) != 0 ||
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount("tmpfs", w.windowsDir().c_str(), "tmpfs", 0, "size=64k") != 0)
                 return false;
             writeFile(w.winIni(), old);
             std::string filler(4096, 'x');
             std::ofstream fill(w.windowsDir() / ".filler", std::ios::binary);
             while (fill.write(filler.data(), std::streamsize(filler.size())) && fill.flush()) {
             }
             fill.close();
             // The filler's last bytes may be short of the end: take a
             // few files of one byte until nothing more fits.
             for (int i = 0; i < 64; ++i) {
                 std::ofstream one(w.windowsDir() / (".one" + std::to_string(i)));
                 one << 'x';
             }
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowsOnDisk w;
        writeFile(w.winIni(), old);
        int outcome = inChild([&] {
            w.boot();
            char before[32] = "";
            GetProfileString(kSection, "Tool0", "", before, sizeof before);
            if (std::string(before) != "Calc,calc.exe")
                return int(kUnreadable);
            std::set<std::string> entriesBefore = entries(w.windowsDir());
            if (!c.setUp(w)) {
                std::printf("  %s: cannot be set up here (%s)\n", c.what, std::strerror(errno));
                return int(kNoSetup);
            }
            if (c.what == std::string("the disk is full"))
                entriesBefore = entries(w.windowsDir()); // the fillers of the new file system
            return writeAndCheck(w.windowsDir(), old, entriesBefore, c.release);
        });
        if (outcome == kNoSetup) {
            ADD_FAILURE() << "the case could not be set up";
            continue;
        }
        EXPECT_EQ(outcome, kRefused) << "1 written, 3 unreadable, 4 changed, 5 a file left behind";
        EXPECT_TRUE(readFile(w.winIni()) == old) << "WIN.INI changed";
    }
}
