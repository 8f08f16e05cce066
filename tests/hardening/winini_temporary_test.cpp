// The temporary files WIN.INI is written through: a writer killed in the
// middle of a write leaves its ".WIN.INI.XXXXXX" behind, and the next write
// to the folder removes it, but never a file that is not such a leftover
// (another name, a link, a folder, another user's file, one a live writer
// holds), also with two writers at once. And a file rewritten by root
// keeps its owner and mode.
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <windows.h>

#include "hardening_support.h"

using namespace hardening;

namespace {

const char kSection[] = "Orvo RuvirEdids";

std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

} // namespace

TEST(WinIniTemporaries, AWriteRemovesWhatKilledWritersLeftAndNothingElse) {
    WindowsOnDisk w;
    w.boot();
    const fs::path dir = w.windowsDir();
    writeFile(w.winIni(), "[windows]\r\nload=\r\n");
    // Left by writers killed in the middle of a write.
    writeFile(dir / ".WIN.INI.Ab12Cd", "half a WIN.INI");
    writeFile(dir / ".WIN.INI.zzzzzz", "");
    // Not leftovers: other names, a folder, a link out of the drive.
    const std::vector<std::string> others = {
        ".WIN.INI.abc",   ".WIN.INI.abcdefg", ".WIN.INI.ab-cde", ".ORVO.INI.Ab12Cd",
        "WIN.INI.Ab12Cd", "WIN.INI.BAK",      ".WIN.INI.",       "README.TXT",
    };
    for (const std::string& n : others)
        writeFile(dir / n, "keep " + n);
    fs::create_directory(dir / ".WIN.INI.Dir123");
    writeFile(w.folder.path() / "outside.txt", "outside");
    fs::create_symlink(w.folder.path() / "outside.txt", dir / ".WIN.INI.Lnk123");
    // One a live writer holds: its lock is taken as a writer takes it.
    writeFile(dir / ".WIN.INI.Live01", "being written");
    int live = ::open((dir / ".WIN.INI.Live01").c_str(), O_RDWR);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Another user's (only root can give a file away).
    bool root = ::geteuid() == 0;
    if (root) {
        writeFile(dir / ".WIN.INI.Usr123", "another user's");
        ASSERT_EQ(::chown((dir / ".WIN.INI.Usr123").c_str(), 4321, 4321), 0);
    }

    ASSERT_TRUE(WriteProfileString(kSection, "Tool0", "Calc,calc.exe"));
    std::set<std::string> left = names(dir);
    EXPECT_FALSE(left.count(".WIN.INI.Ab12Cd"));
    EXPECT_FALSE(left.count(".WIN.INI.zzzzzz"));
    for (const std::string& n : others) {
        EXPECT_TRUE(left.count(n)) << n;
        EXPECT_EQ(readFile(dir / n), "keep " + n);
    }
    EXPECT_TRUE(fs::is_directory(dir / ".WIN.INI.Dir123"));
    EXPECT_TRUE(fs::is_symlink(dir / ".WIN.INI.Lnk123"));
    EXPECT_EQ(readFile(w.folder.path() / "outside.txt"), "outside");
    EXPECT_EQ(readFile(dir / ".WIN.INI.Live01"), "being written");
    if (root) {
        EXPECT_TRUE(left.count(".WIN.INI.Usr123"));
    }
    // Once its writer is gone, the next write removes it too.
    ::close(live);
    ASSERT_TRUE(WriteProfileString(kSection, "Tool1", "Notes,notepad.exe"));
    EXPECT_FALSE(names(dir).count(".WIN.INI.Live01"));
    EXPECT_NE(readFile(w.winIni()).find("Tool1=Notes,notepad.exe"), std::string::npos);
}

// Two programs writing WIN.INI at once each clean up before they write: a
// temporary file one of them is writing must never be taken for a
// leftover by the other, or its write would fail.
TEST(WinIniTemporaries, TwoWritersAtOnceNeverRemoveEachOthersFile) {
    WindowsOnDisk w;
    w.boot();
    writeFile(w.winIni(), "[windows]\r\nload=\r\n" + std::string(20000, ';') + "\r\n");
    const int writes = 300;
    auto writer = [&](const char* key) {
        return inChild([&] {
            int failed = 0;
            for (int i = 0; i < writes; ++i)
                if (!WriteProfileString(kSection, key, std::to_string(i).c_str()))
                    ++failed;
            return failed > 100 ? 100 : failed;
        });
    };
    // Both children start at once; each gives the number of its failed
    // writes as its exit status.
    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0)
        ::_exit(writer("Tool0"));
    int second = writer("Tool1");
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes of the first writer failed";
    EXPECT_EQ(second, 0) << "writes of the second writer failed";
    EXPECT_EQ(names(w.windowsDir()), std::set<std::string>{"WIN.INI"});
}

TEST(WinIniOwner, RewrittenByRootTheFileKeepsItsOwnerAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    WindowsOnDisk w;
    w.boot();
    writeFile(w.winIni(), "[windows]\r\nload=\r\n");
    ASSERT_EQ(::chown(w.winIni().c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(w.winIni().c_str(), 0640), 0);
    ASSERT_TRUE(WriteProfileString(kSection, "Tool0", "Calc,calc.exe"));
    struct stat st {};
    ASSERT_EQ(::stat(w.winIni().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(readFile(w.winIni()).find("Tool0=Calc,calc.exe"), std::string::npos);
}
