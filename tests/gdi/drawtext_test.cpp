// DrawText: measuring with DT_CALCRECT, prefixes, wrapping, alignment and
// clipping.
#include <cstring>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

class DrawTextTest : public GdiTest {
  protected:
    HDC dc = screenDC();
    int extent(const char* s) { return width(GetTextExtent(dc, s, int(std::strlen(s)))); }
    // The rectangle DT_CALCRECT gives from (0, 0, w, 0).
    RECT calc(const char* text, UINT format, int w = 0) {
        RECT r{0, 0, w, 0};
        DrawText(dc, text, -1, &r, format | DT_CALCRECT);
        return r;
    }
};

TEST_F(DrawTextTest, CalcRectOfOneLine) {
    RECT r{10, 20, 10, 20};
    int h = DrawText(dc, "Hello, World", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 10 + extent("Hello, World"));
    EXPECT_EQ(r.bottom, 36);
}

TEST_F(DrawTextTest, CalcRectDrawsNothing) {
    paintScreen(kWhite);
    RECT r{0, 0, 200, 50};
    DrawText(dc, "Hello", -1, &r, DT_CALCRECT);
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kWhite), 640 * 480);
}

TEST_F(DrawTextTest, PrefixesAreRemovedFromTheMeasure) {
    struct Row {
        const char* text;
        UINT format;
        const char* measuredAs;
    } rows[] = {
        {"&File", 0, "File"},      {"E&xit", 0, "Exit"}, {"Save &As", 0, "Save As"},
        {"&&Co", 0, "&Co"},        {"Tail&", 0, "Tail"}, {"&File", DT_NOPREFIX, "&File"},
        {"&&", DT_NOPREFIX, "&&"},
    };
    for (const Row& row : rows) {
        RECT r = calc(row.text, row.format | DT_SINGLELINE);
        EXPECT_EQ(r.right, extent(row.measuredAs)) << row.text;
    }
}

TEST_F(DrawTextTest, APrefixUnderlinesItsCharacter) {
    // The underline is the row below the baseline plus one: row 14 of the
    // cell. "F" has no ink there of its own.
    paintScreen(kWhite);
    RECT r{0, 0, 100, 16};
    DrawText(dc, "&F", -1, &r, DT_SINGLELINE);
    int w = extent("F");
    EXPECT_EQ(count(RECT{0, 14, w, 15}, kBlack), w);
    EXPECT_EQ(count(RECT{0, 13, 100, 14}, kBlack), 0);
    EXPECT_EQ(count(RECT{w, 14, 100, 15}, kBlack), 0);

    paintScreen(kWhite);
    DrawText(dc, "&F", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(count(RECT{0, 14, 100, 15}, kBlack), 0);
}

TEST_F(DrawTextTest, OnlyThePrefixedCharacterIsUnderlined) {
    paintScreen(kWhite);
    RECT r{0, 0, 200, 16};
    DrawText(dc, "E&xit", -1, &r, DT_SINGLELINE);
    int start = extent("E"), w = extent("x");
    EXPECT_EQ(count(RECT{start, 14, start + w, 15}, kBlack), w);
    EXPECT_EQ(count(RECT{0, 14, start, 15}, kBlack), 0);
    EXPECT_EQ(count(RECT{start + w, 14, 200, 15}, kBlack), 0);
}

TEST_F(DrawTextTest, LinesBreakAtLineEnds) {
    RECT r = calc("one\r\nthree\nfive", 0);
    EXPECT_EQ(r.bottom, 48);
    EXPECT_EQ(r.right, extent("three"));
    // A final line break starts no line.
    EXPECT_EQ(calc("one\n", 0).bottom, 16);
    // A single line shows the breaks as characters.
    EXPECT_EQ(calc("one\ntwo", DT_SINGLELINE).bottom, 16);
}

TEST_F(DrawTextTest, WordBreakWrapsAtSpacesToTheWidth) {
    int w = extent("aaa bbb");
    RECT r = calc("aaa bbb ccc", DT_WORDBREAK, w);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(r.right, w) << "wrapped text keeps the width it was wrapped to";
    // Everything fits: one line, and the right side fits the text.
    RECT wide = calc("aaa bbb ccc", DT_WORDBREAK, 500);
    EXPECT_EQ(wide.bottom, 16);
    EXPECT_EQ(wide.right, extent("aaa bbb ccc"));
}

TEST_F(DrawTextTest, AWordLongerThanTheWidthBreaksBetweenCharacters) {
    int w = extent("abc");
    RECT r = calc("abcdefghi", DT_WORDBREAK, w);
    EXPECT_GE(r.bottom, 48);
    // Even a width smaller than one character takes one character a line.
    EXPECT_EQ(calc("abc", DT_WORDBREAK, 1).bottom, 48);
}

TEST_F(DrawTextTest, WrappedSpacesAreNotDrawn) {
    paintScreen(kWhite);
    int w = extent("aa");
    RECT r{0, 0, w, 100};
    SetBkColor(dc, RGB(255, 0, 0));
    DrawText(dc, "aa      bb", -1, &r, DT_WORDBREAK | DT_NOCLIP);
    // Two lines of exactly "aa" and "bb"; the spaces left no red cells.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kRed) + count(RECT{0, 0, 640, 480}, kBlack),
              (extent("aa") + extent("bb")) * 16);
}

