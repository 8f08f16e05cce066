// Desktop files: what a well-formed one gives, and every kind of mistake
// with the one line it is reported in (file, key or line, what was
// expected).
#include <gtest/gtest.h>

#include "desktop/builtin.h"
#include "desktop/description.h"
#include "host_test_support.h"

using win16::desktop::CloseRule;
using win16::desktop::Description;
using win16::desktop::DescriptionError;
using win16::desktop::parseDescription;
using win16::desktop::ShowState;

namespace {

// GoogleTest makes a new object of this class for each test, so each has its own folder with the
// same two drives in it and none sees what another has changed.
class DescriptionTest : public ::testing::Test {
  protected:
    // Makes the folders the JSON texts name as drives. They have to be there before parse is
    // called, because the parser looks for the Windows directory on the disk.
    DescriptionTest() {
        // The folder for drive C:, with the WINDOWS directory that the default C:\WINDOWS needs.
        hosttest::fs::create_directories(folder_.path() / "c" / "WINDOWS");
        // A folder without WINDOWS. It serves as a second drive, and as drive C: in the case where
        // the Windows directory does not exist.
        hosttest::fs::create_directories(folder_.path() / "d");
    }

    // Hands over the text, the name that messages begin with and the folder that drive folders are
    // relative to. No d.json is ever written; the name is there for the messages alone.
    Description parse(const std::string& json) {
        return parseDescription(json, "d.json", folder_.path());
    }

    // Turns a mistake into its message so that tables of cases can compare plain strings. An
    // exception of another type is not caught here, and GoogleTest reports it as a failure of the
    // test.
    std::string errorOf(const std::string& json) {
        try {
            parse(json);
        } catch (const DescriptionError& e) {
            return e.what();
        }
        // A text that is accepted by mistake gives this string, which matches no expected message,
        // so the case fails and shows why.
        return "(no error)";
    }

    // Members are built before the constructor's body runs, so the folder exists when the drives
    // are made in it.
    hosttest::TempFolder folder_;
};

// A minimal desktop: drive C with its WINDOWS directory, and `windows`.
std::string withWindows(const std::string& windows) {
    // The text goes between the brackets as it is: nothing for an empty list, or objects with
    // commas between them.
    return R"({"drives": {"C": "c"}, "windows": [)" + windows + "]}";
}

} // namespace

