// GetVersion, the Windows and System directories, GetFreeSpace, procedure
// instances and GetFileTitle.
#include <commdlg.h>
#include <cstring>
#include <gtest/gtest.h>
#include <windows.h>

#include "kernel_test_support.h"

using kerneltest::KernelTest;

TEST_F(KernelTest, VersionIsWindows310OnDos50) {
    DWORD v = GetVersion();
    // The low word holds the Windows version with the major number in its low byte; the high word
    // holds the DOS version the other way round, so 5.0 is 0x0500.
    EXPECT_EQ(LOWORD(v), 0x0A03);
    EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
    EXPECT_EQ(HIWORD(v), 0x0500);
}

TEST_F(KernelTest, WindowsAndSystemDirectories) {
    struct Case {
        UINT size;
        const char* expected; // "#" when the buffer is untouched
        UINT result;
    };
    // On success the result leaves out the terminator: 10 characters fit in 11 bytes. A buffer of
    // 10 is too small, so it stays untouched and the result is 11, the size needed.
    const Case windows[] = {
        {144, "C:\\WINDOWS", 10}, {11, "C:\\WINDOWS", 10}, {10, "#", 11}, {0, "#", 11}};
    for (const Case& c : windows) {
        char buffer[144] = "#";
        EXPECT_EQ(GetWindowsDirectory(buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.expected);
    }
    char buffer[144] = "#";
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    // The 17 characters need 18 bytes with the terminator, so a size of 17 fails.
    EXPECT_EQ(GetSystemDirectory(buffer, 17), 18u);
}

TEST_F(KernelTest, FreeSpaceComesFromTheConfiguration) {
    EXPECT_EQ(GetFreeSpace(0), DWORD(config_.freeMemory));
    EXPECT_EQ(GetFreeSpace(GMEM_NOT_BANKED), DWORD(config_.freeMemory));
}

namespace {
int CALLBACK sampleProc() {
    return 7;
}
} // namespace

TEST(ProcInstance, IsTheProcedureItself) {
    // No thunk is made: the pointer comes back unchanged and can be called directly.
    FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(sampleProc), 0x100);
    EXPECT_EQ(instance, reinterpret_cast<FARPROC>(sampleProc));
    EXPECT_EQ(instance(), 7);
    FreeProcInstance(instance);
}

TEST(FileTitle, Win16Results) {
    struct Case {
        const char* file;
        WORD size;
        short result;
        const char* title; // "#" when the buffer is untouched
    };
    // Zero means the title was copied, a positive result is the buffer size needed, and -1 marks a
    // name without a usable title. NOTEPAD.EXE has 11 characters, so 12 bytes are enough and 11
    // are not.
    const Case cases[] = {
        {"C:\\WINDOWS\\NOTEPAD.EXE", 64, 0, "NOTEPAD.EXE"},
        {"c:/apps/tool.com", 64, 0, "tool.com"},
        {"A:README", 64, 0, "README"},
        {"plain.txt", 64, 0, "plain.txt"},
        {"dir\\sub.dir\\name", 64, 0, "name"},
        {"C:\\WINDOWS\\NOTEPAD.EXE", 12, 0, "NOTEPAD.EXE"},
        {"C:\\WINDOWS\\NOTEPAD.EXE", 11, 12, "#"}, // too small: the size needed
        {"C:\\WINDOWS\\NOTEPAD.EXE", 0, 12, "#"},
        {"", 64, -1, "#"},
        {"C:\\WINDOWS\\", 64, -1, "#"},
        {"C:", 64, -1, "#"},
        {"C:\\DIR/", 64, -1, "#"},
        {"C:\\*.EXE", 64, -1, "#"},
        {"C:\\A[1].TXT", 64, -1, "#"},
        {"C:\\A?.TXT", 64, -1, "#"},
        {"C:\\WINDOWS\\..", 64, -1, "#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + std::to_string(c.size));
        char buffer[64] = "#";
        EXPECT_EQ(GetFileTitle(c.file, buffer, c.size), c.result);
        EXPECT_STREQ(buffer, c.title);
    }
    EXPECT_EQ(GetFileTitle(nullptr, nullptr, 0), -1);
    // A null buffer of size 0 asks for the size: X.TXT is 5 characters plus the terminator.
    EXPECT_EQ(GetFileTitle("C:\\X.TXT", nullptr, 0), 6);
}
