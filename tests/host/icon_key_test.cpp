// A desktop file's "icon" key: an .ICO file on a drive, read with the
// description, becomes the class icon of its windows (and a program's);
// every file that cannot serve is one line naming the file and the key.
#include <gtest/gtest.h>
#include <set>

#include "desktop/builtin.h"
#include "desktop/builtin_icons.h"
#include "desktop/description.h"
#include "desktop/install.h"
#include "desktop/programs.h"
#include "gdi/gdi.h"
#include "gdi/icofile.h"
#include "host_test_support.h"
#include "system.h"
#include "user/internal.h"

using win16::desktop::Description;
using win16::desktop::DescriptionError;
using win16::desktop::parseDescription;

namespace {

// Each test gets a temporary folder whose "c" directory serves as drive C, with two good icon
// files written from built-in pictures. The tests hand JSON to the parser and check either the
// description it returns or the exact text of the error it throws. One test goes further and
// installs the parsed desktop, then compares the class icon and the pixels on the screen with the
// same built-in picture. The last test leaves the sample files alone and checks the built-in
// desktop, installed in a subfolder.
class IconKey : public ::testing::Test {
  protected:
    IconKey() {
        // Creates WINDOWS on the way to ICONS, so both directories are there before the two files
        // are written into them.
        hosttest::fs::create_directories(folder_.path() / "c" / "WINDOWS" / "ICONS");
        // A good icon: the built-in Notepad's.
        notepad_ = win16::gdi::writeIconFile(win16::desktop::builtinIcons()[0].picture);
        file("c/WINDOWS/NOTEPAD.ICO", notepad_);
        file("c/WINDOWS/ICONS/CLOCK.ICO",
             win16::gdi::writeIconFile(win16::desktop::builtinIcons()[2].picture));
    }
    void file(const std::string& relative, const std::string& bytes) {
        hosttest::writeFile(folder_.path() / relative, bytes);
    }
    // The "c" that the JSON gives for drive C is resolved against the temporary folder, so it
    // reaches the files written by the constructor.
    Description parse(const std::string& json) {
        return parseDescription(json, "d.json", folder_.path());
    }
    // Turns both outcomes into a string, so a case that wrongly parses shows up as "(no error)" in
    // the comparison. Only DescriptionError is caught; another exception would fail the test by
    // itself.
    std::string errorOf(const std::string& json) {
        try {
            parse(json);
        } catch (const DescriptionError& e) {
            return e.what();
        }
        return "(no error)";
    }
    static std::string withWindows(const std::string& windows) {
        return R"({"drives": {"C": "c"}, "windows": [)" + windows + "]}";
    }

    hosttest::TempFolder folder_;
    // Kept as bytes so that a test can damage a good icon by padding it or cutting it short.
    std::string notepad_;
};

TEST_F(IconKey, NamesAnIconFileOnADrive) {
    Description d = parse(R"({"drives": {"C": "c"},
      "windows": [
        {"task": "NOTEPAD", "title": "Notepad", "icon": "C:\\WINDOWS\\NOTEPAD.ICO"},
        {"task": "NOTEPAD", "title": "Notepad - B", "icon": "c:\\windows\\notepad.ico"},
        {"task": "CLOCK", "title": "Clock", "icon": "ICONS\\CLOCK.ICO"},
        {"task": "CALC", "title": "Calculator"}],
      "programs": [{"file": "NOTEPAD.EXE", "icon": "NOTEPAD.ICO", "windows": ["Notepad - %1"]}]})");
    // The path is kept in its full form. The second window spells the same file in lower case, and
    // parsing succeeds only because that counts as the same icon for the class it shares with the
    // first.
    EXPECT_EQ(d.windows[0].window.iconFile, "C:\\WINDOWS\\NOTEPAD.ICO");
    ASSERT_TRUE(d.windows[0].window.icon);
    EXPECT_EQ(d.windows[0].window.icon->color, win16::desktop::builtinIcons()[0].picture.color);
    EXPECT_EQ(d.windows[2].window.iconFile, "C:\\WINDOWS\\ICONS\\CLOCK.ICO")
        << "a path without a drive is in the Windows directory";
    EXPECT_FALSE(d.windows[3].window.icon);
    // The program's icon is handed down to its windows, even to one given as a bare title.
    EXPECT_EQ(d.programs[0].windows[0].iconFile, "C:\\WINDOWS\\NOTEPAD.ICO");
}

