// The COMBOBOX class: the drop-down list the Open dialog uses for file
// types and drives, with its button, its popup list and its keys; the CB_
// messages; and the edit-field kinds.
#include "fixture.h"

#include <string>
#include <vector>

#include "user/internal.h"
#include "user/message.h"

using namespace controlstest;
using win16::user::pointerParam;

namespace {

// Drives a COMBOBOX with simulated mouse and keyboard input and with CB_ messages, then checks the
// selection, the state of its list and the notifications the parent heard. combo() makes and fills
// a box and then calls forget(), so that codes() later shows what the test itself caused. A
// drop-down's list is a popup outside the box's children, so droppedList() looks among the
// top-level windows; the simple kind's list is a child found by its id. Lists of codes are mostly
// compared whole and in order, which is why tests call forget() again before a new step.
class Combo : public ControlsTest {
  protected:
    // Made 150 × 120: the box takes one line, the list the rest.
    HWND combo(DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL,
               std::vector<const char*> items = {"Text Files (*.TXT)", "All Files (*.*)",
                                                 "Batch Files (*.BAT)"}) {
        HWND c = make("COMBOBOX", "", style | WS_TABSTOP, 10, 10, 150, 120, 8500);
        for (const char* s : items)
            SendMessage(c, CB_ADDSTRING, 0, pointerParam(s));
        forget();
        return c;
    }
    // CB_ERR is -1. Keeping the low 16 bits as a signed number makes an answer of 0xFFFF and one
    // of -1 both compare equal to it.
    int cur(HWND c) { return short(SendMessage(c, CB_GETCURSEL, 0, 0)); }
    bool dropped(HWND c) { return SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // The dropped list: the visible popup of the combo box's top-level window.
    HWND droppedList() {
        for (HWND h : win16::user::topLevelWindows()) {
            win16::user::Window* w = win16::user::window(h);
            // A closed list may still exist without WS_VISIBLE, so its class name alone does not
            // prove that it is dropped. With no visible list the result is 0.
            if (w && w->cls->name == "ComboLBox" && (w->style & WS_VISIBLE))
                return h;
        }
        return 0;
    }
    std::string lbText(HWND c, int i) {
        // The message carries no buffer size, so an item must fit in 128 bytes with its null.
        char buf[128] = {};
        SendMessage(c, CB_GETLBTEXT, WPARAM(i), pointerParam(buf));
        return buf;
    }
};

using Codes = std::vector<WORD>;

TEST_F(Combo, TheBoxIsOneLineHighAndTheListHasTheRest) {
    HWND c = combo();
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_EQ(r.bottom - r.top, 24) << "the font's 16 pixels and 8";
    EXPECT_FALSE(GetWindowLong(c, GWL_STYLE) & (WS_VSCROLL | WS_BORDER));
    RECT list;
    // Asked while the list is closed. The rectangle is in screen coordinates, as GetWindowRect's
    // is, and covers the list alone: 120 - 24 = 96 pixels down from the box's bottom edge.
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, pointerParam(&list));
    EXPECT_EQ(list.top, r.bottom);
    EXPECT_EQ(list.left, r.left);
    EXPECT_EQ(list.right, r.right);
    EXPECT_EQ(list.bottom - list.top, 120 - 24);
}

TEST_F(Combo, TheListMessages) {
    HWND c = combo(CBS_DROPDOWNLIST | CBS_SORT, {"b", "a"});
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(lbText(c, 0), "a");
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 1, 0), 1);
    // CB_INSERTSTRING does not sort: z goes to index 0 as told, and the list is z, a, b for the
    // searches below.
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 0, pointerParam("z")), 0);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, WPARAM(-1), pointerParam("B")), 2);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, WPARAM(-1), pointerParam("A")), 1);
    EXPECT_EQ(cur(c), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(text(c), "b") << "the box's text is the selection";
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, WPARAM(-1), pointerParam("a")), 1);
    EXPECT_EQ(text(c), "a");
    SendMessage(c, CB_SETITEMDATA, 1, 77);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 1, 0), 77);
    // Without an edit field, setting the text selects the item that has it; a text that no item
    // has is refused with CB_ERR.
    SetWindowText(c, "z");
    EXPECT_EQ(cur(c), 0);
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, pointerParam("nothing")), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(text(c), "");
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, CB_LIMITTEXT, 5, 0), CB_ERR) << "no edit field";
    // Selecting, inserting and deleting by message tells the parent nothing; CBN_SELCHANGE is for
    // the user's own changes.
    EXPECT_TRUE(codes(c).empty());
}

