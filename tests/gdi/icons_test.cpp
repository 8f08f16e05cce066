// DrawIcon and GrayString.
#include "gdi/icons.h"
#include "gdi/text.h"
#include "gdi_fixture.h"
#include "user/message.h"

using namespace gditest;

namespace {

// The base class builds system_ and scope_ before dc is initialised, so screenDC() already has a
// running system to ask. With the default origin and clip, logical and screen coordinates are the
// same, and pixel() can check what was drawn at the same numbers.
class IconsTest : public GdiTest {
  protected:
    HDC dc = screenDC();
};

TEST_F(IconsTest, DrawIconShowsTheScreenThroughTheMask) {
    win16::gdi::Icon icon;
    icon.width = 3;
    icon.height = 1;
    // Opaque red; transparent; transparent with a white XOR (inverts).
    icon.mask = {0, 1, 1};
    // Where the mask is 1 the colour is XORed with the screen, by palette index and not by RGB
    // value. Black changes nothing; white (15) on light grey (7) gives 7 ^ 15 = 8, dark grey.
    // XORing the RGB bytes would give 0x3F3F3F instead.
    icon.color = {0xFF0000, 0x000000, 0xFFFFFF};
    HICON h = win16::gdi::createIcon(icon);
    ASSERT_NE(h, 0);
    paintScreen(kLightGrey);
    EXPECT_TRUE(DrawIcon(dc, 10, 10, h));
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(11, 10), kLightGrey);
    EXPECT_EQ(pixel(12, 10), kDarkGrey);
    EXPECT_TRUE(win16::gdi::destroyIcon(h));
    EXPECT_FALSE(DrawIcon(dc, 10, 10, h));
    EXPECT_FALSE(win16::gdi::destroyIcon(h));
}

TEST_F(IconsTest, TheSystemIconsArePictures) {
    for (WORD id = 32512; id <= 32516; ++id) {
        std::optional<win16::gdi::Icon> icon = win16::gdi::standardIcon(id);
        ASSERT_TRUE(icon) << id;
        EXPECT_EQ(icon->width, 32);
        EXPECT_EQ(icon->height, 32);
        HICON h = win16::gdi::createIcon(*icon);
        // The icons are all drawn at the same place, so without repainting the previous picture
        // could pass for the next one.
        paintScreen(kLightGrey);
        DrawIcon(dc, 0, 0, h);
        EXPECT_EQ(pixel(0, 0), kLightGrey) << id << ": the corners are transparent";
        EXPECT_NE(pixel(16, 16), kLightGrey) << id << ": the middle is drawn";
        win16::gdi::destroyIcon(h);
    }
    EXPECT_FALSE(win16::gdi::standardIcon(32517));
}

TEST_F(IconsTest, SystemIconsAreSharedAndStay) {
    HICON question = win16::gdi::systemIcon(32514);
    ASSERT_NE(question, 0);
    EXPECT_EQ(win16::gdi::systemIcon(32514), question);
    EXPECT_NE(win16::gdi::systemIcon(32512), question);
    EXPECT_EQ(win16::gdi::systemIcon(100), 0);
    // Destroying a shared icon reports success but leaves it alone, unlike an icon from
    // createIcon, whose handle is dead afterwards.
    EXPECT_TRUE(win16::gdi::destroyIcon(question));
    paintScreen(kLightGrey);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, question)) << "still there";
    EXPECT_EQ(pixel(6, 16), kWhite) << "the question icon's white disc";
}

TEST_F(IconsTest, GrayStringDrawsHalfTheInkInTheBrush) {
    paintScreen(kWhite);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The final zeros give no size, so the extent comes from the text itself.
    EXPECT_TRUE(win16::gdi::grayText(dc, red, "WWW", 3, 10, 10, 0, 0));
    int w = win16::gdi::textWidth(dc, "WWW", 3);
    int grayed = count(RECT{10, 10, 10 + w, 26}, kRed);
    EXPECT_GT(grayed, 0);
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kRed), grayed) << "only inside the text";
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 0);
    // The plain text has about twice as much ink.
    paintScreen(kWhite);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, "WWW", 3);
    int full = count(RECT{10, 10, 10 + w, 26}, kBlack);
    // Dropping half the pixels rarely halves a glyph exactly. A full count of 60 allows 28 to 32
    // red pixels.
    EXPECT_GE(grayed * 2, full - 4);
    EXPECT_LE(grayed * 2, full + 4);
    DeleteObject(red);
}

int outputCalls = 0;
BOOL CALLBACK drawBox(HDC hdc, LPARAM data, int count) {
    ++outputCalls;
    EXPECT_EQ(data, 1234);
    EXPECT_EQ(count, 5);
    RECT r{0, 0, 4, 4};
    FillRect(hdc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    return TRUE;
}
BOOL CALLBACK refuse(HDC, LPARAM, int) {
    return FALSE;
}

// The untyped procedure pointer GrayString takes.
FARPROC proc(BOOL(CALLBACK* f)(HDC, LPARAM, int)) {
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types. The pointer must be cast back to its real type before it is called.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

TEST_F(IconsTest, GrayStringTakesItsStringAsAPointerToken) {
    paintScreen(kWhite);
    // With no output function the data parameter is the string, and the count of 0 has its length
    // measured.
    EXPECT_TRUE(GrayString(dc, 0, nullptr, win16::user::pointerParam("Gray"), 0, 10, 10, 0, 0));
    RECT ink = inkBox(RECT{0, 0, 640, 480}, kWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + win16::gdi::textWidth(dc, "Gray", 4));
    EXPECT_GT(count(ink, kBlack), 10) << "the text colour, no brush given";
    EXPECT_FALSE(GrayString(dc, 0, nullptr, 0, 0, 10, 10, 0, 0)) << "no string";
}

TEST_F(IconsTest, GrayStringWithAnOutputFunction) {
    paintScreen(kWhite);
    outputCalls = 0;
    // With an output function, 1234 and 5 are only handed on to it. drawBox paints at (0, 0) of
    // the DC it receives, yet the box appears at (20, 20).
    EXPECT_TRUE(GrayString(dc, 0, proc(drawBox), 1234, 5, 20, 20, 8, 8));
    EXPECT_EQ(outputCalls, 1);
    // A 4 × 4 black box, half of it left: the text colour (black) dots.
    EXPECT_EQ(count(RECT{20, 20, 24, 24}, kBlack), 8);
    EXPECT_EQ(count(RECT{0, 0, 640, 480}, kBlack), 8);
    // A FALSE from the output function becomes GrayString's own result.
    EXPECT_FALSE(GrayString(dc, 0, proc(refuse), 0, 5, 40, 40, 8, 8));
    // Here no text can be measured, so a zero size fails instead of being worked out.
    EXPECT_FALSE(GrayString(dc, 0, proc(drawBox), 1234, 5, 40, 40, 0, 0)) << "no size";
}

} // namespace
