// The RuvirEdids end to end: the tools read from and written to WIN.INI
// in the sandbox's Windows directory, the RuvirEdids dialog in Use and
// Setup mode, and Tool Setup driven by the keyboard and the mouse, the
// Open dialog included.
#include <gtest/gtest.h>
#include <sstream>

#include "commdlg/opendlg.h"
#include "orvo.h"
#include "orvoids.h"
#include "program_support.h"
#include "support/sandbox.h"

using namespace orvotest;

namespace {

const char kSection[] = "Orvo RuvirEdids";

// The Open dialog's controls.
using win16::commdlg::kNameEdit;
using win16::commdlg::kPathLabel;
// A key with nothing after the equals sign gives an empty string, so an absent key needs a text of
// its own.
const char kMissing[] = "<missing>";

// Splits at line feeds and drops one carriage return before each. A line break at the end of the
// file adds no empty line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which a letter beyond ASCII can
    // be.
    for (char& c : s)
        c = char(tolower(static_cast<unsigned char>(c)));
    return s;
}

// The value of a key of the tools' section as the file holds it, blanks
// and all, or kMissing.
std::string fileValue(const std::string& ini, const std::string& key) {
    // Follows the profile rules as far as the tests need them: section and key compare without
    // regard to case, and the first match wins. The value is everything after the first equals
    // sign, untrimmed, so blanks at its end can be tested.
    bool inSection = false;
    for (const std::string& line : lines(ini)) {
        if (!line.empty() && line[0] == '[') {
            inSection = lower(line) == lower(std::string("[") + kSection + "]");
            continue;
        }
        size_t eq = line.find('=');
        if (inSection && eq != std::string::npos && lower(line.substr(0, eq)) == lower(key))
            return line.substr(eq + 1);
    }
    return kMissing;
}

// How often each key Tool0 to Tool9 stands in the tools' section.
std::vector<int> toolKeyCounts(const std::string& ini) {
    std::vector<int> counts(10, 0);
    bool inSection = false;
    for (const std::string& line : lines(ini)) {
        if (!line.empty() && line[0] == '[') {
            inSection = lower(line) == lower(std::string("[") + kSection + "]");
            continue;
        }
        // The length check comes first because the line is read up to index 5. The equals sign
        // must follow the digit directly, so a key such as Tool10 is not counted as Tool1.
        if (inSection && line.size() >= 6 && line.compare(0, 4, "Tool") == 0 &&
            isdigit(static_cast<unsigned char>(line[4])) && line[5] == '=')
            counts[size_t(line[4] - '0')]++;
    }
    return counts;
}

// The file without the lines of the keys Tool0 to Tool9.
std::vector<std::string> withoutToolKeys(const std::string& ini) {
    // Works on every section, not just that of the tools, and keeps the order of the remaining
    // lines. Applied to the file before and after a save, it shows whether anything else moved or
    // changed.
    std::vector<std::string> out;
    for (const std::string& line : lines(ini))
        if (!(line.size() >= 6 && line.compare(0, 4, "Tool") == 0 &&
              isdigit(static_cast<unsigned char>(line[4])) && line[5] == '='))
            out.push_back(line);
    return out;
}

// A write is recorded even if it leaves the file as it was, so an empty list says more than an
// unchanged WIN.INI.
std::vector<Event> profileWrites(const Watch& w) {
    std::vector<Event> out;
    for (const Event& e : w.events)
        if (e.kind == "profile")
            out.push_back(e);
    return out;
}

// A desktop with a few programs on drives C and D and WIN.INI as given.
struct ToolsDesk : Desk {
    // EDIT.EXE stands on both drives so that a test can tell which folder a path led to, and TOOL
    // has no extension so that a name can be made from a bare file name.
    explicit ToolsDesk(const std::string& ini = "")
        : Desk(Setup{2,
                     {},
                     {"c/APPS/EDIT.EXE", "c/APPS/TOOL", "c/APPS/NOTES.TXT", "c/WINDOWS/CALC.EXE",
                      "d/EDIT.EXE"},
                     ini}) {}
};

// Steps, one user action each.
void openTools(Desk& d) {
    d.then([] { clickOn(item(topDialog(), IDD_RUVIREDID)); });
}

// Queues three steps, since each click opens or changes a dialog that the next one needs: the
// tools dialog, its Setup mode, then the tool's button.
void openSetup(Desk& d, int tool) {
    openTools(d);
    d.then([] { clickOn(item(dialogCaptioned("Orvo RuvirEdids"), IDD_SETUPTOOLS)); });
    // The number is captured by value: the step runs after this function has returned, when a
    // reference to its parameter would be dead.
    d.then([tool] { clickOn(item(topDialog(), IDD_TOOL0 + tool)); });
}