TEST_F(DrawTextTest, AlignmentPlacesTheText) {
    struct Row {
        UINT format;
        int left, top;
    } rows[] = {
        {DT_LEFT, 0, 0},
        {DT_RIGHT, 200, 0},
        {DT_CENTER, 100, 0},
        {DT_SINGLELINE | DT_VCENTER, 0, 42},
        {DT_SINGLELINE | DT_BOTTOM, 0, 84},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 100, 42},
    };
    int w = extent("Ok");
    for (const Row& row : rows) {
        paintScreen(kWhite);
        SetBkColor(dc, RGB(255, 0, 0));
        RECT r{0, 0, 200, 100};
        DrawText(dc, "Ok", -1, &r, row.format);
        int left = row.format & DT_RIGHT    ? row.left - w
                   : row.format & DT_CENTER ? (200 - w) / 2
                                            : 0;
        RECT cell = inkBox(RECT{0, 0, 640, 480}, kWhite);
        EXPECT_EQ(cell.left, left) << row.format;
        EXPECT_EQ(cell.top, row.top) << row.format;
        EXPECT_EQ(cell.bottom - cell.top, 16) << row.format;
    }
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
    paintScreen(kWhite);
    SetBkColor(dc, RGB(255, 0, 0)); // shows the cells
    RECT r{0, 0, 10, 8};
    DrawText(dc, "WWWW", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).right, 10);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).bottom, 8);
    paintScreen(kWhite);
    DrawText(dc, "WWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).right, extent("WWWW"));
}

TEST_F(DrawTextTest, TabsExpandToEightAverageCharacters) {
    // The System font's average width is 7: stops every 56 pixels.
    EXPECT_EQ(calc("a\tb", DT_EXPANDTABS | DT_SINGLELINE).right, 56 + extent("b"));
    EXPECT_EQ(calc("\t\tb", DT_EXPANDTABS | DT_SINGLELINE).right, 112 + extent("b"));
    // A count in the high byte with DT_TABSTOP, whose bits exclude
    // DT_CALCRECT: this draws (its 4 << 8 would otherwise be DT_CALCRECT).
    paintScreen(kWhite);
    SetBkColor(dc, RGB(255, 0, 0));
    RECT r{0, 0, 300, 16};
    DrawText(dc, "a\tb", -1, &r, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).right, 28 + extent("b"));
}

TEST_F(DrawTextTest, TheResultIsTheHeightOfTheText) {
    RECT r{0, 0, 300, 300};
    EXPECT_EQ(DrawText(dc, "a\nb\nc", -1, &r, 0), 48);
    EXPECT_EQ(DrawText(dc, "abc", 2, &r, DT_SINGLELINE), 16);
    EXPECT_EQ(DrawText(dc, "", -1, &r, 0), 0);
}

} // namespace
