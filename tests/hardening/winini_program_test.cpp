// WIN.INI through the program's own reads and writes: WriteTool changes
// its own Tool line of its section and nothing else, byte for byte, and a
// write that fails is not reported (no message box) and leaves the table
// in memory as it was set.
#include <gtest/gtest.h>

#include "hardening_support.h"
#include "orvo.h"
#include "support/sandbox.h"
#include "user/internal.h"

namespace {

// Other programs' sections with lines the stand-in does not understand, a
// very long line, bytes above 127, LF and CR LF, and in the program's own
// section other keys, a comment and a key without a value; Tool3 and Tool7
// are missing and no line end closes the file.
std::string userWinIni() {
    return "[windows]\r\nload=\r\nrun=clock.exe\r\n\r\n"
           "[Desktop]\nWallpaper=(None)\nPattern=170 85 170 85\n\n"
           "garbage line before the section\r\n" +
           std::string(5000, 'L') +
           "\r\n"
           "[Orvo RuvirEdids]\r\n"
           "; the user's own note\r\n"
           "Tool0=Old0,old0.exe\r\n"
           "Other=keep me\r\n"
           "Tool1=Old1:,old1.exe with params\r\n"
           "tool2 = spaced , value \r\n"
           "Tool4=\r\n"
           "Tool5\r\n"
           "Tool6=\xe9t\xe9,\xff.exe\n"
           "Tool8=Old8,old8.exe\r\n"
           "Tool9=Old9,old9.exe\r\n"
           "\r\n"
           "[fonts]\r\n\xe9t\xe9=\xff\xfe\r\nlast=no line end";
}

void setTools() {
    for (int i = 0; i < MAX_TOOLS; ++i) {
        std::snprintf(toolNames[i], TOOL_NAME_SIZE, "New%d", i);
        std::snprintf(toolCommands[i], TOOL_COMMAND_SIZE, "C:\\APPS\\NEW%d.EXE p%d", i, i);
        toolMinimized[i] = WORD(i % 2);
    }
    toolNames[4][0] = '\0'; // an empty tool: written as Tool4=
}

// Every tool saved in turn, as ten saves in Tool Setup write them.
void writeEveryTool() {
    for (WORD i = 0; i < MAX_TOOLS; ++i)
        WriteTool(i);
}

std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t lf = bytes.find('\n', pos);
        size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
        out.push_back(bytes.substr(pos, next - pos));
        pos = next;
    }
    return out;
}

bool isToolLine(const std::string& line) {
    std::string key = line.substr(0, line.find_first_of("= \r\n"));
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key.size() == 5 && key.compare(0, 4, "tool") == 0 && std::isdigit(key[4]);
}

} // namespace

TEST(WinIniThroughTheProgram, WriteToolChangesOnlyItsOwnLine) {
    orvotest::Sandbox s;
    s.boot();
    const std::filesystem::path winIni = s.root / "c" / "WINDOWS" / "WIN.INI";
    const std::string before = userWinIni();
    hardening::writeFile(winIni, before);
    setTools();

    // One tool saved: its line alone changes, in place, with its line end.
    WriteTool(6);
    std::string one = before;
    const std::string old6 = "Tool6=\xe9t\xe9,\xff.exe\n";
    one.replace(one.find(old6), old6.size(), "Tool6=New6,C:\\APPS\\NEW6.EXE p6\n");
    EXPECT_TRUE(hardening::readFile(winIni) == one) << hardening::readFile(winIni);

    writeEveryTool();
    const std::string after = hardening::readFile(winIni);

    // Every line that is not a Tool line is there, byte for byte, in order.
    std::vector<std::string> kept, now;
    for (const std::string& l : lines(before))
        if (!isToolLine(l))
            kept.push_back(l);
    for (const std::string& l : lines(after))
        if (!isToolLine(l))
            now.push_back(l);
    EXPECT_EQ(now, kept);
    // The Tool lines hold the new values, each key once, in its own
    // section; the existing ones keep their place and line end.
    EXPECT_NE(after.find("Tool0=New0,C:\\APPS\\NEW0.EXE p0\r\n"), std::string::npos);
    EXPECT_NE(after.find("tool2=New2,C:\\APPS\\NEW2.EXE p2\r\n"), std::string::npos);
    EXPECT_NE(after.find("Tool4=\r\n"), std::string::npos);
    EXPECT_NE(after.find("Tool5=New5:,C:\\APPS\\NEW5.EXE p5\r\n"), std::string::npos);
    EXPECT_NE(after.find("Tool6=New6,C:\\APPS\\NEW6.EXE p6\n"), std::string::npos);
    size_t section = after.find("[Orvo RuvirEdids]");
    size_t nextSection = after.find("[fonts]");
    for (int i = 0; i < MAX_TOOLS; ++i) {
        SCOPED_TRACE("Tool" + std::to_string(i));
        size_t at = after.find(i == 2 ? "tool2=" : "Tool" + std::to_string(i) + "=");
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, section);
        EXPECT_LT(at, nextSection);
    }

    // Read back, the table is what was written.
    for (int i = 0; i < MAX_TOOLS; ++i)
        toolNames[i][0] = toolCommands[i][0] = '\0';
    ReadTools();
    EXPECT_STREQ(toolNames[3], "New3");
    EXPECT_EQ(toolMinimized[3], 1);
    EXPECT_STREQ(toolCommands[9], "C:\\APPS\\NEW9.EXE p9");
    EXPECT_STREQ(toolNames[4], "");
}

TEST(WinIniThroughTheProgram, AFailedWriteIsNotReportedAndTheTableStays) {
    orvotest::Sandbox s;
    s.boot();
    const std::filesystem::path winIni = s.root / "c" / "WINDOWS" / "WIN.INI";
    const std::string before = userWinIni();
    hardening::writeFile(winIni, before);
    std::filesystem::permissions(winIni, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    std::vector<HWND> windowsBefore = win16::user::topLevelWindows();
    setTools();
    writeEveryTool();
    EXPECT_TRUE(hardening::readFile(winIni) == before) << "WIN.INI changed";
    EXPECT_EQ(win16::user::topLevelWindows(), windowsBefore) << "a window came up";
    EXPECT_STREQ(toolNames[7], "New7");
    EXPECT_STREQ(toolCommands[7], "C:\\APPS\\NEW7.EXE p7");
    int failed = 0;
    for (const orvotest::Event& e : s.recorder.events)
        if (e.kind == "profile")
            failed += e.delivered ? 0 : 1;
    // Every write failed but Tool4's, which the file already holds as it
    // would be written (Tool4=), so there was nothing to change.
    EXPECT_EQ(failed, MAX_TOOLS - 1);
}
