// System menus: the default items, each window's own copy, and the
// system's graying when a window opens its system menu itself.
#include <array>
#include <string>

#include "menu_fixture.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/menuquery.h"
#include "user/state.h"

using namespace menutest;

namespace {

class SystemMenu : public MenuTest {};

struct Expected {
    UINT id;
    const char* text;
};

std::string text(HMENU m, int pos) {
    char buf[64];
    GetMenuString(m, UINT(pos), buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

void expectItems(HMENU m, const std::vector<Expected>& items) {
    ASSERT_EQ(GetMenuItemCount(m), int(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "position " << i);
        if (!items[i].text) {
            EXPECT_EQ(GetMenuState(m, UINT(i), MF_BYPOSITION), UINT(MF_SEPARATOR));
            continue;
        }
        EXPECT_EQ(GetMenuItemID(m, int(i)), items[i].id);
        EXPECT_EQ(text(m, int(i)), items[i].text);
    }
}

// The item states as the menu showed them: grayed or not, for Restore,
// Move, Size, Minimize, Maximize, Close and Switch To.
constexpr std::array<UINT, 7> kStateItems = {SC_RESTORE,  SC_MOVE,  SC_SIZE,    SC_MINIMIZE,
                                             SC_MAXIMIZE, SC_CLOSE, SC_TASKLIST};

std::string grayedItems(HMENU m) {
    static const char* names[] = {"Restore",  "Move",  "Size",    "Minimize",
                                  "Maximize", "Close", "SwitchTo"};
    std::string out;
    for (size_t i = 0; i < kStateItems.size(); ++i)
        if (GetMenuState(m, kStateItems[i], MF_BYCOMMAND) & MF_GRAYED)
            out += std::string(out.empty() ? "" : " ") + names[i];
    return out;
}

} // namespace

TEST_F(SystemMenu, TheDefaultItemsOfWindows31) {
    HWND w = make("Window");
    HMENU m = GetSystemMenu(w, FALSE);
    ASSERT_TRUE(IsMenu(m));
    expectItems(m, {{SC_RESTORE, "&Restore"},
                    {SC_MOVE, "&Move"},
                    {SC_SIZE, "&Size"},
                    {SC_MINIMIZE, "Mi&nimize"},
                    {SC_MAXIMIZE, "Ma&ximize"},
                    {0, nullptr},
                    {SC_CLOSE, "&Close\tAlt+F4"},
                    {0, nullptr},
                    {SC_TASKLIST, "S&witch To...\tCtrl+Esc"}});
    // Nothing is grayed until the window opens the menu.
    EXPECT_EQ(grayedItems(m), "");
}

TEST_F(SystemMenu, ADocumentWindowHasTheDocumentItemsAndAPlainWindowNone) {
    HWND frame = make("Frame");
    HWND doc =
        make("Doc", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, frame, RECT{0, 0, 200, 100});
    HMENU m = GetSystemMenu(doc, FALSE);
    ASSERT_TRUE(IsMenu(m));
    EXPECT_EQ(text(m, 6), "&Close\tCtrl+F4");
    EXPECT_EQ(GetMenuItemID(m, 8), UINT(SC_NEXTWINDOW));
    HWND plain = make("Plain", WS_POPUP | WS_CAPTION);
    EXPECT_EQ(GetSystemMenu(plain, FALSE), HMENU(0));
}

TEST_F(SystemMenu, EachWindowHasItsOwnCopyUntilItRevertsOrGoes) {
    HWND a = make("A"), b = make("B");
    HMENU ma = GetSystemMenu(a, FALSE), mb = GetSystemMenu(b, FALSE);
    EXPECT_NE(ma, mb);
    EXPECT_EQ(GetSystemMenu(a, FALSE), ma);
    // Changes to one copy stay in it, items added too.
    EnableMenuItem(ma, SC_CLOSE, MF_GRAYED);
    EXPECT_TRUE(AppendMenu(ma, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(ma, MF_STRING, 0x100, "&About A..."));
    EXPECT_EQ(GetMenuItemCount(ma), 11);
    EXPECT_EQ(GetMenuItemCount(mb), 9);
    EXPECT_EQ(grayedItems(mb), "");
    EXPECT_EQ(GetMenuState(GetSystemMenu(a, FALSE), SC_CLOSE, MF_BYCOMMAND), UINT(MF_GRAYED));

    // TRUE throws the copy away; the next copy is the default again.
    EXPECT_EQ(GetSystemMenu(a, TRUE), HMENU(0));
    EXPECT_FALSE(IsMenu(ma));
    HMENU again = GetSystemMenu(a, FALSE);
    EXPECT_EQ(GetMenuItemCount(again), 9);
    EXPECT_EQ(grayedItems(again), "");

    // The copy goes with its window.
    DestroyWindow(b);
    EXPECT_FALSE(IsMenu(mb));
}

// The graying the system applies as a window opens its own system menu
// (Alt+Space; Esc closes the menu again). It overrides what was set
// before for the window-state items, and leaves Close and Switch To
// alone unless the class has CS_NOCLOSE.
TEST_F(SystemMenu, GrayingFollowsTheWindowsStyleAndState) {
    struct Case {
        const char* name;
        DWORD style;
        int show;
        UINT classStyle;
        const char* grayed;
    };
    const Case cases[] = {
        {"normal", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, 0, "Restore"},
        {"iconic", WS_OVERLAPPEDWINDOW, SW_SHOWMINIMIZED, 0, "Size Minimize"},
        {"zoomed", WS_OVERLAPPEDWINDOW, SW_SHOWMAXIMIZED, 0, "Move Size Maximize"},
        {"no thick frame, no boxes", WS_POPUP | WS_CAPTION | WS_SYSMENU, SW_SHOWNORMAL, 0,
         "Restore Size Minimize Maximize"},
        {"minimize box only", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         SW_SHOWNORMAL, 0, "Restore Size Maximize"},
        {"CS_NOCLOSE", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, CS_NOCLOSE, "Restore Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = make(c.name, c.style, 0, RECT{100, 80, 400, 300}, c.classStyle);
        ShowWindow(w, c.show);
        pump();
        HMENU m = GetSystemMenu(w, FALSE);
        // States another task left behind are replaced.
        for (UINT id : kStateItems)
            EnableMenuItem(m, id, MF_BYCOMMAND | ((id == SC_RESTORE) ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(m, SC_CLOSE, MF_ENABLED);
        EnableMenuItem(m, SC_TASKLIST, MF_ENABLED);
        std::string atInit;
        onMessage = [&](HWND h, UINT msg, WPARAM wp, LPARAM, bool*) -> LRESULT {
            if (h == w && msg == WM_INITMENUPOPUP && HMENU(wp) == m)
                atInit = grayedItems(m);
            return 0;
        };
        heard.clear();
        key(VK_ESCAPE);
        SendMessage(w, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        onMessage = nullptr;
        EXPECT_EQ(atInit, c.grayed);
        EXPECT_EQ(grayedItems(m), c.grayed);
        // The menu was the window's system menu.
        auto seen = menuMessages();
        ASSERT_GE(seen.size(), 2u) << describe(seen);
        EXPECT_EQ(seen[0].msg, UINT(WM_INITMENU));
        EXPECT_EQ(seen[1].msg, UINT(WM_INITMENUPOPUP));
        EXPECT_EQ(seen[1].lParam, MAKELONG(0, 1));
        DestroyWindow(w);
    }
}

// The task list pops up another task's system menu with the states it set
// itself; the system does not gray it for a task that is not the
// window's own, so an icon's Move stays grayed as the task list made it.
TEST_F(SystemMenu, AnotherTasksPopupKeepsTheStatesItsCallerSet) {
    HWND icon = makeOther("Icon");
    {
        win16::kernel::TaskScope s(otherTask());
        ShowWindow(icon, SW_SHOWMINIMIZED);
    }
    pump();
    HWND list = make("List", WS_POPUP | WS_CAPTION | WS_VISIBLE);
    HMENU m = GetSystemMenu(icon, FALSE);
    EnableMenuItem(m, SC_TASKLIST, MF_BYCOMMAND | MF_GRAYED);
    const UINT iconic[][2] = {{SC_RESTORE, MF_ENABLED},
                              {SC_MOVE, MF_GRAYED},
                              {SC_SIZE, MF_GRAYED},
                              {SC_MINIMIZE, MF_GRAYED},
                              {SC_MAXIMIZE, MF_ENABLED}};
    for (const auto& row : iconic)
        EnableMenuItem(m, row[0], MF_BYCOMMAND | row[1]);
    std::string shown;
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open.has_value());
        for (const auto& item : open->items)
            if (item.grayed)
                shown += (shown.empty() ? "" : " ") + item.text;
        // Not the owner's own system menu: an ordinary popup for the list.
        EXPECT_FALSE(open->systemMenu);
        key(VK_ESCAPE);
    });
    EXPECT_TRUE(TrackPopupMenu(m, 0, 20, 40, 0, list, nullptr));
    EXPECT_EQ(shown, "Move Size Minimize Switch To...");
    auto seen = menuMessages();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1].msg, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(seen[1].lParam, MAKELONG(0, 0));
    // A click on the icon opens its menu in its own task, which applies
    // the system's rules; the keys go to the icon's task too.
    RECT r;
    GetWindowRect(icon, &r);
    click(POINT{r.left + 5, r.top + 5});
    key(VK_ESCAPE);
    pump();
    EXPECT_EQ(GetActiveWindow(), icon);
    EXPECT_EQ(grayedItems(m), "Size Minimize SwitchTo");
    EXPECT_EQ(win16::user::userState().systemQueue.size(), 0u);
}

// A click on the system-menu box opens the menu under the box; a click on
// an item posts WM_SYSCOMMAND with the item's id and the point.
TEST_F(SystemMenu, ClickOnTheBoxOpensTheMenuAndTheChoiceIsASysCommand) {
    HWND w = make("Window");
    HMENU m = GetSystemMenu(w, FALSE);
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, 0x120, "&About...");
    win16::user::Window* win = win16::user::window(w);
    RECT box = win16::user::sysMenuButtonRect(*win);
    RECT where{};
    POINT about{};
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open.has_value());
        where = open->rect;
        about = centre(open->items.back().rect);
        EXPECT_EQ(open->items.back().text, "About...");
        EXPECT_TRUE(open->systemMenu);
        win16::user::queueMouseMove(about.x, about.y);
        win16::user::queueButton(about.x, about.y, true);
        win16::user::queueButton(about.x, about.y, false);
    });
    // The press on the box; its release over the box leaves the menu open.
    win16::user::queueMouseMove(box.left + 5, box.top + 5);
    win16::user::queueButton(box.left + 5, box.top + 5, true);
    win16::user::queueButton(box.left + 5, box.top + 5, false);
    pump();
    EXPECT_EQ(where.left, box.left);
    EXPECT_EQ(where.top, box.bottom);
    auto seen = menuMessages();
    ASSERT_FALSE(seen.empty());
    const Heard& last = seen.back();
    EXPECT_EQ(last.msg, UINT(WM_SYSCOMMAND)) << describe(seen);
    EXPECT_EQ(last.wParam, 0x120u);
    EXPECT_EQ(last.lParam, MAKELONG(about.x, about.y));
    // WM_MENUSELECT says MF_SYSMENU.
    bool selectSeen = false;
    for (const Heard& h : seen)
        if (h.msg == WM_MENUSELECT && h.wParam == 0x120) {
            selectSeen = true;
            EXPECT_EQ(LOWORD(h.lParam), UINT(MF_HILITE | MF_MOUSESELECT | MF_SYSMENU));
            EXPECT_EQ(HMENU(HIWORD(h.lParam)), m);
        }
    EXPECT_TRUE(selectSeen) << describe(seen);
}

