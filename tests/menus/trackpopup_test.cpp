// TrackPopupMenu: the modal loop, the messages its owner hears, choosing
// with the mouse and the keyboard, and the ways a menu closes.
#include <string>

#include "menu_fixture.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/menuquery.h"
#include "user/menuwindow.h"
#include "user/state.h"

using namespace menutest;
using win16::user::queueButton;
using win16::user::queueMouseMove;

namespace {

constexpr int kX = 150, kY = 120;

// One expected message to the owner. wParam and lParam are compared
// unless `anyParams`.
struct Row {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool anyParams = false;
};

class Track : public MenuTest {
  protected:
    Track() {
        owner = make("Owner");
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 101, "&Open");
        AppendMenu(menu, MF_STRING | MF_GRAYED, 102, "&Save\tCtrl+S");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, 103, "E&xit");
    }

    // Where an item will be on the screen when the menu opens at (kX, kY).
    POINT item(int index) {
        win16::user::PopupLayout l = win16::user::layoutPopup(menu, owner);
        RECT r = l.items.at(size_t(index));
        OffsetRect(&r, kX + 1, kY + 1);
        return centre(r);
    }

    BOOL track(UINT flags = 0, const RECT* noDismiss = nullptr) {
        heard.clear();
        return TrackPopupMenu(menu, flags, kX, kY, 0, owner, noDismiss);
    }

    LPARAM selected(UINT flags) const { return MAKELONG(flags | MF_HILITE, menu); }

    void expectSequence(const std::vector<Row>& expected, const char* context) {
        std::vector<Heard> actual = menuMessages();
        bool same = actual.size() == expected.size();
        for (size_t i = 0; same && i < expected.size(); ++i)
            same = actual[i].hwnd == owner && actual[i].msg == expected[i].msg &&
                   (expected[i].anyParams || (actual[i].wParam == expected[i].wParam &&
                                              actual[i].lParam == expected[i].lParam));
        if (same)
            return;
        std::vector<Heard> wanted;
        for (const Row& r : expected)
            wanted.push_back(Heard{owner, r.msg, r.wParam, r.lParam});
        ADD_FAILURE() << context << "\nexpected:\n"
                      << describe(wanted) << "actual:\n"
                      << describe(actual);
    }

    bool commandCame(UINT id) {
        for (const Heard& h : heard)
            if (h.msg == WM_COMMAND && h.wParam == id && h.lParam == 0)
                return true;
        return false;
    }

    HWND owner = 0;
    HMENU menu = 0;
};

const Row kInit[] = {{WM_INITMENU, 0, 0, true}, {WM_INITMENUPOPUP, 0, 0, true}};
const Row kClosed{WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0)};

std::vector<Row> withInit(std::vector<Row> rows) {
    rows.insert(rows.begin(), std::begin(kInit), std::end(kInit));
    return rows;
}

} // namespace

