// DlgDirList, DlgDirListComboBox and their Select companions: what the
// list gets for each kind asked for, the path label, the current
// directory and the path given, and what a chosen item gives back.
#include <cstring>

#include "fixture.h"
#include "kernel/state.h"
#include "kernel/task.h"
#include "user/dialog.h"
#include "user/message.h"

namespace cdtest {

namespace {

constexpr WORD kList = 100, kLabel = 101, kCombo = 102;

// TRUE for WM_INITDIALOG lets the dialog manager set the focus; FALSE for the rest leaves them to
// its default handling.
BOOL CALLBACK plainDialog(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

// Each test works on one dialog with a list box, a label and a combo box, built from a template in
// memory. The expected lists name the files and folders made in SetUp, so adding one there changes
// what several cases must expect.
class DirList : public WindowsTest {
  protected:
    void SetUp() override {
        for (const char* f : {"c/WINDOWS/README.TXT", "c/WINDOWS/NOTES.TXT", "c/WINDOWS/WIN.INI",
                              "c/WINDOWS/NOEXT", "c/WINDOWS/SYSTEM/DRIVER.DRV"})
            file(f);
        folder("c/WINDOWS/TEMP");
        boot();
        win16::kernel::Task& t = win16::kernel::createAppTask("DIRS");
        task_ = t.handle;
        win16::kernel::TaskScope scope(t);
        win16::kernel::DialogTemplate tmpl;
        tmpl.style = WS_POPUP | WS_CAPTION;
        tmpl.cx = 200;
        tmpl.cy = 120;
        auto add = [&](const char* cls, WORD id, DWORD style, int y) {
            win16::kernel::DialogControl c;
            c.className = cls;
            c.id = id;
            c.style = WS_CHILD | WS_VISIBLE | style;
            c.x = 4;
            c.y = y;
            c.cx = 150;
            c.cy = 40;
            tmpl.controls.push_back(c);
        };
        // Neither this list nor the combo box has a sort style, so the items stand in the order in
        // which the directory calls add them, and the tests can check that order.
        add("LISTBOX", kList, WS_BORDER | WS_VSCROLL, 4);
        add("STATIC", kLabel, SS_LEFT, 48);
        add("COMBOBOX", kCombo, CBS_DROPDOWNLIST | WS_VSCROLL, 60);
        dialog_ = win16::user::createDialog(tmpl, t.instance, 0, plainDialog, 0, false);
        ASSERT_NE(dialog_, 0);
    }

    std::string current() const { return win16::kernel::kernelState().drives.currentDirectory(); }
    // The message is a parameter because list boxes and combo boxes have different ones for
    // setting the selection.
    void choose(WORD id, UINT msg, int index) { SendDlgItemMessage(dialog_, id, msg, index, 0); }

    HTASK task_ = 0;
    HWND dialog_ = 0;
};

} // namespace

TEST_F(DirList, FillsWhatIsAskedFor) {
    struct Case {
        const char* path;
        UINT type;
        int result;
        std::vector<std::string> items;
        const char* label;
        const char* pathAfter;
        const char* current;
        const char* proves;
    };
    // DDL_READWRITE is 0 and asks for plain files only. The other kinds are added to the files,
    // unless DDL_EXCLUSIVE leaves the files out. The label shows the directory in lower case,
    // while the drive state keeps it in capitals.
    const Case cases[] = {
        {"C:\\WINDOWS\\*.TXT",
         DDL_READWRITE,
         TRUE,
         {"notes.txt", "readme.txt"},
         "c:\\windows",
         "*.TXT",
         "C:\\WINDOWS",
         "files of a pattern, in lower case"},
        {"*.*",
         DDL_DIRECTORY,
         TRUE,
         {"noext", "notes.txt", "readme.txt", "win.ini", "[..]", "[system]", "[temp]"},
         "c:\\windows",
         "*.*",
         "C:\\WINDOWS",
         "files, then the directories"},
        {"*.*",
         DDL_DIRECTORY | DDL_EXCLUSIVE,
         TRUE,
         {"[..]", "[system]", "[temp]"},
         "c:\\windows",
         "*.*",
         "C:\\WINDOWS",
         "directories alone"},
        {"*.*",
         DDL_DRIVES | DDL_EXCLUSIVE,
         TRUE,
         {"[-c-]", "[-d-]"},
         "c:\\windows",
         "*.*",
         "C:\\WINDOWS",
         "drives alone"},
        {"system",
         DDL_READWRITE,
         TRUE,
         {"driver.drv"},
         "c:\\windows\\system",
         "*.*",
         "C:\\WINDOWS\\SYSTEM",
         "a directory is opened with *.*"},
        {"..",
         DDL_DIRECTORY | DDL_EXCLUSIVE,
         TRUE,
         {"[..]", "[system]", "[temp]"},
         "c:\\windows",
         "..",
         "C:\\WINDOWS",
         "up one; no room for the pattern in the path"},
        {"\\*.*",
         DDL_DIRECTORY | DDL_EXCLUSIVE,
         TRUE,
         {"[windows]"},
         "c:\\",
         "*.*",
         "C:\\",
         "the root: no [..]"},
        {"C:\\NOSUCH\\*.*",
         DDL_DIRECTORY,
         FALSE,
         {"left alone"},
         "left alone",
         "C:\\NOSUCH\\*.*",
         "C:\\WINDOWS\\SYSTEM",
         "no such directory: nothing changes"},
    };
    // Runs parallel to the cases, so a new case needs an entry here at the same index. The sixth
    // starts in SYSTEM so that ".." leads to C:\WINDOWS; the last starts there so that a failed
    // call can be seen to leave the current directory alone.
    const char* starts[] = {"C:\\WINDOWS", "C:\\WINDOWS",        "C:\\WINDOWS",
                            "C:\\WINDOWS", "C:\\WINDOWS",        "C:\\WINDOWS\\SYSTEM",
                            "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"};
    size_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proves);
        // Set anew for each case, because a call that succeeds changes the current directory: the
        // one with "system" ends in C:\WINDOWS\SYSTEM.
        win16::kernel::kernelState().drives.setCurrentDirectory(starts[i++]);
        // One known item and a known label text go in before the call. A call that succeeds must
        // replace both, and the one that fails must leave both.
        SendDlgItemMessage(dialog_, kList, LB_RESETCONTENT, 0, 0);
        SendDlgItemMessage(dialog_, kList, LB_ADDSTRING, 0,
                           win16::user::pointerParam("left alone"));
        SetDlgItemText(dialog_, kLabel, "left alone");
        char path[64];
        // The path has to be in a writable buffer, since DlgDirList cuts it down to the pattern:
        // "C:\WINDOWS\*.TXT" comes back as "*.TXT". The longest path of the cases has 16
        // characters, well within the 64.
        std::strcpy(path, c.path);
        EXPECT_EQ(DlgDirList(dialog_, path, kList, kLabel, c.type), c.result);
        EXPECT_EQ(listItems(GetDlgItem(dialog_, kList)), c.items);
        EXPECT_EQ(textOf(GetDlgItem(dialog_, kLabel)), c.label);
        EXPECT_STREQ(path, c.pathAfter);
        EXPECT_EQ(current(), c.current);
    }
}

