// The titles under icons: windows of their own beneath their icons, in the
// icon-title font, wrapped within the icon's cell so that neighbours never
// meet, the active one in the active caption's colours, stacking with
// their icons.
#include <gtest/gtest.h>
#include <set>

#include <algorithm>

#include "gdi/gdi.h"
#include "support/files.h"
#include "support/repaint.h"
#include "support/sandbox.h"
#include "user/input.h"
#include "user/internal.h"

using namespace orvotest;

namespace {

const char* const kTitles[] = {
    "Program Manager",
    "Terminal - (Untitled)",
    "Paintbrush - (Untitled)",
    "Cardfile - PHONE.CRD",
    "Write - LETTER.WRI",
    "Notepad - README.TXT",
    "Clock",
    "SupercalifragilisticExpialidocious.TXT",
    "Character Map",
};

win16::user::Window* titleOf(HWND icon) {
    win16::user::Window* w = win16::user::window(icon);
    return w ? win16::user::window(w->iconTitle) : nullptr;
}

std::vector<HWND> minimizedWindows(Sandbox& s, int n) {
    std::vector<HWND> out;
    for (int i = 0; i < n; ++i) {
        AppWindow a;
        a.title = kTitles[i % std::size(kTitles)];
        a.rect = RECT{20 + 10 * i, 20 + 10 * i, 300 + 10 * i, 220 + 10 * i};
        out.push_back(s.addWindow("app" + std::to_string(i), a));
    }
    for (HWND h : out) {
        win16::kernel::TaskScope scope(GetWindowTask(h));
        ShowWindow(h, SW_SHOWMINNOACTIVE);
    }
    s.settle();
    return out;
}

} // namespace

// Nine icons arranged: two rows; every title lies under its icon, centred,
// within its cell of the icon spacing, and meets no other title or icon.
TEST(IconTitles, WrapWithinTheirCellsAndNeverMeet) {
    Sandbox s;
    s.boot();
    auto icons = minimizedWindows(s, 9);
    ArrangeIconicWindows(GetDesktopWindow());
    s.settle();
    const int spacing = GetSystemMetrics(SM_CXICONSPACING);
    std::vector<RECT> taken;
    int twoLines = 0;
    for (HWND h : icons) {
        SCOPED_TRACE(win16::user::window(h)->text);
        RECT icon;
        GetWindowRect(h, &icon);
        win16::user::Window* t = titleOf(h);
        ASSERT_TRUE(t);
        EXPECT_TRUE(IsWindowVisible(t->hwnd));
        const RECT& r = t->rect;
        EXPECT_EQ(r.top, icon.bottom + 1);
        EXPECT_LE(std::abs((r.left + r.right) / 2 - (icon.left + icon.right) / 2), 1);
        // Within the cell: the cell's left edge is the icon's less the
        // spacing's margin.
        int cellLeft = icon.left - (spacing - 32) / 2;
        EXPECT_GE(r.left, cellLeft);
        EXPECT_LE(r.right, cellLeft + spacing);
        EXPECT_LE(r.bottom, icon.top - win16::user::kIconTop + GetSystemMetrics(SM_CYICONSPACING));
        twoLines += (r.bottom - r.top) > win16::user::userState().iconTitleLineHeight;
        taken.push_back(icon);
        for (const RECT& o : taken) {
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &r, &o)) << "the title meets another icon";
        }
        taken.push_back(r);
    }
    // Most of these titles are longer than a cell is wide.
    EXPECT_GE(twoLines, 6);
    EXPECT_TRUE(screenIsFresh("arranged"));
}

// The active icon's title is drawn in the active caption's colours, the
// others on the desktop's background; activation moving repaints both.
TEST(IconTitles, TheActiveIconsTitleIsHighlighted) {
    Sandbox s;
    s.boot();
    auto icons = minimizedWindows(s, 2);
    auto corner = [](HWND icon) {
        const RECT& r = titleOf(icon)->rect;
        return win16::gdi::screen().at(r.left + 1, r.top + 1);
    };
    const uint32_t active = win16::gdi::sysColor(COLOR_ACTIVECAPTION) & 0xFFFFFF;
    const uint32_t background = win16::gdi::sysColor(COLOR_BACKGROUND) & 0xFFFFFF;
    auto rgb = [](COLORREF c) {
        return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    };
    for (HWND now : icons) {
        {
            win16::kernel::TaskScope scope(GetWindowTask(now));
            SetActiveWindow(now);
        }
        s.settle();
        for (HWND h : icons)
            EXPECT_EQ(corner(h), h == now ? rgb(active) : rgb(background));
        EXPECT_TRUE(screenIsFresh("another icon active"));
    }
}

