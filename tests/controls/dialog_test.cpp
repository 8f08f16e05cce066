// The controls in a dialog, with the dialog manager's keyboard interface:
// the default push button's look follows the focus, Enter, Esc and the
// space bar, arrows over radio buttons, mnemonics, an edit's selection, a
// dropped combo box keeping Enter, and the task list's scroll bar.
#include "fixture.h"

#include <algorithm>

#include "kernel/resources.h"
#include "user/dialog.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/message.h"

using namespace controlstest;
using win16::kernel::DialogControl;
using win16::kernel::DialogTemplate;

namespace {

// Runs controls inside a real dialog, so that keys pass through the dialog manager before a
// control sees them. SetUp() builds the dialog from a template; dkey() and altKey() queue raw key
// events, and pumpDialog() offers the resulting messages to IsDialogMessage first. The dialog
// procedure logs WM_COMMAND and WM_VSCROLL in the parent log, which commands() and codes() read.
// It returns TRUE for WM_INITDIALOG alone, which lets the system give the first tab stop the
// focus.
BOOL CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND || msg == WM_VSCROLL)
        parentLog().push_back(Heard{hwnd, msg, wParam, lParam});
    return msg == WM_INITDIALOG;
}

// The ids start at 10 to keep clear of IDOK (1) and IDCANCEL (2), which commands() reports in the
// same list.
enum : WORD {
    kEdit = 10,
    kCheck = 11,
    kRadio1 = 12,
    kRadio2 = 13,
    kRadio3 = 14,
    kCombo = 15,
    kBar = 16
};

class Dialog : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
        t.x = 10;
        t.y = 10;
        t.cx = 200;
        t.cy = 160;
        t.caption = "Dialog";
        // Positions and sizes are in dialog units, which come out doubled in pixels here: the
        // bar's 10 by 72 is a client area of 20 by 144.
        auto add = [&](const char* cls, const char* text, WORD id, DWORD style, int x, int y,
                       int cx, int cy) {
            DialogControl c;
            c.className = cls;
            c.text = text;
            c.id = id;
            c.style = WS_CHILD | WS_VISIBLE | style;
            c.x = x;
            c.y = y;
            c.cx = cx;
            c.cy = cy;
            t.controls.push_back(c);
        };
        // The order of these calls is the tab order, so moving a line changes where Tab goes.
        // WS_GROUP on kRadio1 starts the radio group and the one on kCombo ends it, which keeps
        // the arrow keys among the three buttons.
        add("EDIT", "text", kEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 80, 12);
        add("BUTTON", "&Check", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 10);
        add("BUTTON", "One", kRadio1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 32, 60, 10);
        add("BUTTON", "Two", kRadio2, BS_AUTORADIOBUTTON, 4, 44, 60, 10);
        add("BUTTON", "Three", kRadio3, BS_AUTORADIOBUTTON, 4, 56, 60, 10);
        add("COMBOBOX", "", kCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 4, 70,
            80, 50);
        add("SCROLLBAR", "", kBar, SBS_VERT | WS_TABSTOP | WS_GROUP, 100, 4, 10, 72);
        add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 120, 4, 40, 14);
        add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 120, 22, 40, 14);
        dlg = win16::user::createDialog(t, instance, parent, dialogProc, 0, false);
        // A fatal failure in SetUp() keeps the test body from running without a dialog.
        ASSERT_TRUE(dlg);
        for (const char* s : {"Text Files", "All Files"})
            SendDlgItemMessage(dlg, kCombo, CB_ADDSTRING, 0, win16::user::pointerParam(s));
        SetScrollRange(item(kBar), SB_CTL, 0, 3, TRUE);
        // Creation and setup may leave messages waiting; they are handled first and then
        // forgotten, so that a test starts with an empty log.
        pumpDialog();
        forget();
    }
    HWND item(int id) { return GetDlgItem(dlg, id); }
    void pumpDialog() {
        MSG m;
        // The bound ends the loop even if messages keep coming, so that a test fails rather than
        // hangs.
        for (int guard = 0; guard < 100000; ++guard) {
            if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
                // A message the dialog manager has handled must not be dispatched as well, or one
                // key would act twice.
                if (!IsDialogMessage(dlg, &m)) {
                    TranslateMessage(&m);
                    DispatchMessage(&m);
                }
                continue;
            }
            // PeekMessage can find nothing for the task while raw input still waits in the system
            // queue, so the pump stops only when both are empty.
            if (win16::user::userState().systemQueue.empty())
                return;
        }
    }
    void dkey(WORD vk) {
        win16::user::queueKey(vk, true);
        win16::user::queueKey(vk, false);
        pumpDialog();
    }
    void altKey(WORD vk) {
        // Alt is queued but not pumped alone: it must still be down when dkey() delivers the
        // letter, and its release comes after.
        win16::user::queueKey(VK_MENU, true);
        dkey(vk);
        win16::user::queueKey(VK_MENU, false);
        pumpDialog();
    }
    // The ids of the clicks (BN_CLICKED, and Enter's and Esc's commands)
    // the dialog procedure heard.
    std::vector<WORD> commands() {
        std::vector<WORD> out;
        for (const Heard& h : heard(WM_COMMAND))
            if (h.code() == BN_CLICKED)
                out.push_back(WORD(h.wParam));
        // This empties the whole log, the controls' notifications included, so codes() has to be
        // read before commands().
        forget();
        return out;
    }
    // Whether a push button shows the default look (the second black frame).
    bool looksDefault(int id) { return pixel(item(id), 20, 1) == sysRgb(COLOR_WINDOWFRAME); }
    HWND dlg = 0;
};