TEST_F(Track, ChooseByClickThenTheCommandIsPosted) {
    queueMouseMove(item(0).x, item(0).y);
    click(item(3));
    EXPECT_TRUE(track());
    expectSequence({{WM_INITMENU, WPARAM(menu), 0},
                    {WM_INITMENUPOPUP, WPARAM(menu), MAKELONG(0, 0)},
                    {WM_MENUSELECT, 101, selected(MF_MOUSESELECT)},
                    {WM_MENUSELECT, 103, selected(MF_MOUSESELECT)},
                    kClosed},
                   "move over Open, click Exit");
    // The command is posted: it comes when the caller's loop runs.
    EXPECT_FALSE(commandCame(103));
    pump();
    EXPECT_TRUE(commandCame(103));
    EXPECT_FALSE(win16::user::openPopupMenu());
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(Track, PressDragAndReleaseChooses) {
    queueMouseMove(item(0).x, item(0).y);
    queueButton(item(0).x, item(0).y, true);
    queueMouseMove(item(1).x, item(1).y);
    queueMouseMove(item(3).x, item(3).y);
    queueButton(item(3).x, item(3).y, false);
    EXPECT_TRUE(track());
    expectSequence(withInit({{WM_MENUSELECT, 101, selected(MF_MOUSESELECT)},
                             {WM_MENUSELECT, 102, selected(MF_GRAYED | MF_MOUSESELECT)},
                             {WM_MENUSELECT, 103, selected(MF_MOUSESELECT)},
                             kClosed}),
                   "drag from Open to Exit");
    pump();
    EXPECT_TRUE(commandCame(103));
}

// Down goes over the grayed item (highlighted, not chosen) and past the
// separator; Enter chooses. Up from no highlight starts at the bottom and
// Down wraps round.
TEST_F(Track, ChooseByKeyboard) {
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_TRUE(track());
    expectSequence(withInit({{WM_MENUSELECT, 101, selected(0)},
                             {WM_MENUSELECT, 102, selected(MF_GRAYED)},
                             {WM_MENUSELECT, 103, selected(0)},
                             kClosed}),
                   "Down Down Down Enter");
    pump();
    EXPECT_TRUE(commandCame(103));

    key(VK_UP);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_TRUE(track());
    expectSequence(
        withInit({{WM_MENUSELECT, 103, selected(0)}, {WM_MENUSELECT, 101, selected(0)}, kClosed}),
        "Up Down Enter");
    pump();
    EXPECT_TRUE(commandCame(101));
}

TEST_F(Track, EscapeAndAPressOutsideCloseWithoutACommand) {
    key(VK_DOWN);
    key(VK_ESCAPE);
    EXPECT_TRUE(track());
    expectSequence(withInit({{WM_MENUSELECT, 101, selected(0)}, kClosed}), "Down Esc");
    pump();
    EXPECT_FALSE(commandCame(101));

    // The press outside is left for the window under it.
    click(POINT{20, 20});
    EXPECT_TRUE(track());
    expectSequence(withInit({kClosed}), "click outside");
    EXPECT_EQ(win16::user::userState().systemQueue.size(), 2u);
    pump();
    for (const Heard& h : heard)
        EXPECT_NE(h.msg, UINT(WM_COMMAND));
}

// A grayed item is highlighted but neither a click, Enter nor its
// mnemonic chooses it; the menu stays open until Esc.
TEST_F(Track, AGrayedItemIsNotChosen) {
    click(item(1));
    key(VK_RETURN);
    key('S');
    key(VK_ESCAPE);
    EXPECT_TRUE(track());
    expectSequence(withInit({{WM_MENUSELECT, 102, selected(MF_GRAYED | MF_MOUSESELECT)}, kClosed}),
                   "click Save, Enter, S, Esc");
    pump();
    EXPECT_FALSE(commandCame(102));
    // A click on the separator chooses nothing either.
    click(item(2));
    key(VK_ESCAPE);
    EXPECT_TRUE(track());
    expectSequence(withInit({kClosed}), "click the separator, Esc");
}

// A letter chooses the item with that mnemonic; with none, the owner is
// asked (WM_MENUCHAR) and its answer can choose an item by position.
TEST_F(Track, MnemonicsAndMenuChar) {
    key('X');
    EXPECT_TRUE(track());
    expectSequence(withInit({{WM_MENUSELECT, 103, selected(0)}, kClosed}), "X");
    pump();
    EXPECT_TRUE(commandCame(103));

    onMessage = [&](HWND, UINT m, WPARAM w, LPARAM, bool* handled) -> LRESULT {
        if (m != WM_MENUCHAR)
            return 0;
        *handled = true;
        return w == 'q' ? MAKELONG(0, 2) /* item 0 */ : 0;
    };
    key('Z');
    key('Q');
    EXPECT_TRUE(track());
    expectSequence(withInit({{WM_MENUCHAR, 'z', MAKELONG(MF_POPUP, menu)},
                             {WM_MENUCHAR, 'q', MAKELONG(MF_POPUP, menu)},
                             {WM_MENUSELECT, 101, selected(0)},
                             kClosed}),
                   "Z (beep), Q (the owner picks item 0)");
    pump();
    EXPECT_TRUE(commandCame(101));
}

// When the queue runs dry the owner hears WM_ENTERIDLE once, naming the
// menu window; then the front end is asked for input.
TEST_F(Track, EnterIdleNamesTheMenuWindow) {
    HWND menuWindow = 0;
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open);
        menuWindow = open->window;
        EXPECT_TRUE(win16::user::isPopupMenuWindow(menuWindow));
        EXPECT_EQ(open->owner, owner);
        key(VK_ESCAPE);
    });
    EXPECT_TRUE(track());
    expectSequence(withInit({{WM_ENTERIDLE, MSGF_MENU, MAKELONG(menuWindow, 0)}, kClosed}),
                   "idle, Esc");
    EXPECT_FALSE(IsWindow(menuWindow));
}

