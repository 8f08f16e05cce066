// Menu bars and menus from resource templates.
#include "kernel/resources.h"
#include "menu_fixture.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/menubar.h"
#include "user/menuquery.h"

using namespace menutest;

namespace {

class MenuBar : public MenuTest {
  protected:
    MenuBar() {
        bar = CreateMenu();
        file = CreatePopupMenu();
        edit = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 301, "&New");
        AppendMenu(file, MF_STRING, 302, "E&xit");
        AppendMenu(edit, MF_STRING, 311, "&Undo");
        AppendMenu(bar, MF_POPUP, UINT(file), "&File");
        AppendMenu(bar, MF_POPUP, UINT(edit), "&Edit");
        AppendMenu(bar, MF_STRING | MF_HELP, 320, "&Help");
        w = make("Editor");
    }

    RECT barItem(int i) {
        return win16::user::layoutMenuBar(*win16::user::window(w)).at(size_t(i));
    }

    bool commandCame(UINT id) {
        for (const Heard& h : heard)
            if (h.hwnd == w && h.msg == WM_COMMAND && h.wParam == id)
                return true;
        return false;
    }

    HMENU bar = 0, file = 0, edit = 0;
    HWND w = 0;
};

} // namespace

TEST_F(MenuBar, SetMenuMakesRoomForTheBarAndTheWindowDestroysIt) {
    RECT before, after;
    GetClientRect(w, &before);
    EXPECT_EQ(GetMenu(w), HMENU(0));
    EXPECT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(GetMenu(w), bar);
    GetClientRect(w, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU) + 1);
    // The bar lies between the caption and the client area; Help is set
    // against its right end.
    RECT band = win16::user::menuBarRect(*win16::user::window(w));
    POINT clientTop{0, 0};
    ClientToScreen(w, &clientTop);
    EXPECT_EQ(band.bottom, clientTop.y - 1);
    EXPECT_EQ(barItem(0).left, band.left);
    EXPECT_EQ(barItem(2).right, band.right);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELONG(barItem(1).left + 2, band.top + 2)),
              LRESULT(HTMENU));
    // A child window has no menu bar.
    HWND child = make("Child", WS_CHILD | WS_VISIBLE, w, RECT{0, 0, 50, 50});
    EXPECT_FALSE(SetMenu(child, CreateMenu()));
    EXPECT_FALSE(SetMenu(w, HMENU(0x0102)));
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));
}

// A click on a bar item drops its menu below it; moving along the bar
// opens the next one; a click in a menu chooses, posting WM_COMMAND.
TEST_F(MenuBar, ClickingTheBar) {
    SetMenu(w, bar);
    pump();
    std::vector<RECT> dropped;
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open);
        dropped.push_back(open->rect);
        POINT p = centre(barItem(1));
        win16::user::queueMouseMove(p.x, p.y);
    });
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open);
        dropped.push_back(open->rect);
        EXPECT_EQ(open->items.at(0).text, "Undo");
        click(centre(open->items.at(0).rect));
    });
    heard.clear();
    click(centre(barItem(0)));
    pump();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].left, barItem(0).left);
    EXPECT_EQ(dropped[0].top, barItem(0).bottom);
    EXPECT_EQ(dropped[1].left, barItem(1).left);
    EXPECT_TRUE(commandCame(311));
    // WM_INITMENU names the bar, once; each drop-down gets WM_INITMENUPOPUP
    // with its position in the bar; the menu mode closes once.
    int inits = 0, closes = 0;
    std::vector<LPARAM> popups;
    for (const Heard& h : menuMessages()) {
        inits += h.msg == WM_INITMENU && HMENU(h.wParam) == bar;
        closes += h.msg == WM_MENUSELECT && LOWORD(h.lParam) == 0xFFFF;
        if (h.msg == WM_INITMENUPOPUP)
            popups.push_back(h.lParam);
    }
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(popups, (std::vector<LPARAM>{MAKELONG(0, 0), MAKELONG(1, 0)}));
    // A command item on the bar itself is chosen by a click.
    heard.clear();
    click(centre(barItem(2)));
    pump();
    EXPECT_TRUE(commandCame(320));
}

// Alt and a mnemonic drops that menu with its first item highlighted;
// Right goes on to the next; Enter chooses.
TEST_F(MenuBar, AltAndAMnemonic) {
    SetMenu(w, bar);
    pump();
    win16::user::queueKey(VK_MENU, true);
    key('F');
    win16::user::queueKey(VK_MENU, false);
    key(VK_RIGHT);
    key(VK_RETURN);
    heard.clear();
    pump();
    EXPECT_TRUE(commandCame(311)) << describe(menuMessages());
    // Without a bar, Alt and a letter beeps and opens nothing.
    SetMenu(w, 0);
    win16::user::queueKey(VK_MENU, true);
    key('F');
    win16::user::queueKey(VK_MENU, false);
    heard.clear();
    pump();
    for (const Heard& h : heard)
        EXPECT_NE(h.msg, UINT(WM_INITMENU));
}

TEST_F(MenuBar, LoadMenuBuildsTheTemplate) {
    auto none = [](const std::string&) { return std::optional<std::string>(); };
    static win16::kernel::ResourceScript script =
        win16::kernel::ResourceScript::parse("#include <windows.h>\n"
                                             "MAIN MENU\nBEGIN\n"
                                             "  POPUP \"&File\"\n  BEGIN\n"
                                             "    MENUITEM \"&Open...\\tCtrl+O\", 100\n"
                                             "    MENUITEM SEPARATOR\n"
                                             "    MENUITEM \"E&xit\", 101, GRAYED\n"
                                             "  END\n"
                                             "  MENUITEM \"&Help\", 102, HELP\n"
                                             "END\n",
                                             "menu.rc", none);
    static win16::kernel::Module module{"MENUAPP", nullptr, &script, false};
    win16::kernel::Task& t = win16::kernel::createAppTask("MENUAPP");
    t.module = &module;
    HMENU m = LoadMenu(t.instance, "main");
    ASSERT_TRUE(IsMenu(m));
    ASSERT_EQ(GetMenuItemCount(m), 2);
    HMENU f = GetSubMenu(m, 0);
    ASSERT_TRUE(IsMenu(f));
    EXPECT_EQ(GetMenuItemCount(f), 3);
    char text[40];
    GetMenuString(f, 100, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuState(f, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(m, 101, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND), UINT(MF_HELP));
    EXPECT_EQ(LoadMenu(t.instance, "NONE"), HMENU(0));
    EXPECT_EQ(LoadMenu(0, "MAIN"), HMENU(0));
    t.module = nullptr;
}