TEST_F(IconKey, EveryFileThatCannotServeIsNamed) {
    file("c/WINDOWS/EMPTY.ICO", "");
    file("c/WINDOWS/TEXT.ICO", "not an icon at all");
    // The explicit length 6 is needed because the literal starts with a NUL: without it the string
    // would end at once and the cursor header would be lost.
    file("c/WINDOWS/CURSOR.ICO", std::string("\0\0\2\0\1\0", 6) + std::string(40, '\0'));
    // The good icon is 766 bytes, so the padding makes 70766, past the limit of 65536 that the
    // message quotes.
    file("c/WINDOWS/HUGE.ICO", notepad_ + std::string(70000, '\0'));
    file("c/WINDOWS/CUT.ICO", notepad_.substr(0, 300));
    struct Case {
        const char* icon;
        const char* error;
    };
    const Case cases[] = {
        {R"("C:\\WINDOWS\\MISSING.ICO")",
         "d.json: windows[0].icon: C:\\WINDOWS\\MISSING.ICO: no such file (expected an icon "
         "file)"},
        {R"("C:\\WINDOWS")", "d.json: windows[0].icon: C:\\WINDOWS: a directory (expected an "
                             "icon file)"},
        {R"("C:\\WINDOWS\\EMPTY.ICO")",
         "d.json: windows[0].icon: C:\\WINDOWS\\EMPTY.ICO: not a usable icon file: expected an "
         "icon directory (0, 1, a count) at its start"},
        {R"("C:\\WINDOWS\\TEXT.ICO")",
         "d.json: windows[0].icon: C:\\WINDOWS\\TEXT.ICO: not a usable icon file: expected an "
         "icon directory (0, 1, a count) at its start"},
        {R"("C:\\WINDOWS\\CURSOR.ICO")",
         "d.json: windows[0].icon: C:\\WINDOWS\\CURSOR.ICO: not a usable icon file: it is a "
         "cursor file, not an icon"},
        {R"("C:\\WINDOWS\\HUGE.ICO")",
         "d.json: windows[0].icon: C:\\WINDOWS\\HUGE.ICO: too large for an icon file: 70766 "
         "bytes, more than 65536"},
        {R"("C:\\WINDOWS\\CUT.ICO")",
         "d.json: windows[0].icon: C:\\WINDOWS\\CUT.ICO: not a usable icon file: an image lies "
         "past the end of the file"},
        {R"("D:\\X.ICO")", "d.json: windows[0].icon: expected the DOS path of an icon file on "
                           "one of the drives, such as \"C:\\\\WINDOWS\\\\NOTEPAD.ICO\", got "
                           "\"D:\\\\X.ICO\""},
        {R"("C:\\A*.ICO")", "d.json: windows[0].icon: expected the DOS path of an icon file on "
                            "one of the drives, such as \"C:\\\\WINDOWS\\\\NOTEPAD.ICO\", got "
                            "\"C:\\\\A*.ICO\""},
        {"12", "d.json: windows[0].icon: expected a string, got 12"},
    };
    // The icon field is raw JSON, quotes included, which lets the last case pass the number 12
    // instead of a string.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(withWindows(std::string(R"({"task": "A", "title": "A", "icon": )") +
                                      c.icon + "}")),
                  c.error);
    // A fault in a program's icon is reported under programs[0], not under its window.
    EXPECT_EQ(errorOf(R"({"drives": {"C": "c"}, "windows": [],
        "programs": [{"file": "X.EXE", "icon": "NONE.ICO", "windows": ["X"]}]})"),
              "d.json: programs[0].icon: C:\\WINDOWS\\NONE.ICO: no such file (expected an icon "
              "file)");
}

