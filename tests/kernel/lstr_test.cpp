// lstrlen, lstrcpy, lstrcpyn, lstrcat and the collation of lstrcmp and
// lstrcmpi.
#include <cstring>
#include <gtest/gtest.h>
#include <windows.h>

TEST(Lstr, CopyConcatenateMeasure) {
    char buffer[16];
    EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(lstrcat(buffer, "def"), buffer);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(lstrlen(buffer), 6);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
}

TEST(Lstr, CopynCopiesAtMostNMinusOne) {
    struct Case {
        int n;
        const char* expected; // "#" when nothing is written
    };
    const Case cases[] = {{16, "abcdef"}, {7, "abcdef"}, {6, "abcde"},
                          {1, ""},        {0, "#"},      {-1, "#"}};
    for (const Case& c : cases) {
        char buffer[16] = "#";
        EXPECT_EQ(lstrcpyn(buffer, "abcdef", c.n), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.n;
    }
}

TEST(Lstr, CompareByTheLanguageDriversCollation) {
    struct Case {
        const char* a;
        const char* b;
        int cmp;  // sign of lstrcmp(a, b)
        int cmpi; // sign of lstrcmpi(a, b)
    };
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"a", "B", -1, -1}, // letters alphabetically, not by code (strcmp: a > B)
        {"a", "A", -1, 0},  // lower case first; equal ignoring case
        {"Ab", "ab", 1, 0},
        {"ab", "AC", -1, -1}, // the letters decide before the case
        {"abc", "ab", 1, 1},  // a longer string after its prefix
        {"", "a", -1, -1},
        {"_", "A", -1, -1},     // punctuation before letters (strcmp: _ > A)
        {"[", "1", -1, -1},     // punctuation before digits (strcmp: [ > 1)
        {"9", "a", -1, -1},     // digits before letters
        {"e", "\xe9", -1, -1},  // e before é
        {"\xe9", "f", -1, -1},  // é with the e's (code order: é > f)
        {"\xc9", "\xe9", 1, 0}, // É and é differ in case only
        {"\xe6", "b", -1, -1},  // æ after a, before b
        {"s", "\xdf", -1, -1},  // ß after s
        {"\xdf", "t", -1, -1},
        {"Tool10", "Tool9", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        EXPECT_EQ(sign(lstrcmp(c.a, c.b)), c.cmp);
        EXPECT_EQ(sign(lstrcmp(c.b, c.a)), -c.cmp);
        EXPECT_EQ(sign(lstrcmpi(c.a, c.b)), c.cmpi);
        EXPECT_EQ(sign(lstrcmpi(c.b, c.a)), -c.cmpi);
    }
}
