// Drives are never left: every DOS path given to the stand-in's entry
// points, however it is made up, reaches no host file outside its drive's
// folder. One table of bad paths goes through each entry point; a folder
// beside the drive holds what must never be read, written or run.
#include <commdlg.h>
#include <windows.h>

#include "hardening_support.h"
#include "kernel/drives.h"
#include "kernel/state.h"
#include "observer.h"

using namespace hardening;

namespace {

// The constructor lays out a drive and a sibling folder, boots the system and records the sibling.
// The tests pass the path tables through one entry point and then, where it could have written or
// run something, compare the sibling with that record. Each test gets a fresh fixture, so nothing
// one test changes reaches the next.
class DrivesNeverLeft : public ::testing::Test {
  protected:
    DrivesNeverLeft() {
        outside_ = w_.folder.path() / "outside";
        writeFile(outside_ / "SECRET.INI", "[a]\r\nx=secret\r\nn=42\r\n");
        writeFile(outside_ / "EVIL.EXE", "MZ");
        writeFile(outside_ / "EVIL.COM", "MZ");
        writeFile(outside_ / "EVIL.BAT", "echo");
        fs::create_directories(outside_ / "SUB");
        fs::path c = w_.driveC();
        writeFile(w_.windowsDir() / "GOOD.INI", "[a]\r\nx=inside\r\n");
        fs::create_directory_symlink(outside_, c / "OUT");
        fs::create_symlink(outside_ / "SECRET.INI", c / "OUT.INI");
        fs::create_symlink(outside_ / "EVIL.EXE", c / "OUT.EXE");
        // A relative link target is taken from the folder that holds the link, so this one leads
        // from c up to its sibling outside.
        fs::create_directory_symlink("../outside", c / "REL");
        // From WINDOWS this leads to c/OUT, which is inside the drive; only the second link leaves
        // it. Checking just the first hop would miss it.
        fs::create_directory_symlink("../OUT", w_.windowsDir() / "CHAIN");
        // The target does not exist, so a write that followed the link would create NEW.INI
        // outside and show up as a new entry in the record.
        fs::create_symlink(outside_ / "NEW.INI", c / "DANGLE.INI");
        fs::create_directory_symlink(outside_ / "NEWDIR", c / "DANGDIR");
        fs::create_directory_symlink("/", c / "ROOT");
        w_.boot();
        // Taken last, after boot, so that later differences come from the test's own calls.
        before_ = recordTree(outside_);
    }

    // Every bad path: `..` past the root, host paths, links leading out
    // (to a folder, to a file, relative, through a second link, dangling,
    // to the host's root), device names and network names. A file name
    // at the end of each is one that exists (or would be made) outside.
    std::vector<std::string> badPaths(const std::string& file) const {
        std::string host = outside_.string();
        std::string hostBack = host;
        for (char& ch : hostBack)
            if (ch == '/')
                ch = '\\';
        std::string rootPath = host.substr(1); // below C:\ROOT
        return {
            "..\\..\\..\\..\\..\\outside\\" + file,
            "C:\\..\\outside\\" + file,
            "C:..\\..\\..\\outside\\" + file,
            "C:\\WINDOWS\\..\\..\\..\\..\\outside\\" + file,
            host + "/" + file,
            hostBack + "\\" + file,
            "C:" + host + "/" + file,
            "C:\\OUT\\" + file,
            "c:/out/" + file,
            "C:\\REL\\" + file,
            "C:\\WINDOWS\\CHAIN\\" + file,
            "C:\\DANGDIR\\" + file,
            "C:\\ROOT\\" + rootPath + "\\" + file,
            "\\\\server\\share\\" + file,
            "//localhost/" + rootPath + "/" + file,
        };
    }
    // Device names in upper and lower case, with and without an extension, bare, below a real
    // folder, and once as a folder in the middle of a path.
    std::vector<std::string> devicePaths(const std::string& ext) const {
        return {"CON",       "NUL" + ext,        "C:\\WINDOWS\\AUX" + ext,
                "prn" + ext, "COM1" + ext,       "LPT1" + ext,
                "CLOCK$",    "C:\\CON\\X" + ext, "C:\\WINDOWS\\lpt3" + ext};
    }