TEST_F(DirList, SelectGivesNamesBack) {
    char path[] = "C:\\WINDOWS\\*.*";
    // A label id of 0 means that no label is filled. The call also makes C:\WINDOWS the current
    // directory, which the bare "*.INI" below is looked up in.
    ASSERT_TRUE(DlgDirList(dialog_, path, kList, 0, DDL_DIRECTORY | DDL_DRIVES));
    std::vector<std::string> items = listItems(GetDlgItem(dialog_, kList));
    struct Case {
        const char* item;
        const char* name;
        BOOL directory;
    };
    // What comes back can be put before a pattern: a directory loses its brackets and gains a
    // backslash, and a drive becomes its letter and a colon. A file name without an extension
    // gains a dot. The return value is TRUE for directories and drives.
    const Case cases[] = {
        {"readme.txt", "readme.txt", FALSE},
        {"noext", "noext.", FALSE},
        {"[system]", "system\\", TRUE},
        {"[..]", "..\\", TRUE},
        {"[-d-]", "d:", TRUE},
    };
    for (const Case& c : cases) {
        // The index is looked up rather than written down, so the cases do not depend on where an
        // item stands. The assertion stops the test before a missing item could become an index.
        auto it = std::find(items.begin(), items.end(), c.item);
        ASSERT_NE(it, items.end()) << c.item;
        choose(kList, LB_SETCURSEL, int(it - items.begin()));
        char out[128] = "";
        EXPECT_EQ(DlgDirSelect(dialog_, out, kList), c.directory) << c.item;
        EXPECT_STREQ(out, c.name);
    }

    char comboPath[] = "*.INI";
    ASSERT_TRUE(DlgDirListComboBox(dialog_, comboPath, kCombo, kLabel, DDL_DRIVES));
    EXPECT_EQ(comboItems(GetDlgItem(dialog_, kCombo)),
              (std::vector<std::string>{"win.ini", "[-c-]", "[-d-]"}));
    EXPECT_EQ(textOf(GetDlgItem(dialog_, kLabel)), "c:\\windows");
    // Indexes 0 and 2 are "win.ini" and "[-d-]" in the list just checked. Both calls use the same
    // buffer, so the second must overwrite the first name completely.
    choose(kCombo, CB_SETCURSEL, 0);
    char out[128] = "";
    EXPECT_FALSE(DlgDirSelectComboBox(dialog_, out, kCombo));
    EXPECT_STREQ(out, "win.ini");
    choose(kCombo, CB_SETCURSEL, 2);
    EXPECT_TRUE(DlgDirSelectComboBox(dialog_, out, kCombo));
    EXPECT_STREQ(out, "d:");
}

} // namespace cdtest