TEST_F(SystemMenu, AnIconsMenuOpensAboveIt) {
    HWND w = make("Window");
    ShowWindow(w, SW_SHOWMINIMIZED);
    pump();
    RECT icon;
    GetWindowRect(w, &icon);
    RECT where{};
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open.has_value());
        where = open->rect;
        key(VK_ESCAPE);
    });
    click(POINT{icon.left + 10, icon.top + 10});
    pump();
    EXPECT_EQ(where.left, icon.left);
    EXPECT_EQ(where.bottom, icon.top);
    EXPECT_TRUE(IsIconic(w));
}

// Alt+Space opens the system menu with its first item highlighted; a
// mnemonic chooses.
TEST_F(SystemMenu, AltSpaceAndAMnemonic) {
    HWND w = make("Window");
    win16::user::queueKey(VK_MENU, true);
    key(VK_SPACE);
    win16::user::queueKey(VK_MENU, false);
    key('N');
    pump();
    auto seen = menuMessages();
    ASSERT_GE(seen.size(), 4u) << describe(seen);
    // The first item, Restore, grayed for a normal window.
    EXPECT_EQ(seen[2].msg, UINT(WM_MENUSELECT));
    EXPECT_EQ(seen[2].wParam, UINT(SC_RESTORE));
    EXPECT_EQ(LOWORD(seen[2].lParam), UINT(MF_GRAYED | MF_HILITE | MF_SYSMENU));
    EXPECT_TRUE(IsIconic(w)) << describe(seen);
}