// Gives many keys a value other than the default, so that a key that is read but not stored shows
// up as a wrong figure.
TEST_F(DescriptionTest, ReadsEveryPartOfAWellFormedFile) {
    // Some values are in lower case on purpose and must come back in capitals: drive d as D,
    // c:\windows as C:\WINDOWS, button as BUTTON and calc.exe as CALC.EXE. The backslash is
    // doubled because JSON asks for it; the raw string adds no escaping of its own.
    Description d = parse(R"({
      "screen": {"width": 800, "height": 600},
      "freeMemoryKB": 40960,
      "freeResources": 55,
      "clock": "1993-01-04 09:05:07",
      "drives": {"C": "c", "d": "d"},
      "windowsDirectory": "c:\\windows",
      "windows": [
        {"task": "NOTEPAD", "title": "Notepad - A.TXT", "close": "ask", "endSession": "ask",
         "question": "Save?",
         "rect": {"x": 10, "y": 20, "width": 300, "height": 200},
         "systemMenu": [{"separator": true}, {"id": 16, "text": "&Top", "opens": "About"}],
         "popups": [{"title": "Find", "modal": true, "rect": {"x": 1, "y": 2, "width": 3, "height": 4},
                     "children": [{"class": "button", "text": "OK", "id": 1,
                                   "rect": {"x": 0, "y": 0, "width": 40, "height": 20}}]}],
         "lastActivePopup": 0},
        {"task": "CLOCK", "title": "Clock", "state": "minimized", "word54": 7,
         "endSession": "refuse", "close": "refuse"}
      ],
      "programs": [{"file": "calc.exe", "windows": ["Calculator", {"title": "Extra"}]}]
    })");
    EXPECT_EQ(d.screenWidth, 800);
    EXPECT_EQ(d.screenHeight, 600);
    EXPECT_EQ(d.freeMemoryKB, 40960u);
    // The file counts in KB and the configuration in bytes: 40960 × 1024 = 41943040.
    EXPECT_EQ(d.config().freeMemory, 40960ul * 1024ul);
    EXPECT_EQ(d.freeResources, 55);
    // ASSERT leaves the test when there is no clock, so the next line never reads an empty
    // optional. The other ASSERTs here guard the rectangle and the list indexes in the same way.
    ASSERT_TRUE(d.clock);
    // From 1970-01-01 to 1993-01-04 there are 8404 days, which is 726105600 seconds, and 09:05:07
    // adds 32400 + 300 + 7 = 32707.
    EXPECT_EQ(*d.clock, 726138307); // 1993-01-04 09:05:07 counted as UTC
    EXPECT_EQ(d.windowsDirectory, "C:\\WINDOWS");
    ASSERT_EQ(d.drives.size(), 2u);
    // The parsed folder is compared with its links resolved. The temporary folder may itself lie
    // behind a link, and then the path as written would differ from the one that is stored.
    EXPECT_EQ(d.drives.at('D'), hosttest::fs::weakly_canonical(folder_.path() / "d"));
    ASSERT_EQ(d.windows.size(), 2u);
    const auto& notepad = d.windows[0];
    EXPECT_EQ(notepad.task, "NOTEPAD");
    EXPECT_EQ(notepad.window.close, CloseRule::Ask);
    EXPECT_EQ(notepad.window.question, "Save?");
    EXPECT_EQ(notepad.window.endSession, win16::desktop::EndSessionRule::Ask);
    ASSERT_TRUE(notepad.window.rect);
    EXPECT_EQ(notepad.window.rect->width, 300);
    ASSERT_EQ(notepad.window.systemMenu.size(), 2u);
    // A separator needs neither id nor text, while an ordinary item without a text is a mistake,
    // as a case further down shows.
    EXPECT_TRUE(notepad.window.systemMenu[0].separator);
    EXPECT_EQ(notepad.window.systemMenu[1].id, 16);
    EXPECT_EQ(notepad.window.systemMenu[1].opens, "About");
    ASSERT_EQ(notepad.window.popups.size(), 1u);
    EXPECT_TRUE(notepad.window.popups[0].modal);
    EXPECT_EQ(notepad.window.popups[0].children[0].className, "BUTTON");
    // An index into popups, counted from 0, so this means the popup Find.
    EXPECT_EQ(notepad.window.lastActivePopup, 0);
    const auto& clock = d.windows[1].window;
    EXPECT_EQ(clock.state, ShowState::Minimized);
    EXPECT_EQ(clock.word54, 7);
    EXPECT_EQ(clock.endSession, win16::desktop::EndSessionRule::Refuse);
    EXPECT_EQ(clock.close, CloseRule::Refuse);
    ASSERT_EQ(d.programs.size(), 1u);
    EXPECT_EQ(d.programs[0].file, "CALC.EXE");
    // The file gives no task for the program; it is the file name without its extension.
    EXPECT_EQ(d.programs[0].task, "CALC");
    // The list mixes both forms a window can take, a bare title and an object, and they end up as
    // the same type.
    ASSERT_EQ(d.programs[0].windows.size(), 2u);
    EXPECT_EQ(d.programs[0].windows[1].title, "Extra");
}

TEST_F(DescriptionTest, DefaultsAreVgaAndTheUsualFigures) {
    // The drive is given all the same, because it has no default: a file without drives is
    // refused.
    Description d = parse(withWindows(""));
    EXPECT_EQ(d.screenWidth, 640);
    EXPECT_EQ(d.screenHeight, 480);
    EXPECT_EQ(d.freeMemoryKB, 14336u);
    EXPECT_EQ(d.freeResources, 72);
    // No time is filled in here, so the caller can tell a desktop without a clock from one that
    // sets it.
    EXPECT_FALSE(d.clock);
    // Found in the folder c, where the constructor has made WINDOWS.
    EXPECT_EQ(d.windowsDirectory, "C:\\WINDOWS");
}

