// The caret: its blink on the simulated clock (pixels at given times), the
// hide count, its shapes, how painting under it keeps it as it was, and
// the controls that show their focus with it (the edit control, a
// focused scroll bar's thumb, a combo box's edit field).
#include "fixture.h"

#include <vector>

#include "gdi/gdi.h"
#include "support/files.h"
#include "user/caret.h"
#include "user/state.h"
#include "user/timer.h"

using namespace controlstest;
using win16::user::caretInfo;
using win16::user::userState;

namespace {

class Caret : public ControlsTest {
  protected:
    HWND edit(const char* text = "text") {
        HWND e = make("EDIT", text, WS_BORDER | ES_AUTOHSCROLL, 10, 10, 144, 24, 8300);
        forget();
        return e;
    }
    // Moves the clock on and lets the system's timers run, as a task that
    // looks for its next message does.
    void advance(DWORD ms) {
        userState().clock += ms;
        pump();
    }
    // The edit's caret column: one pixel wide at the caret, 14 rows of the
    // line (the system font's 16 less the rows the column may share with
    // the border's margin).
    RECT caretColumn(HWND e) {
        POINT at;
        GetCaretPos(&at);
        EXPECT_EQ(caretInfo().owner, e);
        return RECT{at.x, at.y + 1, at.x + 1, at.y + 15};
    }
    int inked(HWND e, RECT r) { return count(e, r, sysRgb(COLOR_WINDOWTEXT)); }
    // Every pixel of a window's client area.
    std::vector<uint32_t> pixels(HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        std::vector<uint32_t> out;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                out.push_back(pixel(hwnd, x, y));
        return out;
    }
};

// The edit's caret at clock times after it was placed: it shows for the
// blink time (530 ms), is off for the next 530, and so on.
TEST_F(Caret, TheEditsCaretBlinksAtTheBlinkRate) {
    HWND e = edit();
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, MAKELONG(4, 4));
    pump();
    RECT column = caretColumn(e);
    struct Phase {
        DWORD after; // ms since the caret was placed
        bool shown;
    };
    const Phase kPhases[] = {{0, true},    {529, true},   {530, false}, {1059, false},
                             {1060, true}, {1590, false}, {2120, true}, {2650 + 265, false}};
    DWORD start = userState().clock;
    for (const Phase& p : kPhases) {
        advance(start + p.after - userState().clock);
        EXPECT_EQ(inked(e, column), p.shown ? 14 : 0) << p.after << " ms";
        EXPECT_EQ(caretInfo().onScreen, p.shown) << p.after << " ms";
    }
}

// Typing moves the caret, and a move starts the visible phase afresh.
TEST_F(Caret, AMoveShowsTheCaretAtOnce) {
    HWND e = edit("");
    SetFocus(e);
    pump();
    advance(600); // in the off phase
    EXPECT_FALSE(caretInfo().onScreen);
    type("a");
    RECT column = caretColumn(e);
    EXPECT_EQ(inked(e, column), 14);
    advance(529);
    EXPECT_EQ(inked(e, column), 14);
    advance(1);
    EXPECT_EQ(inked(e, column), 0);
}

// When the focus leaves, the caret goes and nothing blinks any more: no
// pixel of the field changes whatever the clock, and no timer is left.
TEST_F(Caret, TheBlinkStopsWhenTheFocusLeaves) {
    HWND e = edit();
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, MAKELONG(4, 4));
    pump();
    RECT column = caretColumn(e);
    SetFocus(parent);
    pump();
    EXPECT_EQ(caretInfo().owner, HWND(0));
    EXPECT_FALSE(win16::user::nextTimerDue());
    std::vector<uint32_t> still = pixels(e);
    for (DWORD t : {265u, 530u, 530u, 530u}) {
        advance(t);
        EXPECT_EQ(inked(e, column), 0);
        EXPECT_EQ(pixels(e), still);
    }
    // Back again: a caret that blinks.
    SetFocus(e);
    pump();
    EXPECT_EQ(caretInfo().owner, e);
    EXPECT_TRUE(win16::user::nextTimerDue());
}

