// The STATIC class: rectangles, frames that leave their inside alone, text
// in its alignments, and the mouse passing through to the window beneath.
#include "fixture.h"

using namespace controlstest;

namespace {

// A window that paints itself red, to show what a static leaves unpainted.
LRESULT CALLBACK redProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A press is logged with this window's own handle, which is how a test can tell that the panel
    // received it. Painting falls to DefWindowProc, which erases with the class brush.
    if (msg == WM_LBUTTONDOWN)
        parentLog().push_back(Heard{hwnd, msg, wParam, lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Statics sit on the panel, not straight on the parent, so any pixel a static leaves alone shows
// up red, and a click it lets through lands on a window that records it.
class Static : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The window class refers to this brush, so it is made before the class is registered and
        // kept until TearDown.
        red = CreateSolidBrush(RGB(255, 0, 0));
        WNDCLASS wc{};
        wc.lpfnWndProc = redProc;
        wc.hInstance = instance;
        wc.hbrBackground = red;
        wc.lpszClassName = "RedPanel";
        RegisterClass(&wc);
        panel = CreateWindow("RedPanel", "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 360, parent, 0,
                             instance, nullptr);
        pump();
    }
    void TearDown() override {
        // Destroying the parent takes the panel and its statics with it, so none of them is left
        // to paint with the red brush when it is deleted below. The check covers a parent that is
        // already gone.
        if (IsWindow(parent))
            DestroyWindow(parent);
        DeleteObject(red);
        ControlsTest::TearDown();
    }
    // Puts a static at (10, 10) in the panel and pumps, so that its pixels can be read on return.
    // At the default size its last pixel is (59, 39). Tests that make several destroy each one
    // first, since they all share the same place.
    HWND item(DWORD style, const char* text = "", int cx = 60, int cy = 40) {
        HWND h = CreateWindow("STATIC", text, WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, panel,
                              HMENU(100), instance, nullptr);
        pump();
        return h;
    }
    HBRUSH red = 0;
    HWND panel = 0;
};

struct KindCase {
    const char* name;
    DWORD style;
    uint32_t edge;   // the outermost pixels
    uint32_t inside; // the middle
};

TEST_F(Static, RectanglesAreFilledAndFramesLeaveTheirInside) {
    // The expected colours are looked up as system colours: "black" is the window frame's, "gray"
    // the desktop's and "white" the window's. Only the colour beneath is fixed, as the panel's
    // red.
    uint32_t black = sysRgb(COLOR_WINDOWFRAME), gray = sysRgb(COLOR_BACKGROUND),
             white = sysRgb(COLOR_WINDOW), beneath = rgb(255, 0, 0);
    const KindCase cases[] = {
        {"SS_BLACKRECT", SS_BLACKRECT, black, black},
        {"SS_GRAYRECT", SS_GRAYRECT, gray, gray},
        {"SS_WHITERECT", SS_WHITERECT, white, white},
        {"SS_BLACKFRAME", SS_BLACKFRAME, black, beneath},
        {"SS_GRAYFRAME", SS_GRAYFRAME, gray, beneath},
        {"SS_WHITEFRAME", SS_WHITEFRAME, white, beneath},
        // Text statics fill their background with the parent's colour.
        {"SS_LEFT", SS_LEFT, white, white},
    };
    for (const KindCase& c : cases) {
        HWND s = item(c.style);
        EXPECT_EQ(pixel(s, 0, 0), c.edge) << c.name;
        EXPECT_EQ(pixel(s, 59, 39), c.edge) << c.name;
        EXPECT_EQ(pixel(s, 30, 20), c.inside) << c.name;
        // Painted again alone, a frame still leaves its inside.
        InvalidateRect(s, nullptr, TRUE);
        pump();
        EXPECT_EQ(pixel(s, 30, 20), c.inside) << c.name;
        DestroyWindow(s);
        // Gives the panel a chance to paint red over the spot before the next static arrives.
        // Otherwise the middle of SS_BLACKFRAME could still show the white that SS_WHITERECT left
        // there.
        pump();
    }
}

TEST_F(Static, EveryKindLetsTheMouseThrough) {
    for (DWORD style :
         {SS_LEFT, SS_CENTER, SS_RIGHT, SS_ICON, SS_BLACKRECT, SS_GRAYRECT, SS_WHITERECT,
          SS_BLACKFRAME, SS_GRAYFRAME, SS_WHITEFRAME, SS_SIMPLE, SS_LEFTNOWORDWRAP}) {
        HWND s = item(style, "Text");
        // The point passed is screen (0, 0), so the answer has to be HTTRANSPARENT whatever the
        // position, not just for points inside the static.
        EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, 0), HTTRANSPARENT) << style;
        EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC) << style;
        // Empties the log, so that the single press expected below can only come from this click.
        forget();
        click(s, 30, 20);
        std::vector<Heard> downs = heard(WM_LBUTTONDOWN);
        // An assertion that stops the test, because downs[0] is read next and an empty list has no
        // first element.
        ASSERT_EQ(downs.size(), 1u) << style;
        EXPECT_EQ(downs[0].hwnd, panel);
        // The static begins at x 10 in the panel, so its own x 30 arrives as 10 + 30 = 40.
        EXPECT_EQ(LOWORD(downs[0].lParam), 40) << "the point in the window beneath";
        DestroyWindow(s);
    }
}