// The front ends' view: texts without "&" and accelerator, and choosing
// by text.
TEST_F(SystemMenu, TheFrontEndsChooseByText) {
    HWND w = make("Window");
    std::string error;
    EXPECT_FALSE(win16::user::chooseMenuItem("Close", &error));
    EXPECT_NE(error.find("no menu is open"), std::string::npos);
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open);
        ASSERT_EQ(open->items.size(), 9u);
        EXPECT_EQ(open->items[6].text, "Close");
        EXPECT_EQ(open->items[6].accelerator, "Alt+F4");
        EXPECT_EQ(open->items[8].text, "Switch To...");
        EXPECT_TRUE(open->items[5].separator);
        EXPECT_TRUE(open->items[0].grayed);
        EXPECT_FALSE(win16::user::chooseMenuItem("Shut", &error));
        EXPECT_NE(error.find("\"Shut\""), std::string::npos);
        EXPECT_NE(error.find("\"Minimize\""), std::string::npos);
        EXPECT_TRUE(win16::user::chooseMenuItem("maximize", &error));
    });
    SendMessage(w, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, 0);
    pump();
    EXPECT_TRUE(IsZoomed(w));
}

// A system-menu copy popped up with TrackPopupMenu: for its own window
// the choice is a WM_SYSCOMMAND and the menu says MF_SYSMENU; for another
// owner it is an ordinary popup menu whose choice is a WM_COMMAND. The
// window's own task gets the system's graying either way.
TEST_F(SystemMenu, APoppedUpCopyCommandsItsOwnWindowOrItsOwner) {
    HWND w = make("Window");
    HWND other = make("Other", WS_POPUP | WS_CAPTION);
    HMENU m = GetSystemMenu(w, FALSE);
    EnableMenuItem(m, SC_RESTORE, MF_ENABLED);
    struct Case {
        HWND owner;
        UINT msg;
        LPARAM initPopup;
    };
    // The own window last: its WM_SYSCOMMAND closes it.
    const Case cases[] = {{other, WM_COMMAND, MAKELONG(0, 0)}, {w, WM_SYSCOMMAND, MAKELONG(0, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner == w ? "own window" : "other owner");
        heard.clear();
        key('C');
        EXPECT_TRUE(TrackPopupMenu(m, 0, 10, 10, 0, c.owner, nullptr));
        EXPECT_EQ(grayedItems(m), "Restore");
        pump();
        auto seen = menuMessages();
        ASSERT_GE(seen.size(), 3u) << describe(seen);
        EXPECT_EQ(seen[1].lParam, c.initPopup);
        EXPECT_EQ(seen.back().hwnd, c.owner);
        EXPECT_EQ(seen.back().msg, c.msg) << describe(seen);
        EXPECT_EQ(seen.back().wParam, UINT(SC_CLOSE));
        if (c.msg == WM_COMMAND) {
            EXPECT_EQ(seen.back().lParam, 0);
        }
    }
    EXPECT_FALSE(IsWindow(w));
}