// HideCaret and ShowCaret count: a new caret is hidden once; each hide
// needs its show; a show too many does nothing; only the owner (or a
// null window from the owner's task) hides and shows it.
TEST_F(Caret, HideAndShowCount) {
    CreateCaret(parent, 0, 4, 10);
    SetCaretPos(30, 30);
    auto shownPixels = [&] { return count(parent, RECT{30, 30, 34, 40}, rgb(0, 0, 0)); };
    EXPECT_EQ(caretInfo().hidden, 1);
    EXPECT_EQ(shownPixels(), 0) << "a new caret is hidden";
    ShowCaret(parent);
    EXPECT_EQ(shownPixels(), 40) << "white inverted to black";
    HideCaret(parent);
    HideCaret(0); // the current task's caret
    EXPECT_EQ(caretInfo().hidden, 2);
    EXPECT_EQ(shownPixels(), 0);
    ShowCaret(parent);
    EXPECT_EQ(shownPixels(), 0) << "hidden twice, shown once";
    ShowCaret(parent);
    EXPECT_EQ(shownPixels(), 40);
    ShowCaret(parent); // not hidden: nothing to undo
    HideCaret(parent);
    EXPECT_EQ(shownPixels(), 0) << "the extra show did not count";
    ShowCaret(parent);
    HWND other = make("STATIC", "", 0, 200, 200, 10, 10, 9);
    HideCaret(other); // not the owner: nothing happens
    EXPECT_EQ(caretInfo().hidden, 0);
    EXPECT_EQ(shownPixels(), 40);
    DestroyCaret();
    EXPECT_EQ(shownPixels(), 0) << "destroyed, it leaves the screen as it was";
    EXPECT_EQ(caretInfo().owner, HWND(0));
}

// The width and height 0 are a window border's; a gray caret inverts every
// other pixel; a bitmap caret XORs its picture on (white bits invert).
TEST_F(Caret, ShapesSolidGrayAndBitmap) {
    CreateCaret(parent, 0, 0, 0);
    EXPECT_EQ(caretInfo().width, GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(caretInfo().height, GetSystemMetrics(SM_CYBORDER));

    CreateCaret(parent, HBITMAP(1), 8, 8);
    SetCaretPos(40, 40);
    ShowCaret(parent);
    int black = count(parent, RECT{40, 40, 48, 48}, rgb(0, 0, 0));
    EXPECT_EQ(black, 32) << "half of the 8 x 8 inverted";
    for (int x = 40; x < 47; ++x)
        EXPECT_NE(pixel(parent, x, 40), pixel(parent, x + 1, 40)) << "a checkerboard";

    // A bitmap 4 wide, 2 high: the left half white (inverting), the right
    // half black (leaving the screen alone).
    BYTE bits[] = {0xC0, 0, 0xC0, 0};
    HBITMAP bm = CreateBitmap(4, 2, 1, 1, bits);
    CreateCaret(parent, bm, 100, 100); // the size is the bitmap's
    DeleteObject(bm);                  // the caret keeps its own copy
    EXPECT_EQ(caretInfo().width, 4);
    EXPECT_EQ(caretInfo().height, 2);
    EXPECT_EQ(count(parent, RECT{40, 40, 48, 48}, rgb(0, 0, 0)), 0)
        << "the gray caret left with its inversion";
    SetCaretPos(60, 60);
    ShowCaret(parent);
    EXPECT_EQ(count(parent, RECT{60, 60, 62, 62}, rgb(0, 0, 0)), 4);
    EXPECT_EQ(count(parent, RECT{62, 60, 64, 62}, rgb(0, 0, 0)), 0);
    DestroyCaret();
}

// Painting under the caret leaves it as it was, in either phase: the
// window's own repaint (BeginPaint hides it, EndPaint shows it) and a
// repaint of the whole screen give back the same pixels.
TEST_F(Caret, ARepaintUnderTheCaretKeepsItsPhase) {
    HWND e = edit();
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, MAKELONG(2, 2));
    pump();
    for (bool shown : {true, false}) {
        EXPECT_EQ(caretInfo().onScreen, shown);
        std::vector<uint32_t> field = pixels(e);
        std::vector<uint32_t> screen = win16::gdi::screen().pixels;
        InvalidateRect(e, nullptr, TRUE);
        pump();
        EXPECT_EQ(pixels(e), field) << (shown ? "shown" : "off");
        InvalidateRect(0, nullptr, TRUE);
        pump();
        EXPECT_EQ(win16::gdi::screen().pixels, screen) << (shown ? "shown" : "off");
        EXPECT_EQ(caretInfo().onScreen, shown);
        advance(530);
    }
}

// The blink time is WIN.INI's [windows] CursorBlinkRate, read as Windows
// starts; SetCaretBlinkTime changes it.
class CaretBlinkRate : public Caret {
  protected:
    void configure(win16::Config& config) override {
        testfiles::writeFile(folder.path() / "WINDOWS" / "WIN.INI",
                             "[windows]\r\nCursorBlinkRate=300\r\n");
        config.drives['C'] = folder.path();
        config.windowsDirectory = "C:\\WINDOWS";
    }
    testfiles::TempFolder folder{"caret"};
};

