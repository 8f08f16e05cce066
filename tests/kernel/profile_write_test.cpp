// Writing profile files: each rule of WriteProfileString, that a write
// leaves every other byte as it was, atomic replacement and the observer.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <windows.h>

#include "kernel_test_support.h"
#include "observer.h"

using kerneltest::KernelTest;
namespace fs = std::filesystem;

namespace {

// Checks what a profile write does to the bytes on disk. Most tests lay down exact content, write
// through the profile calls and compare the whole file, so that a stray change elsewhere fails
// too. Others stop the write through folder rights or a file-size limit, or send it through
// symbolic links, and check that the old content or the link survives. The last one attaches a
// recorder to the system and compares the reported writes.
class ProfileWrite : public KernelTest {
  protected:
    // Gives only the path and does not create the file, so a test can start without one.
    fs::path winIni() const { return windowsDir() / "WIN.INI"; }
};

// The arguments of one write, with NULL kept apart from an empty string: a NULL value removes the
// key, a NULL key removes the section, and three NULLs are the flush.
struct Call {
    const char* section;
    const char* key;
    const char* value;
};

} // namespace

TEST_F(ProfileWrite, Rules) {
    struct Case {
        const char* rule;
        const char* before; // nullptr: no file
        Call call;
        BOOL result;
        const char* after; // nullptr: no file
    };
    // In the second row the new key lands before "; note", since comments and blank lines do not
    // count as entries. Removing section a also takes its comment ;c, up to the next header. A
    // value with a line break would add a line of its own to the file, here a section header, and
    // a key "k=v" would read back as key k.
    const Case cases[] = {
        {"an existing key is replaced in place, keeping its spelling",
         "[S]\r\n  MyKey = old \r\nz=1\r\n",
         {"s", "MYKEY", "new"},
         TRUE,
         "[S]\r\nMyKey=new\r\nz=1\r\n"},
        {"a new key goes after the section's last entry",
         "[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n",
         {"A", "n", "v"},
         TRUE,
         "[a]\r\nx=1\r\nn=v\r\n; note\r\n\r\n[b]\r\ny=2\r\n"},
        {"a key without = gets its value",
         "[a]\r\nNoEquals\r\n",
         {"a", "noequals", "v"},
         TRUE,
         "[a]\r\nNoEquals=v\r\n"},
        {"a new key in an empty section goes after its header",
         "[a]\r\n[b]\r\n",
         {"a", "k", "v"},
         TRUE,
         "[a]\r\nk=v\r\n[b]\r\n"},
        {"a new section goes at the end after a blank line",
         "[a]\r\nx=1\r\n",
         {"new", "k", "v"},
         TRUE,
         "[a]\r\nx=1\r\n\r\n[new]\r\nk=v\r\n"},
        {"a missing file is created",
         nullptr,
         {"App3", "key5", "string5"},
         TRUE,
         "[App3]\r\nkey5=string5\r\n"},
        {"the value loses its leading blanks only",
         "[a]\r\n",
         {"a", "k", "  v  "},
         TRUE,
         "[a]\r\nk=v  \r\n"},
        {"an empty value writes key=", "[a]\r\nk=1\r\n", {"a", "k", ""}, TRUE, "[a]\r\nk=\r\n"},
        {"a NULL value removes the key",
         "[a]\r\nk=1\r\nj=2\r\n",
         {"a", "K", nullptr},
         TRUE,
         "[a]\r\nj=2\r\n"},
        {"a NULL key removes the section",
         "[a]\r\nx=1\r\n;c\r\n[b]\r\ny=2\r\n",
         {"A", nullptr, "x"},
         TRUE,
         "[b]\r\ny=2\r\n"},
        {"removing what is not there changes nothing",
         "[a]\r\nx=1",
         {"b", nullptr, nullptr},
         TRUE,
         "[a]\r\nx=1"},
        {"removing from a missing file creates nothing",
         nullptr,
         {"a", "k", nullptr},
         TRUE,
         nullptr},
        {"the flush returns TRUE and writes nothing",
         "[a]\r\n",
         {nullptr, nullptr, nullptr},
         TRUE,
         "[a]\r\n"},
        {"a NULL section with a key fails", "[a]\r\n", {nullptr, "k", "v"}, FALSE, "[a]\r\n"},
        {"a line break in a value is refused",
         "[a]\r\n",
         {"a", "k", "1\r\n[evil]"},
         FALSE,
         "[a]\r\n"},
        {"a key holding = is refused", "[a]\r\n", {"a", "k=v", "1"}, FALSE, "[a]\r\n"},
        {"a section holding ] is refused", "[a]\r\n", {"a]b", "k", "1"}, FALSE, "[a]\r\n"},
        {"an empty key is refused", "[a]\r\n", {"a", " ", "1"}, FALSE, "[a]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The rows share one folder, so a file left by the row before would spoil those that start
        // without one.
        fs::remove(winIni());
        if (c.before)
            kerneltest::writeFile(winIni(), c.before);
        EXPECT_EQ(WriteProfileString(c.call.section, c.call.key, c.call.value), c.result);
        // A row without an after text demands that no file exists, which is stricter than an empty
        // one.
        if (c.after)
            EXPECT_EQ(kerneltest::readFile(winIni()), c.after);
        else
            EXPECT_FALSE(fs::exists(winIni()));
    }
}

TEST_F(ProfileWrite, EveryOtherByteStaysAsItWas) {
    struct Case {
        const char* rule;
        // A std::string, because some rows hold NUL bytes that a C string would cut off.
        std::string before;
        Call call;
        std::string after;
    };
    // Longer than 65535, so a line length held in 16 bits would damage it.
    const std::string longLine(70000, 'L');
    // The NUL is added as a single character, as a literal would end at it. This block is placed
    // once before and once after the changed section, so copying is tested on both sides of the
    // edit.
    const std::string odd = std::string("[other]\r\n\xe9t\xe9=\xff\xfe\r\nzero=a") + '\0' +
                            "b\r\ngarbage line without equals\r\n" + longLine + "\r\n";
    // An added line takes the line end of the entry it follows: z=3 comes after "y=2" and gets LF,
    // though x=1 ends in CR LF. If the last line has no end, it is given one to part it from the
    // new key, and the new key then becomes the last line without an end.
    const Case cases[] = {
        {"no final line end, value changed", "[a]\r\nx=1", {"a", "x", "22"}, "[a]\r\nx=22"},
        {"no final line end, key added", "[a]\r\nx=1", {"a", "y", "3"}, "[a]\r\nx=1\r\ny=3"},
        {"no final line end, section added",
         "[a]\r\nx=1",
         {"b", "y", "3"},
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=3\r\n"},
        {"LF and CR LF mixed: each line keeps its own",
         "[a]\nx=1\r\ny=2\n[b]\r\n",
         {"a", "z", "3"},
         "[a]\nx=1\r\ny=2\nz=3\n[b]\r\n"},
        {"LF lines: a replaced value keeps LF",
         "[a]\nx=1\ny=2\n",
         {"a", "x", "9"},
         "[a]\nx=9\ny=2\n"},
        {"a Ctrl-Z mark stays last",
         "[a]\r\nx=1\r\n\x1a",
         {"b", "k", "v"},
         "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n\x1a"},
        {"high bytes, NUL bytes, unknown and very long lines elsewhere",
         odd + "[a]\r\nx=1\r\n",
         {"a", "x", "2"},
         odd + "[a]\r\nx=2\r\n"},
        {"the same with a new key",
         "[a]\r\nx=1\r\n" + odd,
         {"a", "y", "\xe9"},
         "[a]\r\nx=1\r\ny=\xe9\r\n" + odd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        kerneltest::writeFile(winIni(), c.before);
        EXPECT_TRUE(WriteProfileString(c.call.section, c.call.key, c.call.value));
        EXPECT_EQ(kerneltest::readFile(winIni()), c.after);
    }
}

// The names are written in one spelling and read in another, so section, key and file name must
// each match ignoring case. The length 21 counts the commas too: 7 + 1 + 11 + 1 + 1.
TEST_F(ProfileWrite, WrittenValuesReadBack) {
    EXPECT_TRUE(
        WritePrivateProfileString("Orvo RuvirEdids", "Tool0", "Notepad,notepad.exe,0", "ORVO.INI"));
    EXPECT_TRUE(fs::exists(windowsDir() / "ORVO.INI"));
    char buffer[64];
    EXPECT_EQ(
        GetPrivateProfileString("orvo ruviredids", "TOOL0", "", buffer, sizeof buffer, "orvo.ini"),
        21);
    EXPECT_STREQ(buffer, "Notepad,notepad.exe,0");
    EXPECT_TRUE(WriteProfileString("Windows", "Beep", "yes"));
    EXPECT_EQ(GetProfileString("windows", "beep", "", buffer, sizeof buffer), 3);
}

// Three reasons to fail: a folder that does not exist, a drive letter the test sets nothing up
// for, and AUX, a DOS device name even with an extension.
TEST_F(ProfileWrite, AFileNamedInAMissingFolderIsNotWritten) {
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "C:\\NOFOLDER\\X.INI"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "Q:\\X.INI"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "C:\\WINDOWS\\AUX.INI"));
    // A failed write must not leave the missing folder behind as a side effect.
    EXPECT_FALSE(fs::exists(driveC() / "NOFOLDER"));
}

// The same write in a child process that gives up root's rights first, so
// that a read-only folder stops it as it stops any other user.
TEST_F(ProfileWrite, AReadOnlyFolderLeavesTheOldFileWhole) {
    const std::string before = "[a]\r\nx=1\r\n";
    kerneltest::writeFile(winIni(), before);
    // The child may go on as another user, who needs to pass through this folder to reach WIN.INI.
    fs::permissions(driveC(), fs::perms::all, fs::perm_options::add);
    // Listing and reading stay possible, but no file can be created or renamed in the folder,
    // which is what replacing the old file needs.
    fs::permissions(windowsDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    // Rights given up with setuid do not come back, so this is done in a child and the test
    // process keeps its own.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group must change first, because after setuid the process no longer has the right to
        // change it. The child leaves with _exit so that it does not run the test program's own
        // exit work a second time.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        char value[8] = "";
        GetProfileString("a", "x", "", value, sizeof value);
        if (value[0] != '1')
            ::_exit(4); // the file must still be readable for the test to mean anything
        // The exit code is turned round: 0 means the write was refused, as the test wants.
        BOOL ok = WriteProfileString("a", "x", "2");
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Put back before any check that can end the test, so the folder can be changed and removed
    // again.
    fs::permissions(windowsDir(), fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the write succeeded, 3: could not drop rights, 4: could not read";
    EXPECT_EQ(kerneltest::readFile(winIni()), before);
    // WIN.INI must be the only entry, so a temporary file left behind fails the test.
    EXPECT_EQ(std::distance(fs::directory_iterator(windowsDir()), fs::directory_iterator()), 1);
}

// A write that fails half-way (here the file-size limit stops it) leaves
// the old file as it was and no temporary file behind.
TEST_F(ProfileWrite, AFailedWriteLeavesTheOldFileWhole) {
    // The comment line brings the file to 2012 bytes, well over the limit of 1000 set below, so
    // the new copy cannot be written in full.
    const std::string before = "[a]\r\nx=1\r\n" + std::string(2000, ';') + "\r\n";
    kerneltest::writeFile(winIni(), before);
    struct sigaction ignore {
    }, old{};
    // By default this signal ends the process. When it is ignored, the write call returns an error
    // instead, which the code under test has to handle.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    struct rlimit limit {
    }, saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Starting from the saved limits keeps the hard limit as it was; only the soft one is lowered,
    // and that can be raised again without special rights.
    limit = saved;
    limit.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is only stored here and checked once the limit and the signal are restored, since
    // both also affect files the test program itself writes.
    BOOL ok = WriteProfileString("a", "x", "2");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(kerneltest::readFile(winIni()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(windowsDir()), fs::directory_iterator()), 1);
}

// The target lies in a separate temporary folder, outside the drive. The read must act as if there
// were no file, and the write must fail and leave both the target and the link alone.
TEST_F(ProfileWrite, ALinkLeadingOutOfTheDriveIsNeitherReadNorWritten) {
    kerneltest::TempFolder outside;
    kerneltest::writeFile(outside.path() / "host.ini", "[a]\r\nx=secret\r\n");
    fs::create_symlink(outside.path() / "host.ini", windowsDir() / "escape.ini");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("a", "x", "none", buffer, sizeof buffer, "ESCAPE.INI"), 4);
    EXPECT_STREQ(buffer, "none");
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "changed", "ESCAPE.INI"));
    EXPECT_EQ(kerneltest::readFile(outside.path() / "host.ini"), "[a]\r\nx=secret\r\n");
    EXPECT_TRUE(fs::is_symlink(windowsDir() / "escape.ini"));
}

