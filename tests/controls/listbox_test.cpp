// The LISTBOX class: its LB_ messages, sorting, the notifications of the
// mouse and the keyboard, the scroll bar, owner-drawn items and the
// selection of several items.
#include "fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "user/message.h"
#include "user/scrollbar.h"

using namespace controlstest;
using win16::user::pointerParam;

namespace {

class ListBox : public ControlsTest {
  protected:
    // 120 × 100 with a border: six items of 16 pixels show.
    HWND list(DWORD style = LBS_NOTIFY, std::vector<const char*> items = {}) {
        HWND l = make("LISTBOX", "", WS_BORDER | style, 10, 10, 120, 100, 8400);
        for (const char* s : items)
            add(l, s);
        // Creating and filling the list may already have logged messages; a test should see just
        // those it causes itself.
        forget();
        return l;
    }
    LRESULT add(HWND l, const char* s) { return SendMessage(l, LB_ADDSTRING, 0, pointerParam(s)); }
    std::string item(HWND l, int i) {
        // LB_GETTEXT is given no buffer size, so an item's text must stay below 256 characters
        // here.
        char buf[256] = {};
        LRESULT n = SendMessage(l, LB_GETTEXT, WPARAM(i), pointerParam(buf));
        EXPECT_EQ(n, SendMessage(l, LB_GETTEXTLEN, WPARAM(i), 0));
        return buf;
    }
    std::vector<std::string> items(HWND l) {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessage(l, LB_GETCOUNT, 0, 0); ++i)
            out.push_back(item(l, i));
        return out;
    }
    // The cast to short makes "no selection" compare equal to LB_ERR (-1), whether it arrives as
    // 0xFFFF or as 0xFFFFFFFF.
    int cur(HWND l) { return short(SendMessage(l, LB_GETCURSEL, 0, 0)); }
    // The middle of item i on the screen as it stands.
    POINT at(HWND l, int i) {
        // The rectangle follows the scroll position, so item i must be in view for the point to be
        // clickable. In an unscrolled list item 2 spans 32 to 48, which gives y = 40.
        RECT r{};
        SendMessage(l, LB_GETITEMRECT, WPARAM(i), pointerParam(&r));
        return POINT{20, (r.top + r.bottom) / 2};
    }
    void clickItem(HWND l, int i) {
        POINT p = at(l, i);
        click(l, p.x, p.y);
        // Moves the clock on so that a second call on the same item counts as a new click, not as
        // a double-click.
        wait();
    }
};

using Codes = std::vector<WORD>;
using Strings = std::vector<std::string>;

// Out of order and in mixed case; "bravo" and "Bravo" are equal when case is ignored, which shows
// where a tie goes.
const std::vector<const char*> kWords = {"delta", "Alpha", "charlie", "bravo", "Bravo", "echo"};

TEST_F(ListBox, SortedAsLstrcmpiSortsAnEqualOneAfterItsEquals) {
    HWND l = list(LBS_SORT);
    std::vector<LRESULT> places;
    for (const char* s : kWords)
        places.push_back(add(l, s));
    // Each value is the index at the time of adding. "delta" and then "Alpha" go to 0, "charlie"
    // and "bravo" each go in right after "Alpha" at 1, "Bravo" follows its equal at 2, and "echo"
    // ends the list at 5.
    EXPECT_EQ(places, (std::vector<LRESULT>{0, 0, 1, 1, 2, 5}));
    EXPECT_EQ(items(l), (Strings{"Alpha", "bravo", "Bravo", "charlie", "delta", "echo"}));
    // LB_INSERTSTRING does not sort.
    SendMessage(l, LB_INSERTSTRING, 0, pointerParam("zulu"));
    // "zulu" would sort last, so finding it at 0 shows that the given index won over LBS_SORT.
    EXPECT_EQ(item(l, 0), "zulu");
}