// Each case holds one mistake in a text that is otherwise good, so that the message cannot depend
// on which of two mistakes is found first.
TEST_F(DescriptionTest, MistakesNameTheKeyAndWhatWasExpected) {
    struct Case {
        std::string json;
        std::string message;
    };
    // An open window object: task and title are there and the closing brace is not. A row adds its
    // key after a comma and closes it, so w + , "word54": 65536} is a good window but for that one
    // number.
    const std::string w = R"({"task": "NOTEPAD", "title": "N")";
    // Several values sit just past a limit: 65536 after 65535, 61440 after 61439, and popup 1
    // where a single popup allows 0 to 0. The date 1992-02-30 has a month and a day that are each
    // in range; it fails because February 1992 had 29 days. A.EXE and a.exe count as the same
    // program, since names are put in capitals before they are compared.
    const Case cases[] = {
        // The top level and its keys.
        {"[]", "d.json: the top level: expected an object, got an array"},
        {R"({"drives": {"C": "c"}, "colour": 1})",
         "d.json: colour: unknown key (expected one of \"screen\", \"freeMemoryKB\", "
         "\"freeResources\", \"clock\", \"drives\", \"windowsDirectory\", \"windows\" or "
         "\"programs\")"},
        {R"({"drives": {"C": "c"}, "screen": {"width": 100}})",
         "d.json: screen.width: expected an integer from 320 to 1600, got 100"},
        {R"({"drives": {"C": "c"}, "freeResources": "72"})",
         "d.json: freeResources: expected a percentage from 0 to 100, got \"72\""},
        {R"({"drives": {"C": "c"}, "freeMemoryKB": -1})",
         "d.json: freeMemoryKB: expected an integer from 0 to 4194303, got -1"},
        {R"({"drives": {"C": "c"}, "clock": "1992-02-30 09:00:00"})",
         "d.json: clock: expected a date and time \"YYYY-MM-DD HH:MM:SS\" from 1980 to 2107, "
         "got \"1992-02-30 09:00:00\""},
        // Drives and the Windows directory.
        // No drives: what is missing is the drive, not the Windows directory.
        {R"({})", "d.json: drives: missing (expected at least drive C:, which holds the Windows "
                  "directory C:\\WINDOWS, such as \"drives\": {\"C\": \"drive-c\"})"},
        {R"({"drives": {}, "windowsDirectory": "D:\\WIN"})",
         "d.json: drives: expected at least drive D:, which holds the Windows directory D:\\WIN, "
         "such as \"drives\": {\"D\": \"drive-c\"}"},
        {R"({"drives": {"CD": "c"}})",
         "d.json: drives.CD: expected a drive letter A to Z as the key"},
        {R"({"drives": {"C": "../c"}})",
         "d.json: drives.C: expected a folder relative to the desktop file, without \"..\", got "
         "\"../c\""},
        {R"({"drives": {"C": "/tmp"}})",
         "d.json: drives.C: expected a folder relative to the desktop file, without \"..\", got "
         "\"/tmp\""},
        {R"({"drives": {"C": 3}})", "d.json: drives.C: expected a string, got 3"},
        {R"({"drives": {"C": "d"}})", "d.json: windowsDirectory: expected an existing directory, "
                                      "and C:\\WINDOWS does not exist"},
        {R"({"drives": {"C": "c"}, "windowsDirectory": "WINDOWS"})",
         "d.json: windowsDirectory: expected a full DOS path such as \"C:\\WINDOWS\", got "
         "\"WINDOWS\""},
        // Windows.
        {withWindows(R"({"title": "N"})"),
         "d.json: windows[0].task: missing (every window belongs to a task)"},
        {withWindows(R"({"task": "notepad", "title": "N"})"),
         "d.json: windows[0].task: expected a task name of 1 to 8 upper-case letters, digits or "
         "_, got \"notepad\""},
        {withWindows(R"({"task": "ORVO", "title": "N"})"),
         "d.json: windows[0].task: expected a task name other than ORVO (the program's own and "
         "the system's are taken)"},
        {withWindows(R"({"task": "NOTEPAD"})"),
         "d.json: windows[0].title: missing (every window has a title, \"\" for none)"},
        {withWindows(w + R"(, "titel": "N"})"),
         "d.json: windows[0].titel: unknown key (expected one of \"task\", \"title\", \"class\", "
         "\"icon\", \"rect\", \"state\", \"restoresMaximized\", \"visible\", \"enabled\", "
         "\"style\", \"word54\", \"close\", "
         "\"question\", \"endSession\", \"systemMenu\", \"content\", \"children\", \"popups\" or "
         "\"lastActivePopup\")"},
        {withWindows(w + R"(, "state": "iconic"})"),
         "d.json: windows[0].state: expected \"normal\", \"minimized\" or \"maximized\", got "
         "\"iconic\""},
        {withWindows(w + R"(, "visible": false, "state": "maximized"})"),
         "d.json: windows[0].state: expected \"normal\" for a window that is not visible"},
        {withWindows(w + R"(, "visible": "yes"})"),
         "d.json: windows[0].visible: expected true or false, got \"yes\""},
        {withWindows(w + R"(, "rect": {"x": 0, "y": 0, "width": 0, "height": 10}})"),
         "d.json: windows[0].rect.width: expected a width from 1 to 4096, got 0"},
        {withWindows(w + R"(, "rect": {"x": 0, "y": 0, "width": 10}})"),
         "d.json: windows[0].rect.height: missing (a rectangle needs x, y, width and height)"},
        {withWindows(w + R"(, "word54": 65536})"),
         "d.json: windows[0].word54: expected an integer from 0 to 65535, got 65536"},
        {withWindows(w + R"(, "close": "never"})"),
         "d.json: windows[0].close: expected \"destroy\", \"ask\" or \"refuse\", got \"never\""},
        {withWindows(w + R"(, "question": "Save?"})"),
         "d.json: windows[0].question: only a window with \"close\": \"ask\" or "
         "\"endSession\": \"ask\" asks"},
        {withWindows(w + R"(, "restoresMaximized": true})"),
         "d.json: windows[0].restoresMaximized: only a minimized window is restored (expected "
         "\"state\": \"minimized\")"},
        {withWindows(w + R"(, "endSession": "no"})"),
         "d.json: windows[0].endSession: expected \"agree\", \"ask\" or \"refuse\", got "
         "\"no\""},
        {withWindows(w + R"(, "style": ["WS_CAPTION", "WS_FANCY"]})"),
         "d.json: windows[0].style[1]: expected a style name such as \"WS_CAPTION\" or "
         "\"BS_CHECKBOX\", got \"WS_FANCY\""},
        {withWindows(w + R"(, "style": ["WS_CHILD"]})"),
         "d.json: windows[0].style: expected the styles of a top-level window (no WS_CHILD)"},
        {withWindows(w + R"(, "systemMenu": [{"id": 61440, "text": "X"}]})"),
         "d.json: windows[0].systemMenu[0].id: expected an id from 1 to 61439 (below the "
         "system's commands), got 61440"},
        {withWindows(w + R"(, "systemMenu": [{"id": 16}]})"),
         "d.json: windows[0].systemMenu[0].text: missing (an item needs an id and a text)"},
        {withWindows(w + R"(, "systemMenu": [{"id": 16, "text": "A"}, {"id": 16, "text": "B"}]})"),
         "d.json: windows[0].systemMenu[1].id: expected an id that no other item of this menu "
         "has"},
        {withWindows(w + R"(, "children": [{"class": "button", "text": "OK"}]})"),
         "d.json: windows[0].children[0].rect: missing (a child window needs its rectangle)"},
        {withWindows(
             w +
             R"(, "children": [{"class": "slider", "rect": {"x": 0, "y": 0, "width": 1, "height": 1}}]})"),
         "d.json: windows[0].children[0].class: expected \"button\", \"edit\", \"static\", "
         "\"scrollbar\", \"listbox\" or \"combobox\", got \"slider\""},
        {withWindows(w + R"(, "popups": [{"title": "P"}]})"),
         "d.json: windows[0].popups[0].rect: missing (a popup needs its rectangle)"},
        {withWindows(
             w +
             R"(, "popups": [{"title": "P", "state": "minimized", "rect": {"x": 0, "y": 0, "width": 1, "height": 1}}]})"),
         "d.json: windows[0].popups[0].state: unknown key (expected one of \"title\", \"class\", "
         "\"rect\", \"visible\", \"enabled\", \"style\", \"word54\", \"close\", \"question\", "
         "\"endSession\", \"systemMenu\", \"content\", \"children\" or \"modal\")"},
        {withWindows(
             w +
             R"(, "popups": [{"title": "P", "rect": {"x": 0, "y": 0, "width": 1, "height": 1}}], "lastActivePopup": 1})"),
         "d.json: windows[0].lastActivePopup: expected the index of one of its popups, 0 to 0, "
         "got 1"},
        {withWindows(w + R"(, "lastActivePopup": 0})"),
         "d.json: windows[0].lastActivePopup: expected no lastActivePopup for a window without "
         "popups"},
        // Programs.
        {R"({"drives": {"C": "c"}, "programs": [{"file": "NOTEPAD.TXT", "windows": ["N"]}]})",
         "d.json: programs[0].file: expected a program file name such as \"NOTEPAD.EXE\", got "
         "\"NOTEPAD.TXT\""},
        {R"({"drives": {"C": "c"}, "programs": [{"file": "A.EXE", "windows": ["N"]}, {"file": "a.exe", "windows": ["N"]}]})",
         "d.json: programs[1].file: the program A.EXE is listed twice"},
        {R"({"drives": {"C": "c"}, "programs": [{"file": "CONTROL.EXE", "windows": ["N"]}]})",
         "d.json: programs[0].file: expected another name than CONTROL.EXE (the system starts "
         "that one itself)"},
        {R"({"drives": {"C": "c"}, "programs": [{"file": "A.EXE", "windows": []}]})",
         "d.json: programs[0].windows: expected at least one window"},
        {R"({"drives": {"C": "c"}, "programs": [{"file": "A.EXE", "windows": [3]}]})",
         "d.json: programs[0].windows[0]: expected a window title or a window, got 3"},
        {R"({"drives": {"C": "c"}, "programs": [{"file": "A.EXE", "windows": [{"title": "T", "popups": []}]}]})",
         "d.json: programs[0].windows[0].popups: unknown key (expected one of \"title\", "
         "\"class\", \"rect\", \"state\", \"restoresMaximized\", \"visible\", \"style\", "
         "\"word54\", \"close\", "
         "\"question\", \"endSession\", \"systemMenu\", \"content\" or \"children\")"},
    };
    // The JSON is printed with a failure because the messages alone do not always tell which row
    // it was.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.json), c.message) << c.json;
}

