// Reading profile files: GetProfileString / GetPrivateProfileString and the
// Int forms, one table row per rule.
#include <cstring>
#include <gtest/gtest.h>
#include <windows.h>

#include "kernel_test_support.h"

using kerneltest::KernelTest;

namespace {

// Checks how profile files are read, by putting exact bytes on disk and asking the profile calls
// for them. A test first writes WIN.INI or a named file, then calls the string or integer form and
// compares both the buffer and the returned number. The string, buffer size and integer tests
// share one sample text, so a line changed there can alter the result of rows in several tables.
class ProfileRead : public KernelTest {
  protected:
    // The content is a std::string, not a C string, so a test can include NUL bytes in the file.
    void winIni(const std::string& bytes) {
        kerneltest::writeFile(windowsDir() / "WIN.INI", bytes);
    }
};

// The order of the lines is part of the tests. The stray line must stand before any header,
// dup=first before dup=second, and [Sect] before [sect], because the rows expect the first match
// to win. The Ctrl-Z must stay the very last byte, directly after the value, to show that it is
// cut from "ctrlz".
const char* const sample = "; WIN.INI for the tests\r\n"
                           "stray=before any section\r\n"
                           "[Sect]\r\n"
                           "Key=value\r\n"
                           "  Spaced  =  two words \t\r\n"
                           "empty=\r\n"
                           "noequals\r\n"
                           ";comment=hidden\r\n"
                           "dup=first\r\n"
                           "dup=second\r\n"
                           "dq=\"quoted\"\r\n"
                           "sq='single'\r\n"
                           "half=\"open\r\n"
                           "mixed=\"mixed'\r\n"
                           "onlyquotes=\"\"\r\n"
                           "long=0123456789\r\n"
                           "num=12abc\r\n"
                           "neg=-1\r\n"
                           "big=70000\r\n"
                           "word=abc\r\n"
                           "qnum=\"5\"\r\n"
                           "[sect]\r\n"
                           "second=in the duplicate section\r\n"
                           "[Odd]Name]\r\n"
                           "k=odd\r\n"
                           "[  Blank Name  ]\r\n"
                           "k=blank\r\n"
                           "[Last]\r\n"
                           "end=ctrlz\x1a";

} // namespace

