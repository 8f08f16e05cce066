// The fresh-repaint check itself: it finds what differs, says when the
// screen is not settled, and changes nothing: not the screen, not what the
// windows wait to paint, not what the observer hears, not the bits saved
// under a CS_SAVEBITS window, not an overlay's place on the screen.
#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "support/messages.h"
#include "support/repaint.h"
#include "support/sandbox.h"
#include "user/internal.h"
#include "user/overlay.h"
#include "user/repaintcheck.h"

using namespace orvotest;

namespace {

void twoWindows(Sandbox& s) {
    AppWindow a;
    a.title = "Beneath";
    a.rect = RECT{20, 20, 320, 220};
    s.addWindow("one", a);
    a.title = "Above";
    a.rect = RECT{120, 100, 420, 300};
    s.addWindow("two", a);
    s.settle();
}

// An XOR bar, as the caret and the move outline are drawn.
class Bar : public win16::user::ScreenOverlay {
  public:
    Bar() {
        draw();
        win16::user::addOverlay(this);
    }
    ~Bar() override {
        win16::user::removeOverlay(this);
        draw(); // drawn again, it is gone
    }
    void lift() override { draw(); }
    void lay() override { draw(); }

  private:
    void draw() {
        HDC dc = GetDC(0);
        RECT r{200, 150, 202, 170};
        InvertRect(dc, &r);
        ReleaseDC(0, dc);
    }
};

} // namespace

TEST(RepaintCheck, FindsAPixelNoWindowPaints) {
    Sandbox s;
    s.boot();
    twoWindows(s);
    EXPECT_TRUE(win16::user::checkFreshRepaint().same());
    HDC dc = GetDC(0);
    SetPixel(dc, 300, 250, RGB(255, 0, 0));
    ReleaseDC(0, dc);
    win16::user::RepaintCheck c = win16::user::checkFreshRepaint();
    ASSERT_TRUE(c.compared());
    EXPECT_EQ(c.differing, 1);
    const RECT pixel{300, 250, 301, 251};
    EXPECT_TRUE(EqualRect(&c.bounds, &pixel));
    EXPECT_EQ(c.screen.at(300, 250), 0xFF0000u);
    EXPECT_NE(c.fresh.at(300, 250), 0xFF0000u);
    // The screen is left as it was, the stray pixel included.
    EXPECT_EQ(win16::gdi::screen().at(300, 250), 0xFF0000u);
    EXPECT_NE(win16::user::describeDifference(c).find("1 pixels"), std::string::npos);
    // Painted over again, the screen is right.
    InvalidateRect(0, nullptr, TRUE);
    s.settle();
    EXPECT_TRUE(win16::user::checkFreshRepaint().same());
}

TEST(RepaintCheck, ComparesOnlyASettledScreen) {
    Sandbox s;
    s.boot();
    twoWindows(s);
    HWND above = FindWindow(nullptr, "Above");
    InvalidateRect(above, nullptr, TRUE);
    win16::user::RepaintCheck c = win16::user::checkFreshRepaint();
    EXPECT_FALSE(c.compared());
    EXPECT_NE(c.unsettled.find("Above"), std::string::npos);
    // What waited still waits.
    EXPECT_TRUE(win16::user::waitsForPaint(*win16::user::window(above)));
    s.settle();
    EXPECT_TRUE(win16::user::checkFreshRepaint().same());
}

TEST(RepaintCheck, ChangesNothingTheRunShows) {
    Sandbox s;
    s.boot();
    twoWindows(s);
    std::vector<uint32_t> before = win16::gdi::screen().pixels;
    size_t heard = s.recorder.events.size();
    win16::gdi::Counters counters = win16::gdi::counters();
    EXPECT_TRUE(win16::user::checkFreshRepaint().same());
    EXPECT_EQ(win16::gdi::screen().pixels, before);
    EXPECT_EQ(s.recorder.events.size(), heard);
    EXPECT_EQ(win16::gdi::counters().textExtentCalls, counters.textExtentCalls);
    EXPECT_EQ(win16::user::firstWindowWaitingForPaint(), 0);
}

TEST(RepaintCheck, KeepsTheBitsSavedUnderAPopup) {
    Sandbox s;
    s.boot();
    MessageRecorder rec(s, "SEQ");
    rec.registerClass("Saved", CS_SAVEBITS);
    rec.create("beneath", RECT{20, 20, 320, 220});
    rec.pump();
    HWND popup = rec.create("popup", RECT{60, 60, 200, 160}, WS_POPUP | WS_BORDER,
                            SW_SHOWNOACTIVATE, "Saved");
    rec.pump();
    EXPECT_TRUE(win16::user::checkFreshRepaint().same());
    rec.clear();
    rec.act([&] { ShowWindow(popup, SW_HIDE); });
    rec.pump();
    // The window beneath paints nothing: the saved bits came back.
    for (const ReceivedMessage& m : rec.log)
        EXPECT_NE(m.window, "beneath") << rec.dump();
    EXPECT_TRUE(win16::user::checkFreshRepaint().same());
}

TEST(RepaintCheck, LiftsOverlaysAndLaysThemAgain) {
    Sandbox s;
    s.boot();
    twoWindows(s);
    std::vector<uint32_t> plain = win16::gdi::screen().pixels;
    {
        Bar bar;
        std::vector<uint32_t> withBar = win16::gdi::screen().pixels;
        ASSERT_NE(withBar, plain);
        EXPECT_TRUE(win16::user::checkFreshRepaint().same());
        EXPECT_EQ(win16::gdi::screen().pixels, withBar);
    }
    EXPECT_EQ(win16::gdi::screen().pixels, plain);
}

// A caret under a CS_SAVEBITS popup: the bits saved under the popup never
// hold the caret's inversion, whichever blink phase the popup shows and
// hides in, so that what comes back is right.
TEST(RepaintCheck, TheCaretUnderSavedBits) {
    for (DWORD covered : {0u, 600u, 1200u, 1700u}) {
        SCOPED_TRACE(covered);
        Sandbox s;
        s.boot();
        MessageRecorder rec(s, "SEQ");
        rec.registerClass("Saved", CS_SAVEBITS);
        HWND main = rec.create("main", RECT{20, 20, 320, 220});
        HWND edit = 0;
        rec.act([&] {
            edit = CreateWindow("EDIT", "some text", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200,
                                24, main, HMENU(1), GetWindowWord(main, GWW_HINSTANCE), nullptr);
            SetFocus(edit);
            SendMessage(edit, EM_SETSEL, 0, MAKELONG(4, 4));
        });
        rec.pump();
        ASSERT_TRUE(screenIsFresh("the caret shown"));
        HWND popup = rec.create("popup", RECT{40, 30, 200, 120}, WS_POPUP | WS_BORDER,
                                SW_SHOWNOACTIVATE, "Saved");
        rec.pump();
        win16::user::userState().clock += covered;
        rec.pump();
        EXPECT_TRUE(screenIsFresh("covered"));
        rec.act([&] { ShowWindow(popup, SW_HIDE); });
        rec.pump();
        EXPECT_TRUE(screenIsFresh("uncovered"));
        win16::user::userState().clock += 530;
        rec.pump();
        EXPECT_TRUE(screenIsFresh("a blink later"));
    }
}
