// When a window goes away, what it uncovers is repainted where it shows:
// a window that other windows still cover wholly there is not asked to
// paint at all, one that shows in part paints only that part, and the
// desktop paints only what no window covers.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/sandbox.h"
#include "user/internal.h"

using namespace orvotest;

namespace {

size_t paintMessages(const std::vector<MSG>& got, size_t from) {
    size_t n = 0;
    for (size_t i = from; i < got.size(); ++i)
        if (got[i].message == WM_PAINT || got[i].message == WM_NCPAINT ||
            got[i].message == WM_ERASEBKGND)
            ++n;
    return n;
}

AppWindow at(const char* title, RECT r) {
    AppWindow w;
    w.title = title;
    w.rect = r;
    return w;
}

} // namespace

TEST(Exposure, OnlyWhatShowsIsRepaintedWhenAWindowGoesAway) {
    Sandbox s;
    s.boot();
    // From the bottom up: Hidden lies wholly under Cover; Partly shows to
    // the right of Cover; Top lies over all three and then goes away.
    HWND hidden = s.addWindow("hidden", at("Hidden", RECT{100, 100, 300, 250}));
    HWND partly = s.addWindow("partly", at("Partly", RECT{200, 100, 450, 250}));
    HWND cover = s.addWindow("cover", at("Cover", RECT{80, 80, 320, 270}));
    HWND top = s.addWindow("top", at("Top", RECT{150, 120, 400, 220}));
    s.settle();
    size_t hiddenBefore = s.received(hidden).size();
    size_t partlyBefore = s.received(partly).size();
    size_t coverBefore = s.received(cover).size();

    {
        win16::kernel::TaskScope scope(s.appTask("top"));
        DestroyWindow(top);
    }
    // What each window has to paint, before the tasks paint it.
    win16::user::Window* p = win16::user::window(partly);
    win16::user::Window* c = win16::user::window(cover);
    win16::user::Window* h = win16::user::window(hidden);
    ASSERT_TRUE(p && c && h);
    EXPECT_TRUE(h->update.empty()); // frame and client alike
    EXPECT_FALSE(c->update.empty());
    ASSERT_FALSE(p->update.empty());
    // Partly paints only what lies right of Cover.
    RECT b = p->update.bounds();
    EXPECT_GE(b.left, 320);
    EXPECT_LE(b.right, 400);

    s.settle();
    EXPECT_EQ(paintMessages(s.received(hidden), hiddenBefore), 0u);
    EXPECT_GT(paintMessages(s.received(partly), partlyBefore), 0u);
    EXPECT_GT(paintMessages(s.received(cover), coverBefore), 0u);
}

// InvalidateRect(NULL) repaints the whole screen the same way: every
// window paints what shows of it, and one wholly covered paints nothing.
TEST(Exposure, TheWholeScreenRepaintsWhatShows) {
    Sandbox s;
    s.boot();
    HWND hidden = s.addWindow("hidden", at("Hidden", RECT{100, 100, 300, 250}));
    HWND cover = s.addWindow("cover", at("Cover", RECT{80, 80, 320, 270}));
    s.settle();
    size_t hiddenBefore = s.received(hidden).size();
    size_t coverBefore = s.received(cover).size();
    InvalidateRect(0, nullptr, TRUE);
    EXPECT_TRUE(win16::user::window(hidden)->update.empty());
    s.settle();
    EXPECT_EQ(paintMessages(s.received(hidden), hiddenBefore), 0u);
    EXPECT_GT(paintMessages(s.received(cover), coverBefore), 0u);
}