// Renaming a new file over link.ini would turn the link into a plain file and leave real.ini old,
// so the replacement has to happen at the link's target.
TEST_F(ProfileWrite, AWriteThroughALinkInsideTheDriveKeepsTheLink) {
    kerneltest::writeFile(driveC() / "real.ini", "[a]\r\nx=1\r\n");
    fs::create_symlink(driveC() / "real.ini", windowsDir() / "link.ini");
    EXPECT_TRUE(WritePrivateProfileString("a", "x", "2", "LINK.INI"));
    EXPECT_TRUE(fs::is_symlink(windowsDir() / "link.ini"));
    EXPECT_EQ(kerneltest::readFile(driveC() / "real.ini"), "[a]\r\nx=2\r\n");
}

TEST_F(ProfileWrite, ReportsEachWriteToTheObserver) {
    struct Write {
        // Own copies, so the record stays valid after the reporting call returns.
        std::string file, section, key, value;
        bool ok;
        bool operator==(const Write&) const = default;
    };
    struct Recorder : win16::Observer {
        std::vector<Write> writes;
        void profileWrite(HTASK, const std::string& file, const std::string& section,
                          const std::string& key, const std::string& value, bool ok) override {
            writes.push_back({file, section, key, value, ok});
        }
    } recorder;
    // The system holds a pointer to a local object, so it must be cleared before the recorder goes
    // out of scope.
    system().observer = &recorder;
    WriteProfileString("Orvo", "Tool1", "x");
    WritePrivateProfileString("s", "k", nullptr, "C:\\NOFOLDER\\A.INI");
    WriteProfileString(nullptr, nullptr, nullptr); // the flush is not a write
    WriteProfileString("Orvo", nullptr, nullptr);
    system().observer = nullptr;
    // Four calls give three records. A failed write is reported too, with ok false, the file name
    // appears as the caller gave it, and a NULL key or value arrives as an empty string.
    const std::vector<Write> expected = {
        {"WIN.INI", "Orvo", "Tool1", "x", true},
        {"C:\\NOFOLDER\\A.INI", "s", "k", "", false},
        {"WIN.INI", "Orvo", "", "", true},
    };
    EXPECT_EQ(recorder.writes, expected);
}