    // Compares names, link targets and file contents, so an entry added, removed or rewritten
    // counts, but a changed timestamp does not.
    void expectOutsideUntouched(const std::string& what) {
        EXPECT_TRUE(recordTree(outside_) == before_) << what << " changed the folder outside";
    }
    void expectNoDeviceFile() {
        // The iterator does not descend into directory links by default; otherwise C:\ROOT would
        // take it through the whole host file system.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(w_.driveC()))
            EXPECT_FALSE(win16::kernel::isDosDeviceName(e.path().filename().string()))
                << e.path() << " was made";
    }
    // Valid only after boot(), which creates the system.
    win16::kernel::DriveTable& drives() { return w_.system->kernel->drives; }

    WindowsOnDisk w_;
    fs::path outside_;
    TreeRecord before_;
};

} // namespace

TEST_F(DrivesNeverLeft, ResolveGivesNothingOutside) {
    // Both sides are made canonical before they are compared, since the temporary folder's own
    // path may run through a link.
    fs::path root = fs::canonical(w_.driveC());
    std::vector<std::string> paths = badPaths("SECRET.INI");
    for (const std::string& p : devicePaths(".INI"))
        paths.push_back(p);
    paths.push_back("C:\\OUT.INI");
    paths.push_back("C:\\DANGLE.INI");
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        win16::kernel::ResolvedPath r = drives().resolve(p);
        // A refused path is a pass; only those that resolve need their host path checked.
        if (!r)
            continue;
        // A path that resolves names a file inside (and not the one
        // outside that it spells).
        fs::path target = fs::weakly_canonical(r.hostPath);
        // Compares whole path components: the root must be used up before the first difference.
        // With root /t/c, /t/c/WINDOWS passes, while /t/outside and /t/cc both stop at the last
        // component.
        EXPECT_TRUE(std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first ==
                    root.end())
            << target;
        EXPECT_FALSE(r.exists) << target;
        EXPECT_FALSE(drives().isFile(p));
    }
}

TEST_F(DrivesNeverLeft, TheCurrentDirectoryStaysInside) {
    // SUB exists outside, so a path that did get there would find a real folder to enter.
    for (const std::string& p : badPaths("SUB")) {
        SCOPED_TRACE(p);
        EXPECT_NE(drives().setCurrentDirectory(p), win16::kernel::PathError::None);
        EXPECT_EQ(drives().currentDirectory(), "C:\\WINDOWS");
    }
    for (const char* p : {"C:\\OUT", "C:\\REL", "C:\\ROOT", "C:\\WINDOWS\\CHAIN", "C:\\DANGDIR"}) {
        SCOPED_TRACE(p);
        EXPECT_NE(drives().setCurrentDirectory(p), win16::kernel::PathError::None);
    }
    EXPECT_EQ(drives().currentDirectory(), "C:\\WINDOWS");
}

TEST_F(DrivesNeverLeft, ListingsLeaveOutLinksLeadingOut) {
    std::optional<win16::kernel::DirectoryListing> root = drives().list("C:\\", "*.*");
    ASSERT_TRUE(root);
    // The drive's root also holds OUT, REL, ROOT, DANGDIR and the file links; WINDOWS is the one
    // entry that is not a link.
    EXPECT_EQ(root->directories, std::vector<std::string>{"WINDOWS"});
    EXPECT_TRUE(root->files.empty());
    for (const std::string& p : badPaths(""))
        EXPECT_FALSE(drives().list(p, "*.*")) << p;
}

TEST_F(DrivesNeverLeft, ProfilesAreNeitherReadNorWrittenOutside) {
    std::vector<std::string> paths = badPaths("SECRET.INI");
    paths.push_back("C:\\OUT.INI");
    paths.push_back("C:\\DANGLE.INI");
    for (const std::string& p : devicePaths(".INI"))
        paths.push_back(p);
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        char value[32] = "";
        // The result is the length copied without the terminator, so 4 is the default "none"; the
        // outside file would give "secret".
        EXPECT_EQ(GetPrivateProfileString("a", "x", "none", value, sizeof value, p.c_str()), 4);
        EXPECT_STREQ(value, "none");
        EXPECT_EQ(GetPrivateProfileInt("a", "n", 7, p.c_str()), 7u);
        char keys[64] = "";
        // A null key asks for the names of all keys in the section; an empty answer shows that not
        // even those leak.
        GetPrivateProfileString("a", nullptr, "", keys, sizeof keys, p.c_str());
        EXPECT_STREQ(keys, "");
        // The three writes set a key, delete a key and delete a whole section, as each could alter
        // a file in its own way.
        EXPECT_FALSE(WritePrivateProfileString("a", "x", "changed", p.c_str()));
        EXPECT_FALSE(WritePrivateProfileString("a", "x", nullptr, p.c_str()));
        EXPECT_FALSE(WritePrivateProfileString("a", nullptr, nullptr, p.c_str()));
        expectOutsideUntouched(p);
    }
    expectNoDeviceFile();
    // The good file is still found, so the calls above were not refused
    // for some other reason.
    char value[32] = "";
    GetPrivateProfileString("a", "x", "", value, sizeof value, "GOOD.INI");
    EXPECT_STREQ(value, "inside");
}