TEST_F(Combo, ClickingTheButtonDropsTheListAndAClickOnAnItemChoosesIt) {
    HWND c = combo();
    // Starts from item 0, so that choosing item 2 is a change and CBN_SELCHANGE is due.
    SendMessage(c, CB_SETCURSEL, 0, 0);
    forget();
    click(c, 140, 12); // the button
    EXPECT_TRUE(dropped(c));
    EXPECT_EQ(GetFocus(), c);
    HWND list = droppedList();
    ASSERT_TRUE(list);
    EXPECT_EQ(GetCapture(), list);
    EXPECT_EQ(codes(c), (Codes{CBN_SETFOCUS, CBN_DROPDOWN}));
    RECT lr, cr;
    GetWindowRect(list, &lr);
    GetWindowRect(c, &cr);
    EXPECT_EQ(lr.top, cr.bottom);
    EXPECT_EQ(GetParent(list), parent) << "owned by the combo box's top-level window";
    forget();
    // The third item: 1 pixel of border, 16 pixels an item.
    POINT p{20, 1 + 2 * 16 + 8};
    // The list is not a child of the parent window, so the point goes through screen coordinates
    // to the parent's, which click() is given below. Its y of 41 is the middle of the third row,
    // 33 to 48.
    ClientToScreen(list, &p);
    ScreenToClient(parent, &p);
    click(parent, p.x, p.y);
    EXPECT_FALSE(dropped(c));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(cur(c), 2);
    EXPECT_EQ(text(c), "Batch Files (*.BAT)");
    EXPECT_EQ(codes(c), (Codes{CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetFocus(), c);
}

TEST_F(Combo, AClickElsewhereClosesTheListAndKeepsTheSelection) {
    HWND c = combo();
    SendMessage(c, CB_SETCURSEL, 1, 0);
    click(c, 140, 12);
    ASSERT_TRUE(dropped(c));
    forget();
    click(parent, 400, 300);
    EXPECT_FALSE(dropped(c));
    EXPECT_EQ(cur(c), 1);
    EXPECT_EQ(codes(c), (Codes{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_TRUE(heard(WM_LBUTTONDOWN).empty()) << "the click only closed the list";
    // A second click on the button closes it as well.
    wait();
    click(c, 140, 12);
    ASSERT_TRUE(dropped(c));
    // Keeps two clicks on the same spot from counting as a double-click.
    wait();
    click(c, 140, 12);
    EXPECT_FALSE(dropped(c));
}

TEST_F(Combo, KeysChangeTheSelectionAndDropTheList) {
    HWND c = combo();
    SetFocus(c);
    forget();
    key(VK_DOWN);
    EXPECT_EQ(cur(c), 0);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_DOWN); // already the last
    EXPECT_EQ(cur(c), 2);
    key(VK_UP);
    EXPECT_EQ(cur(c), 1);
    // Five key presses but four changes: Down to 0, 1 and 2, then Up to 1. The Down at the last
    // item tells the parent nothing.
    EXPECT_EQ(codes(c), (Codes{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
    forget();
    key(VK_F4);
    EXPECT_TRUE(dropped(c));
    key(VK_DOWN); // moves in the open list at once
    EXPECT_EQ(cur(c), 2);
    key(VK_ESCAPE);
    EXPECT_FALSE(dropped(c));
    // Escape does not take back a move made in the open list: item 1 was selected before F4, and 2
    // stays.
    EXPECT_EQ(cur(c), 2);
    EXPECT_EQ(codes(c), (Codes{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // Alt+Down drops it, Alt+Up closes it; Enter closes it too.
    keyDown(VK_MENU);
    key(VK_DOWN);
    keyUp(VK_MENU);
    EXPECT_TRUE(dropped(c));
    keyDown(VK_MENU);
    key(VK_UP);
    keyUp(VK_MENU);
    EXPECT_FALSE(dropped(c));
    key(VK_F4);
    forget();
    key(VK_RETURN);
    EXPECT_FALSE(dropped(c));
    EXPECT_EQ(codes(c), (Codes{CBN_SELENDOK, CBN_CLOSEUP}));
    // A letter: the next item that starts with it.
    key('T');
    // The search starts after item 2 and wraps round to Text Files at 0; B then passes over All
    // Files.
    EXPECT_EQ(cur(c), 0);
    key('B');
    EXPECT_EQ(cur(c), 2);
}

TEST_F(Combo, EnterAndEscapeBelongToTheOpenList) {
    HWND c = combo();
    EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, VK_RETURN, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(dropped(c));
    // DLGC_WANTMESSAGE makes the dialog manager hand the key to the control instead of acting on
    // it. The closed box above does not ask for Enter, or the dialog's default button could not be
    // pressed from it.
    EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, VK_RETURN, 0),
              DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE);
    EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, VK_ESCAPE, 0) & DLGC_WANTMESSAGE, DLGC_WANTMESSAGE);
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(dropped(c));
}

TEST_F(Combo, LosingTheFocusClosesTheList) {
    HWND c = combo();
    SetFocus(c);
    key(VK_F4);
    ASSERT_TRUE(dropped(c));
    forget();
    SetFocus(parent);
    EXPECT_FALSE(dropped(c));
    EXPECT_EQ(codes(c), (Codes{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

TEST_F(Combo, TheBoxShowsTheSelectionAndTheButton) {
    HWND c = combo();
    SendMessage(c, CB_SETCURSEL, 0, 0);
    uint32_t black = sysRgb(COLOR_WINDOWFRAME);
    // The button at the right, 17 wide, with the arrow of OBM_COMBO.
    EXPECT_EQ(pixel(c, 133, 12), black) << "the button's frame";
    EXPECT_EQ(pixel(c, 141, 12), sysRgb(COLOR_BTNFACE));
    // Counted from column 134, past the frame at 133, because the frame has the same colour as the
    // arrow.
    int arrow = count(c, RECT{134, 2, 149, 22}, black);
    EXPECT_GT(arrow, 10);
    EXPECT_GT(count(c, RECT{2, 2, 130, 22}, sysRgb(COLOR_WINDOWTEXT)), 0) << "the text";
    EXPECT_EQ(count(c, RECT{2, 2, 130, 22}, sysRgb(COLOR_HIGHLIGHT)), 0);
    SetFocus(c);
    EXPECT_GT(count(c, RECT{2, 2, 130, 22}, sysRgb(COLOR_HIGHLIGHT)), 0) << "focused";
    EnableWindow(c, FALSE);
    EXPECT_EQ(count(c, RECT{2, 2, 130, 22}, sysRgb(COLOR_WINDOWTEXT)), 0);
    EXPECT_GT(count(c, RECT{2, 2, 130, 22}, sysRgb(COLOR_GRAYTEXT)), 0);
}

TEST_F(Combo, ADropDownHasAnEditField) {
    HWND c = combo(CBS_DROPDOWN | WS_VSCROLL, {"one", "two"});
    HWND edit = GetDlgItem(c, 1001);
    ASSERT_TRUE(edit);
    SendMessage(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(text(edit), "two");
    EXPECT_EQ(text(c), "two");
    EXPECT_TRUE(codes(c).empty()) << "setting the field is no edit";
    SetFocus(c);
    EXPECT_EQ(GetFocus(), edit);
    // Taking the focus selects the whole field: start 0 in the low word, end 3 in the high word.
    // The x typed next therefore replaces "two".
    EXPECT_EQ(DWORD(SendMessage(c, CB_GETEDITSEL, 0, 0)), DWORD(MAKELONG(0, 3)));
    forget();
    type("x");
    EXPECT_EQ(text(c), "x");
    EXPECT_EQ(codes(c), (Codes{CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // The keys of the list go to the combo box from its edit field.
    forget();
    key(VK_DOWN);
    EXPECT_EQ(cur(c), 0) << "'x' is no item: Down starts from the top";
    key(VK_F4);
    EXPECT_TRUE(dropped(c));
    // The dialog manager asks the window with the focus, which is the edit field, so the field
    // must answer for the open list.
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, VK_ESCAPE, 0) & DLGC_WANTMESSAGE, DLGC_WANTMESSAGE);
    key(VK_ESCAPE);
    EXPECT_FALSE(dropped(c));
    SendMessage(c, CB_LIMITTEXT, 2, 0);
    SetWindowText(c, "");
    type("abc");
    EXPECT_EQ(text(c), "ab");
}

TEST_F(Combo, ASimpleComboShowsItsListAlways) {
    HWND c = make("COMBOBOX", "", CBS_SIMPLE | WS_VSCROLL, 10, 10, 150, 120, 8500);
    for (const char* s : {"one", "two", "three"})
        SendMessage(c, CB_ADDSTRING, 0, pointerParam(s));
    HWND list = GetDlgItem(c, 1000);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_EQ(r.bottom - r.top, 120) << "it keeps its height";
    forget();
    // The second item of the list, below the 24-pixel edit field.
    click(c, 20, 24 + 1 + 16 + 8);
    // The click at y = 49 is past the field's 24 pixels, the list's 1-pixel border and the first
    // 16-pixel row, in the middle of the second row.
    EXPECT_EQ(cur(c), 1);
    EXPECT_EQ(text(GetDlgItem(c, 1001)), "two");
    EXPECT_EQ(codes(c).back(), CBN_SELCHANGE);
}

} // namespace