TEST_F(CaretBlinkRate, FromWinIniAndSetCaretBlinkTime) {
    EXPECT_EQ(GetCaretBlinkTime(), 300u);
    HWND e = edit();
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, MAKELONG(4, 4));
    pump();
    RECT column = caretColumn(e);
    advance(299);
    EXPECT_EQ(inked(e, column), 14);
    advance(1);
    EXPECT_EQ(inked(e, column), 0);
    SetCaretBlinkTime(800);
    EXPECT_EQ(GetCaretBlinkTime(), 800u);
    EXPECT_EQ(inked(e, column), 14) << "a new blink time starts with the caret shown";
    advance(799);
    EXPECT_EQ(inked(e, column), 14);
    advance(1);
    EXPECT_EQ(inked(e, column), 0);
}

// A focused scroll bar blinks its thumb: a gray caret over the thumb
// inside its frame, which follows the thumb and goes with the focus.
class FocusedScrollBar : public Caret {
  protected:
    HWND bar() {
        HWND b = make("SCROLLBAR", "", SBS_VERT | WS_TABSTOP, 10, 10, 20, 144, 7600);
        SetScrollRange(b, SB_CTL, 0, 3, FALSE);
        SetScrollPos(b, SB_CTL, 0, TRUE);
        return b;
    }
    // The thumb's face at position 0 lies on rows 17..31, columns 1..18.
    int darkInThumb(HWND b, int top) {
        return count(b, RECT{2, top + 2, 18, top + 14}, sysRgb(COLOR_BTNSHADOW));
    }
};

TEST_F(FocusedScrollBar, TheThumbBlinksWithTheFocus) {
    HWND b = bar();
    int plain = darkInThumb(b, 16);
    SetFocus(b);
    pump();
    EXPECT_EQ(caretInfo().owner, b);
    EXPECT_EQ(caretInfo().shape, win16::user::Caret::Shape::Gray);
    EXPECT_EQ(caretInfo().height, GetSystemMetrics(SM_CYVTHUMB) - 2);
    int blinking = darkInThumb(b, 16);
    EXPECT_GT(blinking, plain + 40) << "half of the face's light grey inverted to dark grey";
    advance(530);
    EXPECT_EQ(darkInThumb(b, 16), plain) << "the off phase";
    advance(530);
    EXPECT_EQ(darkInThumb(b, 16), blinking);

    // The thumb moves (the keyboard's SB_LINEDOWN, as the parent sets it):
    // the caret goes with it, shown at once.
    advance(530);
    SetScrollPos(b, SB_CTL, 3, TRUE);
    pump();
    POINT at;
    GetCaretPos(&at);
    EXPECT_GT(at.y, 100);
    EXPECT_EQ(darkInThumb(b, 16), 0) << "the old place shows the shaft";
    EXPECT_GT(count(b, RECT{2, at.y + 1, 18, at.y + 13}, sysRgb(COLOR_BTNSHADOW)), 40);

    SetFocus(parent);
    pump();
    EXPECT_EQ(caretInfo().owner, HWND(0));
    int after = count(b, RECT{2, at.y + 1, 18, at.y + 13}, sysRgb(COLOR_BTNSHADOW));
    for (int i = 0; i < 3; ++i) {
        advance(530);
        EXPECT_EQ(count(b, RECT{2, at.y + 1, 18, at.y + 13}, sysRgb(COLOR_BTNSHADOW)), after);
    }
}

// A bar without a thumb (an empty range) shows no caret with the focus.
TEST_F(FocusedScrollBar, NoThumbNoCaret) {
    HWND b = bar();
    SetScrollRange(b, SB_CTL, 0, 0, TRUE);
    SetFocus(b);
    pump();
    EXPECT_EQ(caretInfo().owner, HWND(0));
    SetScrollRange(b, SB_CTL, 0, 5, TRUE);
    pump();
    EXPECT_EQ(caretInfo().owner, b) << "the thumb came back, and the caret with it";
}

// A combo box shows its focus in its edit field with the edit's caret; it
// blinks while the combo box has the focus and stops when it leaves.
TEST_F(Caret, AComboBoxsEditFieldBlinks) {
    HWND c = make("COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL, 10, 10, 140, 100, 300);
    SetFocus(c);
    pump();
    HWND field = GetFocus();
    ASSERT_TRUE(IsChild(c, field));
    EXPECT_EQ(caretInfo().owner, field);
    EXPECT_TRUE(caretInfo().onScreen);
    advance(530);
    EXPECT_FALSE(caretInfo().onScreen);
    SetFocus(parent);
    pump();
    EXPECT_EQ(caretInfo().owner, HWND(0));
}

// A window destroyed with the caret takes the caret with it.
TEST_F(Caret, GoesWithItsWindow) {
    HWND e = edit();
    SetFocus(e);
    pump();
    EXPECT_EQ(caretInfo().owner, e);
    DestroyWindow(e);
    EXPECT_EQ(caretInfo().owner, HWND(0));
    EXPECT_FALSE(win16::user::nextTimerDue());
}

} // namespace