// The position is orvo's own part of the message and is compared exactly; what follows it is the
// JSON parser's wording and may differ.
TEST_F(DescriptionTest, SyntaxErrorsGiveTheLineAndColumn) {
    struct Case {
        std::string json;
        std::string start; // the message begins with this
    };
    // Lines and columns count from 1. In the third case two spaces, "drives" with its quotes, the
    // colon and a space fill columns 1 to 12, so the n of nope is at 13 and the o at 14. In the
    // last case the text is 21 characters long, and the place just past it is column 22.
    const Case cases[] = {
        // A comma before a closing brace: the brace on line 4, column 3.
        {"{\n  \"screen\": {\n    \"width\": 640,\n  }\n}", "d.json:4:3: not valid JSON: "},
        // Nothing at all.
        {"", "d.json:1:1: not valid JSON: "},
        // A bare word on line 2: "nope" is no literal from its "o" on.
        {"{\n  \"drives\": nope\n}", "d.json:2:14: not valid JSON: "},
        // The file ends inside an object: just past its last character.
        {"{\"drives\": {\"C\": \"c\"}", "d.json:1:22: not valid JSON: "},
    };
    for (const Case& c : cases) {
        std::string e = errorOf(c.json);
        // If the message is shorter than the expected start, substr gives what there is, and the
        // comparison fails without an exception.
        EXPECT_EQ(e.substr(0, c.start.size()), c.start) << e;
        // Whatever the parser adds must not break the line, because a mistake is reported in a
        // single one.
        EXPECT_EQ(e.find('\n'), std::string::npos) << "one line: " << e;
    }
}

