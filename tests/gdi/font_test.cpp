// The System font: its metrics, widths and extents, text output, the font
// mapper and the GetTextExtent counters.
#include <cstring>
#include <optional>
#include <string>

#include "gdi/font.h"

#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Checks the fonts from two sides: the numbers that GetTextMetrics and GetTextExtent report, and
// the pixels that text output leaves on the screen. Many tests tie the two together by measuring a
// string and then requiring its ink or its background cells to fill or stay within that width and
// the 16-row height. A fresh DC for each FontTest starts with the System font, and the expected
// widths rely on that. The last test needs no DC and looks up font files directly.
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

class FontTest : public GdiTest {
  protected:
    HDC dc = screenDC();
    // Measures with the font selected at the moment of the call, so the result changes after
    // SelectObject. Each use also adds to the GetTextExtent counters.
    int extent(const char* s) { return width(GetTextExtent(dc, s, int(std::strlen(s)))); }
};

TEST_F(FontTest, SystemFontHasTheWindows31VgaMetrics) {
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    struct Row {
        const char* name;
        int actual, expected;
    } rows[] = {
        {"tmHeight", tm.tmHeight, 16},
        {"tmAscent", tm.tmAscent, 13},
        {"tmDescent", tm.tmDescent, 3},
        {"tmInternalLeading", tm.tmInternalLeading, 3},
        {"tmExternalLeading", tm.tmExternalLeading, 0},
        {"tmAveCharWidth", tm.tmAveCharWidth, 7},
        {"tmMaxCharWidth", tm.tmMaxCharWidth, 14},
        {"tmWeight", tm.tmWeight, FW_BOLD},
        {"tmCharSet", tm.tmCharSet, ANSI_CHARSET},
        // The "fixed pitch" bit set means variable pitch.
        {"TMPF_FIXED_PITCH", tm.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;
}

TEST_F(FontTest, TheFiftyTwoLettersAverageEightPixels) {
    int total = extent(kLetters);
    // Adding half of 52 before dividing rounds to the nearest pixel. The result is 8 for totals
    // from 390 to 441, the same range that the two checks below give as 7.5 and 8.5 pixels a
    // letter.
    EXPECT_EQ((total + 26) / 52, 8) << total;
    EXPECT_GE(total, 52 * 7.5);
    EXPECT_LT(total, 52 * 8.5);
}

TEST_F(FontTest, WidthsAreWholePixelsFromTheBoldFace) {
    // Measured from DejaVu Sans Bold at 11 × 13 pixels, hinted.
    struct Row {
        const char* text;
        int width;
    } rows[] = {{"i", 4}, {"l", 4}, {" ", 4}, {"a", 8}, {"0", 8}, {"M", 11}, {"m", 11}, {"W", 13}};
    for (const Row& row : rows)
        EXPECT_EQ(extent(row.text), row.width) << row.text;
}

TEST_F(FontTest, ProportionalAndWithoutKerning) {
    EXPECT_LT(extent("i"), extent("W"));
    // No kerning: a run measures the sum of its characters.
    EXPECT_EQ(extent("AVATAR"), extent("A") * 3 + extent("V") + extent("T") + extent("R"));
}

TEST_F(FontTest, TextExtentOfNothingIsZeroWideAndOneLineHigh) {
    DWORD e = GetTextExtent(dc, "", 0);
    EXPECT_EQ(width(e), 0);
    EXPECT_EQ(height(e), 16);
    // The height sits in the high word, so even an empty string gives a result that is not zero:
    // 16 * 65536.
    EXPECT_EQ(e, DWORD(MAKELONG(0, 16)));
}

TEST_F(FontTest, TextExtentMeasuresOnlyTheCountGiven) {
    // The count, not the terminator, ends the text: 7 characters reach just past "Program".
    DWORD e = GetTextExtent(dc, "Program Manager", 7);
    EXPECT_EQ(width(e), extent("Program"));
    EXPECT_EQ(height(e), 16);
    EXPECT_GT(width(GetTextExtent(dc, "Program Manager", 15)), width(e));
}

TEST_F(FontTest, EveryTextExtentCallCountsWithItsCharacters) {
    win16::gdi::Counters& c = win16::gdi::counters();
    // The counters may already have moved, so the test compares with their starting values. c is a
    // reference and shows later calls without being fetched again.
    unsigned long calls = c.textExtentCalls, chars = c.textExtentChars;
    GetTextExtent(dc, "abc", 3);
    GetTextExtent(dc, "", 0);
    GetTextExtent(dc, "Program", 5);
    EXPECT_EQ(c.textExtentCalls, calls + 3);
    // 3 + 0 + 5 characters: the empty string adds a call but no characters, and "Program" adds the
    // count passed, not its length.
    EXPECT_EQ(c.textExtentChars, chars + 8);
    // Other measuring does not count.
    RECT r{0, 0, 0, 0};
    DrawText(dc, "abc", 3, &r, DT_CALCRECT);
    TextOut(dc, 0, 0, "abc", 3);
    EXPECT_EQ(c.textExtentCalls, calls + 3);
}

TEST_F(FontTest, CountersStartFromZeroInEveryWindows) {
    // Makes this system's counters nonzero, so counters shared with the other system would show up
    // below.
    GetTextExtent(dc, "abc", 3);
    win16::System other;
    win16::SystemScope scope(other);
    EXPECT_EQ(win16::gdi::counters().textExtentCalls, 0u);
    EXPECT_EQ(win16::gdi::counters().textExtentChars, 0u);
}

TEST_F(FontTest, ANewDCHasTheSystemFontSelected) {
    HFONT other = HFONT(GetStockObject(ANSI_VAR_FONT));
    EXPECT_EQ(SelectObject(dc, other), GetStockObject(SYSTEM_FONT));
    // The source DC has the other font selected by now, yet the memory DC starts with the System
    // font: the selection is not inherited.
    HDC mem = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(mem, other), GetStockObject(SYSTEM_FONT));
    DeleteDC(mem);
}

TEST_F(FontTest, TheFontMapperChoosesAsDocumented) {
    // A positive height asks for the whole cell, a negative one for the characters without
    // internal leading. For the System font, -13 fits the 16-row cell with its 3 rows of leading,
    // but the face name alone decides there, as 30 gives 16 too. -26 gets a 32-row cell.
    struct Row {
        const char* what;
        int height, width, weight;
        BYTE pitch;
        const char* face;
        int tmHeight, tmWeight;
        bool fixed;
    } rows[] = {
        // A 10-point "System" dialog font is the System font.
        {"System 10 pt", -13, 0, FW_DONTCARE, 0, "System", 16, FW_BOLD, false},
        {"System any size", 30, 0, FW_NORMAL, 0, "System", 16, FW_BOLD, false},
        {"16 bold", 16, 0, FW_BOLD, 0, "Helv", 16, FW_BOLD, false},
        {"24 normal", 24, 0, FW_NORMAL, 0, "Helv", 24, FW_NORMAL, false},
        {"-26 bold", -26, 0, FW_BOLD, 0, "", 32, FW_BOLD, false},
        {"Courier", 13, 8, FW_NORMAL, 0, "Courier", 13, FW_NORMAL, true},
        {"fixed pitch", 16, 0, FW_NORMAL, FIXED_PITCH, "", 16, FW_NORMAL, true},
    };
    for (const Row& row : rows) {
        HFONT font = CreateFont(row.height, row.width, 0, 0, row.weight, 0, 0, 0, ANSI_CHARSET, 0,
                                0, 0, row.pitch, row.face);
        // Stops the test here, as the checks below would otherwise describe whichever font was
        // selected before.
        ASSERT_NE(font, 0) << row.what;
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        EXPECT_EQ(tm.tmHeight, row.tmHeight) << row.what;
        EXPECT_EQ(tm.tmWeight, row.tmWeight) << row.what;
        // The bit works backwards: clear means fixed pitch.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, row.fixed) << row.what;
        EXPECT_EQ(height(GetTextExtent(dc, "x", 1)), row.tmHeight) << row.what;
        if (row.fixed) {
            // In a fixed font the narrow "i" and the wide "W" advance alike, so two characters
            // measure twice the average.
            EXPECT_EQ(extent("iW"), 2 * tm.tmAveCharWidth) << row.what;
        }
        // The font must leave the DC first, or the deletion checked on the next line could not be
        // relied on.
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(font)) << row.what;
    }
}

