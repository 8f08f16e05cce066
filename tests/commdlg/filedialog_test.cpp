// The Open and Save As dialogs driven as a person drives them: what they
// show, typing a name and Enter, folders, types, wildcards, the two "must
// exist" messages, paths that leave their drive, a buffer too small, and
// each field of the result.
#include <commdlg.h>
#include <cstring>

#include "commdlg/opendlg.h"
#include "fixture.h"
#include "gdi/gdi.h"
#include "kernel/state.h"
#include "kernel/task.h"
#include "user/internal.h"
#include "user/message.h"

namespace cdtest {

using namespace win16::commdlg;

namespace {

const char kTitle[] = "Choose Filename";
// The program's filter, as it makes it from its string table.
const char kFilter[] = "Programs\0*.bat;*.com;*.exe;*.pif\0All files (*.*)\0*.*\0";

// A test queues its steps first and then calls open(), which returns only when a step has closed
// the dialog. Steps run in the order they were queued, one after another while the dialog waits
// for input, so what one step types or clicks is checked in the next.
class FileDialog : public WindowsTest {
  protected:
    void SetUp() override {
        for (const char* f : {"c/COMMAND.COM", "c/WINDOWS/NOTEPAD.EXE", "c/WINDOWS/WRITE.EXE",
                              "c/WINDOWS/SETUP.BAT", "c/WINDOWS/README.TXT", "c/WINDOWS/WIN.INI",
                              "c/WINDOWS/SYSTEM/DRIVER.EXE", "c/APPS/TOOL.EXE", "c/APPS/NOTES.TXT",
                              "c/APPS/NOEXT", "d/GAMES/SOL.EXE", "outside/SECRET.EXE"})
            file(f);
        folder("c/APPS/SUB");
        // The link lies on drive C but its target lies outside both drive folders. Tests expect it
        // to be missing from the file list and refused when typed.
        fs::create_symlink(root_ / "outside" / "SECRET.EXE", driveC() / "APPS" / "LINK.EXE");
        boot();
        // A usable record that tests change before open(). It starts in C:\WINDOWS with the first
        // filter, and asks that both path and file exist.
        ofn_.lStructSize = 72;
        ofn_.lpstrFilter = kFilter;
        ofn_.nFilterIndex = 1;
        ofn_.lpstrFile = file_;
        ofn_.nMaxFile = 255;
        ofn_.lpstrFileTitle = title_;
        ofn_.nMaxFileTitle = 255;
        ofn_.lpstrInitialDir = "C:\\WINDOWS";
        ofn_.lpstrTitle = kTitle;
        ofn_.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    }

    BOOL open() { return GetOpenFileName(&ofn_); }

    // The dialog, while it runs.
    HWND dialog() const {
        // A message box may lie over the file dialog, so being a visible dialog is not enough:
        // only the window that has the file list is taken. The result is 0 when no file dialog is
        // open, which tests use to see whether it stayed.
        for (HWND h : win16::user::topLevelWindows())
            if (IsWindowVisible(h) && win16::user::window(h)->dialog && GetDlgItem(h, kFileList))
                return h;
        return 0;
    }
    // Looked up afresh on each use, because each open() makes a new dialog and an old handle would
    // be of no use.
    HWND item(WORD id) const { return GetDlgItem(dialog(), id); }
    std::vector<std::string> files() const { return listItems(item(kFileList)); }
    std::vector<std::string> folders() const { return listItems(item(kFolderList)); }
    std::string nameText() const { return textOf(item(kNameEdit)); }