TEST_F(DescriptionTest, ADriveFolderMayNotLeadOutsideThroughALink) {
    // A second temporary folder, so the target does not lie inside the desktop's own.
    hosttest::TempFolder outside;
    // With WINDOWS in place the drive would be good if the link were followed, so the link is the
    // one thing left to refuse.
    hosttest::fs::create_directories(outside.path() / "WINDOWS");
    // The name link is relative and has no .. in it, so it passes the rule for names; where it
    // leads shows only once the link is resolved.
    hosttest::fs::create_directory_symlink(outside.path(), folder_.path() / "link");
    std::string e = errorOf(R"({"drives": {"C": "link"}})");
    // Looks for the beginning of the message alone; the rest is left open.
    EXPECT_NE(e.find("d.json: drives.C: expected a folder inside"), std::string::npos) << e;
}

TEST_F(DescriptionTest, AMissingFileIsNamed) {
    // Goes through loadDescription, which reads the file itself; parse is handed a text and could
    // not meet a missing file.
    try {
        win16::desktop::loadDescription(folder_.path() / "none.json");
        // Reached when the load succeeds. FAIL ends the test here, so a missing exception cannot
        // pass unnoticed.
        FAIL() << "no error";
    } catch (const DescriptionError& e) {
        // The message gives the path as it was passed in, folder included.
        EXPECT_EQ(std::string(e.what()), (folder_.path() / "none.json").string() +
                                             ": cannot be read (expected a desktop file)");
    }
}

