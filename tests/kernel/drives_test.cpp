// The drives: DOS paths to host files, never outside the drive's folder.
#include <gtest/gtest.h>

#include "kernel/drives.h"
#include "kernel/state.h"
#include "kernel_test_support.h"

using kerneltest::KernelTest;
using win16::kernel::DriveTable;
using win16::kernel::PathError;
namespace fs = std::filesystem;

namespace {

// Adds known files and three links to the drive: two that lead to a folder outside it and one that
// stays inside. The base constructor has already built the system when these are created, so the
// tests rely on lookups that see the host folder as it is at the time of the call.
class Drives : public KernelTest {
  protected:
    Drives() {
        // The mixed-case host names differ from the spellings the tests ask for, so a match shows
        // that case was ignored and that the host's own spelling came back.
        kerneltest::writeFile(windowsDir() / "Win.Ini", "[windows]\r\n");
        kerneltest::writeFile(driveC() / "Data" / "Notes.TXT", "x");
        fs::create_directories(outside_.path() / "secret");
        kerneltest::writeFile(outside_.path() / "secret" / "passwd", "root");
        // One link is to a directory and one straight to a file, since a path can leave the folder
        // in a middle part or in its last part.
        fs::create_symlink(outside_.path() / "secret", driveC() / "out");
        fs::create_symlink(outside_.path() / "secret" / "passwd", driveC() / "pw.txt");
        fs::create_symlink(windowsDir(), driveC() / "winlink");
    }
    DriveTable& drives() { return system().kernel->drives; }
    kerneltest::TempFolder outside_;
};

// Turns the code into text so that a failed comparison prints a name instead of a number.
const char* errorName(PathError e) {
    switch (e) {
        case PathError::None: return "None";
        case PathError::InvalidName: return "InvalidName";
        case PathError::InvalidDrive: return "InvalidDrive";
        case PathError::PathNotFound: return "PathNotFound";
        case PathError::Refused: return "Refused";
    }
    return "?";
}

} // namespace

