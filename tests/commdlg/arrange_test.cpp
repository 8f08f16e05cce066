// ArrangeIconicWindows: the cells, the order, the row wrap and the result,
// and what the arrangement leaves alone.
#include <algorithm>

#include "fixture.h"
#include "support/repaint.h"
#include "kernel/task.h"
#include "user/internal.h"

namespace cdtest {

namespace {

// SetUp boots the system and creates one application task, whose handle the helpers use to enter
// its scope when they create or minimize a window. Every window of a test therefore belongs to
// that task, and CellsRowsAndResult relies on this to find its own windows with GetWindowTask.
class Arrange : public WindowsTest {
  protected:
    void SetUp() override {
        boot();
        win16::kernel::Task& t = win16::kernel::createAppTask("ICONS");
        task_ = t.handle;
        win16::kernel::TaskScope scope(t);
        registerTestClass("IconTest");
    }

    // A normal top-level window of the test's application.
    HWND window(const std::string& title, int x = 60, int y = 40) {
        win16::kernel::TaskScope scope(task_);
        HWND h = CreateWindow("IconTest", title.c_str(), WS_OVERLAPPEDWINDOW, x, y, 200, 120, 0, 0,
                              win16::kernel::task(task_)->instance, nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        return h;
    }

    void minimize(HWND h) {
        win16::kernel::TaskScope scope(task_);
        ShowWindow(h, SW_SHOWMINNOACTIVE);
    }

    // Puts an icon somewhere off the grid.
    void scatter(HWND h, int i) {
        // The remainders keep x within 37 to 536 and y within 20 to 319, so no scattered icon
        // already has the top of a row the tests check (407 or 332). For i = 3 the place is (196,
        // 113). SWP_NOZORDER matters, because the cells are handed out in Z-order.
        SetWindowPos(h, 0, 37 + (i * 53) % 500, 20 + (i * 31) % 300, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The minimized windows in Z-order from the top.
    static std::vector<HWND> iconsTopFirst() {
        std::vector<HWND> out;
        // Icon titles are top-level windows too; IsIconic drops them along with the normal
        // windows, so the result has one entry for each icon.
        for (HWND h : win16::user::topLevelWindows())
            if (IsIconic(h))
                out.push_back(h);
        return out;
    }

    // Where the `index`th icon of the arrangement belongs on a VGA screen.
    static POINT cell(int index) {
        // Cells are 75 pixels square, and eight whole ones fit in 640. The 21 centres a 32-pixel
        // icon in its cell, (75 - 32) / 2 rounded down. Index 0 gives (21, 407), index 7 (546,
        // 407), and index 8 wraps to (21, 332), the row above.
        return POINT{(index % 8) * 75 + 21, 480 - (index / 8 + 1) * 75 + 2};
    }

    HTASK task_ = 0;
};

} // namespace

TEST_F(Arrange, CellsRowsAndResult) {
    struct Case {
        int icons;
        UINT result;
        const char* proves;
    };
    // The result is 75 for nine icons as for one: it is the height of one row, not of all the rows
    // in use.
    const Case cases[] = {
        {0, 0, "no icons: nothing to arrange, 0"},
        {1, 75, "one icon goes to the bottom-left cell; the result is a row's height"},
        {8, 75, "eight icons fill the bottom row of a 640-pixel screen"},
        {9, 75, "the ninth icon starts the row above, at the left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proves);
        // The cases share one booted system. Icons left from the case before would take cells and
        // be counted by iconsTopFirst.
        for (HWND h : win16::user::topLevelWindows())
            if (GetWindowTask(h) == task_)
                DestroyWindow(h);
        HWND normal = window("Normal window", 300, 100);
        RECT normalBefore;
        GetWindowRect(normal, &normalBefore);
        for (int i = 0; i < c.icons; ++i) {
            HWND h = window("Icon " + std::to_string(i));
            minimize(h);
            scatter(h, i);
        }
        std::vector<HWND> before = win16::user::topLevelWindows();
        HWND active = GetActiveWindow();

        EXPECT_EQ(ArrangeIconicWindows(GetDesktopWindow()), c.result);

        std::vector<HWND> icons = iconsTopFirst();
        ASSERT_EQ(int(icons.size()), c.icons);
        // Cell i belongs to the ith icon from the top, not to the ith one created. The order is
        // read after the call, which is valid because the comparison with `before` further down
        // shows that the call did not change it.
        for (int i = 0; i < c.icons; ++i) {
            RECT r;
            GetWindowRect(icons[size_t(i)], &r);
            POINT want = cell(i);
            EXPECT_EQ(r.left, want.x) << "icon " << i;
            EXPECT_EQ(r.top, want.y) << "icon " << i;
            EXPECT_EQ(r.right - r.left, 32);
            // The position stored for the icon must agree with its rectangle, not only the place
            // on the screen.
            win16::user::Window* w = win16::user::window(icons[size_t(i)]);
            EXPECT_EQ(w->iconPos.x, want.x);
            EXPECT_EQ(w->iconPos.y, want.y);
        }
        EXPECT_EQ(win16::user::topLevelWindows(), before) << "the Z-order is kept";
        EXPECT_EQ(GetActiveWindow(), active) << "no window is activated";
        RECT normalAfter;
        GetWindowRect(normal, &normalAfter);
        EXPECT_TRUE(EqualRect(&normalBefore, &normalAfter)) << "a normal window stays";
    }
}

TEST_F(Arrange, NewIconsAndRestoringFollowTheArrangement) {
    HWND a = window("A", 10, 10), b = window("B", 50, 60);
    // Taken before minimizing, since GetWindowRect gives the icon's rectangle afterwards.
    RECT bNormal;
    GetWindowRect(b, &bNormal);
    minimize(a);
    minimize(b);
    scatter(a, 3);
    scatter(b, 7);
    ArrangeIconicWindows(GetDesktopWindow());

    // A window minimized now takes the first free cell: the third.
    HWND c = window("C");
    minimize(c);
    RECT r;
    GetWindowRect(c, &r);
    // The cells of A and B are indexes 0 and 1, so C belongs at (171, 407).
    EXPECT_EQ(r.left, cell(2).x);
    EXPECT_EQ(r.top, cell(2).y);

    // A restored icon comes back to where the window was.
    {
        win16::kernel::TaskScope scope(task_);
        ShowWindow(b, SW_RESTORE);
    }
    GetWindowRect(b, &r);
    EXPECT_TRUE(EqualRect(&r, &bNormal));
}

TEST_F(Arrange, HiddenIconsKeepTheirPlaceAndBadHandlesFail) {
    HWND shown = window("Shown"), hidden = window("Hidden");
    minimize(shown);
    minimize(hidden);
    scatter(shown, 1);
    scatter(hidden, 2);
    ShowWindow(hidden, SW_HIDE);
    RECT before;
    GetWindowRect(hidden, &before);
    EXPECT_EQ(ArrangeIconicWindows(GetDesktopWindow()), 75u);
    RECT r;
    GetWindowRect(shown, &r);
    // If the hidden icon were counted and stood higher in the Z-order, the shown one would land in
    // cell 1, at x = 96.
    EXPECT_EQ(r.left, cell(0).x) << "the hidden icon takes no cell";
    GetWindowRect(hidden, &r);
    EXPECT_TRUE(EqualRect(&r, &before));

    // A null handle and one that names no window give 0, the same value as an arrangement without
    // icons.
    EXPECT_EQ(ArrangeIconicWindows(0), 0u);
    EXPECT_EQ(ArrangeIconicWindows(HWND(0x7FF0)), 0u);
}

// The title is a window beneath its icon: it moves with it, what it left
// is repainted by the desktop, and it paints itself where it went.
TEST_F(Arrange, TitlesMoveWithTheirIcons) {
    HWND h = window("A title");
    minimize(h);
    scatter(h, 5);
    // Finishes the painting that is still due, so that what the desktop's update region holds
    // later comes from the arrangement.
    settle();
    win16::user::Window* w = win16::user::window(h);
    RECT oldTitle = win16::user::iconTitleRect(*w);
    // An empty rectangle would make the check of its middle point below meaningless.
    ASSERT_FALSE(IsRectEmpty(&oldTitle));
    ArrangeIconicWindows(GetDesktopWindow());
    win16::user::Window* title = win16::user::window(w->iconTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->rect.top, w->rect.bottom + 1);
    EXPECT_EQ((title->rect.left + title->rect.right) / 2, (w->rect.left + w->rect.right) / 2);
    // Read before the next settle, which does the repainting and so uses up the region.
    const win16::gdi::Region& update = win16::user::desktop().update;
    POINT oldMid{(oldTitle.left + oldTitle.right) / 2, (oldTitle.top + oldTitle.bottom) / 2};
    EXPECT_TRUE(update.contains(oldMid.x, oldMid.y));
    settle();
    EXPECT_TRUE(orvotest::screenIsFresh("after arranging"));
    // It lies directly beneath its icon.
    auto tops = win16::user::topLevelWindows();
    auto at = std::find(tops.begin(), tops.end(), h);
    // The list runs from the top down, so the entry after the icon is the window directly beneath
    // it. The assertion keeps the end of the list from being dereferenced.
    ASSERT_NE(at + 1, tops.end());
    EXPECT_EQ(*(at + 1), w->iconTitle);
}

} // namespace cdtest