using Ids = std::vector<WORD>;

TEST_F(Dialog, TheDefaultLookFollowsTheFocusAmongPushButtons) {
    EXPECT_EQ(GetFocus(), item(kEdit));
    EXPECT_TRUE(looksDefault(IDOK));
    EXPECT_FALSE(looksDefault(IDCANCEL));
    // With TRUE, wParam is the window to focus. WM_NEXTDLGCTL is used rather than SetFocus because
    // it lets the dialog manager update the default button and an edit's selection too.
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(item(IDCANCEL)), TRUE);
    EXPECT_FALSE(looksDefault(IDOK));
    EXPECT_TRUE(looksDefault(IDCANCEL));
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDOK) << "the dialog's default stays";
    dkey(VK_RETURN);
    EXPECT_EQ(commands(), (Ids{IDCANCEL})) << "Enter presses the focused push button";
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(item(kEdit)), TRUE);
    EXPECT_TRUE(looksDefault(IDOK));
    EXPECT_FALSE(looksDefault(IDCANCEL));
    dkey(VK_RETURN);
    EXPECT_EQ(commands(), (Ids{IDOK}));
    // A click on a push button gives it the look as well.
    click(item(IDCANCEL), 40, 14);
    EXPECT_TRUE(looksDefault(IDCANCEL));
    EXPECT_FALSE(looksDefault(IDOK));
    EXPECT_EQ(commands(), (Ids{IDCANCEL}));
}

TEST_F(Dialog, TabSelectsAnEditsTextAndAClickPlacesTheCaret) {
    HWND e = item(kEdit);
    EXPECT_EQ(DWORD(SendMessage(e, EM_GETSEL, 0, 0)), DWORD(MAKELONG(0, 4)));
    dkey(VK_TAB);
    EXPECT_EQ(GetFocus(), item(kCheck));
    win16::user::queueKey(VK_SHIFT, true);
    dkey(VK_TAB);
    win16::user::queueKey(VK_SHIFT, false);
    pumpDialog();
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(DWORD(SendMessage(e, EM_GETSEL, 0, 0)), DWORD(MAKELONG(0, 4)));
    // Moves the focus away first, so that the click brings it back. A click must leave a caret at
    // 4, past the text, and not the full selection that Tab gives.
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(item(IDOK)), TRUE);
    click(e, 150, 10);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(DWORD(SendMessage(e, EM_GETSEL, 0, 0)), DWORD(MAKELONG(4, 4)));
    // Typing goes to the edit; letters are not mnemonics there.
    type("c");
    EXPECT_EQ(text(e), "textc");
    EXPECT_EQ(SendMessage(item(kCheck), BM_GETCHECK, 0, 0), 0);
}

