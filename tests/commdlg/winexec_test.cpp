// WinExec: what a command line starts, the results and error codes, the
// search order, the show command, and that no path leaves its drive.
#include <filesystem>

#include "desktop_programs.h"
#include "fixture.h"
#include "kernel/state.h"
#include "kernel/task.h"
#include "kernel/winexec.h"
#include "user/internal.h"

namespace cdtest {

namespace {

// What probeMain() saw on its last run. The defaults differ from a real run: ran is false and
// cmdShow is -1, which is no show command.
struct ProbeRun {
    bool ran = false;
    std::string commandLine;
    int cmdShow = -1;
    HINSTANCE instance = 0;
};
// An entry point is a plain function with no room for a context pointer, so it reports through
// this static. It outlives the test, which is why SetUp() resets it.
ProbeRun& probe() {
    static ProbeRun run;
    return run;
}

// The entry point of a module with code of its own, as ORVO.EXE is.
int probeMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    probe() = ProbeRun{true, cmdLine, cmdShow, instance};
    return 7;
}

// Fills the drives with empty files, so the results below follow from names and places, not from
// contents. TOOL.EXE lies in C:\APPS, which a bare name reaches only if that is the current
// directory.
class Exec : public WindowsTest {
  protected:
    void SetUp() override {
        for (const char* f :
             {"c/WINDOWS/NOTEPAD.EXE", "c/WINDOWS/README.TXT", "c/WINDOWS/CONTROL.EXE",
              "c/WINDOWS/PROBE.EXE", "c/WINDOWS/BADPROG.EXE", "c/WINDOWS/SYSTEM/SYSEDIT.EXE",
              "c/APPS/TOOL.EXE", "c/APPS/EDIT.COM", "c/APPS/GO.BAT", "c/APPS/NOEXT",
              "c/COMMAND.COM", "d/GAMES/SOL.EXE", "outside/SECRET.EXE"})
            file(f);
        folder("c/APPS/DIR.EXE");
        // The folder outside stands beside c and d in root_, so it is on neither drive and only
        // these links lead to it. The file loop has already made C:\APPS, which must exist before
        // a link can go in it.
        fs::create_symlink(root_ / "outside" / "SECRET.EXE", driveC() / "APPS" / "LINK.EXE");
        fs::create_directory_symlink(root_ / "outside", driveC() / "OUT");
        boot();
        // The module name PROBE matches C:\WINDOWS\PROBE.EXE, so that starting that file runs
        // probeMain().
        win16::kernel::registerModule(win16::kernel::Module{"PROBE", &probeMain, nullptr, false});
        desktopStarts().clear();
        probe() = ProbeRun{};
    }

    static bool started(UINT result) { return result > 32; }
};

} // namespace