TEST_F(ListBox, AddInsertDeleteReset) {
    HWND l = list(LBS_NOTIFY, {"one", "two"});
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 1, pointerParam("between")), 1);
    // Index -1 means the end: three items are there, so the new one gets index 3. An index past
    // the end, such as 9 below, is refused and adds nothing.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, WPARAM(-1), pointerParam("last")), 3);
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 9, pointerParam("far")), LB_ERR);
    EXPECT_EQ(items(l), (Strings{"one", "between", "two", "last"}));
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 3) << "the items that are left";
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 7, 0), LB_ERR);
    EXPECT_EQ(items(l), (Strings{"between", "two", "last"}));
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(codes(l).empty()) << "messages change nothing the user did";
}

struct FindCase {
    UINT msg;
    // The search begins with the item after this one, so -1 begins at item 0.
    int start;
    const char* key;
    int want;
};

TEST_F(ListBox, FindingStrings) {
    HWND l = list(LBS_NOTIFY, {"apple", "Banana", "blueberry", "cherry", "banana split"});
    // The start item itself is tried last. From 1, the exact search for "banana" passes 2, 3 and
    // 4, where "banana split" is more than the key, wraps to 0 and ends at 1 again.
    const FindCase cases[] = {
        {LB_FINDSTRING, -1, "b", 1}, // a prefix, in any case
        {LB_FINDSTRING, 1, "b", 2},  // after the start
        {LB_FINDSTRING, 4, "B", 1},  // wrapping round
        {LB_FINDSTRING, -1, "BANANA", 1},
        {LB_FINDSTRING, -1, "kiwi", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, "banana", 1}, // the whole text
        {LB_FINDSTRINGEXACT, 1, "banana", 1},  // found again after wrapping
        {LB_FINDSTRINGEXACT, -1, "ban", LB_ERR},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(SendMessage(l, c.msg, WPARAM(c.start), pointerParam(c.key)), c.want)
            << c.key << " from " << c.start;
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, WPARAM(-1), pointerParam("ch")), 3);
    EXPECT_EQ(cur(l), 3);
    // A search that fails must leave the selection alone, so item 3 is still current afterwards.
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, WPARAM(-1), pointerParam("x")), LB_ERR);
    EXPECT_EQ(cur(l), 3);
}

TEST_F(ListBox, TheCurrentSelectionAndItemData) {
    HWND l = list(LBS_NOTIFY, {"a", "b", "c"});
    EXPECT_EQ(cur(l), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(cur(l), 2);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 1, 0), 0);
    // LB_ERR has two meanings here. Index 9 is refused and item 2 stays selected, while -1 clears
    // the selection and returns LB_ERR although it worked. The return value alone cannot tell them
    // apart, hence the check of cur() after each.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(cur(l), 2);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(cur(l), LB_ERR);
    // The value fills all 32 bits, so storage that kept only a word would be noticed.
    SendMessage(l, LB_SETITEMDATA, 1, 0x12345678);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 0x12345678);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 5, 0), LB_ERR);
    // Deleting the selected item leaves none selected.
    SendMessage(l, LB_SETCURSEL, 1, 0);
    SendMessage(l, LB_DELETESTRING, 1, 0);
    // "c" moves up into index 1, but it must not inherit the selection of the item deleted there.
    EXPECT_EQ(cur(l), LB_ERR);
    EXPECT_TRUE(codes(l).empty());
    EXPECT_EQ(SendMessage(l, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBox, ItsHeightIsAWholeNumberOfItems) {
    HWND whole = list();
    RECT r;
    GetClientRect(whole, &r);
    // The border takes 2 of the 100 pixels. Of the 98 left, six items of 16 fill 96, and the
    // window shrinks to fit them. With LBS_NOINTEGRALHEIGHT, below, the 98 stay.
    EXPECT_EQ(r.bottom, 96);
    EXPECT_EQ(SendMessage(whole, LB_GETITEMHEIGHT, 0, 0), 16);
    HWND free = make("LISTBOX", "", WS_BORDER | LBS_NOINTEGRALHEIGHT, 150, 10, 120, 100, 8401);
    GetClientRect(free, &r);
    EXPECT_EQ(r.bottom, 98);
}

TEST_F(ListBox, ItemRectanglesAndTheTopIndex) {
    HWND l = list(LBS_NOTIFY);
    for (int i = 0; i < 20; ++i)
        add(l, ("item " + std::to_string(i)).c_str());
    RECT r;
    SendMessage(l, LB_GETITEMRECT, 3, pointerParam(&r));
    // Item 3 starts at 3 * 16 = 48. Once item 5 is on top the same item lies two rows above the
    // client area, at (3 - 5) * 16 = -32.
    EXPECT_EQ(r.top, 48);
    EXPECT_EQ(r.bottom, 64);
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 5, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5);
    SendMessage(l, LB_GETITEMRECT, 3, pointerParam(&r));
    EXPECT_EQ(r.top, -32);
    // The list does not scroll past its last full page.
    SendMessage(l, LB_SETTOPINDEX, 19, 0);
    // Twenty items less the six that fit make 14 the highest top index. Index 19 names a real item
    // and is cut back to that, while 25 names none and is an error.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 14);
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 25, 0), LB_ERR);
    // Selecting shows the item.
    SendMessage(l, LB_SETCURSEL, 2, 0);
    // Item 2 lay above the view, which began at 14, so the list scrolls up just far enough to put
    // it on top.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 2);
    SendMessage(l, LB_SETITEMHEIGHT, 0, MAKELONG(20, 0));
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), 20);
}

