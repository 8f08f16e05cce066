// The tools' WIN.INI values, their keys, and the composition and split of
// a tool's command line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpers.h"

namespace {

constexpr int kNameSize = 35;     // a tool name: 34 characters
constexpr int kCommandSize = 200; // a command line: 199 characters
constexpr int kValueSize = 256;
constexpr char kGuard = '#';

// A field followed by guard bytes, so that an overrun shows.
template <int N>
struct Field {
    // The functions under test are told N; the eight bytes after it belong to the guard.
    char bytes[N + 8];
    // The guard is laid over the whole array first and the text copied on top. The text and its
    // NUL must fit in N bytes, or the constructor itself would spoil the guard.
    Field(const char* initial = "") {
        std::memset(bytes, kGuard, sizeof bytes);
        std::strcpy(bytes, initial);
    }
    char* data() { return bytes; }
    // Reads up to the first NUL, so the function under test must have ended its text.
    std::string text() const { return bytes; }
    bool intact() const {
        for (int i = N; i < N + 8; ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
};

struct Parsed {
    std::string name;
    std::string command;
    WORD minimized;
};

// Runs ParseToolValue on fields that already hold other text and a flag of 7, which no case
// expects as a result. An output that the call forgets to write therefore shows up in the
// comparison instead of passing by luck. The guards are checked here, so each parsing test also
// tests for overruns.
Parsed parse(const std::string& value, WORD minimizedBefore = 7) {
    Field<kNameSize> name("old name");
    Field<kCommandSize> command("old command");
    WORD minimized = minimizedBefore;
    ParseToolValue(value.c_str(), name.data(), kNameSize, command.data(), kCommandSize, &minimized);
    EXPECT_TRUE(name.intact());
    EXPECT_TRUE(command.intact());
    return {name.text(), command.text(), minimized};
}

// The buffer starts with "stale", so a case that expects the empty value passes only if
// FormatToolValue really writes a NUL at the start.
std::string format(const char* name, const char* command, WORD minimized) {
    Field<kValueSize> value("stale");
    FormatToolValue(value.data(), kValueSize, name, command, minimized);
    EXPECT_TRUE(value.intact());
    return value.text();
}

TEST(ToolKey, ToolAndNumber) {
    const char* expected[] = {"Tool0", "Tool1", "Tool2", "Tool3", "Tool4",
                              "Tool5", "Tool6", "Tool7", "Tool8", "Tool9"};
    for (WORD i = 0; i < 10; ++i) {
        Field<TOOL_KEY_SIZE> key;
        MakeToolKey(key.data(), i);
        EXPECT_EQ(key.text(), expected[i]);
    }
    // 65535 is the largest WORD, so this is the longest key there can be: nine characters and a
    // NUL. The intact guard shows that TOOL_KEY_SIZE has room for it.
    Field<TOOL_KEY_SIZE> widest;
    MakeToolKey(widest.data(), 65535);
    EXPECT_EQ(widest.text(), "Tool65535");
    EXPECT_TRUE(widest.intact());
}

struct ParseCase {
    const char* value;
    const char* name;
    const char* command;
    WORD minimized;
};

TEST(ToolValue, Parses) {
    // One ":" at most is taken off. In "Drive A::,x" the first comma is at 9 and the colon at 8 is
    // the marker, which leaves "Drive A:" with its own colon. In "A:b,c" the character before the
    // comma is "b", so the colon stays in the name and the flag is 0.
    const ParseCase cases[] = {
        {"Calc,calc.exe", "Calc", "calc.exe", 0},
        {"Calc:,calc.exe", "Calc", "calc.exe", 1},
        {",calc.exe", "", "calc.exe", 0}, // an empty tool, the command still read
        {":,calc.exe", "", "calc.exe", 1},
        {"Editor:,D:\\APPS\\EDIT.EXE notes.txt", "Editor", "D:\\APPS\\EDIT.EXE notes.txt", 1},
        // Split at the first comma; only the character before it marks.
        {"A,b,c:d", "A", "b,c:d", 0},
        {"A:b,c", "A:b", "c", 0},
        {"Drive A::,x", "Drive A:", "x", 1},
        {"Drive A:,x", "Drive A", "x", 1},
        {"Name,", "Name", "", 0},
        {",", "", "", 0},
        // No comma at all (a value edited by hand): the whole value, less a
        // final ":", is the name; the command line is empty.
        {"Calc", "Calc", "", 0},
        {"Calc:", "Calc", "", 1},
        {":", "", "", 1},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.value);
        Parsed p = parse(c.value);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.command, c.command);
        EXPECT_EQ(p.minimized, c.minimized);
    }
}

TEST(ToolValue, EmptyValueKeepsTheFlag) {
    // The texts are cleared but the flag is left as the caller had it. Both values are tried,
    // since a parser that stored a fixed 0 or 1 would pass with one of them.
    for (WORD before : {WORD(0), WORD(1)}) {
        Parsed p = parse("", before);
        EXPECT_EQ(p.name, "");
        EXPECT_EQ(p.command, "");
        EXPECT_EQ(p.minimized, before);
    }
}

TEST(ToolValue, LongPartsAreCutAtTheirFields) {
    std::string longName(40, 'n');
    std::string longCommand(253, 'c');
    // The marker stands at index 40, beyond the 34 characters the name field keeps. Looking for it
    // in the shortened name would miss it and give 0.
    Parsed p = parse(longName + ":," + longCommand);
    EXPECT_EQ(p.name, std::string(34, 'n'));
    EXPECT_EQ(p.command, std::string(199, 'c'));
    EXPECT_EQ(p.minimized, 1); // the marker is judged before the cut

    // Parts that fill their fields exactly come back whole: 34 characters and a NUL make 35, 199
    // and a NUL make 200.
    Parsed exact = parse(std::string(34, 'n') + "," + std::string(199, 'c'));
    EXPECT_EQ(exact.name, std::string(34, 'n'));
    EXPECT_EQ(exact.command, std::string(199, 'c'));

    // Without a comma the whole value goes to the name, and that path has to respect the field's
    // size as well.
    Parsed noComma = parse(std::string(60, 'n'));
    EXPECT_EQ(noComma.name, std::string(34, 'n'));
    EXPECT_EQ(noComma.command, "");
}

struct FormatCase {
    const char* name;
    const char* command;
    WORD minimized;
    const char* value;
};

TEST(ToolValue, Formats) {
    const FormatCase cases[] = {
        {"Editor", "D:\\APPS\\EDIT.EXE notes.txt", 1, "Editor:,D:\\APPS\\EDIT.EXE notes.txt"},
        {"Editor", "D:\\APPS\\EDIT.EXE notes.txt", 0, "Editor,D:\\APPS\\EDIT.EXE notes.txt"},
        {"Calc", "", 0, "Calc,"},
        {"Calc", "", 5, "Calc:,"}, // any nonzero flag
        // A tool without a name is the empty value, whatever else it holds.
        {"", "calc.exe", 1, ""},
        {"", "", 0, ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(format(c.name, c.command, c.minimized), c.value);
    }
}

// The longest name and command with the marker and the comma make 34 + 2 + 199 = 235 characters,
// 236 bytes with the NUL, so a buffer of kValueSize takes them uncut.
TEST(ToolValue, LongestValueFits) {
    std::string name(34, 'n');
    std::string command(199, 'c');
    std::string value = format(name.c_str(), command.c_str(), 1);
    EXPECT_EQ(value.size(), 235u);
    EXPECT_EQ(value, name + ":," + command);
}

struct RoundTrip {
    const char* name;
    const char* command;
    WORD minimized;
    const char* nameBack;
    const char* commandBack;
    WORD minimizedBack;
};

TEST(ToolValue, WriteThenRead) {
    // The format cannot tell a name's own colon from the marker. "Drive A:" with flag 0 is written
    // as "Drive A:,x" and read back as "Drive A" with flag 1; with flag 1 it is written as "Drive
    // A::,x" and only the second colon is removed. "Left,Right" becomes "Left,Right:,x", where the
    // character before the first comma is "t", so the flag is lost.
    const RoundTrip cases[] = {
        {"Calc", "calc.exe ", 0, "Calc", "calc.exe ", 0},
        {"Calc", "calc.exe ", 1, "Calc", "calc.exe ", 1},
        // Commas and colons in the command line survive.
        {"Tool", "a.exe x,y:z", 0, "Tool", "a.exe x,y:z", 0},
        // A name ending in ":" survives only with the flag set.
        {"Drive A:", "x", 0, "Drive A", "x", 1},
        {"Drive A:", "x", 1, "Drive A:", "x", 1},
        // A name with a comma ends there; the rest joins the command line.
        {"Left,Right", "x", 1, "Left", "Right:,x", 0},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p = parse(format(c.name, c.command, c.minimized));
        EXPECT_EQ(p.name, c.nameBack);
        EXPECT_EQ(p.command, c.commandBack);
        EXPECT_EQ(p.minimized, c.minimizedBack);
    }
}

struct SplitCase {
    const char* command;
    const char* path;
    const char* params;
};

TEST(ToolCommand, SplitsAtTheFirstBlank) {
    // The command is shortened in place to the path, and what follows the blank is copied out.
    // Just one blank is consumed, so a second one opens the parameters, and a leading blank means
    // an empty path.
    const SplitCase cases[] = {
        {"D:\\APPS\\EDIT.EXE notes.txt", "D:\\APPS\\EDIT.EXE", "notes.txt"},
        {"D:\\APPS\\EDIT.EXE ", "D:\\APPS\\EDIT.EXE", ""},
        {"EDIT.EXE", "EDIT.EXE", ""},
        {"", "", ""},
        {"a.exe  two blanks kept", "a.exe", " two blanks kept"},
        {" leading", "", "leading"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.command);
        Field<kCommandSize> command(c.command);
        // Starting from "stale" proves that a command without parameters empties this field.
        Field<70> params("stale");
        SplitAtBlank(command.data(), params.data(), 70);
        EXPECT_EQ(command.text(), c.path);
        EXPECT_EQ(params.text(), c.params);
    }
}

// Seventy bytes hold 69 characters and the NUL. Parameters that are too long do not stop the
// split: the command still ends at its blank.
TEST(ToolCommand, LongStoredParametersKeepTheirFirst69) {
    std::string stored = "a.exe " + std::string(100, 'p');
    Field<kCommandSize> command(stored.c_str());
    Field<70> params;
    SplitAtBlank(command.data(), params.data(), 70);
    EXPECT_EQ(command.text(), "a.exe");
    EXPECT_EQ(params.text(), std::string(69, 'p'));
    EXPECT_TRUE(params.intact());
}

TEST(ToolCommand, ComposesWithOneBlank) {
    Field<kCommandSize> plain("D:\\APPS\\EDIT.EXE");
    ComposeToolCommand(plain.data(), kCommandSize, "notes.txt");
    EXPECT_EQ(plain.text(), "D:\\APPS\\EDIT.EXE notes.txt");

    // The blank is added even when there are no parameters, so a stored command line can end in
    // one.
    Field<kCommandSize> bare("D:\\APPS\\EDIT.EXE");
    ComposeToolCommand(bare.data(), kCommandSize, "");
    EXPECT_EQ(bare.text(), "D:\\APPS\\EDIT.EXE ");

    // No program: a blank and the parameters.
    Field<kCommandSize> none("");
    ComposeToolCommand(none.data(), kCommandSize, "x");
    EXPECT_EQ(none.text(), " x");
}

// Opening a tool without parameters and saving it unchanged stores the
// same command line again.
TEST(ToolCommand, SplitThenComposeIsStable) {
    // Each of these holds at least one blank, which the split removes and the composition puts
    // back. A line without one, such as "EDIT.EXE", would return with a blank at its end.
    const char* stored[] = {"D:\\APPS\\EDIT.EXE ", "D:\\APPS\\EDIT.EXE notes.txt", "a.exe  x  y ",
                            " "};
    for (const char* s : stored) {
        SCOPED_TRACE(s);
        Field<kCommandSize> command(s);
        Field<70> params;
        SplitAtBlank(command.data(), params.data(), 70);
        ComposeToolCommand(command.data(), kCommandSize, params.text().c_str());
        EXPECT_EQ(command.text(), s);
    }
}

TEST(ToolCommand, TooLongIsCutNotOverrun) {
    // 190 characters of path and the blank leave 8 of the 199 for parameters, so 8 of the 69
    // arrive.
    std::string path(190, 'p');
    Field<kCommandSize> command(path.c_str());
    ComposeToolCommand(command.data(), kCommandSize, std::string(69, 'x').c_str());
    EXPECT_EQ(command.text(), path + " " + std::string(8, 'x'));
    EXPECT_TRUE(command.intact());

    // With the field already full not even the blank goes in, and the path stays as it was.
    std::string full(199, 'p'); // a path from WIN.INI that fills the field
    Field<kCommandSize> fullCommand(full.c_str());
    ComposeToolCommand(fullCommand.data(), kCommandSize, "x");
    EXPECT_EQ(fullCommand.text(), full);
    EXPECT_TRUE(fullCommand.intact());
}

TEST(ToolCommand, ChosenPathMustFitWithItsBlank) {
    // 198 characters, the blank and the NUL are exactly 200 bytes. One character more would leave
    // no place for the blank that ComposeToolCommand adds.
    EXPECT_TRUE(ToolPathFits(std::string(198, 'p').c_str(), kCommandSize));
    EXPECT_FALSE(ToolPathFits(std::string(199, 'p').c_str(), kCommandSize));
    EXPECT_FALSE(ToolPathFits(std::string(254, 'p').c_str(), kCommandSize));
    EXPECT_TRUE(ToolPathFits("", kCommandSize));
}

} // namespace