TEST_F(Exec, ResultsTable) {
    // expected and desktopFile are independent: BADPROG.EXE expects 11 and still names a desktop
    // file, because the desktop was asked and its refusal is what WinExec returns. A null
    // desktopFile means that the desktop must not be asked at all.
    struct Case {
        const char* command;
        UINT expected;           // 0: an instance handle (> 32)
        const char* desktopFile; // the desktop program asked for, if any
        const char* tail;
        const char* proves;
    };
    // In the third row the two leading blanks and the three after the name are dropped, while the
    // double blank inside the tail and the one at its end stay.
    const Case cases[] = {
        {"notepad.exe readme.txt", 0, "NOTEPAD.EXE", "readme.txt",
         "found in the Windows directory"},
        {"notepad", 0, "NOTEPAD.EXE", "", "no extension: .EXE"},
        {"  NOTEPAD.EXE   two  blanks ", 0, "NOTEPAD.EXE", "two  blanks ",
         "blanks before the tail are not part of it; the rest is kept"},
        {"sysedit", 0, "SYSEDIT.EXE", "", "found in the SYSTEM directory"},
        {"C:\\APPS\\TOOL", 0, "TOOL.EXE", "", "a path without extension gets .EXE"},
        {"d:\\games\\sol.exe", 0, "SOL.EXE", "", "another drive, names in any case"},
        {"tool", 2, nullptr, nullptr, "not in the current, Windows or SYSTEM directory"},
        {"missing.exe", 2, nullptr, nullptr, "no such file"},
        {"C:\\NOPE\\NOTEPAD.EXE", 3, nullptr, nullptr, "no such directory"},
        {"X:\\PROG.EXE", 3, nullptr, nullptr, "no such drive"},
        {"readme.txt", 11, nullptr, nullptr, "a text file is not a program"},
        {"C:\\APPS\\NOEXT.", 11, nullptr, nullptr, "a name ending in a dot gets no .EXE"},
        {"C:\\APPS\\DIR.EXE", 2, nullptr, nullptr, "a directory is no program file"},
        {"BADPROG.EXE", 11, "BADPROG.EXE", "", "the desktop's answer for a file it cannot run"},
        {"", 2, nullptr, nullptr, "an empty command line"},
        {"CON", 2, nullptr, nullptr, "a device name is no file"},
        {"a*.exe", 2, nullptr, nullptr, "wildcards name no file"},
        {"C:\\APPS\\LINK.EXE", 3, nullptr, nullptr, "a link out of the drive is refused"},
        {"C:\\OUT\\SECRET.EXE", 3, nullptr, nullptr, "a directory link out of the drive too"},
        {"C:\\..\\outside\\SECRET.EXE", 3, nullptr, nullptr, "'..' at the root stays on the drive"},
        {"/etc/passwd", 3, nullptr, nullptr, "a host path is a DOS path on the drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.proves) + ": \"" + c.command + "\"");
        // Both lists are emptied for each row, so the counts of one below can only come from this
        // row's call.
        desktopStarts().clear();
        recorder_.execs.clear();
        UINT result = WinExec(c.command, SW_SHOWNORMAL);
        if (c.expected == 0)
            EXPECT_GT(result, 32u);
        else
            EXPECT_EQ(result, c.expected);
        if (c.desktopFile) {
            ASSERT_EQ(desktopStarts().size(), 1u);
            EXPECT_EQ(desktopStarts()[0].fileName, c.desktopFile);
            EXPECT_EQ(desktopStarts()[0].tail, c.tail);
            EXPECT_EQ(desktopStarts()[0].show, UINT(SW_SHOWNORMAL));
        } else {
            EXPECT_TRUE(desktopStarts().empty());
        }
        // A refused start is recorded too, once, with the command line as it was given, leading
        // blanks included.
        ASSERT_EQ(recorder_.execs.size(), 1u);
        EXPECT_EQ(recorder_.execs[0].command, c.command);
        EXPECT_EQ(recorder_.execs[0].show, UINT(SW_SHOWNORMAL));
        EXPECT_EQ(recorder_.execs[0].result, result);
        EXPECT_EQ(recorder_.execs[0].by, win16::kernel::currentTaskHandle());
    }
}