TEST_F(FontTest, LargerFontsMeasureWider) {
    int small = extent("Program Manager");
    HFONT big = CreateFont(32, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, big);
    // The cell is twice as high, but the face differs too, so the test asks only for more than one
    // and a half times the width.
    EXPECT_GT(extent("Program Manager"), small * 3 / 2);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(big);
}

TEST_F(FontTest, CharactersAbove127AreWindowsAnsi) {
    // 0xE9 is e acute, drawn like an "e" with an accent above the x-height.
    paintScreen(kWhite);
    TextOut(dc, 0, 0, "\xE9", 1);
    // Starting 20 pixels to the right keeps the two letters in separate boxes, so their tops and
    // bottoms can be compared.
    TextOut(dc, 20, 0, "e", 1);
    RECT accented = inkBox(RECT{0, 0, 20, 16}, kWhite), plain = inkBox(RECT{20, 0, 40, 16}, kWhite);
    EXPECT_LT(accented.top, plain.top);
    EXPECT_EQ(accented.bottom, plain.bottom);
    EXPECT_EQ(extent("\xE9"), extent("e"));
    // 0x80 is the euro sign, 0x81 has no character: the default box.
    EXPECT_GT(extent("\x80"), 0);
    // A code without a character must still take up room, or text holding it would close up.
    EXPECT_GT(extent("\x81"), 0);
}