// Windows of one task and class share the class's icon: two different
// files for one class is a mistake; another class of the task may differ.
TEST_F(IconKey, OneIconAClass) {
    // Neither window gives a "class", so both fall into one class of task A. The error is placed
    // on the second window and points back to the first.
    EXPECT_EQ(errorOf(withWindows(
                  R"({"task": "A", "title": "1", "icon": "NOTEPAD.ICO"},
                     {"task": "A", "title": "2", "icon": "ICONS\\CLOCK.ICO"})")),
              "d.json: windows[1].icon: expected the icon of the other windows of its class "
              "(windows[0] has C:\\WINDOWS\\NOTEPAD.ICO): the windows of one class share one "
              "icon");
    // Task B may use the other file without naming a class, since classes are told apart by task
    // as well.
    EXPECT_EQ(errorOf(withWindows(
                  R"({"task": "A", "title": "1", "icon": "NOTEPAD.ICO"},
                     {"task": "A", "title": "2", "class": "Other", "icon": "ICONS\\CLOCK.ICO"},
                     {"task": "B", "title": "3", "icon": "ICONS\\CLOCK.ICO"})")),
              "(no error)");
}

// Installed, the icon is the class icon: an icon of that window draws the
// file's picture; a window without one has IDI_APPLICATION.
TEST_F(IconKey, BecomesTheClassIcon) {
    Description d = parse(withWindows(
        R"({"task": "NOTEPAD", "title": "Notepad", "state": "minimized", "icon": "NOTEPAD.ICO"},
           {"task": "CALC", "title": "Calculator", "state": "minimized"})"));
    // The system is built from the description's configuration and made current by the scope
    // before the desktop is installed into it.
    win16::System system(d.config());
    win16::SystemScope scope(system);
    win16::desktop::installDesktop(d);
    HWND notepad = FindWindow(nullptr, "Notepad"), calc = FindWindow(nullptr, "Calculator");
    ASSERT_TRUE(notepad && calc);
    HICON icon = HICON(GetClassWord(notepad, GCW_HICON));
    const win16::gdi::Icon* picture = win16::gdi::findIcon(icon);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->color, win16::desktop::builtinIcons()[0].picture.color);
    EXPECT_EQ(HICON(GetClassWord(calc, GCW_HICON)), LoadIcon(0, IDI_APPLICATION));
    // On the screen: the picture where the icon stands, the desktop round it.
    while (win16::user::runOtherTasks(0)) {
    }
    RECT r;
    GetWindowRect(notepad, &r);
    const win16::gdi::Icon& p = *picture;
    int same = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Pixels are stored row by row, so x 5, y 2 is index 2 * 32 + 5 = 69. Where the mask
            // is set, the desktop's grey must show through; elsewhere the picture's own colour is
            // expected.
            uint32_t want = p.mask[size_t(y * 32 + x)] ? 0xC0C0C0u : p.color[size_t(y * 32 + x)];
            same += win16::gdi::screen().at(r.left + x, r.top + y) == want;
        }
    // Counting matches gives one failure with a total out of 1024 rather than one for each wrong
    // pixel.
    EXPECT_EQ(same, 32 * 32);
}

// The built-in desktop names an icon for each of its applications, the
// files are on its drive, and each is its own.
TEST_F(IconKey, TheBuiltInDesktopsApplicationsHaveTheirOwn) {
    Description d = win16::desktop::installBuiltinDesktop(folder_.path() / "builtin");
    std::set<std::string> files;
    for (const auto& tw : d.windows) {
        if (!tw.window.visible)
            continue; // NetDDE's hidden window shows no icon
        EXPECT_TRUE(tw.window.icon) << tw.task;
        files.insert(tw.window.iconFile);
    }
    // The set drops duplicates, so two applications sharing a file would bring the count below 11.
    // Adding a visible application with its own icon means raising this number.
    EXPECT_EQ(files.size(), 11u);
    // The empty check comes first so that windows[0] is not read from a program without windows,
    // which fails the test instead.
    for (const auto& p : d.programs)
        EXPECT_TRUE(!p.windows.empty() && p.windows[0].icon) << p.file;
}

} // namespace