    // The name must match the list's text exactly, which is lower case. Its position in the list
    // gives the point to click. A failed ASSERT leaves only this helper, so the calling step still
    // goes on.
    void doubleClickFolder(const std::string& name) {
        std::vector<std::string> all = folders();
        auto it = std::find(all.begin(), all.end(), name);
        ASSERT_NE(it, all.end()) << name;
        POINT p = listItemPoint(item(kFolderList), int(it - all.begin()));
        doubleClickAt(p.x, p.y);
    }
    // One click puts the name in the File Name box and leaves the dialog open; with twice set, the
    // file is chosen and the dialog closes.
    void clickFile(const std::string& name, bool twice = false) {
        std::vector<std::string> all = files();
        auto it = std::find(all.begin(), all.end(), name);
        ASSERT_NE(it, all.end()) << name;
        POINT p = listItemPoint(item(kFileList), int(it - all.begin()));
        if (twice)
            doubleClickAt(p.x, p.y);
        else
            clickAt(p.x, p.y);
    }
    // Types into the File Name box (whose text is selected) and presses Enter.
    static void enter(const std::string& text) {
        // The keys go to whichever control has the focus. A step that has clicked elsewhere must
        // return to the name box first, as altKey('N') does.
        type(text);
        key(VK_RETURN);
    }
    // The message box on top of the dialog: its text.
    std::string messageText() const {
        // A box is known by being active, not being the file dialog, and having kTitle as its
        // title. A test that changes lpstrTitle therefore has to read the box itself. 0xFFFF is
        // the id of the box's text.
        HWND box = GetActiveWindow();
        if (box == dialog() || textOf(box) != kTitle)
            return "(no message box)";
        return textOf(GetDlgItem(box, 0xFFFF));
    }
    // Alt is held down around the letter so that the letter acts as a mnemonic instead of being
    // typed. It must be released, or later keys would arrive as Alt keys too.
    static void altKey(WORD letter) {
        win16::user::queueKey(VK_MENU, true);
        key(letter);
        win16::user::queueKey(VK_MENU, false);
    }
    std::string currentDirectory() const {
        return win16::kernel::kernelState().drives.currentDirectory();
    }