// Asks findProgramFile() directly, so the chosen path can be compared and no program is started.
TEST_F(Exec, SearchOrder) {
    struct Case {
        const char* current;
        std::vector<const char*> files;
        const char* found; // nullptr: not found
        const char* proves;
    };
    const Case cases[] = {
        {"C:\\APPS",
         {"c/APPS/DUAL.EXE", "c/WINDOWS/DUAL.EXE", "c/WINDOWS/SYSTEM/DUAL.EXE"},
         "C:\\APPS\\DUAL.EXE",
         "the current directory first"},
        {"C:\\",
         {"c/WINDOWS/DUAL.EXE", "c/WINDOWS/SYSTEM/DUAL.EXE"},
         "C:\\WINDOWS\\DUAL.EXE",
         "then the Windows directory"},
        {"D:\\",
         {"c/WINDOWS/SYSTEM/DUAL.EXE"},
         "C:\\WINDOWS\\SYSTEM\\DUAL.EXE",
         "then the SYSTEM directory, from another drive too"},
        {"C:\\APPS", {"c/DUAL.EXE"}, nullptr, "the root is not searched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proves);
        // All four places are cleared first, as the rows share one disk. The copy in C:\WINDOWS
        // left by the second row would otherwise be found before the SYSTEM one that the third row
        // expects.
        for (const char* dir :
             {"c/APPS/DUAL.EXE", "c/WINDOWS/DUAL.EXE", "c/WINDOWS/SYSTEM/DUAL.EXE", "c/DUAL.EXE"})
            fs::remove(root_ / dir);
        for (const char* f : c.files)
            file(f);
        // Stops the test on failure, since the search would otherwise run from the previous row's
        // directory and prove nothing.
        ASSERT_EQ(win16::kernel::kernelState().drives.setCurrentDirectory(c.current),
                  win16::kernel::PathError::None);
        win16::kernel::ProgramFile found = win16::kernel::findProgramFile("dual");
        if (c.found) {
            EXPECT_EQ(found.error, 0u);
            EXPECT_EQ(found.dosPath, c.found);
        } else {
            EXPECT_EQ(found.error, 2u);
        }
    }
}

TEST_F(Exec, ModulesGetTheTailAndTheShowCommand) {
    UINT result = WinExec("probe.exe first second", SW_SHOWMINIMIZED);
    EXPECT_GT(result, 32u);
    EXPECT_TRUE(probe().ran);
    EXPECT_EQ(probe().commandLine, "first second");
    EXPECT_EQ(probe().cmdShow, SW_SHOWMINIMIZED);
    EXPECT_EQ(probe().instance, HINSTANCE(result));
    ASSERT_EQ(recorder_.execs.size(), 1u);
    EXPECT_EQ(recorder_.execs[0].result, result);
    // No settle() comes before this, so the module must have run and ended by the time WinExec
    // returns. The exit carries the module's name, not the file's.
    EXPECT_EQ(recorder_.exits, std::vector<std::string>{"PROBE"});
}

TEST_F(Exec, ProgramsStartInTheStateAskedForBeforeWinExecReturns) {
    struct Case {
        const char* command;
        UINT show;
        const char* caption; // the window that must exist at once
        bool visible;
        bool iconic;
    };
    const Case cases[] = {
        {"control", SW_SHOWNORMAL, "Control Panel", true, false},
        {"control", SW_SHOWMINIMIZED, "Control Panel", true, true},
        {"control", SW_HIDE, "Control Panel", false, false},
        {"C:\\APPS\\EDIT.COM", SW_SHOWNORMAL, "EDIT", true, false},
        {"c:\\apps\\go.bat x", SW_SHOWMINNOACTIVE, "GO", true, true},
        {"C:\\COMMAND.COM", SW_SHOWNORMAL, "MS-DOS Prompt", true, false},
        {"notepad", SW_SHOWMINIMIZED, "NOTEPAD.EXE", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " show " + std::to_string(c.show));
        UINT result = WinExec(c.command, c.show);
        ASSERT_GT(result, 32u);
        // FindWindow also finds hidden windows, which the SW_HIDE row needs; windowCalled() skips
        // them.
        HWND w = FindWindow(nullptr, c.caption);
        ASSERT_NE(w, 0);
        EXPECT_EQ(bool(IsWindowVisible(w)), c.visible);
        EXPECT_EQ(bool(IsIconic(w)), c.iconic);
        win16::kernel::Task* t = win16::kernel::task(GetWindowTask(w));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->instance, HINSTANCE(result)) << "the result is the task's instance";
        EXPECT_NE(GetWindowTask(w), win16::kernel::currentTaskHandle());
        // Three rows look for the caption Control Panel, so each window must go before the next
        // row, or FindWindow could return the old one. settle() then gives the task its turn to
        // end.
        DestroyWindow(w);
        settle();
        EXPECT_FALSE(t->running) << "the task ends with its window";
    }
}

} // namespace cdtest