TEST_F(ListBox, TheScrollBarShowsWhenTheItemsDoNotFit) {
    HWND l = list(LBS_NOTIFY | WS_VSCROLL, {"a", "b", "c"});
    // Three items fit in the six rows, so the list has taken away the style bit it was created
    // with.
    EXPECT_FALSE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
    for (int i = 0; i < 7; ++i)
        add(l, "more");
    EXPECT_TRUE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
    int lo, hi;
    GetScrollRange(l, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    // Ten items less six visible rows leave four steps to scroll, so the range is 0 to 4 and its
    // positions are top indexes.
    EXPECT_EQ(hi, 4);
    // Its arrows scroll the list.
    win16::user::ScrollLayout bar;
    ASSERT_TRUE(win16::user::scrollBarGeometry(l, SB_VERT, &bar));
    POINT down{(bar.lineDown.left + bar.lineDown.right) / 2, bar.lineDown.top + 5};
    // The bar's layout is in screen coordinates, while click() takes client points and converts
    // them back. The point may lie outside the client area, as the bar does.
    ScreenToClient(l, &down);
    click(l, down.x, down.y);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), 1);
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
    // LBS_DISABLENOSCROLL keeps it, grayed.
    HWND kept =
        make("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL, 150, 10, 120, 100, 8401);
    EXPECT_TRUE(GetWindowLong(kept, GWL_STYLE) & WS_VSCROLL);
    ASSERT_TRUE(win16::user::scrollBarGeometry(kept, SB_VERT, &bar));
    // This list is empty, so there is nothing to scroll and the bar that stays has no thumb.
    EXPECT_FALSE(bar.hasThumb);
}

TEST_F(ListBox, ClicksSelectAndNotify) {
    HWND l = list(LBS_NOTIFY, {"a", "b", "c", "d"});
    clickItem(l, 2);
    EXPECT_EQ(cur(l), 2);
    EXPECT_EQ(GetFocus(), l);
    // The order matters: the click gives the list the focus before it changes the selection.
    EXPECT_EQ(codes(l), (Codes{LBN_SETFOCUS, LBN_SELCHANGE}));
    forget();
    clickItem(l, 2);
    EXPECT_TRUE(codes(l).empty()) << "the selection did not change";
    POINT p = at(l, 1);
    doubleClick(l, p.x, p.y);
    EXPECT_EQ(cur(l), 1);
    // Item 2 was selected, so the first press moves the selection to item 1 and the second one
    // reports the double-click.
    EXPECT_EQ(codes(l), (Codes{LBN_SELCHANGE, LBN_DBLCLK}));
    forget();
    // Below the last item: nothing.
    click(l, 20, 90);
    EXPECT_EQ(cur(l), 1);
    EXPECT_TRUE(codes(l).empty());
    // Dragging moves the selection along.
    wait();
    // The click before this was a plain click() without a wait, so the clock had to be moved on to
    // keep this press from becoming a double-click.
    press(l, 20, at(l, 0).y);
    move(l, 20, at(l, 3).y);
    release(l, 20, at(l, 3).y);
    EXPECT_EQ(cur(l), 3);
}