// The Open dialog from Tool Setup's Filename button, and a path typed
// into its File Name box, chosen with Enter.
void chooseFile(Desk& d, const std::string& path) {
    d.chooseFile("Tool Setup", IDD_TOOLFILE, "Tool Filename", path);
}

} // namespace

// Each value goes into WIN.INI by hand, and the test follows it through the table, the button and
// the started command. The first comma splits name from command, then a colon at the end of the
// name is taken off and sets the flag. "Drive A::,a.exe" thus gives the name "Drive A:", the
// command a.exe and the flag 1.
TEST(Tools, ValuesAreReadAndStartedAsWinIniHoldsThem) {
    struct Case {
        const char* value; // Tool4's value in WIN.INI
        const char* name;
        const char* command;
        WORD minimized;
        const char* proves;
    } cases[] = {
        {"Calc,calc.exe", "Calc", "calc.exe", 0, "name, comma, command"},
        {"Calc:,calc.exe", "Calc", "calc.exe", 1, "the marker before the comma"},
        {",calc.exe", "", "calc.exe", 0, "an empty name: an empty tool"},
        {":,calc.exe", "", "calc.exe", 1, "an empty name with the marker"},
        {"Drive A::,a.exe", "Drive A:", "a.exe", 1, "only the last colon is the marker"},
        {"Drive A:,a.exe", "Drive A", "a.exe", 1, "a name ending in a colon loses it"},
        {"Run,C:\\X.EXE a,b:c", "Run", "C:\\X.EXE a,b:c", 0, "the first comma splits"},
        {"a,b,c", "a", "b,c", 0, "a name cannot hold a comma"},
        {"Lone", "Lone", "", 0, "no comma: a name alone"},
        {"Empty,", "Empty", "", 0, "a name with an empty command"},
        {"", "", "", 0, "an empty value"},
    };
    for (const Case& c : cases) {
        ToolsDesk d(std::string("[Orvo RuvirEdids]\r\nTool4=") + c.value + "\r\n");
        // The name alone decides. ",calc.exe" has a command but its button stays disabled, while
        // "Lone" has none and can still be clicked.
        bool enabled = c.name[0] != '\0';
        openTools(d);
        d.then([&] {
            HWND dlg = dialogCaptioned("Orvo RuvirEdids");
            EXPECT_STREQ(toolNames[4], c.name) << c.proves;
            EXPECT_STREQ(toolCommands[4], c.command) << c.proves;
            EXPECT_EQ(toolMinimized[4], c.minimized) << c.proves;
            EXPECT_EQ(itemText(IDD_TOOL4), c.name) << c.proves;
            EXPECT_EQ(bool(IsWindowEnabled(item(dlg, IDD_TOOL4))), enabled) << c.proves;
            EXPECT_TRUE(IsDlgButtonChecked(dlg, IDD_USETOOLS)) << "opens in Use mode";
            EXPECT_FALSE(IsDlgButtonChecked(dlg, IDD_SETUPTOOLS));
            // The other nine keys are absent from the file, so their buttons must be disabled.
            for (int i = 0; i < 10; ++i) {
                if (i != 4) {
                    EXPECT_FALSE(IsWindowEnabled(item(dlg, IDD_TOOL0 + i))) << i;
                }
            }
            if (enabled)
                clickOn(item(dlg, IDD_TOOL4));
            else
                key(VK_ESCAPE);
        });
        // Starting a tool ends the whole program, but Escape closes just the tools dialog, so an
        // empty tool needs a second Escape for the task list.
        if (!enabled)
            d.then([] { key(VK_ESCAPE); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << c.proves;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u) << c.proves;
        auto execs = d.watch.execs();
        if (!enabled) {
            EXPECT_TRUE(execs.empty()) << c.proves;
            continue;
        }
        ASSERT_EQ(execs.size(), 1u) << c.proves;
        EXPECT_EQ(execs[0].event.text, c.command) << c.proves;
        // The flag becomes the show code handed over with the command line.
        EXPECT_EQ(execs[0].event.wParam, WPARAM(c.minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL))
            << c.proves;
        EXPECT_FALSE(execs[0].programUp) << "the program ends before the tool starts";
        // The recorded lParam is compared as the start's result, where a value below 32 means
        // failure. "Lone" and "Empty," reach this: the start is attempted and fails.
        if (c.command[0] == '\0') {
            EXPECT_LT(execs[0].event.lParam, 32) << "an empty command line starts nothing";
        }
        EXPECT_TRUE(profileWrites(d.watch).empty()) << "starting a tool writes nothing";
    }
}

// The test makes a full round: typed into Tool Setup, written to WIN.INI, read back by a new
// opening of the dialog. What comes back is not always what was typed, because the format cannot
// hold a comma in a name or a final colon without the flag.
TEST(Tools, ToolSetupWritesTheValueThatReadsBack) {
    struct Case {
        const char* typedName;
        const char* path; // typed into the Open dialog; null: no program chosen
        const char* typedParams;
        bool minimized;
        const char* value; // Tool3 in WIN.INI afterwards
        // From here on the fields hold what reading gives. The blank that ends a value without
        // parameters is in the file but gone from the command read back. A typed name "Drive A:"
        // without the flag returns as "Drive A" with the flag set, its colon taken for the marker.
        const char* name;  // read back
        const char* command;
        WORD flag;
        const char* proves;
    } cases[] = {
        {"Editor", "C:\\APPS\\EDIT.EXE", "NOTES.TXT", true, "Editor:,C:\\APPS\\EDIT.EXE notes.txt",
         "Editor", "C:\\APPS\\EDIT.EXE notes.txt", 1, "marker, comma, path, blank, parameters"},
        {"Editor", "C:\\APPS\\EDIT.EXE", "", false, "Editor,C:\\APPS\\EDIT.EXE ", "Editor",
         "C:\\APPS\\EDIT.EXE", 0, "no parameters: the path and one blank"},
        {"Drive A:", "C:\\APPS\\EDIT.EXE", "", false, "Drive A:,C:\\APPS\\EDIT.EXE ", "Drive A",
         "C:\\APPS\\EDIT.EXE", 1, "a name ending in a colon comes back marked"},
        {"Drive A:", "C:\\APPS\\EDIT.EXE", "", true, "Drive A::,C:\\APPS\\EDIT.EXE ",
         "Drive A:", "C:\\APPS\\EDIT.EXE", 1, "with the flag it survives"},
        {"a,b", "C:\\APPS\\EDIT.EXE", "x", false, "a,b,C:\\APPS\\EDIT.EXE x", "a",
         "b,C:\\APPS\\EDIT.EXE x", 0, "a comma in the name moves into the command"},
        {"", "C:\\APPS\\EDIT.EXE", "", false, "EDIT,C:\\APPS\\EDIT.EXE ", "EDIT",
         "C:\\APPS\\EDIT.EXE", 0, "the name made from the program"},
        {"", "C:\\APPS\\TOOL", "", false, "TOOL,C:\\APPS\\TOOL ", "TOOL", "C:\\APPS\\TOOL", 0,
         "a program without an extension"},
        {"Long", "C:\\APPS\\EDIT.EXE",
         "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789", false,
         "Long,C:\\APPS\\EDIT.EXE "
         "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456",
         "Long",
         "C:\\APPS\\EDIT.EXE abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456",
         0, "at most 69 characters of parameters"},
        {"", nullptr, "p", true, "", "", "", 1, "no name and no program: an empty tool"},
    };
    for (const Case& c : cases) {
        ToolsDesk d;
        openSetup(d, 3);
        d.then([&] {
            HWND dlg = dialogCaptioned("Tool Setup");
            EXPECT_EQ(GetFocus(), item(dlg, IDD_TOOLNAME)) << "the focus starts on the name";
            typeText(c.typedName);
        });
        // Without a path the Open dialog is not visited, and the next step follows the typing of
        // the name directly.
        if (c.path)
            chooseFile(d, c.path);
        d.then([&] {
            HWND dlg = dialogCaptioned("Tool Setup");
            if (c.path) {
                // The button shows what follows the last backslash: EDIT.EXE for C:\APPS\EDIT.EXE.
                std::string path = c.path;
                EXPECT_EQ(itemText(IDD_TOOLFILE), path.substr(path.rfind('\\') + 1)) << c.proves;
            }
            // The click moves the focus; without it the parameters would be typed into whatever
            // control has it.
            clickOn(item(dlg, IDD_TOOLPARAMS));
            typeText(c.typedParams);
            if (c.minimized)
                clickOn(item(dlg, IDD_TOOLMINIMIZED));
        });
        // A step of its own, so that the keys and the click of the step before have reached their
        // controls when the fields are read. The long case types 72 characters and keeps 69.
        d.then([&] {
            HWND dlg = dialogCaptioned("Tool Setup");
            EXPECT_EQ(bool(IsDlgButtonChecked(dlg, IDD_TOOLMINIMIZED)), c.minimized);
            // The field turns letters into lower case and takes 69 characters.
            EXPECT_EQ(itemText(IDD_TOOLPARAMS), lower(c.typedParams).substr(0, 69)) << c.proves;
            clickOn(item(dlg, IDOK));
        });
        d.then([&] {
            HWND dlg = dialogCaptioned("Orvo RuvirEdids");
            // The file is already changed while the program is still running: OK in Tool Setup
            // saves at once.
            EXPECT_EQ(fileValue(d.winIni(), "Tool3"), c.value) << c.proves;
            EXPECT_EQ(toolMinimized[3], WORD(c.minimized)) << c.proves;
            if (!c.path) {
                // In memory the command line is the blank and the parameters.
                EXPECT_STREQ(toolCommands[3], " p");
            }
            // Back in Setup mode, with the tool's name on its button.
            EXPECT_TRUE(IsDlgButtonChecked(dlg, IDD_SETUPTOOLS));
            for (int i = 0; i < 10; ++i)
                EXPECT_TRUE(IsWindowEnabled(item(dlg, IDD_TOOL0 + i))) << i;
            EXPECT_EQ(itemText(IDD_TOOL3), toolNames[3]);
            // The name in memory must be the start of the stored value, which also covers the
            // names the program made itself, such as EDIT.
            EXPECT_EQ(std::string(c.value).substr(0, strlen(toolNames[3])), toolNames[3]);
            clickOn(item(dlg, IDCANCEL));
        });
        // A new opening reads the tool back from WIN.INI.
        openTools(d);
        d.then([&] {
            dialogCaptioned("Orvo RuvirEdids");
            EXPECT_STREQ(toolNames[3], c.name) << c.proves;
            EXPECT_STREQ(toolCommands[3], c.command) << c.proves;
            EXPECT_EQ(toolMinimized[3], c.flag) << c.proves;
            key(VK_ESCAPE);
        });
        // The Escape before closed the tools dialog, this one closes the task list.
        d.then([] { key(VK_ESCAPE); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << c.proves;
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u) << c.proves;
        EXPECT_TRUE(d.watch.execs().empty());
    }
}

// OK builds the command again from path, one blank and parameters. The second round starts from a
// command that already ends in that blank, and must neither show it as a parameter nor add
// another.
TEST(Tools, OkWithoutChangesStoresTheSameCommandAgain) {
    ToolsDesk d("[Orvo RuvirEdids]\r\nTool0=Ed,C:\\APPS\\EDIT.EXE\r\n");
    for (int round = 0; round < 2; ++round) {
        // The first round has to open both dialogs. In the second the tools dialog is still open
        // and in Setup mode, so the tool's button is enough.
        if (round == 0)
            openSetup(d, 0);
        else
            d.then([] { clickOn(item(dialogCaptioned("Orvo RuvirEdids"), IDD_TOOL0)); });
        d.then([&] {
            HWND dlg = dialogCaptioned("Tool Setup");
            EXPECT_EQ(itemText(IDD_TOOLNAME), "Ed") << round;
            EXPECT_EQ(itemText(IDD_TOOLPARAMS), "") << round;
            EXPECT_EQ(itemText(IDD_TOOLFILE), "EDIT.EXE") << round;
            EXPECT_FALSE(IsDlgButtonChecked(dlg, IDD_TOOLMINIMIZED));
            clickOn(item(dlg, IDOK));
        });
        d.then([&] {
            EXPECT_EQ(fileValue(d.winIni(), "Tool0"), "Ed,C:\\APPS\\EDIT.EXE ") << round;
            // In memory the blank stays at the end; it is dropped when the value is read from the
            // file.
            EXPECT_STREQ(toolCommands[0], "C:\\APPS\\EDIT.EXE ") << round;
        });
    }
    // One Escape for the tools dialog, one for the task list.
    d.then([] { key(VK_ESCAPE); });
    d.then([] { key(VK_ESCAPE); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(d.s.frontEnd.remaining(), 0u);
}

// The command is split at its first blank, and the rest is kept as it is, so the two blanks in
// "notes.txt  more" survive.
TEST(Tools, ToolSetupOpensWithTheStoredToolSplit) {
    struct Case {
        const char* value; // Tool0
        const char* name;
        const char* params;
        const char* fileButton;
        bool checked;
        // A full path opens the dialog in its own folder, and a root keeps its backslash. A bare
        // file name or an empty tool opens it in the Windows directory, and without a program the
        // name box shows the patterns instead.
        const char* openFolder; // the Open dialog's current directory
        const char* openName;   // and its File Name box
    } cases[] = {
        {"Ed:,C:\\APPS\\EDIT.EXE notes.txt  more", "Ed", "notes.txt  more", "EDIT.EXE", true,
         "c:\\apps", "EDIT.EXE"},
        {"Ed,EDIT.EXE", "Ed", "", "EDIT.EXE", false, "c:\\windows", "EDIT.EXE"},
        {"Ed,D:\\EDIT.EXE", "Ed", "", "EDIT.EXE", false, "d:\\", "EDIT.EXE"},
        {"", "", "", "", false, "c:\\windows", "*.bat;*.com;*.exe;*.pif"},
    };
    for (const Case& c : cases) {
        ToolsDesk d(std::string("[Orvo RuvirEdids]\r\nTool0=") + c.value + "\r\n");
        openSetup(d, 0);
        d.then([&] {
            HWND dlg = dialogCaptioned("Tool Setup");
            EXPECT_EQ(itemText(IDD_TOOLNAME), c.name) << c.value;
            EXPECT_EQ(itemText(IDD_TOOLPARAMS), c.params) << c.value;
            EXPECT_EQ(itemText(IDD_TOOLFILE), c.fileButton) << c.value;
            EXPECT_EQ(bool(IsDlgButtonChecked(dlg, IDD_TOOLMINIMIZED)), c.checked) << c.value;
            clickOn(item(dlg, IDD_TOOLFILE));
        });
        d.then([&] {
            HWND open = dialogCaptioned("Tool Filename");
            EXPECT_EQ(windowText(item(open, kPathLabel)), c.openFolder) << c.value;
            EXPECT_EQ(windowText(item(open, kNameEdit)), c.openName) << c.value;
            key(VK_ESCAPE);
        });
        d.then([&] {
            // A cancelled Open dialog changes nothing.
            EXPECT_EQ(itemText(IDD_TOOLFILE), c.fileButton) << c.value;
            key(VK_ESCAPE);
        });
        // The Open dialog and Tool Setup are closed by now; these two steps close the tools dialog
        // and the task list.
        d.then([] { key(VK_ESCAPE); });
        d.then([] { key(VK_ESCAPE); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << c.value;
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u) << c.value;
        EXPECT_TRUE(profileWrites(d.watch).empty());
    }
}

// A wrong path must cost the user nothing: a message, then the same Open dialog again, and the old
// program still on the button after it is cancelled.
TEST(Tools, TheOpenDialogRefusesAFileThatDoesNotExist) {
    ToolsDesk d("[Orvo RuvirEdids]\r\nTool0=Ed,C:\\APPS\\EDIT.EXE\r\n");
    openSetup(d, 0);
    chooseFile(d, "C:\\APPS\\NONE.EXE");
    d.then([] {
        HWND box = topDialog();
        EXPECT_EQ(windowText(box), "Tool Filename");
        // The message box has the same caption as the Open dialog, so the missing name box is what
        // tells them apart.
        EXPECT_EQ(item(box, kNameEdit), 0) << "a message box, not the Open dialog";
        key(VK_RETURN);
    });
    d.then([] {
        EXPECT_NE(item(dialogCaptioned("Tool Filename"), kNameEdit), 0);
        key(VK_ESCAPE);
    });
    d.then([] {
        HWND dlg = dialogCaptioned("Tool Setup");
        EXPECT_EQ(itemText(IDD_TOOLFILE), "EDIT.EXE");
        clickOn(item(dlg, IDOK));
    });
    d.then([&] {
        // The refused path left no trace. The blank at the end is new to the file, as OK writes
        // the command in its rebuilt form.
        EXPECT_EQ(fileValue(d.winIni(), "Tool0"), "Ed,C:\\APPS\\EDIT.EXE ");
        key(VK_ESCAPE);
    });
    d.then([] { key(VK_ESCAPE); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
}

TEST(Tools, ASaveWritesOnlyItsOwnToolAndKeepsTheRestOfWinIni) {
    // The file has what a careless rewrite would lose: comment lines, a foreign key between two
    // tools, sections before and after, and a value that ends in a blank.
    const std::string before = "; WIN.INI of a test desktop\r\n"
                               "[windows]\r\n"
                               "load=\r\n"
                               "run=CLOCK.EXE\r\n"
                               "\r\n"
                               "[Orvo RuvirEdids]\r\n"
                               "; the tools\r\n"
                               "Tool0=Calc,C:\\WINDOWS\\CALC.EXE \r\n"
                               "Other=kept as it is\r\n"
                               "Tool7=Notes:,C:\\APPS\\EDIT.EXE notes.txt\r\n"
                               "\r\n"
                               "[Desktop]\r\n"
                               "Wallpaper=(None)\r\n";
    ToolsDesk d(before);
    openSetup(d, 3);
    d.then([] { typeText("Edit"); });
    chooseFile(d, "C:\\APPS\\EDIT.EXE");
    d.then([] { clickOn(item(topDialog(), IDOK)); });
    d.then([] { clickOn(item(dialogCaptioned("Orvo RuvirEdids"), IDD_TOOL5)); });
    // Tool 5 gets a name but no program, which is still saved.
    d.then([] { typeText("Five"); });
    d.then([] { clickOn(item(topDialog(), IDOK)); });
    // OK in the tools dialog closes it without a save of its own; a third write would break the
    // count below.
    d.then([] { clickOn(item(dialogCaptioned("Orvo RuvirEdids"), IDOK)); });
    d.then([] { key(VK_ESCAPE); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(d.s.frontEnd.remaining(), 0u);

    // One write a save, of the tool saved.
    auto writes = profileWrites(d.watch);
    // An ASSERT, because the next lines index the list.
    ASSERT_EQ(writes.size(), 2u);
    // A write is recorded as section, key and value with bars between them.
    EXPECT_EQ(writes[0].text, std::string(kSection) + "|Tool3|Edit,C:\\APPS\\EDIT.EXE ");
    EXPECT_EQ(writes[1].text, std::string(kSection) + "|Tool5|Five, ");
    std::string after = d.winIni();
    EXPECT_EQ(withoutToolKeys(after), withoutToolKeys(before)) << after;
    // Tools 0, 3, 5 and 7 stand in the file once each. A 2 would mean that a save added a second
    // line instead of replacing the first.
    EXPECT_EQ(toolKeyCounts(after), std::vector<int>({1, 0, 0, 1, 0, 1, 0, 1, 0, 0})) << after;
    // The tools not saved stay as the file held them, the blank at the end
    // of Tool0 (which reading drops) included.
    EXPECT_EQ(fileValue(after, "Tool0"), "Calc,C:\\WINDOWS\\CALC.EXE ");
    EXPECT_EQ(fileValue(after, "Tool3"), "Edit,C:\\APPS\\EDIT.EXE ");
    EXPECT_EQ(fileValue(after, "Tool5"), "Five, ") << "no program: the blank alone";
    EXPECT_EQ(fileValue(after, "Tool7"), "Notes:,C:\\APPS\\EDIT.EXE notes.txt");
    // Unused tools must stay absent; an empty line for them would be a change too.
    for (int i : {1, 2, 4, 6, 8, 9})
        EXPECT_EQ(fileValue(after, "Tool" + std::to_string(i)), kMissing) << i;
}

// The names are fitted to their buttons for display only: saving one
// tool leaves every other tool's line as it was, byte for byte, also one
// whose name is too wide for its button, one longer than the table holds
// (its command would be lost) and ones the value format does not make.
TEST(Tools, SavingOneToolLeavesTheOthersAsStored) {
    // At 32 characters this name is within the 34 that are stored, so any loss seen on its button
    // comes from the width alone.
    const std::string longName = "A Very Long Tool Name Indeed XYZ";
    // Each line would change if it were written back from memory. Tool6 has a name of 60
    // characters and a command of 238, Tool7 has blanks at both ends and doubled ones inside, and
    // Tool8 has no comma for the format to find.
    const std::string others = "Tool1=Microsoft Word for Windows,C:\\WINWORD\\WINWORD.EXE\r\n"
                               "Tool5=" +
                               longName +
                               ",C:\\APPS\\EDIT.EXE\r\n"
                               "Tool6=" +
                               std::string(60, 'N') + "," + "C:\\APPS\\" + std::string(230, 'P') +
                               "\r\n"
                               "Tool7=  Spaced:,C:\\APPS\\EDIT.EXE  two  \r\n"
                               "Tool8=NoComma\r\n";
    const std::string before = "[Orvo RuvirEdids]\r\nTool2=Old,C:\\APPS\\TOOL x\r\n" + others;
    ToolsDesk d(before);
    std::string shown1, shown5;
    openSetup(d, 2);
    d.then([&] {
        // The parent of Tool Setup is the tools dialog, whose buttons can be read while it waits
        // behind.
        HWND tools = GetParent(topDialog());
        shown1 = windowText(item(tools, IDD_TOOL1));
        shown5 = windowText(item(tools, IDD_TOOL5));
        // Three backspaces remove "Old" whether the text starts out selected or the caret stands
        // at its end.
        for (int i = 0; i < 3; ++i)
            key(VK_BACK);
        typeText("Two");
        clickOn(item(dialogCaptioned("Tool Setup"), IDOK));
    });
    d.then([] { key(VK_ESCAPE); });
    d.then([] { key(VK_ESCAPE); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
    // The buttons show the names fitted.
    EXPECT_LT(shown5.size(), longName.size()) << "the name must be too wide for its button";
    EXPECT_EQ(longName.compare(0, shown5.size(), shown5), 0) << shown5;
    EXPECT_LT(shown1.size(), std::string("Microsoft Word for Windows").size()) << shown1;
    // Only the saved tool's line changed.
    EXPECT_EQ(d.winIni(), "[Orvo RuvirEdids]\r\nTool2=Two,C:\\APPS\\TOOL x\r\n" + others);
}

// Two limits can shorten a name, the width of the field and the 34 characters stored, and each
// case meets a different one first.
TEST(Tools, ATypedNameIsStoredAsTheFieldTookItAndShownFitted) {
    struct Case {
        std::string typed;
        bool narrow; // more than 34 characters fit the field
    } cases[] = {
        {std::string(40, 'W'), false},
        {std::string(50, '\''), true},
    };
    for (const Case& c : cases) {
        ToolsDesk d;
        std::string field, stored, shown;
        openSetup(d, 3);
        // Typing stops when the field (without ES_AUTOHSCROLL) is full.
        d.then([&] { typeText(c.typed); });
        // The field is read before OK closes the dialog, as it is the reference for both the
        // stored and the shown name.
        d.then([&] {
            field = itemText(IDD_TOOLNAME);
            clickOn(item(dialogCaptioned("Tool Setup"), IDOK));
        });
        d.then([&] {
            HWND dlg = dialogCaptioned("Orvo RuvirEdids");
            std::string value = fileValue(d.winIni(), "Tool3");
            // The typed names hold no comma, so the first one in the value ends the name, and with
            // the flag off no marker stands before it.
            stored = value.substr(0, value.find(','));
            shown = itemText(IDD_TOOL3);
            RECT r;
            GetWindowRect(item(dlg, IDD_TOOL3), &r);
            HDC dc = GetDC(item(dlg, IDD_TOOL3));
            EXPECT_LE(LOWORD(GetTextExtent(dc, shown.c_str(), int(shown.size()))),
                      r.right - r.left - 20);
            ReleaseDC(item(dlg, IDD_TOOL3), dc);
            key(VK_ESCAPE);
        });
        d.then([] { key(VK_ESCAPE); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended);
        ASSERT_FALSE(field.empty());
        EXPECT_EQ(c.typed.compare(0, field.size(), field), 0);
        // Checks the premise of the case. If the font or the field changed so that it no longer
        // held, the 34-character limit might not be tested at all.
        EXPECT_EQ(field.size() > 34, c.narrow) << field;
        // At most 34 characters of the field go to WIN.INI; the button shows
        // them shortened to its width.
        EXPECT_EQ(stored, field.substr(0, 34));
        // The narrow name may fit its button whole, so a real shortening is asked of the wide one
        // alone.
        if (!c.narrow) {
            EXPECT_LT(shown.size(), stored.size()) << stored;
        }
        EXPECT_EQ(stored.compare(0, shown.size(), shown), 0) << shown;
    }
}

TEST(Tools, CancelChangesNothing) {
    const std::string before = "[Orvo RuvirEdids]\r\nTool3=Old:,C:\\APPS\\EDIT.EXE x\r\n";
    // The button's id and the key code differ, so one variable can name both ways out.
    for (WORD how : {WORD(IDCANCEL), WORD(VK_ESCAPE)}) {
        ToolsDesk d(before);
        openSetup(d, 3);
        d.then([] { typeText("New"); });
        chooseFile(d, "C:\\APPS\\TOOL");
        d.then([&] {
            HWND dlg = dialogCaptioned("Tool Setup");
            EXPECT_EQ(itemText(IDD_TOOLNAME), "New");
            EXPECT_EQ(itemText(IDD_TOOLFILE), "TOOL");
            // By now the name, the file and the check box all differ from the stored tool, so any
            // of them that leaked out would show below.
            clickOn(item(dlg, IDD_TOOLMINIMIZED));
            if (how == IDCANCEL)
                clickOn(item(dlg, IDCANCEL));
            else
                key(VK_ESCAPE);
        });
        d.then([&] {
            HWND dlg = dialogCaptioned("Orvo RuvirEdids");
            // The table, the button's text and the mode are checked while the program still runs;
            // a cancelled change could stay in memory without reaching the file.
            EXPECT_STREQ(toolNames[3], "Old");
            EXPECT_STREQ(toolCommands[3], "C:\\APPS\\EDIT.EXE x");
            EXPECT_EQ(toolMinimized[3], 1);
            EXPECT_EQ(itemText(IDD_TOOL3), "Old");
            EXPECT_TRUE(IsDlgButtonChecked(dlg, IDD_SETUPTOOLS)) << "still in Setup mode";
            clickOn(item(dlg, IDD_TOOL3));
        });
        d.then([] {
            // The next opening starts from the table again.
            EXPECT_EQ(itemText(IDD_TOOLNAME), "Old");
            EXPECT_EQ(itemText(IDD_TOOLFILE), "EDIT.EXE");
            EXPECT_EQ(itemText(IDD_TOOLPARAMS), "x");
            key(VK_ESCAPE);
        });
        // Tool Setup was closed by the Escape before; these two are for the tools dialog and the
        // task list.
        d.then([] { key(VK_ESCAPE); });
        d.then([] { key(VK_ESCAPE); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u);
        EXPECT_TRUE(profileWrites(d.watch).empty());
        EXPECT_EQ(d.winIni(), before);
    }
}

// In Use mode a tool without a name cannot be started, so its button is disabled. Setup mode needs
// every button, since an empty tool is filled by clicking it. Tool9 has a command but no name and
// therefore counts as empty.
TEST(Tools, SetupModeEnablesAllTenButtons) {
    struct Case {
        const char* ini;
        std::vector<bool> named;
    } cases[] = {
        {"", std::vector<bool>(10, false)},
        {"[Orvo RuvirEdids]\r\nTool1=One,a.exe\r\nTool8=Eight:,b.exe\r\nTool9=,c.exe\r\n",
         {false, true, false, false, false, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        ToolsDesk d(c.ini);
        auto expectEnabled = [&](const std::vector<bool>& want, const char* mode) {
            HWND dlg = dialogCaptioned("Orvo RuvirEdids");
            for (int i = 0; i < 10; ++i) {
                EXPECT_EQ(bool(IsWindowEnabled(item(dlg, IDD_TOOL0 + i))), want[size_t(i)])
                    << mode << " tool " << i;
                // Names do not depend on the mode: an empty tool's button is enabled in Setup mode
                // but still shows no text.
                EXPECT_EQ(itemText(IDD_TOOL0 + i).empty(), !c.named[size_t(i)]) << mode << i;
            }
        };
        openTools(d);
        d.then([&] {
            expectEnabled(c.named, "Use");
            clickOn(item(topDialog(), IDD_SETUPTOOLS));
        });
        d.then([&] {
            EXPECT_TRUE(IsDlgButtonChecked(topDialog(), IDD_SETUPTOOLS));
            EXPECT_FALSE(IsDlgButtonChecked(topDialog(), IDD_USETOOLS));
            expectEnabled(std::vector<bool>(10, true), "Setup");
            clickOn(item(topDialog(), IDD_USETOOLS));
        });
        // Going back must disable the unnamed buttons again, not just leave the named ones
        // enabled.
        d.then([&] {
            expectEnabled(c.named, "Use again");
            key(VK_ESCAPE);
        });
        d.then([] { key(VK_ESCAPE); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u);
        EXPECT_TRUE(profileWrites(d.watch).empty());
    }
}

TEST(Tools, OkAndCancelReturnToTheTaskListAndSaveNothing) {
    const std::string before = "[Orvo RuvirEdids]\r\nTool0=Calc,calc.exe\r\n";
    // A command id and a message share the variable: IDOK is 1, IDCANCEL 2 and WM_CLOSE 16.
    for (WORD how : {WORD(IDOK), WORD(IDCANCEL), WORD(WM_CLOSE)}) {
        ToolsDesk d(before);
        std::string caption;
        d.then([&] {
            // The caption is remembered before the tools dialog opens, so that the dialog found
            // afterwards can be recognised as the same task list.
            caption = windowText(topDialog());
            clickOn(item(topDialog(), IDD_RUVIREDID));
        });
        d.then([&] {
            HWND dlg = dialogCaptioned("Orvo RuvirEdids");
            if (how == WM_CLOSE)
                PostMessage(dlg, WM_CLOSE, 0, 0);
            else
                clickOn(item(dlg, how));
        });
        d.then([&] {
            EXPECT_EQ(windowText(topDialog()), caption) << how;
            // One dialog left means that the tools dialog is really gone and no second task list
            // was opened.
            EXPECT_EQ(programDialogs().size(), 1u) << how;
            key(VK_ESCAPE);
        });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u) << how;
        EXPECT_TRUE(profileWrites(d.watch).empty());
        EXPECT_TRUE(d.watch.execs().empty());
        // The stored value has no blank at its end, so a save on the way out would show here as an
        // added one.
        EXPECT_EQ(d.winIni(), before);
    }
}