// The rows differ in what is asked, not in the file: WIN.INI is written once and only read
// afterwards, so they can stand in any order.
TEST_F(ProfileRead, StringRules) {
    winIni(sample);
    struct Case {
        const char* section;
        const char* key;
        const char* fallback;
        const char* expected;
        // Only names the row in a failure message; it takes no part in the call.
        const char* rule;
    };
    const Case cases[] = {
        {"Sect", "Key", "d", "value", "value found"},
        {"SECT", "kEY", "d", "value", "section and key ignore case"},
        {"Sect", "Spaced", "d", "two words", "blanks around key and value dropped"},
        {"Sect", "empty", "d", "", "key= gives the empty string, not the default"},
        {"Sect", "noequals", "d", "d", "a line without = is not a value"},
        {"Sect", ";comment", "d", "d", "comments are never keys"},
        {"Sect", "dup", "d", "first", "the first of two keys wins"},
        {"Sect", "second", "d", "d", "the first of two sections wins"},
        {"Sect", "dq", "d", "quoted", "matching double quotes are removed"},
        {"Sect", "sq", "d", "single", "matching single quotes are removed"},
        {"Sect", "half", "d", "\"open", "a single quote is kept"},
        {"Sect", "mixed", "d", "\"mixed'", "quotes that do not match are kept"},
        {"Sect", "onlyquotes", "d", "", "a pair of quotes is the empty string"},
        {"Sect", "missing", "default", "default", "missing key gives the default"},
        {"Nope", "Key", "default", "default", "missing section gives the default"},
        {"Sect", "missing", "default  \t", "default", "the default loses trailing blanks"},
        {"Sect", "missing", nullptr, "", "a NULL default is the empty string"},
        {"Sect", "", "d", "d", "an empty key is never found"},
        {"Odd]Name", "k", "d", "odd", "a section name runs to the last ]"},
        {"blank name", "k", "d", "blank", "blanks around a section name are dropped"},
        {"Last", "end", "d", "ctrlz", "a Ctrl-Z at the end of the file is not text"},
        {nullptr, "Key", "d", "d", "a NULL section gives the default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        char buffer[64];
        // With the buffer full of # an empty result must come from a NUL that the call wrote, not
        // from zeros that happened to be there.
        std::memset(buffer, '#', sizeof buffer);
        int n = GetProfileString(c.section, c.key, c.fallback, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.expected);
        // The result counts the characters without the closing NUL, so "two words" gives 9 and an
        // empty value gives 0.
        EXPECT_EQ(n, int(std::strlen(c.expected)));
    }
}

// A size includes the closing NUL. For the ten-digit value, size 11 just fits, size 4 leaves room
// for "012" and returns 3, size 1 holds only the NUL, and size 0 must write nothing at all.
TEST_F(ProfileRead, BufferSizes) {
    winIni(sample);
    struct Case {
        int size;
        const char* expected; // "#" when the buffer is untouched
        int result;
    };
    const Case cases[] = {
        {11, "0123456789", 10}, {64, "0123456789", 10}, {4, "012", 3}, {1, "", 0}, {0, "#", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The initializer fills the rest with zeros, so an untouched buffer still compares equal
        // to "#".
        char buffer[64] = "#";
        EXPECT_EQ(GetProfileString("Sect", "long", "d", buffer, c.size), c.result);
        EXPECT_STREQ(buffer, c.expected);
    }
    char buffer[8] = "#";
    // A default is cut by the same rule as a value: size 5 keeps four characters of "defaultvalue"
    // and the NUL.
    EXPECT_EQ(GetProfileString("Sect", "missing", "defaultvalue", buffer, 5), 4);
    EXPECT_STREQ(buffer, "defa");
}

// A NULL key asks for the names of the section's keys, each ended by a NUL, with one more NUL
// after the last. Here "two" is listed although it has no =, while "=orphan" has no name to list
// and "ONE" repeats "One".
TEST_F(ProfileRead, KeyListOfASection) {
    winIni(
        "[A]\r\nOne=1\r\n;skip=me\r\ntwo\r\n=orphan\r\nthree=3\r\nONE=again\r\n\r\n[B]\r\nx=1\r\n");
    struct Case {
        int size;
        std::string expected;
        // Counts the NUL after each name but not the final one: 4 for One, 4 for two and 6 for
        // three make 14.
        int result;
    };
    // The explicit lengths are needed because a string built from a plain literal would end at its
    // first NUL. In the row of size 6, four characters remain, "One" and its NUL, and two closing
    // NULs follow.
    const Case cases[] = {
        {64, std::string("One\0two\0three\0\0", 15), 14}, // each key once, comments left out
        {15, std::string("One\0two\0three\0\0", 15), 14},
        {8, std::string("One\0tw\0\0", 8), 6}, // cut short: two NULs, size - 2
        {6, std::string("One\0\0\0", 6), 4},
        {2, std::string("\0\0", 2), 0},
        {1, std::string("\0", 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Larger than the largest size in the table, so that the check of the byte after the end
        // stays inside the array.
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetProfileString("a", nullptr, "d", buffer, c.size), c.result);
        // Compares by length, since a C string comparison would stop after the first name.
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected);
        // The byte just past the stated size must keep its mark, which shows that the closing NULs
        // are counted within the size.
        EXPECT_EQ(buffer[c.size], '#');
    }
    char buffer[16];
    // When the section is missing, the default comes back as an ordinary string with one NUL, not
    // as a list.
    EXPECT_EQ(GetProfileString("missing", nullptr, "dflt", buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "dflt");
}

// Results are unsigned 16-bit numbers, and the default is cut like a value read from the file: -2
// becomes 0xFFFE, and 70000 becomes 70000 - 65536 = 4464.
TEST_F(ProfileRead, IntRules) {
    winIni(sample);
    struct Case {
        const char* key;
        int fallback;
        UINT expected;
    };
    const Case cases[] = {
        {"num", 7, 12},    // leading digits
        {"word", 7, 0},    // no digits: 0
        {"empty", 7, 7},   // empty value: the default
        {"missing", 7, 7}, // missing key: the default
        {"missing", -2, 0xFFFE},
        {"neg", 7, 0xFFFF}, // a sign, cut to 16 bits
        {"big", 7, 70000 & 0xFFFF},
        {"qnum", 7, 5}, // quotes removed first
        {"Spaced", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetProfileInt("Sect", c.key, c.fallback), c.expected);
    }
}

// No file is written here, so both calls must fall back on their defaults: "none" with its length
// of 4, and 9 for the named file.
TEST_F(ProfileRead, MissingFileGivesDefaults) {
    char buffer[16];
    EXPECT_EQ(GetProfileString("Sect", "Key", "none", buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "none");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 9, "NOFILE.INI"), 9u);
}

TEST_F(ProfileRead, EveryCallReadsTheFileAgain) {
    winIni("[s]\r\nk=old\r\n");
    char buffer[64];
    GetProfileString("s", "k", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "old");
    // Nothing is flushed between the two writes, so a copy of the file kept from the first read
    // would still give "old" below.
    winIni("[s]\r\nk=changed by another program\r\n");
    GetProfileString("s", "k", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "changed by another program");
}

TEST_F(ProfileRead, PrivateFilesAndWhereTheyLive) {
    // The name on disk is in lower case and the lines end in LF alone, unlike the CR LF of the
    // sample.
    kerneltest::writeFile(windowsDir() / "orvo.ini", "[s]\nk=in windows\n");
    kerneltest::writeFile(driveC() / "data" / "other.ini", "[s]\nk=in data\n");
    char buffer[16];
    // A bare name is in the Windows directory, found ignoring case.
    GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "ORVO.INI");
    EXPECT_STREQ(buffer, "in windows");
    GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "C:\\DATA\\OTHER.INI");
    EXPECT_STREQ(buffer, "in data");
    GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "..\\data\\other.ini");
    EXPECT_STREQ(buffer, "in data"); // relative to the current directory, C:\WINDOWS
    // NUL is a DOS device name, not a file in the folder, so the default is the answer.
    GetPrivateProfileString("s", "k", "none", buffer, sizeof buffer, "C:\\NUL");
    EXPECT_STREQ(buffer, "none");
}

