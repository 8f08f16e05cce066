// The start point on the command line: copy into the 20-byte class-name
// buffer, then "%u %u".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpers.h"

namespace {

constexpr int kCopySize = 20;

struct Scanned {
    WORD x;
    WORD y;
    std::string copy;
    bool guardIntact;
};

// Scans with the buffer followed by guard bytes that must stay untouched.
Scanned scan(const char* cmdLine, WORD x0 = 0, WORD y0 = 0) {
    char buffer[kCopySize + 8];
    std::memset(buffer, '#', sizeof buffer);
    WORD x = x0, y = y0;
    ScanCommandLine(cmdLine, buffer, kCopySize, &x, &y);
    bool intact = true;
    for (int i = kCopySize; i < int(sizeof buffer); ++i)
        intact = intact && buffer[i] == '#';
    return {x, y, std::string(buffer, strnlen(buffer, kCopySize)), intact};
}

struct Case {
    const char* cmdLine;
    WORD x;
    WORD y;
};

TEST(CommandLine, ScansTheStartPoint) {
    const Case cases[] = {
        {"", 0, 0},
        {"300 200", 300, 200},
        {"300", 300, 0},
        {"0 200", 0, 200},         // x 0 counts as no point; the list centres
        {"abc 200", 0, 0},         // does not begin with a number
        {"  300   200", 300, 200}, // white space before and between
        {"300 abc", 300, 0},       // what follows is not a number
        {"300,200", 300, 0},
        {"65535 65535", 65535, 65535},
        {"65536 65537", 0, 1}, // kept as 16-bit words
        {"-1 2", 65535, 2},    // %u takes a sign; -1 is 0xFFFF as a word
        {"300 200 400", 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        Scanned s = scan(c.cmdLine);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.copy, c.cmdLine);
        EXPECT_TRUE(s.guardIntact);
    }
}

TEST(CommandLine, MissingNumbersKeepTheirValues) {
    Scanned one = scan("7", 11, 22);
    EXPECT_EQ(one.x, 7);
    EXPECT_EQ(one.y, 22);
    Scanned none = scan("x", 11, 22);
    EXPECT_EQ(none.x, 11);
    EXPECT_EQ(none.y, 22);
    Scanned empty = scan("", 11, 22);
    EXPECT_EQ(empty.x, 11);
    EXPECT_EQ(empty.y, 22);
}

TEST(CommandLine, NullReadsAsEmpty) {
    Scanned s = scan(nullptr);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.copy, "");
}

// Lines that do not fit: the copy holds the first 19 characters and nothing
// is written past it; the point is read from the whole line, so a number
// is never cut.
TEST(CommandLine, LongLinesAreCutInTheCopyButReadWhole) {
    const Case cases[] = {
        {"12345 6789         ", 12345, 6789}, // 19 characters: still fits
        {"                    300 200", 300, 200},
        {"300 200 and some more words", 300, 200},
        {"                 30000 20000", 30000, 20000}, // second number past the cut
        {"words that are longer than the buffer", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        Scanned s = scan(c.cmdLine);
        EXPECT_TRUE(s.guardIntact);
        EXPECT_EQ(s.copy, std::string(c.cmdLine).substr(0, kCopySize - 1));
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
    }
}

// A Windows command line holds at most 127 characters; the scan reads that
// much and no more.
TEST(CommandLine, ScanReadsTheFirst127Characters) {
    std::string numbersAt120 = std::string(120, ' ') + "300 200";
    Scanned inside = scan(numbersAt120.c_str());
    EXPECT_EQ(inside.x, 300);
    EXPECT_EQ(inside.y, 200);

    std::string numbersAt125 = std::string(125, ' ') + "300 200";
    Scanned cut = scan(numbersAt125.c_str());
    EXPECT_EQ(cut.x, 30); // characters 126 and 127
    EXPECT_EQ(cut.y, 0);
    EXPECT_TRUE(cut.guardIntact);
}

} // namespace