TEST_F(ListBox, WithoutNotifyTheParentHearsNothing) {
    HWND l = list(0, {"a", "b"});
    clickItem(l, 1);
    POINT p = at(l, 0);
    doubleClick(l, p.x, p.y);
    // The style silences just the notifications: the selection still follows the mouse.
    EXPECT_EQ(cur(l), 0);
    EXPECT_TRUE(codes(l).empty());
}

struct KeyCase {
    WORD vk;
    // The selection expected after this key, counting from where the keys before it left off, so
    // the order of the table matters.
    int want;
};

TEST_F(ListBox, TheKeyboardMovesTheSelection) {
    HWND l = list(LBS_NOTIFY);
    for (const char* s : {"apple", "banana", "blueberry", "cherry", "date", "elder", "fig", "grape",
                          "kiwi", "lemon"})
        add(l, s);
    // Taking the focus sends a notification of its own, which forget() then drops.
    SetFocus(l);
    forget();
    // The focus starts on the first item: the first Down goes on from it.
    const KeyCase keys[] = {
        {VK_DOWN, 1}, {VK_DOWN, 2},  {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 0}, {VK_END, 9}, {VK_HOME, 0},
        {VK_NEXT, 5}, {VK_PRIOR, 0}, {'B', 1},   {'B', 2},   {'B', 1},   {'Z', 1},
    };
    int changes = 0;
    int before = -1;
    for (const KeyCase& k : keys) {
        // Page Down from 0 goes to 5, the last of the six visible items. "B" steps through the
        // items that begin with it, from banana (1) to blueberry (2) and back round to 1, and "Z"
        // matches nothing and stays.
        key(k.vk);
        EXPECT_EQ(cur(l), k.want) << "key " << k.vk;
        // Two of the thirteen keys, the second Up at the top and the "Z", change nothing, so
        // eleven notifications are expected. Starting from -1 makes the first selection count as a
        // change.
        changes += cur(l) != before;
        before = cur(l);
    }
    Codes c = codes(l);
    EXPECT_EQ(int(std::count(c.begin(), c.end(), WORD(LBN_SELCHANGE))), changes);
}

TEST_F(ListBox, TheSelectedItemIsHighlighted) {
    HWND l = list(LBS_NOTIFY, {"a", "b"});
    RECT second{0, 16, 118, 32};
    EXPECT_EQ(count(l, second, sysRgb(COLOR_HIGHLIGHT)), 0);
    SendMessage(l, LB_SETCURSEL, 1, 0);
    // The row has 118 * 16 = 1888 pixels. The text takes some of them, so more than half in the
    // highlight colour is enough.
    EXPECT_GT(count(l, second, sysRgb(COLOR_HIGHLIGHT)), 118 * 16 / 2);
    EXPECT_GT(count(l, second, sysRgb(COLOR_HIGHLIGHTTEXT)), 0);
    EXPECT_EQ(count(l, RECT{0, 0, 118, 16}, sysRgb(COLOR_HIGHLIGHT)), 0);
}

TEST_F(ListBox, OwnerDrawnItems) {
    // Must be set before the list is made, because the height is asked for during its creation.
    parentAnswers().itemHeight = 20;
    HWND l = list(LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    std::vector<Heard> measured = heard(WM_MEASUREITEM);
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), 20);
    RECT r;
    GetClientRect(l, &r);
    // Four items of 20 fit in the 98 pixels inside the border, which leaves 80.
    EXPECT_EQ(r.bottom, 80) << "a whole number of the owner's items";
    add(l, "one");
    add(l, "two");
    forget();
    InvalidateRect(l, nullptr, TRUE);
    pump();
    // itemID:action:state, ODA_DRAWENTIRE for each item.
    EXPECT_EQ(parentAnswers().drawnItems, (Strings{"0:1:0", "1:1:0"}));
    EXPECT_EQ(item(l, 1), "two");
    SendMessage(l, LB_SETCURSEL, 1, 0);
    // Selecting may already have drawn items, so the record is emptied to leave just the full
    // repaint.
    forget();
    InvalidateRect(l, nullptr, TRUE);
    pump();
    // The last number is the item's state: 1 is ODS_SELECTED, now set for item 1 alone.
    EXPECT_EQ(parentAnswers().drawnItems, (Strings{"0:1:0", "1:1:1"}));
    // Deleting tells the owner.
    SendMessage(l, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(heard(WM_DELETEITEM).size(), 1u);
}