// Installs the desktop twice into the same folder, with changes made in between, and checks what
// the second time restores and what it leaves alone.
TEST_F(DescriptionTest, TheBuiltInDesktopIsMadeOnceAndKept) {
    // Not made yet, and placed inside the fixture's folder so that the loop at the end can notice
    // anything written next to it.
    hosttest::fs::path data = folder_.path() / "orvo";
    Description d = win16::desktop::installBuiltinDesktop(data);
    // A typical desktop with the desktop showing: enough windows for the
    // list to scroll, icons along the bottom, one of them maximized before
    // (a maximized window would cover the desktop), a popup as last active
    // popup, an added system-menu item, one that asks before it closes and
    // one before Windows ends, a hidden one.
    size_t visible = 0, minimized = 0, maximized = 0, wasMaximized = 0, withPopup = 0,
           withItems = 0, asks = 0, asksToEnd = 0, hidden = 0;
    for (const auto& tw : d.windows) {
        // A bool adds 0 or 1, so each line counts the windows for which its condition holds. One
        // window may count in several totals.
        visible += tw.window.visible;
        hidden += !tw.window.visible;
        minimized += tw.window.state == ShowState::Minimized;
        maximized += tw.window.state == ShowState::Maximized;
        wasMaximized += tw.window.restoresMaximized;
        // An index of 0 or more names a popup; a window without one has a negative value.
        withPopup += tw.window.lastActivePopup >= 0;
        withItems += !tw.window.systemMenu.empty();
        asks += tw.window.close == CloseRule::Ask;
        asksToEnd += tw.window.endSession == win16::desktop::EndSessionRule::Ask;
    }
    // Lower bounds, so that windows can be added to the built-in desktop without touching the
    // test. Only the number of maximized windows is exact, since a single one would spoil the
    // picture.
    EXPECT_GE(visible, 9u);
    EXPECT_GE(minimized, 3u);
    EXPECT_EQ(maximized, 0u);
    EXPECT_GE(wasMaximized, 1u);
    EXPECT_GE(withPopup, 1u);
    EXPECT_GE(withItems, 1u);
    EXPECT_GE(asks, 1u);
    EXPECT_GE(asksToEnd, 1u);
    EXPECT_GE(hidden, 1u);
    EXPECT_EQ(d.drives.at('C'), hosttest::fs::weakly_canonical(data / "C"));
    // The Windows directory is looked for below C in the data folder, in the same place the
    // description gives for the drive.
    hosttest::fs::path winIni = data / "C" / "WINDOWS" / "WIN.INI";
    std::string first = hosttest::readFile(winIni);
    // Shows that the first install wrote contents of its own; the text put in its place further
    // down has no such section, so the two cannot be confused.
    EXPECT_NE(first.find("[windows]"), std::string::npos);
    EXPECT_TRUE(hosttest::fs::exists(data / "C" / "WINDOWS" / "NOTEPAD.EXE"));
    EXPECT_TRUE(hosttest::fs::is_directory(data / "C" / "WINDOWS" / "SYSTEM"));
    // What the user changed stays; what went missing comes back.
    hosttest::writeFile(winIni, "[Orvo RuvirEdids]\r\nTool0=Notepad,notepad.exe,0\r\n");
    // A file is removed while WIN.INI is changed, so that a single second install has to tell the
    // two apart.
    hosttest::fs::remove(data / "C" / "WINDOWS" / "CALC.EXE");
    // The description it returns is not needed; what counts is the state of the folder afterwards.
    win16::desktop::installBuiltinDesktop(data);
    // Compared in full, so adding to the user's file would fail just as replacing it would.
    EXPECT_EQ(hosttest::readFile(winIni), "[Orvo RuvirEdids]\r\nTool0=Notepad,notepad.exe,0\r\n");
    EXPECT_TRUE(hosttest::fs::exists(data / "C" / "WINDOWS" / "CALC.EXE"));
    // Nothing was written beside the desktop's folder.
    for (const auto& entry : hosttest::fs::directory_iterator(folder_.path()))
        EXPECT_TRUE(entry.path().filename() == "orvo" || entry.path().filename() == "c" ||
                    entry.path().filename() == "d")
            << entry.path();
}
