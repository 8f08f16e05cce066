// The scroll bar control and the scroll bars of windows: the codes the
// mouse and the keyboard send, the range rules, and how a bar looks.
#include "fixture.h"

#include "gdi/gdi.h"
#include "user/input.h"
#include "user/scrollbar.h"

using namespace controlstest;

namespace {

class ScrollBar : public ControlsTest {
  protected:
    // The task list's bar: 10 × 72 dialog units, 20 × 144 pixels, range 0..3.
    HWND taskListBar(int pos = 0) {
        HWND bar = make("SCROLLBAR", "", SBS_VERT | WS_TABSTOP, 10, 10, 20, 144, 7600);
        SetScrollRange(bar, SB_CTL, 0, 3, FALSE);
        SetScrollPos(bar, SB_CTL, pos, TRUE);
        forget();
        return bar;
    }
    // The scroll codes the parent heard, with the position they carried.
    std::vector<std::pair<UINT, int>> scrolls(HWND bar, UINT msg = WM_VSCROLL) {
        std::vector<std::pair<UINT, int>> out;
        for (const Heard& h : heard(msg)) {
            EXPECT_EQ(HIWORD(h.lParam), bar) << "lParam carries the bar";
            out.push_back({h.wParam, short(LOWORD(h.lParam))});
        }
        forget();
        return out;
    }
};

using Codes = std::vector<std::pair<UINT, int>>;

// Where a press goes on the task list's bar, and what it sends.
struct PressCase {
    const char* what;
    int pos; // the thumb's position before
    int y;   // the press, in the bar's client area (x 10)
    Codes codes;
};

const PressCase kPresses[] = {
    // The arrows are 17 pixels long at each end.
    {"up arrow", 0, 8, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
    {"down arrow", 0, 136, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
    {"top pixel of the down arrow", 3, 127, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
    // The thumb at 0 lies on rows 16..32: the shaft below it pages down.
    {"shaft below the thumb", 0, 80, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
    {"just below the thumb", 0, 33, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
    // At 3 the thumb lies on rows 111..127: the shaft above it pages up.
    {"shaft above the thumb", 3, 60, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
    {"just above the thumb", 3, 110, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
    // A click on the thumb that does not move it ends where it began.
    {"thumb without a drag", 1, 55, {{SB_THUMBPOSITION, 1}, {SB_ENDSCROLL, 0}}},
};

TEST_F(ScrollBar, PressesOnArrowsShaftAndThumb) {
    for (const PressCase& c : kPresses) {
        HWND bar = taskListBar(c.pos);
        press(bar, 10, c.y);
        release(bar, 10, c.y);
        EXPECT_EQ(scrolls(bar), c.codes) << c.what;
        DestroyWindow(bar);
    }
}

TEST_F(ScrollBar, LineAndPageCodesComeAtThePressAndEndAtTheRelease) {
    HWND bar = taskListBar();
    press(bar, 10, 8);
    EXPECT_EQ(scrolls(bar), (Codes{{SB_LINEUP, 0}}));
    EXPECT_EQ(GetCapture(), bar);
    // Leaving the arrow and coming back sends nothing more.
    move(bar, 60, 8);
    move(bar, 10, 8);
    EXPECT_TRUE(scrolls(bar).empty());
    release(bar, 10, 200);
    EXPECT_EQ(scrolls(bar), (Codes{{SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBar, DraggingTheThumbTracksThenSetsThePosition) {
    HWND bar = taskListBar();
    press(bar, 10, 24); // the thumb, 8 pixels into it
    EXPECT_TRUE(scrolls(bar).empty());
    // Its travel is 95 pixels for 3 steps.
    move(bar, 10, 24 + 32);
    move(bar, 10, 24 + 33); // the same position: nothing new
    move(bar, 10, 24 + 95);
    move(bar, 10, 24 + 300); // held at the end of the travel
    release(bar, 10, 24 + 300);
    EXPECT_EQ(
        scrolls(bar),
        (Codes{{SB_THUMBTRACK, 1}, {SB_THUMBTRACK, 3}, {SB_THUMBPOSITION, 3}, {SB_ENDSCROLL, 0}}));
    // The bar does not move its own thumb; its owner does.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST_F(ScrollBar, TheDraggedThumbIsDrawnWhereTheMouseHoldsIt) {
    HWND bar = taskListBar();
    EXPECT_EQ(pixel(bar, 10, 32), sysRgb(COLOR_WINDOWFRAME)); // the thumb's lower edge
    press(bar, 10, 24);
    move(bar, 10, 64);
    EXPECT_EQ(pixel(bar, 10, 32), sysRgb(COLOR_SCROLLBAR));
    EXPECT_EQ(pixel(bar, 10, 72), sysRgb(COLOR_WINDOWFRAME)); // moved 40 pixels down
    release(bar, 10, 64);
    EXPECT_EQ(pixel(bar, 10, 32), sysRgb(COLOR_WINDOWFRAME)); // back at position 0
}

TEST_F(ScrollBar, APressedArrowIsDrawnPressedWhileTheMouseIsOnIt) {
    HWND bar = taskListBar();
    // The raised arrow has a white highlight along its top; pressed, a shadow.
    EXPECT_EQ(pixel(bar, 5, 1), sysRgb(COLOR_BTNHIGHLIGHT));
    press(bar, 10, 8);
    EXPECT_EQ(pixel(bar, 5, 1), sysRgb(COLOR_BTNSHADOW));
    move(bar, 60, 8);
    EXPECT_EQ(pixel(bar, 5, 1), sysRgb(COLOR_BTNHIGHLIGHT));
    move(bar, 10, 8);
    release(bar, 10, 8);
    EXPECT_EQ(pixel(bar, 5, 1), sysRgb(COLOR_BTNHIGHLIGHT));
}

TEST_F(ScrollBar, AHeldPageIsDrawnInverted) {
    HWND bar = taskListBar();
    uint32_t shaft = sysRgb(COLOR_SCROLLBAR);
    EXPECT_EQ(pixel(bar, 10, 80), shaft);
    press(bar, 10, 80);
    // On the VGA's sixteen colours light grey inverts to dark grey.
    EXPECT_EQ(pixel(bar, 10, 80), rgb(128, 128, 128));
    release(bar, 10, 80);
    EXPECT_EQ(pixel(bar, 10, 80), shaft);
}

TEST_F(ScrollBar, ADisabledBarHasGrayArrowsNoThumbAndSendsNothing) {
    HWND bar = taskListBar();
    // The up arrow's tip (the glyph is centred: x 6..12, y 5..11).
    EXPECT_EQ(pixel(bar, 9, 5), sysRgb(COLOR_WINDOWFRAME));
    EnableWindow(bar, FALSE);
    pump();
    EXPECT_EQ(pixel(bar, 9, 5), sysRgb(COLOR_BTNSHADOW));
    EXPECT_EQ(pixel(bar, 10, 32), sysRgb(COLOR_SCROLLBAR)); // no thumb
    for (int y : {8, 24, 80, 136})
        click(bar, 10, y);
    keyDown(VK_DOWN);
    keyUp(VK_DOWN);
    EXPECT_TRUE(scrolls(bar).empty());
    EnableWindow(bar, TRUE);
    pump();
    EXPECT_EQ(pixel(bar, 10, 32), sysRgb(COLOR_WINDOWFRAME));
}

TEST_F(ScrollBar, NoThumbForAnEmptyRange) {
    HWND bar = taskListBar();
    SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
    EXPECT_EQ(pixel(bar, 10, 32), sysRgb(COLOR_SCROLLBAR));
    EXPECT_TRUE(IsWindowVisible(bar)); // a control stays
    // The arrows still speak; the shaft has nothing to page.
    click(bar, 10, 8);
    click(bar, 10, 80);
    EXPECT_EQ(scrolls(bar), (Codes{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
}

struct RangeCase {
    int min, max; // SetScrollRange
    int wantMin, wantMax;
    int setPos, wantPos; // SetScrollPos after it
};

const RangeCase kRanges[] = {
    {0, 14, 0, 14, 20, 14},     // clamped to the maximum
    {0, 14, 0, 14, -3, 0},      // and to the minimum
    {5, 5, 5, 5, 9, 5},         // empty
    {0, -3, 0, 0, 2, 0},        // inverted: taken as 0..0
    {-10, 10, -10, 10, -4, -4}, // negative positions
    {0, 32767, 0, 32767, 100, 100},
};

TEST_F(ScrollBar, RangeAndPositionRules) {
    HWND bar = make("SCROLLBAR", "", SBS_VERT, 10, 10, 20, 144);
    int lo = -1, hi = -1;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0) << "a new control's range is empty";
    EXPECT_EQ(hi, 0);
    for (const RangeCase& c : kRanges) {
        SetScrollRange(bar, SB_CTL, c.min, c.max, TRUE);
        GetScrollRange(bar, SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, c.wantMin) << c.min << ".." << c.max;
        EXPECT_EQ(hi, c.wantMax) << c.min << ".." << c.max;
        int before = GetScrollPos(bar, SB_CTL);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, c.setPos, TRUE), before);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.wantPos) << c.min << ".." << c.max;
    }
    // A range wider than 32767 is refused.
    SetScrollRange(bar, SB_CTL, -1, 32767, TRUE);
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
}

struct KeyCase {
    WORD vk;
    UINT code;
};

const KeyCase kKeys[] = {
    {VK_UP, SB_LINEUP},    {VK_LEFT, SB_LINEUP},   {VK_DOWN, SB_LINEDOWN}, {VK_RIGHT, SB_LINEDOWN},
    {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
};

TEST_F(ScrollBar, KeysWithTheFocus) {
    HWND bar = taskListBar();
    SetFocus(bar);
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    for (const KeyCase& k : kKeys) {
        keyDown(k.vk);
        keyUp(k.vk);
        EXPECT_EQ(scrolls(bar), (Codes{{k.code, 0}, {SB_ENDSCROLL, 0}})) << k.vk;
    }
    key('A');
    EXPECT_TRUE(scrolls(bar).empty());
}

TEST_F(ScrollBar, AClickGivesATabStopBarTheFocus) {
    HWND stop = taskListBar();
    HWND plain = make("SCROLLBAR", "", SBS_VERT, 40, 10, 20, 144, 7601);
    click(plain, 10, 8);
    EXPECT_NE(GetFocus(), plain);
    click(stop, 10, 8);
    EXPECT_EQ(GetFocus(), stop);
}

// A horizontal bar: left and right arrows at its ends.
TEST_F(ScrollBar, HorizontalBar) {
    HWND bar = make("SCROLLBAR", "", SBS_HORZ, 10, 200, 200, 17, 7700);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    forget();
    click(bar, 8, 8);
    click(bar, 191, 8);
    click(bar, 100, 8);
    EXPECT_EQ(scrolls(bar, WM_HSCROLL), (Codes{{SB_LINELEFT, 0},
                                               {SB_ENDSCROLL, 0},
                                               {SB_LINERIGHT, 0},
                                               {SB_ENDSCROLL, 0},
                                               {SB_PAGERIGHT, 0},
                                               {SB_ENDSCROLL, 0}}));
    EXPECT_TRUE(heard(WM_VSCROLL).empty());
}

TEST_F(ScrollBar, AlignmentStylesGiveTheStandardThickness) {
    HWND top = make("SCROLLBAR", "", SBS_HORZ | SBS_TOPALIGN, 10, 200, 200, 40);
    HWND right = make("SCROLLBAR", "", SBS_VERT | SBS_RIGHTALIGN, 300, 10, 40, 100);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYHSCROLL));
    GetWindowRect(right, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVSCROLL));
    POINT p{340, 10};
    ClientToScreen(parent, &p);
    EXPECT_EQ(r.right, p.x);
}

// ---- the scroll bars of windows

class WindowBars : public ControlsTest {
  protected:
    HWND scrolled() {
        HWND w = CreateWindow("ControlsTestParent", "Scrolled", WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                              60, 60, 300, 200, 0, 0, instance, nullptr);
        ShowWindow(w, SW_SHOWNORMAL);
        pump();
        forget();
        return w;
    }
    void clickAt(POINT p) {
        ScreenToClient(parent, &p);
        click(parent, p.x, p.y);
    }
};

TEST_F(WindowBars, AnEmptyRangeHidesTheBarAndARangeShowsIt) {
    HWND w = scrolled();
    int lo, hi;
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0) << "a window's bar starts at 0..100";
    EXPECT_EQ(hi, 100);
    RECT with;
    GetClientRect(w, &with);
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    RECT without;
    GetClientRect(w, &without);
    EXPECT_EQ(without.right - with.right, GetSystemMetrics(SM_CXVSCROLL) - 1);
    SetScrollRange(w, SB_VERT, 0, 5, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(w, SB_VERT, FALSE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(w, SB_VERT, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(WindowBars, PressesGoToTheWindowItself) {
    HWND w = scrolled();
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    win16::user::ScrollLayout l;
    ASSERT_TRUE(win16::user::scrollBarGeometry(w, SB_VERT, &l));
    EXPECT_EQ(l.bar.right - l.bar.left, GetSystemMetrics(SM_CXVSCROLL));
    POINT down{(l.lineDown.left + l.lineDown.right) / 2, (l.lineDown.top + l.lineDown.bottom) / 2};
    POINT page{down.x, l.lineDown.top - 10};
    clickAt(down);
    clickAt(page);
    std::vector<std::pair<UINT, LPARAM>> got;
    for (const Heard& h : heard(WM_VSCROLL)) {
        EXPECT_EQ(h.hwnd, w);
        got.push_back({h.wParam, h.lParam});
    }
    EXPECT_EQ(got, (std::vector<std::pair<UINT, LPARAM>>{
                       {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(WindowBars, DraggingTheThumbOfAWindowBar) {
    HWND w = scrolled();
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    win16::user::ScrollLayout l;
    ASSERT_TRUE(win16::user::scrollBarGeometry(w, SB_VERT, &l));
    POINT grab{(l.thumb.left + l.thumb.right) / 2, (l.thumb.top + l.thumb.bottom) / 2};
    // The window's procedure follows the press in a loop of its own, which
    // waits for the release: the whole drag is queued before it runs.
    win16::user::queueMouseMove(grab.x, grab.y);
    win16::user::queueButton(grab.x, grab.y, true);
    win16::user::queueMouseMove(grab.x, grab.y + l.travel / 2);
    win16::user::queueMouseMove(grab.x, grab.y + l.travel); // the end of the travel
    win16::user::queueButton(grab.x, grab.y + l.travel, false);
    pump();
    std::vector<UINT> got;
    int last = -1;
    for (const Heard& h : heard(WM_VSCROLL)) {
        got.push_back(h.wParam);
        if (h.wParam == SB_THUMBPOSITION)
            last = LOWORD(h.lParam);
    }
    EXPECT_EQ(got,
              (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(last, 10);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(WindowBars, TheBarIsDrawnInTheFrame) {
    HWND w = scrolled();
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    win16::user::ScrollLayout l;
    ASSERT_TRUE(win16::user::scrollBarGeometry(w, SB_VERT, &l));
    POINT shaft{(l.bar.left + l.bar.right) / 2, l.thumb.bottom + 20};
    EXPECT_EQ(win16::gdi::screen().at(shaft.x, shaft.y), sysRgb(COLOR_SCROLLBAR));
    EXPECT_EQ(win16::gdi::screen().at(l.bar.left, shaft.y), sysRgb(COLOR_WINDOWFRAME));
    EXPECT_EQ(win16::gdi::screen().at(shaft.x, l.thumb.top), sysRgb(COLOR_WINDOWFRAME));
}

} // namespace