TEST_F(FontTest, EveryCharacterFitsItsCell) {
    // As in a raster font, accented capitals and descenders included,
    // nothing reaches outside the 16 rows of the cell or the character's
    // advance.
    SetBkMode(dc, TRANSPARENT);
    for (int c = 1; c < 256; ++c) {
        // Each character needs a clean screen, or the box would include ink from those before it.
        paintScreen(kWhite);
        char ch = char(c);
        // Drawn away from the corner, so that ink too far left or too high lands on the screen and
        // is seen. At (20, 20) the cell's rows are 20 to 35, which makes 36 the exclusive bottom.
        TextOut(dc, 20, 20, &ch, 1);
        RECT ink = inkBox(RECT{0, 0, 100, 100}, kWhite);
        if (ink.right <= ink.left)
            continue; // a blank
        EXPECT_GE(ink.top, 20) << c;
        EXPECT_LE(ink.bottom, 36) << c;
        EXPECT_GE(ink.left, 20) << c;
        EXPECT_LE(ink.right, 20 + width(GetTextExtent(dc, &ch, 1))) << c;
    }
}

TEST_F(FontTest, TextOutDrawsInsideItsCell) {
    paintScreen(kWhite);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, 100, 50, "Hg", 2));
    RECT ink = inkBox(RECT{0, 0, 640, 480}, kWhite);
    int w = extent("Hg");
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.right, 100 + w);
    EXPECT_GE(ink.top, 50);
    EXPECT_LE(ink.bottom, 50 + 16);
    // The capital stands on the baseline, 13 rows below the top; the g
    // descends below it.
    RECT h = inkBox(RECT{100, 50, 100 + extent("H"), 66}, kWhite);
    // The box is limited to the width of the "H", which keeps the descender of the "g" out. The
    // bottom is exclusive, so the last ink row is 62.
    EXPECT_EQ(h.bottom, 50 + 13);
    EXPECT_GT(ink.bottom, 50 + 13);
    EXPECT_GT(count(ink, kBlack), 0);
}