// An inactive icon's title is written in black on a light desktop and in
// white on a dark one; a new desktop colour writes it again.
TEST(IconTitles, AreWrittenToReadOnTheDesktopsColour) {
    Sandbox s;
    s.boot();
    auto icons = minimizedWindows(s, 2);
    HWND inactive = icons[0] == GetActiveWindow() ? icons[1] : icons[0];
    ASSERT_NE(inactive, GetActiveWindow());
    auto inks = [&] {
        std::set<uint32_t> out;
        const RECT& r = titleOf(inactive)->rect;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.insert(win16::gdi::screen().at(x, y));
        return out;
    };
    const uint32_t white = 0xFFFFFF, black = 0x000000;
    struct Case {
        COLORREF desktop;
        uint32_t ink, notInk;
    };
    for (Case c :
         {Case{RGB(0xC0, 0xC0, 0xC0), black, white}, Case{RGB(0x80, 0, 0x40), white, black},
          Case{RGB(0, 0, 0), white, black}, Case{RGB(0xFF, 0xFF, 0xFF), black, white}}) {
        int index = COLOR_BACKGROUND;
        SetSysColors(1, &index, &c.desktop);
        s.settle();
        std::set<uint32_t> seen = inks();
        EXPECT_TRUE(seen.count(c.ink)) << std::hex << c.desktop;
        uint32_t desktop = uint32_t(GetRValue(c.desktop)) << 16 |
                           uint32_t(GetGValue(c.desktop)) << 8 | GetBValue(c.desktop);
        if (desktop != c.notInk) { // the other ink, unless it is the desktop's own colour
            EXPECT_FALSE(seen.count(c.notInk)) << std::hex << c.desktop;
        }
        EXPECT_TRUE(screenIsFresh("a new desktop colour"));
    }
}

// An icon raised over a maximized window shows its title too: the title
// lies directly beneath its icon in the Z-order, over the maximized window.
TEST(IconTitles, StackWithTheirIcons) {
    Sandbox s;
    s.boot();
    auto icons = minimizedWindows(s, 1);
    AppWindow big;
    big.title = "Big";
    big.show = SW_SHOWMAXIMIZED;
    HWND maximized = s.addWindow("big", big);
    ASSERT_TRUE(IsZoomed(maximized));
    {
        win16::kernel::TaskScope scope(GetWindowTask(icons[0]));
        SetWindowPos(icons[0], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    s.settle();
    auto tops = win16::user::topLevelWindows();
    ASSERT_GE(tops.size(), 3u);
    EXPECT_EQ(tops[0], icons[0]);
    EXPECT_EQ(tops[1], titleOf(icons[0])->hwnd);
    EXPECT_EQ(tops[2], maximized);
    // The title shows: its pixels are not the maximized window's white.
    const RECT& r = titleOf(icons[0])->rect;
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ink += win16::gdi::screen().at(x, y) != 0xFFFFFF;
    EXPECT_GT(ink, 20);
    EXPECT_TRUE(screenIsFresh("an icon over a maximized window"));
}

// IconTitleWrap=0 in WIN.INI: one line, cut to the cell; the font and size
// come from IconTitleFaceName and IconTitleSize.
TEST(IconTitles, FollowWinIni) {
    Sandbox s;
    testfiles::writeFile(s.root / "c" / "WINDOWS" / "WIN.INI",
                         "[desktop]\r\nIconTitleWrap=0\r\nIconTitleSize=10\r\n");
    s.boot();
    auto icons = minimizedWindows(s, 1);
    win16::user::Window* t = titleOf(icons[0]);
    ASSERT_TRUE(t);
    // 10 points at 96 dots to the inch: 13 pixels of character height.
    EXPECT_EQ(t->rect.bottom - t->rect.top, win16::user::userState().iconTitleLineHeight);
    EXPECT_GE(win16::user::userState().iconTitleLineHeight, 15);
    EXPECT_LE(t->rect.right - t->rect.left, GetSystemMetrics(SM_CXICONSPACING));
    EXPECT_TRUE(screenIsFresh("one line"));
}

// A new text for an icon: its title takes it, laid out again, and the
// screen shows it.
TEST(IconTitles, FollowTheIconsText) {
    Sandbox s;
    s.boot();
    auto icons = minimizedWindows(s, 1);
    {
        win16::kernel::TaskScope scope(GetWindowTask(icons[0]));
        SetWindowText(icons[0], "Clock");
    }
    s.settle();
    RECT before = titleOf(icons[0])->rect;
    EXPECT_EQ(before.bottom - before.top, win16::user::userState().iconTitleLineHeight);
    EXPECT_TRUE(screenIsFresh("a short title"));
    {
        win16::kernel::TaskScope scope(GetWindowTask(icons[0]));
        SetWindowText(icons[0], "A much longer title than it had");
    }
    s.settle();
    RECT after = titleOf(icons[0])->rect;
    EXPECT_FALSE(EqualRect(&before, &after));
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
    EXPECT_TRUE(screenIsFresh("a new title"));
    {
        win16::kernel::TaskScope scope(GetWindowTask(icons[0]));
        SetWindowText(icons[0], "A much longer title than it has");
    }
    s.settle();
    EXPECT_TRUE(screenIsFresh("other words, the same size"));
}

// A press on an icon's title is a press on the icon: the icon becomes the
// active window (the title never does) and hears the press.
TEST(IconTitles, APressOnATitleIsAPressOnItsIcon) {
    Sandbox s;
    s.boot();
    auto icons = minimizedWindows(s, 2);
    {
        win16::kernel::TaskScope scope(GetWindowTask(icons[1]));
        SetActiveWindow(icons[1]);
    }
    s.settle();
    const RECT& r = titleOf(icons[0])->rect;
    win16::user::queueMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    win16::user::queueButton((r.left + r.right) / 2, (r.top + r.bottom) / 2, true);
    {
        // A task's message loop takes the input (the title's, the system's,
        // is handled for it at once).
        win16::kernel::TaskScope scope(GetWindowTask(icons[1]));
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    s.settle();
    EXPECT_EQ(GetActiveWindow(), icons[0]);
    EXPECT_EQ(win16::user::window(icons[0])->ncPressed, HTCAPTION);
    EXPECT_TRUE(screenIsFresh("the other icon active"));
}