TEST_F(ListBox, OwnerItemsWithoutStringsKeepTheirValues) {
    HWND l = list(LBS_OWNERDRAWFIXED);
    // Without LBS_HASSTRINGS lParam is not taken as a pointer to text: the number itself becomes
    // the item. LB_GETTEXT then copies out its 4 bytes, and LB_FINDSTRING looks for an equal
    // value.
    SendMessage(l, LB_ADDSTRING, 0, 0x00C0FFEE);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 0x00C0FFEE);
    DWORD got = 0;
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 0, pointerParam(&got)), 4);
    EXPECT_EQ(got, 0x00C0FFEEu);
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, WPARAM(-1), 0x00C0FFEE), 0);
}

TEST_F(ListBox, MultipleSelection) {
    HWND l = list(LBS_NOTIFY | LBS_MULTIPLESEL, {"a", "b", "c", "d"});
    // A list with multiple selection has no single current item to set, so the message is refused.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), LB_ERR);
    clickItem(l, 1);
    clickItem(l, 3);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 2);
    int got[4] = {};
    // The 4 is the room in the array, and the result is how many indexes were written, in
    // ascending order.
    EXPECT_EQ(SendMessage(l, LB_GETSELITEMS, 4, pointerParam(got)), 2);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[1], 3);
    clickItem(l, 1); // a click turns it over
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 1, 0), 0);
    // The space bar turns the focused one over; the arrows only move.
    key(VK_UP);
    // The last click left the focus on item 1 and Up moves it to 0, which must not select it.
    // Items 0 and 3 are selected once the space bar has been pressed.
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 0, 0), 0);
    key(VK_SPACE);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 0, 0), 1);
    // Index -1 stands for all the items.
    SendMessage(l, LB_SETSEL, TRUE, MAKELONG(-1, 0));
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 4);
    // Clears items 1 to 2, both ends included, which leaves 0 and 3.
    SendMessage(l, LB_SELITEMRANGE, FALSE, MAKELONG(1, 2));
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 2);
}

TEST_F(ListBox, ExtendedSelection) {
    HWND l = list(LBS_NOTIFY | LBS_EXTENDEDSEL, {"a", "b", "c", "d", "e"});
    clickItem(l, 1);
    // Shift is held down over the click, which extends the selection from item 1 to item 3. It has
    // to be let go again, or the next click would extend too.
    keyDown(VK_SHIFT);
    clickItem(l, 3);
    keyUp(VK_SHIFT);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 3);
    keyDown(VK_CONTROL);
    clickItem(l, 2);
    keyUp(VK_CONTROL);
    // Ctrl turns over item 2 alone, so 1 and 3 stay selected.
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 2, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 2);
    clickItem(l, 4); // a plain click selects only it
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 1);
    keyDown(VK_SHIFT);
    key(VK_UP);
    key(VK_UP);
    keyUp(VK_SHIFT);
    // The plain click made item 4 the anchor. Two steps up move the caret to 2, and everything
    // from 2 to 4 is selected.
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 2);
}

TEST_F(ListBox, KeyboardInputForTheOwner) {
    HWND l = list(LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, {"a", "b"});
    SetFocus(l);
    forget();
    key(VK_DOWN);
    std::vector<Heard> asked = heard(WM_VKEYTOITEM);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].wParam, WPARAM(VK_DOWN));
    EXPECT_EQ(LOWORD(asked[0].lParam), l);
    // With the focus on item 0, Down would normally go to item 1. Ending on 0 shows that the
    // parent's answer, which comes from DefWindowProc, replaced the usual move.
    EXPECT_EQ(cur(l), 0) << "the owner answered 0: the list moves to item 0";
}

} // namespace