TEST_F(Drives, StartInTheWindowsDirectory) {
    // The fixture sets only drive C:, so these values come from the configuration's defaults.
    EXPECT_EQ(drives().windowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(drives().systemDirectory(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(drives().currentDrive(), 'C');
    EXPECT_EQ(drives().currentDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(drives().drives(), std::vector<char>{'C'});
}

TEST_F(Drives, ResolveDosPaths) {
    // One path and what resolve should make of it. When error is not None, the loop checks nothing
    // else, and the remaining fields are just fillers.
    struct Case {
        const char* dosPath;
        PathError error;
        const char* fullPath; // when there is no error
        const char* host;     // relative to C:'s folder; "" when it is not checked
        bool exists;
    };
    // Relative paths start from C:\WINDOWS, the current directory of a fresh table. The full path
    // keeps the caller's letter case apart from the drive letter, while the host path takes the
    // spelling on disk: c:/windows/win.ini gives C:\windows\win.ini and WINDOWS/Win.Ini. A missing
    // last part is still a success with exists false, but a missing directory before it is
    // PathNotFound. A malformed drive such as 1: is InvalidName, while a well-formed letter with
    // no drive behind it is InvalidDrive.
    const Case cases[] = {
        // Case-insensitive lookup of every part; the host spelling is used.
        {"C:\\WINDOWS\\WIN.INI", PathError::None, "C:\\WINDOWS\\WIN.INI", "WINDOWS/Win.Ini", true},
        {"c:/windows/win.ini", PathError::None, "C:\\windows\\win.ini", "WINDOWS/Win.Ini", true},
        {"win.ini", PathError::None, "C:\\WINDOWS\\win.ini", "WINDOWS/Win.Ini", true},
        {"..\\data\\notes.txt", PathError::None, "C:\\data\\notes.txt", "Data/Notes.TXT", true},
        {"\\DATA\\.\\NOTES.TXT", PathError::None, "C:\\DATA\\NOTES.TXT", "Data/Notes.TXT", true},
        {"C:\\WINDOWS\\NEW.INI", PathError::None, "C:\\WINDOWS\\NEW.INI", "WINDOWS/NEW.INI", false},
        {"C:README.", PathError::None, "C:\\WINDOWS\\README", "WINDOWS/README", false},
        {"C:", PathError::None, "C:\\WINDOWS", "WINDOWS", true},
        // `..` at the root stays at the root.
        {"C:\\..\\..\\DATA\\NOTES.TXT", PathError::None, "C:\\DATA\\NOTES.TXT", "Data/Notes.TXT",
         true},
        {"..\\..\\..\\..", PathError::None, "C:\\", "", true},
        // A host path is read as a DOS path on the current drive.
        {"/etc/passwd", PathError::PathNotFound, "", "", false},
        {"/DATA/NOTES.TXT", PathError::None, "C:\\DATA\\NOTES.TXT", "Data/Notes.TXT", true},
        // Links: out of the folder refused, inside followed.
        {"C:\\OUT", PathError::Refused, "", "", false},
        {"C:\\OUT\\PASSWD", PathError::Refused, "", "", false},
        {"C:\\PW.TXT", PathError::Refused, "", "", false},
        {"C:\\WINLINK\\WIN.INI", PathError::None, "C:\\WINLINK\\WIN.INI", "winlink/Win.Ini", true},
        // Devices, in any part, with or without an extension.
        {"CON", PathError::InvalidName, "", "", false},
        {"c:\\nul.txt", PathError::InvalidName, "", "", false},
        {"C:\\WINDOWS\\COM1", PathError::InvalidName, "", "", false},
        {"lpt3.doc", PathError::InvalidName, "", "", false},
        {"C:\\AUX\\X", PathError::InvalidName, "", "", false},
        {"clock$", PathError::InvalidName, "", "", false},
        {"COM5", PathError::None, "C:\\WINDOWS\\COM5", "", false},
        // Characters DOS refuses, wildcards, network names, bad drives.
        {"a*b", PathError::InvalidName, "", "", false},
        {"a?b", PathError::InvalidName, "", "", false},
        {"a<b", PathError::InvalidName, "", "", false},
        {"a|b", PathError::InvalidName, "", "", false},
        {"a\"b", PathError::InvalidName, "", "", false},
        {"a+b", PathError::InvalidName, "", "", false},
        {"C:\\WINDOWS\\x:y", PathError::InvalidName, "", "", false},
        {"\x01name", PathError::InvalidName, "", "", false},
        {"...", PathError::InvalidName, "", "", false},
        {"\\\\server\\share", PathError::InvalidName, "", "", false},
        {"", PathError::InvalidName, "", "", false},
        {"1:\\x", PathError::InvalidName, "", "", false},
        {"Q:\\X", PathError::InvalidDrive, "", "", false},
        {"C:\\NODIR\\X.TXT", PathError::PathNotFound, "", "", false},
        {"C:\\DATA\\NOTES.TXT\\X", PathError::PathNotFound, "", "", false},
    };
    // The temporary folder may itself be reached through a link, so its canonical form is what the
    // results are compared with.
    fs::path root = fs::canonical(driveC());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dosPath);
        win16::kernel::ResolvedPath r = drives().resolve(c.dosPath);
        EXPECT_STREQ(errorName(r.error), errorName(c.error));
        if (c.error != PathError::None)
            continue;
        EXPECT_EQ(r.dosPath, c.fullPath);
        EXPECT_EQ(r.exists, c.exists);
        // The host path is compared before links are resolved: the winlink case expects
        // winlink/Win.Ini, not WINDOWS/Win.Ini.
        if (*c.host) {
            EXPECT_EQ(r.hostPath, root / c.host);
        }
        // Checked for every successful case, even those with no host path given: with links
        // resolved, the result must still begin with the drive's folder. The weak form is needed
        // because some of these files do not exist.
        EXPECT_TRUE(fs::weakly_canonical(r.hostPath).string().rfind(root.string(), 0) == 0);
    }
}

TEST_F(Drives, AnExactSpellingWinsOverOtherCases) {
    // Needs a host file system that tells case apart; otherwise both writes would land in one
    // file.
    kerneltest::writeFile(driveC() / "x.txt", "lower");
    kerneltest::writeFile(driveC() / "X.TXT", "upper");
    EXPECT_EQ(drives().resolve("C:\\X.TXT").hostPath.filename(), "X.TXT");
    EXPECT_EQ(drives().resolve("C:\\x.txt").hostPath.filename(), "x.txt");
    // Neither file is spelled X.txt, so the tie goes to the lower character code: X (0x58) comes
    // before x (0x78).
    EXPECT_EQ(drives().resolve("C:\\X.txt").hostPath.filename(), "X.TXT"); // first in code order
}

TEST_F(Drives, FilesDirectoriesAndTheCurrentDirectory) {
    EXPECT_TRUE(drives().isFile("C:\\DATA\\NOTES.TXT"));
    EXPECT_FALSE(drives().isFile("C:\\DATA"));
    EXPECT_TRUE(drives().isDirectory("C:\\data"));
    EXPECT_FALSE(drives().isDirectory("C:\\DATA\\NOTES.TXT"));
    // The link's target is a real file, but it lies outside the drive, so it does not count as
    // one.
    EXPECT_FALSE(drives().isFile("C:\\PW.TXT"));
    EXPECT_EQ(drives().setCurrentDirectory("..\\DATA"), PathError::None);
    EXPECT_EQ(drives().currentDirectory(), "C:\\DATA");
    EXPECT_EQ(drives().fullPath("notes.txt"), "C:\\DATA\\notes.txt");
    // Neither a file nor a refused link can become the current directory, and both failures leave
    // C:\DATA in place.
    EXPECT_EQ(drives().setCurrentDirectory("C:\\DATA\\NOTES.TXT"), PathError::PathNotFound);
    EXPECT_EQ(drives().setCurrentDirectory("C:\\OUT"), PathError::Refused);
    EXPECT_EQ(drives().currentDirectory(), "C:\\DATA");
    // fullPath works on the text alone: C:\a does not exist, yet the .. is folded away and a
    // result comes back.
    EXPECT_EQ(drives().fullPath("C:\\a\\b\\..\\c"), "C:\\a\\c");
    EXPECT_EQ(drives().fullPath("D:x"), std::nullopt);
    EXPECT_FALSE(drives().setCurrentDrive('D'));
    // hostPath needs an existing parent directory but not an existing file, so a path for a file
    // about to be created works.
    EXPECT_EQ(drives().hostPath("C:\\NODIR\\X"), std::nullopt);
    EXPECT_EQ(drives().hostPath("C:\\DATA\\NEW.TXT"), fs::canonical(driveC()) / "Data" / "NEW.TXT");
}

TEST_F(Drives, SeveralDrivesEachWithItsOwnCurrentDirectory) {
    kerneltest::TempFolder d;
    fs::create_directories(d.path() / "games");
    win16::Config cfg;
    cfg.drives['C'] = driveC();
    // The lower-case key and the trailing backslash below check that the table tidies its
    // configuration: the drive is listed as D, and the directory loses the backslash but keeps its
    // letter case.
    cfg.drives['d'] = d.path();
    cfg.windowsDirectory = "c:\\windows\\";
    DriveTable table(cfg);
    EXPECT_EQ(table.drives(), (std::vector<char>{'C', 'D'}));
    EXPECT_EQ(table.windowsDirectory(), "C:\\windows");
    EXPECT_EQ(table.currentDirectory('D'), "D:\\");
    // Setting a directory on another drive also makes that drive current, as the next line checks.
    EXPECT_EQ(table.setCurrentDirectory("D:\\GAMES"), PathError::None);
    EXPECT_EQ(table.currentDrive(), 'D');
    EXPECT_EQ(table.fullPath("C:x"), "C:\\windows\\x"); // C: keeps its own directory
    EXPECT_EQ(table.fullPath("x"), "D:\\GAMES\\x");
    EXPECT_TRUE(table.setCurrentDrive('c'));
    EXPECT_EQ(table.currentDirectory(), "C:\\windows");
    win16::Config rootWindows;
    rootWindows.drives['C'] = driveC();
    rootWindows.windowsDirectory = "C:\\";
    // A Windows directory at the root already ends in a backslash, and joining SYSTEM to it must
    // not add a second.
    EXPECT_EQ(DriveTable(rootWindows).systemDirectory(), "C:\\SYSTEM");
}

TEST_F(Drives, ListingMatchesDosWildcards) {
    fs::path dir = driveC() / "apps";
    // Besides plain names, the folder holds some that must stay hidden: one starting with a dot,
    // one with a character DOS refuses and one named after a device. Long names and names with
    // several dots are still listed.
    for (const char* name : {"a.exe", "B.COM", "readme", "c.txt", ".hidden.exe", "bad+name.exe",
                             "long name.exe", "con.exe", "x.y.exe"})
        kerneltest::writeFile(dir / name, "");
    fs::create_directories(dir / "Sub");
    // A directory with a matching extension must appear among the directories and not among the
    // files.
    fs::create_directories(dir / "zdir.exe");
    fs::create_symlink(outside_.path() / "secret" / "passwd", dir / "escape.exe");
    fs::create_symlink(outside_.path() / "secret", dir / "escapedir");

    // The blank after the semicolon is not part of the second pattern.
    auto listing = drives().list("C:\\APPS", "*.exe; *.COM");
    ASSERT_TRUE(listing);
    // Sorted without regard to case: by character code B.COM would come before a.exe.
    EXPECT_EQ(listing->files,
              (std::vector<std::string>{"a.exe", "B.COM", "long name.exe", "x.y.exe"}));
    // The patterns filter files only, so Sub is listed although it matches neither. The link that
    // leads outside is left out.
    EXPECT_EQ(listing->directories, (std::vector<std::string>{"Sub", "zdir.exe"}));
    auto all = drives().list("C:\\APPS", "*.*");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->files, (std::vector<std::string>{"a.exe", "B.COM", "c.txt", "long name.exe",
                                                    "readme", "x.y.exe"}));
    // An empty pattern lists the same files as *.*, while a lone * takes only names without an
    // extension.
    EXPECT_EQ(drives().list("C:\\APPS", "")->files, all->files);
    EXPECT_EQ(drives().list("C:\\APPS", "*")->files, std::vector<std::string>{"readme"});
    // No listing at all, as opposed to an empty one, for a missing directory or a path that names
    // a file.
    EXPECT_EQ(drives().list("C:\\NOPE", "*.*"), std::nullopt);
    EXPECT_EQ(drives().list("C:\\APPS\\A.EXE", "*.*"), std::nullopt);
}

TEST(DosPatterns, Match) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // Name and extension are matched separately, split at the last dot: a.b.exe has the extension
    // exe, so *.b fails. A ? also matches nothing at the end of a part, so A?.TXT takes A.TXT but
    // not ABC.TXT. A pattern without a dot asks for an empty extension, which is why * takes
    // readme and not readme.txt, whereas *.* takes both kinds.
    const Case cases[] = {
        {"NOTEPAD.EXE", "*.exe", true},
        {"notepad.exe", "*.EXE", true},
        {"notepad.exe", "*.com", false},
        {"readme", "*.*", true},
        {"readme", "*", true},
        {"readme.txt", "*", false},
        {"readme", "*.", true},
        {"a.b.exe", "*.exe", true},
        {"a.b.exe", "*.b", false},
        {"AB.TXT", "A?.TXT", true},
        {"A.TXT", "A?.TXT", true},
        {"ABC.TXT", "A?.TXT", false},
        {"ABC.TXT", "A??.T?T", true},
        {"file.c", "*.c??", true},
        {"x", "?", true},
        {"", "*.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win16::kernel::matchesDosPattern(c.name, c.pattern), c.match)
            << c.name << " ~ " << c.pattern;
    // In a list separated by semicolons, one matching pattern is enough.
    EXPECT_TRUE(win16::kernel::matchesDosPatterns("x.com", "*.bat;*.com;*.exe;*.pif"));
    EXPECT_FALSE(win16::kernel::matchesDosPatterns("x.txt", "*.bat;*.com;*.exe;*.pif"));
}
