// Bounded string helpers: searching, appending, cutting, and the Open
// dialog's filter list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpers.h"

namespace {

// The result is a zero-based index of the first match, so "a,b,c" gives 1 although a second comma
// stands at 3. No match is -1, and so is the empty string, because 0 is already a real position.
TEST(Text, FindChar) {
    EXPECT_EQ(FindChar("a,b,c", ','), 1);
    EXPECT_EQ(FindChar(",", ','), 0);
    EXPECT_EQ(FindChar("abc", ','), -1);
    EXPECT_EQ(FindChar("", ','), -1);
}

struct AppendCase {
    const char* dest;
    int size;
    const char* src;
    const char* result;
    BOOL fitted;
};

TEST(Text, AppendStopsAtTheBuffersEnd) {
    // The size counts the closing NUL: "ab" and "cd" need five bytes, so 5 fits exactly, while 4
    // keeps "abc" and reports FALSE. Appending nothing to a full buffer still counts as fitted.
    const AppendCase cases[] = {
        {"ab", 10, "cd", "abcd", TRUE}, {"ab", 5, "cd", "abcd", TRUE}, // exactly full
        {"ab", 4, "cd", "abc", FALSE},  {"abc", 4, "d", "abc", FALSE}, // no room at all
        {"abc", 4, "", "abc", TRUE},    {"", 1, "x", "", FALSE},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dest << " + " << c.src << " in " << c.size);
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, c.dest);
        EXPECT_EQ(AppendText(buffer, c.size, c.src), c.fitted);
        EXPECT_EQ(std::string(buffer), c.result);
        // Bytes from the stated size on must still hold the fill, which shows a write past the
        // limit even though the real array is larger.
        for (int i = c.size; i < int(sizeof buffer); ++i)
            EXPECT_EQ(buffer[i], '#');
    }
}

struct CutCase {
    const char* text;
    const char* result;
};

TEST(Text, CutAtFirstDot) {
    const CutCase cases[] = {
        {"EDIT.EXE", "EDIT"}, {"TOOL", "TOOL"}, {"A.B.C", "A"}, {".EXE", ""}, {"", ""}};
    for (const CutCase& c : cases) {
        char buffer[16];
        std::strcpy(buffer, c.text);
        CutAtChar(buffer, '.');
        EXPECT_EQ(std::string(buffer), c.result) << c.text;
    }
}

TEST(Text, CutAtLastBackslash) {
    // The backslash goes too, so a file in the root leaves "D:" and not "D:\".
    const CutCase cut[] = {{"D:\\APPS\\EDIT.EXE", "D:\\APPS"},
                           {"D:\\EDIT.EXE", "D:"},
                           {"\\EDIT.EXE", ""},
                           {"D:\\APPS\\", "D:\\APPS"}};
    for (const CutCase& c : cut) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        EXPECT_TRUE(CutAtLastBackslash(buffer)) << c.text;
        EXPECT_EQ(std::string(buffer), c.result) << c.text;
    }
    // A drive colon is no separator: without a backslash the text stays whole and the result is
    // FALSE.
    for (const char* text : {"EDIT.EXE", "D:EDIT.EXE", ""}) {
        char buffer[32];
        std::strcpy(buffer, text);
        EXPECT_FALSE(CutAtLastBackslash(buffer)) << text;
        EXPECT_EQ(std::string(buffer), text);
    }
}

TEST(Text, FilterTextBecomesPairsEndedByADoubleNul) {
    const char text[] = "Programs|*.bat;*.com;*.exe;*.pif|All files (*.*)|*.*|";
    // The indexes 53 and 54 below rest on this length.
    ASSERT_EQ(std::strlen(text), 53u);
    char buffer[60];
    std::memset(buffer, 'x', sizeof buffer);
    std::strcpy(buffer, text);
    SplitFilterText(buffer);

    // sizeof takes in the literal's written last NUL and the one the language adds, 54 bytes
    // together, so the comparison covers both closing NULs.
    const char expected[] = "Programs\0*.bat;*.com;*.exe;*.pif\0All files (*.*)\0*.*\0";
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof expected), 0);
    EXPECT_EQ(buffer[53], '\0'); // the text's own NUL is the list's second
    EXPECT_EQ(buffer[54], 'x');  // and nothing beyond it is touched
}

} // namespace