namespace {

// A drive C with a Windows directory of a few files and folders.
class ListDir : public ListBox {
  protected:
    // SetUp calls this before it builds the System, so the folders exist by the time drive C is
    // mapped to them.
    void configure(win16::Config& config) override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/controlstest-XXXXXX";
        root = mkdtemp(tmpl);
        std::filesystem::create_directories(root / "WINDOWS" / "SYSTEM");
        std::filesystem::create_directories(root / "WINDOWS" / "Temp");
        // The mixed case is deliberate: the tests expect these names back in lower case.
        for (const char* f : {"WIN.INI", "notepad.exe", "Write.EXE", "readme.txt"})
            std::ofstream(root / "WINDOWS" / f) << "x";
        config.drives['C'] = root;
        config.windowsDirectory = "C:\\WINDOWS";
    }
    void TearDown() override {
        // The base class goes first, so the simulated system is gone before the directory behind
        // its drive is deleted. The error_code overload below reports a failed removal without
        // throwing.
        ListBox::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

TEST_F(ListDir, FilesFoldersAndDrivesInLowerCase) {
    HWND l = list(LBS_SORT);
    // The result is the index of the last name added, so two matches give 1. A bare pattern is
    // looked up in the Windows directory here, and "*.exe" also matches "Write.EXE".
    EXPECT_EQ(SendMessage(l, LB_DIR, 0, pointerParam("*.exe")), 1);
    EXPECT_EQ(items(l), (Strings{"notepad.exe", "write.exe"}));
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    SendMessage(l, LB_DIR, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE,
                pointerParam("C:\\WINDOWS\\*.*"));
    // DDL_EXCLUSIVE leaves out the plain files. The order is that of the sorted list: "-" comes
    // before ".", and both come before letters.
    EXPECT_EQ(items(l), (Strings{"[-c-]", "[..]", "[system]", "[temp]"}));
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    // One folder is found, so the index of the last name is 0, which is success and not an empty
    // result.
    EXPECT_EQ(SendMessage(l, LB_DIR, DDL_DIRECTORY, pointerParam("C:\\")), 0);
    EXPECT_EQ(items(l), (Strings{"[windows]"})) << "no [..] at the root";
    EXPECT_EQ(SendMessage(l, LB_DIR, 0, pointerParam("C:\\NOWHERE\\*.*")), LB_ERR);
    // A combo box passes it on to its list.
    HWND c = make("COMBOBOX", "", CBS_DROPDOWNLIST, 200, 10, 120, 100, 8402);
    SendMessage(c, CB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, pointerParam("*.*"));
    // With DDL_EXCLUSIVE only the drives are listed, and C is the one drive configured.
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 1);
}

} // namespace

namespace {

TEST_F(ListBox, TabStopsInDialogUnits) {
    HWND l = make("LISTBOX", "", WS_BORDER | LBS_USETABSTOPS, 10, 10, 200, 100, 8400);
    SendMessage(l, LB_ADDSTRING, 0, pointerParam("a\tb"));
    pump();
    uint32_t ink = sysRgb(COLOR_WINDOWTEXT);
    // The default stops are 32 dialog units apart: 64 pixels.
    EXPECT_EQ(count(l, RECT{14, 0, 64, 16}, ink), 0);
    EXPECT_GT(count(l, RECT{66, 0, 80, 16}, ink), 0);
    // At 2 pixels to a unit, 16 units put the "b" at 32, inside the strip from 34 to 48, and the
    // strip at 66 must then be empty.
    int stops[] = {16};
    EXPECT_TRUE(SendMessage(l, LB_SETTABSTOPS, 1, pointerParam(stops)));
    pump();
    EXPECT_GT(count(l, RECT{34, 0, 48, 16}, ink), 0) << "every 16 units now";
    EXPECT_EQ(count(l, RECT{66, 0, 80, 16}, ink), 0);
    // Without the style a tab is not expanded.
    HWND plain = make("LISTBOX", "", WS_BORDER, 220, 10, 200, 100, 8401);
    EXPECT_FALSE(SendMessage(plain, LB_SETTABSTOPS, 1, pointerParam(stops)));
}

} // namespace