TEST_F(FontTest, OpaqueTextFillsItsCellsWithTheBackgroundColour) {
    paintScreen(kWhite);
    SetBkColor(dc, RGB(255, 0, 0));
    SetTextColor(dc, RGB(0, 0, 255));
    TextOut(dc, 10, 10, "ab", 2);
    int w = extent("ab");
    EXPECT_EQ(count(RECT{10, 10, 10 + w, 26}, kRed) + count(RECT{10, 10, 10 + w, 26}, kBlue),
              w * 16);
    EXPECT_GT(count(RECT{10, 10, 10 + w, 26}, kBlue), 0);
    // The same total over the whole screen as inside the cells means that no pixel outside them
    // was touched.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kRed) + count(RECT{0, 0, 640, 480}, kBlue), w * 16);
    // In TRANSPARENT mode only the glyphs are drawn.
    paintScreen(kWhite);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, "ab", 2);
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kRed), 0);
}

TEST_F(FontTest, ExtTextOutOpaqueAndClipped) {
    paintScreen(kWhite);
    SetBkColor(dc, RGB(255, 255, 0));
    RECT r{10, 10, 30, 30};
    ExtTextOut(dc, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
    // The 20 × 20 rectangle is filled whole, though the text starts 2 pixels inside it. Six "W" of
    // 13 pixels would reach x = 90, so the clipping is what holds the ink to 30.
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kYellow) + count(RECT{0, 0, 640, 480}, kBlack), 400);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).right, 30);
}

TEST_F(FontTest, ExtTextOutSpacesCharactersByTheirAdvances) {
    paintScreen(kWhite);
    SetBkColor(dc, RGB(255, 0, 0)); // shows the cells
    // Each entry is the distance to the next character, and the last one counts as well: 20 + 30
    // makes the cells 50 pixels wide, far more than the two narrow letters need.
    int dx[] = {20, 30};
    ExtTextOut(dc, 0, 0, 0, nullptr, "ii", 2, dx);
    EXPECT_EQ(inkBox(RECT{0, 0, 640, 480}, kWhite).right, 50);
    EXPECT_EQ(count(RECT{0, 0, 50, 16}, kRed) + count(RECT{0, 0, 50, 16}, kBlack), 50 * 16);
    // The second "i" starts 20 pixels in: its ink lies between 20 and 20 + its width.
    RECT second = inkBox(RECT{20, 0, 50, 16}, kRed);
    // The box starts at x = 20, so the upper limit does the real work: the ink must end within the
    // letter's own width and not be spread over its 30-pixel advance.
    EXPECT_GE(second.left, 20);
    EXPECT_LE(second.right, 20 + extent("i"));
}

} // namespace

namespace {

TEST(FontFilesTest, OnlyTheFaceAskedForIsTaken) {
    std::string found;
    std::optional<std::string> bold = win16::gdi::findFontFile("DejaVu Sans", "Bold", &found);
    // Stops before the result is dereferenced, and prints what was found if the machine lacks this
    // face.
    ASSERT_TRUE(bold) << found;
    // Only part of the path is compared, as the folder differs between systems.
    EXPECT_NE(bold->find("DejaVuSans-Bold"), std::string::npos) << *bold;
    // Fontconfig always offers something; a substitute is refused.
    EXPECT_FALSE(win16::gdi::findFontFile("Orvo No Such Face", "Bold", &found));
    EXPECT_FALSE(found.empty());
    // The right family with an unknown style is refused too, so both names have to match.
    EXPECT_FALSE(win16::gdi::findFontFile("DejaVu Sans", "Orvo No Such Style", &found));
}

} // namespace