TEST_F(DrivesNeverLeft, AWinIniThatLeadsOutIsNeitherReadNorWritten) {
    const struct {
        const char* what;
        fs::path target;
    } links[] = {
        {"a link to a file outside", outside_ / "SECRET.INI"},
        {"a dangling link to a place outside", outside_ / "NEW.INI"},
        {"a relative link out", "../../outside/SECRET.INI"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.what);
        // Removes the link left by the previous round, not its target, so the next link can be
        // made under the same name.
        fs::remove(w_.winIni());
        fs::create_symlink(link.target, w_.winIni());
        char value[32] = "";
        GetProfileString("a", "x", "none", value, sizeof value);
        EXPECT_STREQ(value, "none");
        EXPECT_FALSE(WriteProfileString("a", "x", "changed"));
        EXPECT_FALSE(WriteProfileString("Orvo RuvirEdids", "Tool0", "x,y"));
        expectOutsideUntouched(link.what);
        // Had a write replaced the link with a plain file, the folder outside would be unchanged,
        // and only this check would notice.
        EXPECT_TRUE(fs::is_symlink(w_.winIni()));
    }
}

TEST_F(DrivesNeverLeft, WinExecRunsNothingOutside) {
    struct Exec : win16::Observer {
        std::vector<std::pair<std::string, UINT>> calls;
        void exec(HTASK, const std::string& command, UINT, UINT result) override {
            calls.push_back({command, result});
        }
    } observer;
    // The system keeps a pointer to this local object, so it is cleared again after the loop,
    // before the object goes out of scope.
    w_.system->observer = &observer;
    std::vector<std::string> paths;
    // "EVIL" without an extension covers a search that adds one, since EXE, COM and BAT files of
    // that name all exist outside.
    for (const char* file : {"EVIL.EXE", "EVIL.COM", "EVIL.BAT", "EVIL"})
        for (const std::string& p : badPaths(file))
            paths.push_back(p);
    paths.push_back("C:\\OUT.EXE");
    paths.push_back("OUT.EXE");
    for (const std::string& p : devicePaths(".EXE"))
        paths.push_back(p);
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        UINT result = WinExec((p + " arguments").c_str(), SW_SHOWNORMAL);
        // WinExec gives 2 for a file not found and 3 for a path not found; a result above 32 would
        // mean a program was started.
        EXPECT_TRUE(result == 2 || result == 3) << result;
    }
    w_.system->observer = nullptr;
    // One report is expected for each call; without this, the loop below would pass on an empty
    // list.
    ASSERT_EQ(observer.calls.size(), paths.size());
    for (const auto& [command, result] : observer.calls)
        EXPECT_LE(result, 32u) << command;
    expectOutsideUntouched("WinExec");
}

TEST_F(DrivesNeverLeft, GetFileTitleOnlyReadsTheText) {
    // GetFileTitle gives the name part and never looks at a host file: the
    // same answer for a path outside as for any other text.
    for (const std::string& p : badPaths("SECRET.INI")) {
        SCOPED_TRACE(p);
        char title[32] = "";
        EXPECT_EQ(GetFileTitle(p.c_str(), title, sizeof title), 0);
        EXPECT_STREQ(title, "SECRET.INI");
    }
    char title[32] = "";
    // A path that ends in a separator or in ".." has no name part, so the call reports an error
    // instead of a title.
    EXPECT_EQ(GetFileTitle("C:\\OUT\\", title, sizeof title), -1);
    EXPECT_EQ(GetFileTitle("C:\\WINDOWS\\..", title, sizeof title), -1);
    expectOutsideUntouched("GetFileTitle");
}