TEST_F(Dialog, SpaceMnemonicsAndArrowsOnButtons) {
    HWND check = item(kCheck);
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(check), TRUE);
    dkey(VK_SPACE);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(commands(), (Ids{kCheck}));
    altKey('C');
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(commands(), (Ids{kCheck}));
    // The arrows move through a group of radio buttons and check them.
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(item(kRadio1)), TRUE);
    dkey(VK_DOWN);
    EXPECT_EQ(GetFocus(), item(kRadio2));
    EXPECT_EQ(SendMessage(item(kRadio2), BM_GETCHECK, 0, 0), 1);
    dkey(VK_DOWN);
    EXPECT_EQ(SendMessage(item(kRadio2), BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(item(kRadio3), BM_GETCHECK, 0, 0), 1);
    // The checked one is the group's tab stop.
    EXPECT_TRUE(GetWindowLong(item(kRadio3), GWL_STYLE) & WS_TABSTOP);
    // The template gave kRadio1 the tab stop; it now belongs to kRadio3, so Tab enters the group
    // at the checked button.
    EXPECT_FALSE(GetWindowLong(item(kRadio2), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(Dialog, ADroppedComboBoxKeepsEnterAndEscape) {
    HWND c = item(kCombo);
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(c), TRUE);
    dkey(VK_DOWN);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    dkey(VK_F4);
    ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    forget();
    dkey(VK_DOWN);
    dkey(VK_RETURN);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codes(c), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_TRUE(commands().empty()) << "no IDOK";
    dkey(VK_F4);
    forget();
    dkey(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // Only IDCANCEL is ruled out here: Esc closed the list and must not cancel the dialog as well.
    Ids ids = commands();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WORD(IDCANCEL)), 0);
    // Closed, Enter is the dialog's again.
    dkey(VK_RETURN);
    EXPECT_EQ(commands(), (Ids{IDOK}));
}

TEST_F(Dialog, TheTaskListsScrollBarTellsTheDialog) {
    HWND bar = item(kBar);
    RECT r;
    GetClientRect(bar, &r);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 144);
    // In the 144-pixel bar, y = 136 is on the bottom arrow and y = 80 on the shaft below the
    // thumb. The dialog procedure does not answer with SetScrollPos, so the thumb is still at 0
    // for the second click.
    click(bar, 10, 136);
    click(bar, 10, 80);
    std::vector<std::pair<UINT, HWND>> got;
    for (const Heard& h : heard(WM_VSCROLL)) {
        EXPECT_EQ(h.hwnd, dlg);
        // The high word of lParam is the bar's handle; the low word would be the thumb's position.
        got.push_back({h.wParam, HWND(HIWORD(h.lParam))});
    }
    EXPECT_EQ(
        got,
        (std::vector<std::pair<UINT, HWND>>{
            {SB_LINEDOWN, bar}, {SB_ENDSCROLL, bar}, {SB_PAGEDOWN, bar}, {SB_ENDSCROLL, bar}}));
    EXPECT_EQ(GetFocus(), bar) << "a tab stop takes the focus when clicked";
    forget();
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(bar), TRUE);
    dkey(VK_DOWN);
    EXPECT_EQ(heard(WM_VSCROLL).size(), 2u) << "the arrows are the bar's, not the dialog's";
    forget();
    EnableWindow(bar, FALSE);
    click(bar, 10, 136);
    EXPECT_TRUE(heard(WM_VSCROLL).empty());
}

} // namespace