// Another application becomes active while the menu is open: the menu's
// task hears WM_ACTIVATEAPP in all its windows and the menu closes. (The
// task switcher's main window closes itself then, taking the menu's owner
// with it.)
TEST_F(Track, AnotherApplicationBecomingActiveEndsTheMenu) {
    HWND main = make("Main", WS_OVERLAPPEDWINDOW);
    HWND dialog = make("Dialog", WS_POPUP | WS_CAPTION, main);
    HWND other = makeOther("Other");
    SetActiveWindow(dialog);
    pump();
    onMessage = [&](HWND h, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
        if (h == main && m == WM_ACTIVATEAPP && !w)
            PostMessage(main, WM_CLOSE, 0, 0);
        return 0;
    };
    bool openAtActivation = false;
    steps.then([&] {
        // The user brings the other application up.
        win16::kernel::TaskScope s(otherTask());
        SetActiveWindow(other);
        openAtActivation = bool(win16::user::openPopupMenu());
    });
    heard.clear();
    EXPECT_TRUE(TrackPopupMenu(menu, 0, kX, kY, 0, dialog, nullptr));
    EXPECT_TRUE(openAtActivation);
    EXPECT_FALSE(win16::user::openPopupMenu());
    bool mainHeard = false, dialogHeard = false;
    for (const Heard& h : heard) {
        if (h.msg == WM_ACTIVATEAPP && h.wParam == 0 && h.hwnd == main)
            mainHeard = true;
        if (h.msg == WM_ACTIVATEAPP && h.wParam == 0 && h.hwnd == dialog)
            dialogHeard = true;
    }
    EXPECT_TRUE(mainHeard && dialogHeard) << describe(heard);
    // The menu closed without a choice; the main window's WM_CLOSE then
    // takes the dialog with it.
    ASSERT_FALSE(heard.empty());
    pump();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(dialog));
    for (const Heard& h : heard)
        EXPECT_NE(h.msg, UINT(WM_COMMAND));
}

// Posted messages for the task's windows are dispatched during the loop;
// when the owner is destroyed that way the loop ends, with nothing more
// sent to it.
TEST_F(Track, TheOwnerDestroyedDuringTheLoopEndsIt) {
    HWND ownerWindow = owner;
    steps.then([&] { PostMessage(ownerWindow, WM_CLOSE, 0, 0); });
    EXPECT_TRUE(track());
    EXPECT_FALSE(IsWindow(ownerWindow));
    EXPECT_FALSE(win16::user::openPopupMenu());
    EXPECT_EQ(GetCapture(), HWND(0));
    for (const Heard& h : heard)
        EXPECT_FALSE(h.msg == WM_MENUSELECT && LOWORD(h.lParam) == 0xFFFF);
    // No menu window is left behind.
    for (auto& [h, w] : win16::user::userState().windows)
        EXPECT_FALSE(win16::user::isMenuWindow(h));
}

// WM_QUIT ends the menu and stays for the caller's loop.
TEST_F(Track, QuitEndsTheMenuAndIsLeftForTheCaller) {
    steps.then([] { PostQuitMessage(3); });
    EXPECT_TRUE(track());
    MSG m;
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Track, PlacementFollowsTheAlignmentAndStaysOnTheScreen) {
    SIZE size = win16::user::menuWindowSize(win16::user::layoutPopup(menu, owner));
    struct Case {
        const char* name;
        UINT flags;
        int x, y;
        int left, top;
    };
    const Case cases[] = {
        {"left", TPM_LEFTALIGN, 200, 100, 200, 100},
        {"centre", TPM_CENTERALIGN, 200, 100, 200 - size.cx / 2, 100},
        {"right", TPM_RIGHTALIGN, 200, 100, 200 - size.cx, 100},
        {"off the right and bottom", 0, 630, 470, 640 - size.cx, 480 - size.cy},
        {"off the left and top", TPM_RIGHTALIGN, 5, -20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT where{};
        steps.then([&] {
            auto open = win16::user::openPopupMenu();
            ASSERT_TRUE(open);
            where = open->rect;
            key(VK_ESCAPE);
        });
        EXPECT_TRUE(TrackPopupMenu(menu, c.flags, c.x, c.y, 0, owner, nullptr));
        EXPECT_EQ(where.left, c.left);
        EXPECT_EQ(where.top, c.top);
        EXPECT_EQ(where.right - where.left, size.cx);
    }
}

// TPM_RIGHTBUTTON lets the right button choose too; presses inside the
// no-dismiss rectangle do not close the menu.
TEST_F(Track, RightButtonAndTheNoDismissRectangle) {
    queueMouseMove(item(0).x, item(0).y);
    queueButton(item(0).x, item(0).y, true, 1);
    queueButton(item(0).x, item(0).y, false, 1);
    key(VK_ESCAPE);
    EXPECT_TRUE(track(TPM_LEFTBUTTON));
    pump();
    EXPECT_FALSE(commandCame(101));

    queueButton(item(0).x, item(0).y, true, 1);
    queueButton(item(0).x, item(0).y, false, 1);
    EXPECT_TRUE(track(TPM_RIGHTBUTTON));
    pump();
    EXPECT_TRUE(commandCame(101));

    RECT keep{0, 0, 50, 50};
    click(POINT{10, 10});
    key(VK_ESCAPE);
    EXPECT_TRUE(track(0, &keep));
    expectSequence(withInit({kClosed}), "press in the no-dismiss rectangle, Esc");
    // Esc closed the menu: only its release is left.
    EXPECT_EQ(win16::user::userState().systemQueue.size(), 1u);
}

TEST_F(Track, OneMenuAtATime) {
    BOOL nested = TRUE;
    steps.then([&] {
        nested = TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr);
        key(VK_ESCAPE);
    });
    EXPECT_TRUE(track());
    EXPECT_FALSE(nested);
    EXPECT_FALSE(TrackPopupMenu(CreatePopupMenu(), 0, 0, 0, 0, owner, nullptr)); // no items
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, HWND(0), nullptr));
}