TEST_F(ProfileRead, LongLinesAndOddBytesAreReadWithoutOverrun) {
    // Longer than 65535, so a length held in 16 bits would cut the value or wrap round.
    std::string longValue(100000, 'v');
    // The NUL is added as a counted string, because a literal holding it would end there when
    // joined.
    winIni("[s]\r\nlong=" + longValue + "\r\nnul=ab" + std::string(1, '\0') +
           "cd\r\nhigh=\xe9\xff\r\n" + std::string(5000, 'x') + "\r\n[\xc4]\r\n\xe4=umlaut\r\n");
    std::vector<char> buffer(200000, '#');
    EXPECT_EQ(GetProfileString("s", "long", "", buffer.data(), int(buffer.size())), 100000);
    EXPECT_EQ(std::string(buffer.data()), longValue);
    // Index 100000 holds the closing NUL; the byte after it must be untouched although the buffer
    // has room to spare.
    EXPECT_EQ(buffer[100001], '#');
    char small[16];
    EXPECT_EQ(GetProfileString("s", "nul", "", small, sizeof small), 2); // a NUL ends the value
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(GetProfileString("s", "high", "", small, sizeof small), 2);
    EXPECT_STREQ(small, "\xe9\xff");
    // ANSI case mapping: [Ä] matches "ä" and the key ä matches "Ä".
    EXPECT_EQ(GetProfileString("\xe4", "\xc4", "", small, sizeof small), 6);
    EXPECT_STREQ(small, "umlaut");
}