    // The record and both buffers last for the whole test. After a successful open(), file_ holds
    // the result, which the next open() in that test takes as its initial name unless it is
    // cleared.
    OPENFILENAME ofn_{};
    char file_[256] = "";
    char title_[256] = "";
};

} // namespace

TEST_F(FileDialog, OpensAsTheRecordSays) {
    steps_.then([&] {
        HWND d = dialog();
        ASSERT_NE(d, 0);
        EXPECT_EQ(textOf(d), kTitle);
        EXPECT_EQ(nameText(), "*.bat;*.com;*.exe;*.pif");
        // README.TXT and WIN.INI match none of the four patterns, and COMMAND.COM is in the root.
        // The rest is sorted and shown in lower case.
        EXPECT_EQ(files(), (std::vector<std::string>{"notepad.exe", "setup.bat", "write.exe"}));
        // The list holds the path from the root down, then the subdirectories. The selection is
        // the directory shown, so it is index 1, "windows", and not the last line.
        EXPECT_EQ(folders(), (std::vector<std::string>{"c:\\", "windows", "system"}));
        EXPECT_EQ(SendMessage(item(kFolderList), LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(textOf(item(kPathLabel)), "c:\\windows");
        EXPECT_EQ(comboItems(item(kTypeBox)),
                  (std::vector<std::string>{"Programs", "All files (*.*)"}));
        EXPECT_EQ(SendMessage(item(kTypeBox), CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(comboItems(item(kDriveBox)), (std::vector<std::string>{"c:", "d:"}));
        EXPECT_EQ(SendMessage(item(kDriveBox), CB_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(IsWindowVisible(item(kReadOnly))) << "OFN_HIDEREADONLY";
        EXPECT_FALSE(IsWindowVisible(item(kHelpButton))) << "no OFN_SHOWHELP";
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDOK)));
        EXPECT_EQ(GetFocus(), item(kNameEdit));
        key(VK_ESCAPE);
    });
    // FALSE with error 0 means cancelled; a refused record also gives FALSE but sets a code.
    EXPECT_FALSE(open());
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(file_, "") << "nothing is returned when cancelled";
    // Shows that the step really ran. If no dialog had opened, its checks would have been skipped
    // without a word.
    EXPECT_EQ(steps_.remaining(), 0u);
}

TEST_F(FileDialog, FoldersArePicturedOpenAndClosed) {
    // The folder list draws its items: an open folder for each directory
    // of the path, a closed one for each subdirectory, indented by level.
    const uint32_t openBack = 0x808000, closedFront = 0xFFFF00;
    steps_.then([&] {
        HWND list = item(kFolderList);
        struct Row {
            int index;
            int level;
            uint32_t colour;
        };
        for (Row r : {Row{0, 0, openBack}, Row{1, 1, openBack}, Row{2, 2, closedFront}}) {
            RECT rc{};
            SendMessage(list, LB_GETITEMRECT, WPARAM(r.index), win16::user::pointerParam(&rc));
            // The point lies 3 pixels inside the picture, both across and down. Across, there is a
            // margin of 2 and 8 more for each level, so level 2 gives left + 2 + 16 + 3 = 21.
            // Down, a picture 12 high is centred: in a row of 16 that is 2 + 3 = 5 below the top.
            POINT p{rc.left + 2 + 8 * r.level + 3, rc.top + (rc.bottom - rc.top - 12) / 2 + 3};
            // LB_GETITEMRECT answers in the list's own coordinates, while the pixel is read from
            // the whole screen.
            ClientToScreen(list, &p);
            EXPECT_EQ(win16::gdi::screen().at(p.x, p.y), r.colour) << "item " << r.index;
        }
        key(VK_ESCAPE);
    });
    EXPECT_FALSE(open());
}

TEST_F(FileDialog, InitialNamesDirectoriesAndFlags) {
    struct Case {
        const char* initialFile;
        const char* initialDir;
        DWORD flags;
        const char* nameText;
        const char* label;
        std::vector<std::string> files;
        const char* proves;
    };
    // In the second case the directory in the name wins over lpstrInitialDir. The last two cases
    // expect C:\WINDOWS although the first two showed C:\APPS, so they also depend on a cancelled
    // dialog leaving the current directory alone.
    const Case cases[] = {
        {"TOOL.EXE",
         "C:\\APPS",
         OFN_HIDEREADONLY,
         "TOOL.EXE",
         "c:\\apps",
         {"tool.exe"},
         "the file's name in its directory"},
        {"c:\\apps\\*.txt",
         "C:\\WINDOWS",
         OFN_HIDEREADONLY,
         "*.txt",
         "c:\\apps",
         {"notes.txt"},
         "a pattern with a directory"},
        {"",
         "C:\\NOSUCH",
         OFN_HIDEREADONLY,
         "*.bat;*.com;*.exe;*.pif",
         "c:\\windows",
         {"notepad.exe", "setup.bat", "write.exe"},
         "a directory that does not exist: the current one"},
        {"",
         nullptr,
         OFN_SHOWHELP,
         "*.bat;*.com;*.exe;*.pif",
         "c:\\windows",
         {"notepad.exe", "setup.bat", "write.exe"},
         "no directory: the current one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proves);
        // Sets the initial name anew for each case; an empty one makes the dialog show the
        // filter's patterns instead.
        std::strcpy(file_, c.initialFile);
        ofn_.lpstrInitialDir = c.initialDir;
        ofn_.Flags = c.flags;
        steps_.then([&] {
            EXPECT_EQ(nameText(), c.nameText);
            EXPECT_EQ(textOf(item(kPathLabel)), c.label);
            EXPECT_EQ(files(), c.files);
            // The flags are masks and IsWindowVisible gives a BOOL, so both sides are made bool; a
            // set mask need not equal 1.
            EXPECT_EQ(bool(IsWindowVisible(item(kReadOnly))), !(c.flags & OFN_HIDEREADONLY));
            EXPECT_EQ(bool(IsWindowVisible(item(kHelpButton))), bool(c.flags & OFN_SHOWHELP));
            clickOn(GetDlgItem(dialog(), IDCANCEL));
        });
        EXPECT_FALSE(open());
    }
}

TEST_F(FileDialog, TypeANameAndEnter) {
    steps_.then([&] { enter("notepad.exe"); });
    ASSERT_TRUE(open());
    EXPECT_STREQ(file_, "C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_STREQ(title_, "NOTEPAD.EXE");
    // "C:\WINDOWS\" has 11 characters, so the name starts at 11. "NOTEPAD." takes 8 more, so the
    // extension starts at 19, after the dot.
    EXPECT_EQ(ofn_.nFileOffset, 11u);
    EXPECT_EQ(ofn_.nFileExtension, 19u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialog, FoldersOpenWithADoubleClickAndFilesWithAClick) {
    steps_.then([&] { doubleClickFolder("system"); });
    steps_.then([&] {
        EXPECT_EQ(textOf(item(kPathLabel)), "c:\\windows\\system");
        // The same three lines as before, but "system" is now the end of the path and no longer a
        // subdirectory: it has no folders of its own to add.
        EXPECT_EQ(folders(), (std::vector<std::string>{"c:\\", "windows", "system"}));
        EXPECT_EQ(files(), std::vector<std::string>{"driver.exe"});
        doubleClickFolder("c:\\");
    });
    steps_.then([&] {
        // Going to the root drops the lower path lines, and the root's own folders follow in their
        // place.
        EXPECT_EQ(folders(), (std::vector<std::string>{"c:\\", "apps", "windows"}));
        EXPECT_EQ(files(), std::vector<std::string>{"command.com"});
        EXPECT_EQ(SendMessage(item(kFolderList), LB_GETCURSEL, 0, 0), 0);
        doubleClickFolder("apps");
    });
    steps_.then([&] {
        EXPECT_EQ(folders(), (std::vector<std::string>{"c:\\", "apps", "sub"}));
        EXPECT_EQ(files(), std::vector<std::string>{"tool.exe"})
            << "the link out of the drive is not listed";
        clickFile("tool.exe");
    });
    steps_.then([&] {
        // The click has only filled in the name. OK then joins it to the directory being shown,
        // C:\APPS, although the current directory is still C:\WINDOWS.
        EXPECT_EQ(nameText(), "tool.exe");
        EXPECT_EQ(currentDirectory(), "C:\\WINDOWS") << "browsing changes no directory";
        clickOn(GetDlgItem(dialog(), IDOK));
    });
    ASSERT_TRUE(open());
    EXPECT_STREQ(file_, "C:\\APPS\\TOOL.EXE");
    EXPECT_STREQ(title_, "TOOL.EXE");
    EXPECT_EQ(currentDirectory(), "C:\\APPS") << "the chosen file's directory becomes current";
}

TEST_F(FileDialog, DoubleClickAFileChoosesIt) {
    steps_.then([&] { clickFile("write.exe", true); });
    ASSERT_TRUE(open());
    EXPECT_STREQ(file_, "C:\\WINDOWS\\WRITE.EXE");
}

TEST_F(FileDialog, EnterInTheFolderListOpensTheFolder) {
    steps_.then([&] {
        SetFocus(item(kFolderList));
        // The selection starts on "windows", so one Down reaches "system". With the focus in this
        // list, Enter opens the folder and does not act on the name box.
        key(VK_DOWN);
        key(VK_RETURN);
    });
    steps_.then([&] {
        EXPECT_EQ(textOf(item(kPathLabel)), "c:\\windows\\system");
        key(VK_ESCAPE);
    });
    EXPECT_FALSE(open());
}

TEST_F(FileDialog, ChoosingATypeOrADriveRefills) {
    steps_.then([&] {
        // Alt+T moves the focus to the type box, and Down takes the second type. The name box and
        // the file list must both follow at once, without Enter.
        altKey('T'); // "List Files of &Type:"
        key(VK_DOWN);
    });
    steps_.then([&] {
        EXPECT_EQ(nameText(), "*.*");
        EXPECT_EQ(files(), (std::vector<std::string>{"notepad.exe", "readme.txt", "setup.bat",
                                                     "win.ini", "write.exe"}));
        altKey('V'); // "Dri&ves:"
        key(VK_DOWN);
    });
    steps_.then([&] {
        // Nothing has changed directory on drive D, so the dialog shows its root.
        EXPECT_EQ(textOf(item(kPathLabel)), "d:\\");
        EXPECT_EQ(folders(), (std::vector<std::string>{"d:\\", "games"}));
        doubleClickFolder("games");
    });
    steps_.then([&] { clickFile("sol.exe", true); });
    ASSERT_TRUE(open());
    EXPECT_STREQ(file_, "D:\\GAMES\\SOL.EXE");
    // nFilterIndex counts from 1, unlike the combo box's selection, so the second filter gives 2.
    EXPECT_EQ(ofn_.nFilterIndex, 2u) << "the type chosen is returned";
}

TEST_F(FileDialog, OkWithWildcardsOrADirectoryStaysOpen) {
    // A name with wildcards is never a result: it replaces the patterns and refills the list.
    steps_.then([&] { enter("*.txt"); });
    steps_.then([&] {
        EXPECT_EQ(files(), std::vector<std::string>{"readme.txt"});
        EXPECT_EQ(nameText(), "*.txt");
        // The path is taken from the directory shown, C:\WINDOWS, so one step up and down again
        // leads to C:\APPS. The part after the last backslash becomes the new pattern.
        enter("..\\apps\\*.*");
    });
    steps_.then([&] {
        EXPECT_EQ(textOf(item(kPathLabel)), "c:\\apps");
        EXPECT_EQ(files(), (std::vector<std::string>{"noext", "notes.txt", "tool.exe"}));
        // This has no wildcards but names a directory, so it is opened. The pattern typed before,
        // "*.*", stays in force and the filter's own patterns do not come back.
        enter("sub");
    });
    steps_.then([&] {
        EXPECT_EQ(textOf(item(kPathLabel)), "c:\\apps\\sub");
        EXPECT_EQ(nameText(), "*.*") << "the patterns are shown again";
        key(VK_ESCAPE);
    });
    EXPECT_FALSE(open());
    EXPECT_STREQ(file_, "");
}

TEST_F(FileDialog, MustExistMessages) {
    // The directory exists here, so only the file is missing. Later C:\NODIR is missing as well as
    // the file in it, and the path is what gets reported. Both messages show the typed text in
    // upper case, not a completed path.
    steps_.then([&] { enter("nosuch.exe"); });
    steps_.then([&] {
        EXPECT_EQ(messageText(),
                  "NOSUCH.EXE\nFile not found.\nPlease verify the correct filename was given.");
        key(VK_RETURN);
    });
    steps_.then([&] {
        ASSERT_NE(dialog(), 0) << "the dialog stays";
        EXPECT_EQ(GetFocus(), item(kNameEdit));
        // EM_GETSEL packs the start in the low word and the end in the high word. "nosuch.exe" has
        // 10 characters, so 0 to 10 is all of it, and the next enter() replaces the name instead
        // of adding to it.
        DWORD sel = DWORD(SendMessage(item(kNameEdit), EM_GETSEL, 0, 0));
        EXPECT_EQ(LOWORD(sel), 0u);
        EXPECT_EQ(HIWORD(sel), 10u) << "the name is selected";
        enter("c:\\nodir\\x.exe");
    });
    steps_.then([&] {
        EXPECT_EQ(messageText(),
                  "C:\\NODIR\\X.EXE\nPath not found.\nPlease verify the correct path was given.");
        key(VK_RETURN);
    });
    steps_.then([&] { key(VK_ESCAPE); });
    EXPECT_FALSE(open());

    // Without the flags such names are taken as they are.
    ofn_.Flags = OFN_HIDEREADONLY;
    steps_.then([&] { enter("nosuch.exe"); });
    ASSERT_TRUE(open());
    EXPECT_STREQ(file_, "C:\\WINDOWS\\NOSUCH.EXE");
    // file_ still holds C:\WINDOWS\NOSUCH.EXE and is this call's initial name. It makes no
    // difference, as the typed text replaces it and is a full path.
    steps_.then([&] { enter("c:\\nodir\\x.exe"); });
    ASSERT_TRUE(open());
    EXPECT_STREQ(file_, "C:\\NODIR\\X.EXE");
}

TEST_F(FileDialog, PathsThatLeaveTheirDriveAreRefused) {
    // These climb above the root, follow the link off the drive, name a device (also with an
    // extension or as a directory), or use a drive that is not there. The last shows that a
    // wildcard pattern is held to the same rule.
    const char* const typed[] = {"..\\..\\secret.exe", "c:\\apps\\link.exe",   "con",
                                 "lpt1.txt",           "c:\\apps\\con\\x.exe", "x:\\a.exe",
                                 "..\\..\\*.*"};
    // Neither set has OFN_PATHMUSTEXIST, and the first has no "must exist" flag at all, so the
    // refusal cannot come from those flags.
    for (DWORD flags : {DWORD(OFN_HIDEREADONLY), DWORD(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST)}) {
        ofn_.Flags = flags;
        for (const char* t : typed) {
            // The seven names are queued in pairs, one step to type and one to answer the message,
            // and a single dialog then takes all 14. The steps run after this loop has ended, so t
            // is captured by value; a reference to it would no longer be valid.
            steps_.then([t] { enter(t); });
            steps_.then([this, t] {
                std::string text = messageText();
                // The newlines on both sides make sure that this is a whole line of the message
                // and not part of the name before it.
                EXPECT_NE(text.find("\nPath not found.\n"), std::string::npos) << t << ": " << text;
                key(VK_RETURN);
            });
        }
        steps_.then([] { key(VK_ESCAPE); });
        EXPECT_FALSE(open());
        EXPECT_STREQ(file_, "");
        EXPECT_EQ(steps_.remaining(), 0u);
    }
}

TEST_F(FileDialog, ABufferTooSmall) {
    char small[10] = "";
    ofn_.lpstrFile = small;
    ofn_.nMaxFile = sizeof small;
    steps_.then([&] { enter("notepad.exe"); });
    EXPECT_FALSE(open());
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    // On this error the buffer holds no path but the size needed, low byte first. The path has 22
    // characters, so with its NUL the bytes are 23 and 0. The casts to BYTE keep a char above 127
    // from turning negative.
    WORD needed = WORD(BYTE(small[0]) | (BYTE(small[1]) << 8));
    EXPECT_EQ(needed, std::strlen("C:\\WINDOWS\\NOTEPAD.EXE") + 1);
    EXPECT_STREQ(title_, "") << "no title either";

    // The next call starts with no error.
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = 255;
    steps_.then([] { key(VK_ESCAPE); });
    EXPECT_FALSE(open());
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialog, ResultFields) {
    struct Case {
        const char* typed;
        DWORD flags;
        const char* defExt;
        WORD maxTitle;
        const char* file;
        const char* title;
        UINT offset;
        UINT extension;
        const char* proves;
    };
    // The offsets count from the start of the full path: "D:\GAMES\" is 9 long and "SOL." 4 more,
    // giving 9 and 13. Extension 0 means there is none. A title buffer of 4 holds three letters
    // and the NUL, hence "NOT", while the path stays whole.
    const Case cases[] = {
        {"NotePad.Exe", OFN_FILEMUSTEXIST, nullptr, 255, "C:\\WINDOWS\\NOTEPAD.EXE", "NOTEPAD.EXE",
         11, 19, "any case; upper case returned"},
        {"d:\\games\\sol.exe", OFN_FILEMUSTEXIST, nullptr, 255, "D:\\GAMES\\SOL.EXE", "SOL.EXE", 9,
         13, "another drive"},
        {"\\command.com", OFN_FILEMUSTEXIST, nullptr, 255, "C:\\COMMAND.COM", "COMMAND.COM", 3, 11,
         "the root: no second backslash"},
        {"..\\apps\\noext", OFN_FILEMUSTEXIST, nullptr, 255, "C:\\APPS\\NOEXT", "NOEXT", 8, 0,
         "no extension: nFileExtension 0"},
        {"..\\apps\\notes", OFN_FILEMUSTEXIST, "txt", 255, "C:\\APPS\\NOTES.TXT", "NOTES.TXT", 8,
         14, "the default extension"},
        {"..\\apps\\noext.", OFN_FILEMUSTEXIST, "txt", 255, "C:\\APPS\\NOEXT", "NOEXT", 8, 0,
         "a final dot: no default extension"},
        {"notepad.exe", 0, nullptr, 4, "C:\\WINDOWS\\NOTEPAD.EXE", "NOT", 11, 19,
         "the title is cut to its buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.proves) + ": " + c.typed);
        // Clears the result of the case before, which would otherwise be the initial name and
        // could hide a field that was not written.
        std::memset(file_, 0, sizeof file_);
        std::memset(title_, 0, sizeof title_);
        // lpstrInitialDir is not changed here, so the "..\" names start from C:\WINDOWS in each
        // case. OFN_NOCHANGEDIR keeps a chosen file, such as the one on drive D, from moving the
        // current directory.
        ofn_.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | c.flags;
        ofn_.lpstrDefExt = c.defExt;
        ofn_.nMaxFileTitle = c.maxTitle;
        steps_.then([&] { enter(c.typed); });
        ASSERT_TRUE(open());
        EXPECT_STREQ(file_, c.file);
        EXPECT_STREQ(title_, c.title);
        EXPECT_EQ(ofn_.nFileOffset, c.offset);
        EXPECT_EQ(ofn_.nFileExtension, c.extension);
        EXPECT_EQ(currentDirectory(), "C:\\WINDOWS") << "OFN_NOCHANGEDIR";
    }
}

TEST_F(FileDialog, ReadOnlyBoxAndOwner) {
    HWND owner;
    {
        // The owner belongs to another task than the caller. The inner block ends the TaskScope
        // before the dialog opens, so only the window is made under OWNER.
        win16::kernel::Task& t = win16::kernel::createAppTask("OWNER");
        win16::kernel::TaskScope scope(t);
        registerTestClass("Owner");
        owner = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0,
                             0, t.instance, nullptr);
    }
    ofn_.hwndOwner = owner;
    // OFN_HIDEREADONLY is left out because the box must be visible to be clicked.
    ofn_.Flags = OFN_READONLY;
    steps_.then([&] {
        EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner waits";
        EXPECT_EQ(GetWindow(dialog(), GW_OWNER), owner);
        EXPECT_TRUE(IsDlgButtonChecked(dialog(), kReadOnly)) << "OFN_READONLY checks the box";
        // The click clears the box and also takes the focus, which is why the next step returns to
        // the name before typing.
        clickOn(item(kReadOnly));
    });
    steps_.then([&] {
        altKey('N'); // back to the name: "File &Name:"
        enter("readme.txt");
    });
    ASSERT_TRUE(open());
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Flags is both input and output: it went in with OFN_READONLY and comes back with the state
    // of the box.
    EXPECT_FALSE(ofn_.Flags & OFN_READONLY) << "the box was cleared";
}

TEST_F(FileDialog, SaveAsAsksBeforeReplacing) {
    // Without a title the dialog uses its own, "Save As", and so does its message box.
    // messageText() looks for kTitle, so the step below reads the box directly.
    ofn_.lpstrTitle = nullptr;
    ofn_.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    steps_.then([&] {
        EXPECT_EQ(textOf(dialog()), "Save As");
        EXPECT_EQ(textOf(item(kTypeLabel)), "Save File as &Type:");
        enter("readme.txt");
    });
    steps_.then([&] {
        HWND box = GetActiveWindow();
        EXPECT_EQ(textOf(box), "Save As");
        EXPECT_EQ(textOf(GetDlgItem(box, 0xFFFF)),
                  "C:\\WINDOWS\\README.TXT already exists.\nDo you want to replace it?");
        // No returns to the dialog with nothing chosen, so the same name can be entered again; Yes
        // then lets the call succeed.
        clickOn(GetDlgItem(box, IDNO));
    });
    steps_.then([&] {
        ASSERT_NE(dialog(), 0);
        enter("readme.txt");
    });
    steps_.then([&] { clickOn(GetDlgItem(GetActiveWindow(), IDYES)); });
    ASSERT_TRUE(GetSaveFileName(&ofn_));
    EXPECT_STREQ(file_, "C:\\WINDOWS\\README.TXT");

    ofn_.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // No step is queued to answer a question, so one asked here would be left waiting.
    steps_.then([&] { enter("new.txt"); });
    ASSERT_TRUE(GetSaveFileName(&ofn_)) << "a new file is not asked about";
    EXPECT_STREQ(file_, "C:\\WINDOWS\\NEW.TXT");
}

TEST_F(FileDialog, TheCustomFilterKeepsWhatWasTyped) {
    // The buffer holds a description and its patterns, each ended by a NUL, and the zeros after
    // them end the list. "Mine" and its NUL take 5 bytes, so the patterns start at custom + 5. The
    // spare room lets them be replaced.
    char custom[40] = "Mine\0*.ini\0";
    ofn_.lpstrCustomFilter = custom;
    ofn_.nMaxCustFilter = sizeof custom;
    // Index 0 selects the custom filter, which stands before the program's own in the type box.
    ofn_.nFilterIndex = 0;
    ofn_.Flags = OFN_HIDEREADONLY;
    steps_.then([&] {
        EXPECT_EQ(comboItems(item(kTypeBox)),
                  (std::vector<std::string>{"Mine", "Programs", "All files (*.*)"}));
        EXPECT_EQ(files(), std::vector<std::string>{"win.ini"});
        enter("*.txt");
    });
    steps_.then([&] { enter("readme.txt"); });
    ASSERT_TRUE(open());
    EXPECT_EQ(ofn_.nFilterIndex, 0u);
    EXPECT_STREQ(custom, "Mine");
    // What is kept is the pattern typed in the first step, not the file chosen in the second. The
    // description before it is unchanged.
    EXPECT_STREQ(custom + 5, "*.txt");
}

TEST_F(FileDialog, SeveralFilesWithMultipleSelection) {
    ofn_.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    steps_.then([&] { clickFile("notepad.exe"); });
    steps_.then([&] {
        // Control must be down while the click is handled, so its press and release are queued
        // around it. Without it, the second click would replace the first selection.
        win16::user::queueKey(VK_CONTROL, true);
        clickFile("write.exe");
        win16::user::queueKey(VK_CONTROL, false);
    });
    steps_.then([&] {
        EXPECT_EQ(nameText(), "notepad.exe write.exe");
        altKey('N');
        // One missing file holds back the whole list, and the message names that file alone. The
        // typed text stays for correction.
        enter("write.exe nosuch.exe");
    });
    steps_.then([&] {
        EXPECT_EQ(messageText(),
                  "NOSUCH.EXE\nFile not found.\nPlease verify the correct filename was given.");
        key(VK_RETURN);
    });
    steps_.then([&] {
        EXPECT_EQ(nameText(), "write.exe nosuch.exe");
        altKey('N');
        // The two spaces count as one separator: the result has a single space between the names.
        enter("notepad.exe  write.exe");
    });
    ASSERT_TRUE(open());
    // The directory comes first without a final backslash, then the names. "C:\WINDOWS" has 10
    // characters and the space is one more, so nFileOffset 11 is the first name. No single
    // extension applies, so that field is 0.
    EXPECT_STREQ(file_, "C:\\WINDOWS NOTEPAD.EXE WRITE.EXE");
    EXPECT_EQ(ofn_.nFileOffset, 11u);
    EXPECT_EQ(ofn_.nFileExtension, 0u);
    EXPECT_STREQ(title_, "NOTEPAD.EXE");

    // One file alone is returned as a full path.
    file_[0] = '\0';
    steps_.then([&] { clickFile("setup.bat", true); });
    ASSERT_TRUE(open());
    EXPECT_STREQ(file_, "C:\\WINDOWS\\SETUP.BAT");
}

TEST_F(FileDialog, AHookSeesTheMessagesFirst) {
    // These are static because a lambda that captures nothing is the only kind that converts to
    // the plain function pointer in lpfnHook. They outlive the test, so seen is cleared first.
    static std::vector<UINT> seen;
    static LPARAM initParam;
    seen.clear();
    ofn_.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    ofn_.lCustData = 1234;
    ofn_.lpfnHook = [](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> UINT {
        seen.push_back(msg);
        if (msg == WM_INITDIALOG)
            initParam = lParam;
        // The hook keeps the dialog from taking "*.txt" as patterns.
        if (msg == WM_COMMAND && wParam == IDOK) {
            char text[64] = "";
            GetDlgItemText(dlg, kNameEdit, text, sizeof text);
            // A nonzero answer keeps the message from the dialog, so OK does nothing for "*.txt"
            // and the file list keeps its programs. Zero lets the dialog carry on as usual.
            return std::strcmp(text, "*.txt") == 0;
        }
        return FALSE;
    };
    steps_.then([&] { enter("*.txt"); });
    steps_.then([&] {
        EXPECT_EQ(files(), (std::vector<std::string>{"notepad.exe", "setup.bat", "write.exe"}));
        key(VK_ESCAPE);
    });
    EXPECT_FALSE(open());
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(std::find(seen.begin(), seen.end(), WM_INITDIALOG), seen.end());
    // The hook's WM_INITDIALOG parameter leads to the record, which is how a hook gets at
    // lCustData.
    auto* record = win16::user::paramPointer<OPENFILENAME>(initParam);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->lCustData, 1234);
}

} // namespace cdtest