// The static types used above run from 0 to 9 and go on at 0x0B with SS_SIMPLE; 0x0A falls in the
// gap, and creation has to return a null handle.
TEST_F(Static, AStyleThatIsNoStaticTypeIsRefused) {
    EXPECT_FALSE(CreateWindow("STATIC", "", WS_CHILD | 0x0A, 0, 0, 10, 10, parent, HMENU(1),
                              instance, nullptr));
}

// Where the text's ink lies across a static 120 wide: in its left, middle
// and right thirds.
struct AlignCase {
    DWORD style;
    bool left, middle, right;
};

TEST_F(Static, TextAlignment) {
    // "Abc" is short enough to fit in one third of 40 pixels. A true asks for some ink in that
    // third and a false for none, so text that strays into a neighbouring third fails as well.
    const AlignCase cases[] = {
        {SS_LEFT, true, false, false},   {SS_CENTER, false, true, false},
        {SS_RIGHT, false, false, true},  {SS_LEFTNOWORDWRAP, true, false, false},
        {SS_SIMPLE, true, false, false},
    };
    uint32_t ink = sysRgb(COLOR_WINDOWTEXT);
    for (const AlignCase& c : cases) {
        HWND s = item(c.style, "Abc", 120, 20);
        EXPECT_EQ(count(s, RECT{0, 0, 40, 20}, ink) > 0, c.left) << c.style;
        EXPECT_EQ(count(s, RECT{40, 0, 80, 20}, ink) > 0, c.middle) << c.style;
        EXPECT_EQ(count(s, RECT{80, 0, 120, 20}, ink) > 0, c.right) << c.style;
        DestroyWindow(s);
    }
}

TEST_F(Static, WrappingAndItsAbsence) {
    uint32_t ink = sysRgb(COLOR_WINDOWTEXT);
    HWND wrapped = item(SS_LEFT, "Several words that wrap", 80, 48);
    // Rows 16..31 are where a second line falls. Ink there shows that the text broke at 80 pixels;
    // the same rows stay empty for SS_LEFTNOWORDWRAP.
    EXPECT_GT(count(wrapped, RECT{0, 16, 80, 32}, ink), 0) << "a second line";
    DestroyWindow(wrapped);
    HWND clipped = item(SS_LEFTNOWORDWRAP, "Several words that wrap", 80, 48);
    EXPECT_EQ(count(clipped, RECT{0, 16, 80, 32}, ink), 0) << "one line, clipped";
    // Without this check, a static that drew nothing at all would also pass the one before it.
    EXPECT_GT(count(clipped, RECT{0, 0, 80, 16}, ink), 0);
}

TEST_F(Static, PrefixesAndDisabledText) {
    uint32_t ink = sysRgb(COLOR_WINDOWTEXT);
    RECT all{0, 0, 60, 40};
    HWND prefixed = item(SS_LEFT, "&");
    EXPECT_EQ(count(prefixed, all, ink), 0) << "a lone prefix shows nothing";
    DestroyWindow(prefixed);
    HWND plain = item(SS_LEFT | SS_NOPREFIX, "&");
    // The ink of the enabled ampersand is the measure for the disabled one: the same number of
    // pixels must turn up in the gray text colour and none in the normal one, so the glyph keeps
    // its shape and only changes colour.
    int amp = count(plain, all, ink);
    EXPECT_GT(amp, 0);
    EnableWindow(plain, FALSE);
    EXPECT_EQ(count(plain, all, ink), 0);
    EXPECT_EQ(count(plain, all, sysRgb(COLOR_GRAYTEXT)), amp);
}

TEST_F(Static, SettingTheTextDrawsItAgain) {
    uint32_t ink = sysRgb(COLOR_WINDOWTEXT);
    HWND s = item(SS_LEFT, "Wide text", 120, 20);
    int before = count(s, RECT{0, 0, 120, 20}, ink);
    SetWindowText(s, "I");
    // The count can only fall if the old text is erased. Drawing "I" over "Wide text" would leave
    // at least as much ink as before.
    EXPECT_LT(count(s, RECT{0, 0, 120, 20}, ink), before);
    EXPECT_EQ(text(s), "I");
}

TEST_F(Static, AnIconTakesTheIconsSize) {
    HWND s = item(SS_ICON, "#32515", 100, 100);
    RECT r;
    GetClientRect(s, &r);
    // The 100 × 100 asked for at creation is overridden by the icon's own size.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    // The exclamation icon draws something that is not the background.
    EXPECT_LT(count(s, RECT{0, 0, 32, 32}, sysRgb(COLOR_WINDOW)), 32 * 32);
}

} // namespace