// A popup item opens its submenu to the right: with Right or Enter (its
// first item highlighted) or by pointing at it; Left and Esc close it
// again and leave the item highlighted.
TEST_F(Track, Submenus) {
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 201, "&Alpha");
    AppendMenu(sub, MF_STRING, 202, "&Beta");
    AppendMenu(menu, MF_POPUP, UINT(sub), "&More");
    key(VK_UP); // More
    key(VK_RIGHT);
    key(VK_DOWN);
    key(VK_LEFT);
    key(VK_RETURN);
    key(VK_ESCAPE);
    key(VK_RIGHT);
    key('B');
    EXPECT_TRUE(track());
    LPARAM moreFlags = MAKELONG(MF_POPUP | MF_HILITE, menu);
    LPARAM inSub = MAKELONG(MF_HILITE, sub);
    expectSequence(withInit({{WM_MENUSELECT, WPARAM(sub), moreFlags},
                             {WM_INITMENUPOPUP, WPARAM(sub), MAKELONG(4, 0)},
                             {WM_MENUSELECT, 201, inSub},
                             {WM_MENUSELECT, 202, inSub},
                             {WM_INITMENUPOPUP, WPARAM(sub), MAKELONG(4, 0)},
                             {WM_MENUSELECT, 201, inSub},
                             {WM_INITMENUPOPUP, WPARAM(sub), MAKELONG(4, 0)},
                             {WM_MENUSELECT, 201, inSub},
                             {WM_MENUSELECT, 202, inSub},
                             kClosed}),
                   "More: Right Down Left Enter Esc Right B");
    pump();
    EXPECT_TRUE(commandCame(202));

    // Pointing: the submenu opens beside its item; a click in it chooses.
    std::vector<win16::user::OpenMenu> open;
    steps.then([&] {
        open = win16::user::openPopupMenus();
        ASSERT_EQ(open.size(), 2u);
        click(centre(open[1].items[0].rect));
    });
    queueMouseMove(item(4).x, item(4).y);
    EXPECT_TRUE(track());
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[1].rect.left, open[0].items[4].rect.right);
    EXPECT_EQ(open[1].rect.top, open[0].items[4].rect.top - 1);
    pump();
    EXPECT_TRUE(commandCame(201));
}

// The menu stays above every window while it is open, and is gone from
// the screen's window list afterwards.
TEST_F(Track, TheMenuStaysOnTop) {
    HWND other = make("Other");
    HWND top = 0, menuWindow = 0;
    steps.then([&] {
        SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
    steps.then([&] {
        top = win16::user::topLevelWindows().front();
        menuWindow = win16::user::openPopupMenu()->window;
        key(VK_ESCAPE);
    });
    EXPECT_TRUE(track());
    EXPECT_EQ(top, menuWindow);
    EXPECT_NE(win16::user::topLevelWindows().front(), menuWindow);
}
