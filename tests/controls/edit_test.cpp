// The EDIT class, single-line: typing and its notifications, the limit,
// case conversion, the width rule without ES_AUTOHSCROLL, the selection
// with the keyboard and the mouse, the EM_ messages and what is drawn.
#include "fixture.h"

#include <algorithm>
#include <cstring>

#include "user/message.h"

using namespace controlstest;
using win16::user::pointerParam;

namespace {

// Types into, clicks on and sends EM_ messages to a single-line EDIT, then compares its text, its
// selection, its notifications and its pixels. edit() makes the control and forgets what creation
// logged; sel() and setSel() pass a selection packed into one long. Keys go to the window with the
// focus, so a test calls SetFocus or clicks before it types, and the caret and the highlight also
// depend on that focus. Pixel tests that must not see a caret leave the focus elsewhere.
class Edit : public ControlsTest {
  protected:
    HWND edit(DWORD style = ES_AUTOHSCROLL, const char* text = "", int cx = 144) {
        HWND e = make("EDIT", text, WS_BORDER | style, 10, 10, cx, 24, 8300);
        forget();
        return e;
    }
    DWORD sel(HWND e) { return DWORD(SendMessage(e, EM_GETSEL, 0, 0)); }
    // Start and end travel together in lParam, start in the low word; wParam is not the start, as
    // it would be in Win32. MAKELONG keeps 16 bits of each, so -1 arrives as 0xFFFF.
    void setSel(HWND e, int start, int end) { SendMessage(e, EM_SETSEL, 0, MAKELONG(start, end)); }
    void shifted(WORD vk) {
        keyDown(VK_SHIFT);
        key(vk);
        keyUp(VK_SHIFT);
    }
};

using Codes = std::vector<WORD>;

TEST_F(Edit, TypingInsertsAndNotifies) {
    HWND e = edit();
    SetFocus(e);
    EXPECT_EQ(codes(e), (Codes{EN_SETFOCUS}));
    forget();
    type("ab");
    EXPECT_EQ(text(e), "ab");
    // One EN_UPDATE and EN_CHANGE pair for each of the two characters, not one for the run.
    EXPECT_EQ(codes(e), (Codes{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(sel(e), DWORD(MAKELONG(2, 2)));
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    SetFocus(parent);
    EXPECT_EQ(codes(e).back(), EN_KILLFOCUS);
}

TEST_F(Edit, TheLimitStopsTypingWithMaxText) {
    HWND e = edit();
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    SetFocus(e);
    forget();
    type("abcde");
    EXPECT_EQ(text(e), "abc");
    Codes c = codes(e);
    // Of five characters three fit and are changes; d and e are refused with one EN_MAXTEXT each.
    EXPECT_EQ(std::count(c.begin(), c.end(), WORD(EN_MAXTEXT)), 2);
    EXPECT_EQ(std::count(c.begin(), c.end(), WORD(EN_CHANGE)), 3);
    // Replacing a selection is room enough.
    setSel(e, 0, 1);
    // The text is at its limit, but z takes the place of the selected a: 3 - 1 + 1 = 3.
    type("z");
    EXPECT_EQ(text(e), "zbc");
    // WM_SETTEXT is not held to the limit.
    SetWindowText(e, "longer than three");
    EXPECT_EQ(text(e), "longer than three");
    // EM_REPLACESEL is: what does not fit is left out.
    SendMessage(e, EM_LIMITTEXT, 20, 0);
    // The text has 17 characters, so a limit of 20 leaves room for three: 123 goes in, 45 does
    // not.
    setSel(e, 0, 0);
    SendMessage(e, EM_REPLACESEL, 0, pointerParam("12345"));
    EXPECT_EQ(text(e), "123longer than three");
}

TEST_F(Edit, TheDefaultLimitIs30000) {
    HWND e = edit();
    // One below the limit, so that y fits and z does not. The text is set directly because typing
    // it would take 29999 key presses.
    std::string big(29999, 'x');
    SetWindowText(e, big.c_str());
    setSel(e, 29999, 29999);
    SendMessage(e, EM_REPLACESEL, 0, pointerParam("yz"));
    EXPECT_EQ(GetWindowTextLength(e), 30000);
}

struct CaseCase {
    DWORD style;
    const char* typed;
    const char* set;
    const char* wantTyped;
    const char* wantSet;
};

TEST_F(Edit, CaseConversion) {
    const CaseCase cases[] = {
        {ES_UPPERCASE, "aBc", "MiXed", "ABC", "MIXED"},
        {ES_LOWERCASE, "aBc", "MiXed", "abc", "mixed"},
        {0, "aBc", "MiXed", "aBc", "MiXed"},
    };
    for (const CaseCase& c : cases) {
        HWND e = edit(ES_AUTOHSCROLL | c.style);
        SetFocus(e);
        type(c.typed);
        EXPECT_EQ(text(e), c.wantTyped) << c.style;
        SetWindowText(e, c.set);
        EXPECT_EQ(text(e), c.wantSet) << c.style;
        // The next case makes its control at the same place with the same id, so this one has to
        // go first.
        DestroyWindow(e);
    }
}

TEST_F(Edit, WithoutAutoScrollTypingStopsWhenTheFieldIsFull) {
    HWND narrow = edit(0, "", 60);
    HWND scrolling = make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 50, 60, 24, 8301);
    std::string many(30, 'W');
    SetFocus(narrow);
    forget();
    type(many);
    // How many W's fit depends on the font's widths, so the test takes the count from the control
    // and checks that each of the others was refused with EN_MAXTEXT.
    int kept = GetWindowTextLength(narrow);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 30);
    Codes c = codes(narrow);
    EXPECT_EQ(std::count(c.begin(), c.end(), WORD(EN_MAXTEXT)), 30 - kept);
    SetFocus(scrolling);
    type(many);
    EXPECT_EQ(GetWindowTextLength(scrolling), 30);
    // It has scrolled: the caret, at the end, is in sight at the right.
    RECT r;
    GetClientRect(scrolling, &r);
    int caretColumns = 0;
    for (int x = 0; x < r.right; ++x)
        caretColumns += pixel(scrolling, x, 11) == sysRgb(COLOR_WINDOWTEXT);
    EXPECT_GT(caretColumns, 0);
}

struct SelCase {
    int start, end; // EM_SETSEL
    DWORD want;     // EM_GETSEL after it, text "abcdef"
};

TEST_F(Edit, SetSelAndGetSelAsWin16PacksThem) {
    HWND e = edit(ES_AUTOHSCROLL, "abcdef");
    // The cases run in order on one control. The last needs the caret that {5, 5} leaves: -1 as
    // the start drops the selection where the caret is, giving 5, 5 again.
    const SelCase cases[] = {
        {1, 3, DWORD(MAKELONG(1, 3))},
        {0, -1, DWORD(MAKELONG(0, 6))},  // -1: to the end
        {4, 2, DWORD(MAKELONG(2, 4))},   // reversed: the same stretch
        {2, 100, DWORD(MAKELONG(2, 6))}, // past the end
        {5, 5, DWORD(MAKELONG(5, 5))},
        {-1, 0, DWORD(MAKELONG(5, 5))}, // -1: no selection, the caret stays
    };
    for (const SelCase& c : cases) {
        setSel(e, c.start, c.end);
        EXPECT_EQ(sel(e), c.want) << c.start << "," << c.end;
    }
    EXPECT_TRUE(codes(e).empty()) << "selecting changes no text";
}

TEST_F(Edit, KeyboardCaretAndSelection) {
    HWND e = edit(ES_AUTOHSCROLL, "one two");
    SetFocus(e);
    key(VK_HOME);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(0, 0)));
    shifted(VK_END);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(0, 7)));
    shifted(VK_LEFT);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(0, 6)));
    // Without Shift the selection is dropped, and the caret steps from 6 to 7.
    key(VK_RIGHT);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(7, 7)));
    keyDown(VK_CONTROL);
    key(VK_LEFT);
    keyUp(VK_CONTROL);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(4, 4))) << "to the start of the word";
    // With the caret at 4, Backspace takes the space before it and leaves the caret at 3, where
    // Delete then takes the t.
    key(VK_BACK);
    EXPECT_EQ(text(e), "onetwo");
    key(VK_DELETE);
    EXPECT_EQ(text(e), "onewo");
    key(VK_HOME);
    shifted(VK_RIGHT);
    shifted(VK_RIGHT);
    // The two shifted steps selected "on", and one Backspace removes both characters.
    key(VK_BACK);
    EXPECT_EQ(text(e), "ewo");
}

TEST_F(Edit, MouseCaretDragAndDoubleClick) {
    HWND e = edit(ES_AUTOHSCROLL, "one two three");
    click(e, 2, 11);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(0, 0)));
    wait();
    click(e, 140, 11);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(13, 13))) << "past the text: at its end";
    wait();
    // Dragging from the text's left edge to a point past its end selects all 13 characters, and
    // the release must give up the mouse capture.
    press(e, 2, 11);
    move(e, 140, 11);
    release(e, 140, 11);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(0, 13)));
    EXPECT_EQ(GetCapture(), 0);
    // A double-click inside "two" selects the word.
    HDC dc = GetDC(e);
    // The width of "one t" plus the 2-pixel margin puts the click between t and w whatever the
    // font's widths; the word covers positions 4 to 7.
    int twoAt = LOWORD(GetTextExtent(dc, "one t", 5)) + 2;
    ReleaseDC(e, dc);
    doubleClick(e, twoAt, 11);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(4, 7)));
}

TEST_F(Edit, ReplaceSelModifyAndSetText) {
    HWND e = edit(ES_AUTOHSCROLL, "hello");
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    setSel(e, 1, 4);
    // Replaces "ell", positions 1 to 4; the caret ends after the new text, at 1 + 2 = 3.
    SendMessage(e, EM_REPLACESEL, 0, pointerParam("EY"));
    EXPECT_EQ(text(e), "hEYo");
    EXPECT_EQ(sel(e), DWORD(MAKELONG(3, 3)));
    EXPECT_EQ(codes(e), (Codes{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    forget();
    SetWindowText(e, "new");
    EXPECT_EQ(codes(e), (Codes{EN_UPDATE, EN_CHANGE}));
    // WM_SETTEXT notifies like an edit, but it clears the modify flag and puts the caret at 0.
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(sel(e), DWORD(MAKELONG(0, 0)));
    EXPECT_EQ(GetWindowTextLength(e), 3);
    // Lines of a single-line control.
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 0, 0), 3);
    char line[16] = {};
    // EM_GETLINE has no size argument: the buffer's first word tells how much may be copied. No
    // null is counted on after the two characters, so the string below is built with a length.
    WORD room = 2;
    std::memcpy(line, &room, sizeof room);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, pointerParam(line)), 2);
    EXPECT_EQ(std::string(line, 2), "ne");
}

TEST_F(Edit, UndoTakesBackTheLastChange) {
    HWND e = edit(ES_AUTOHSCROLL, "");
    SetFocus(e);
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    type("ab");
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(text(e), "") << "the run of typing at once";
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(text(e), "ab") << "undo undoes the undo";
    // A Backspace is a change of its own to undo, and WM_UNDO takes it back as EM_UNDO does.
    key(VK_BACK);
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(text(e), "ab");
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
}

TEST_F(Edit, ReadOnlyTakesNoTyping) {
    HWND e = edit(ES_AUTOHSCROLL | ES_READONLY, "fixed");
    SetFocus(e);
    forget();
    type("x");
    key(VK_BACK);
    key(VK_DELETE);
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(text(e), "fixed");
    EXPECT_TRUE(codes(e).empty());
    key(VK_END);
    EXPECT_EQ(sel(e), DWORD(MAKELONG(5, 5))) << "the caret still moves";
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    type("x");
    EXPECT_EQ(text(e), "fixedx");
}

TEST_F(Edit, APasswordShowsItsCharacterInPlaceOfTheText) {
    HWND secret = edit(ES_AUTOHSCROLL | ES_PASSWORD, "abc");
    // A plain field that holds three literal stars, the same size as the password field. Neither
    // has the focus, so no caret or highlight can differ, and their pixels must match one by one.
    HWND stars = make("EDIT", "***", WS_BORDER | ES_AUTOHSCROLL, 10, 50, 144, 24, 8301);
    EXPECT_EQ(text(secret), "abc");
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 22; ++y)
            ASSERT_EQ(pixel(secret, x, y), pixel(stars, x, y)) << x << "," << y;
    // A password character of 0 turns the masking off, so the same area must now differ from the
    // stars.
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
    int diff = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 22; ++y)
            diff += pixel(secret, x, y) != pixel(stars, x, y);
    EXPECT_GT(diff, 0) << "shown as it is";
}

TEST_F(Edit, TheCaretAndTheSelectionShowWithTheFocus) {
    HWND e = edit(ES_AUTOHSCROLL, "text");
    HDC dc = GetDC(e);
    int end = LOWORD(GetTextExtent(dc, "text", 4));
    ReleaseDC(e, dc);
    int caretX = 2 + end; // two pixels in from the border
    uint32_t ink = sysRgb(COLOR_WINDOWTEXT);
    // Rows 4 to 17 of a single column, hence the count of 14 when the caret stands there.
    RECT column{caretX, 4, caretX + 1, 18};
    EXPECT_EQ(count(e, column, ink), 0);
    SetFocus(e);
    setSel(e, 4, 4);
    EXPECT_EQ(count(e, column, ink), 14) << "a one-pixel line the font's height";
    // An end of -1 reaches the end of the text, so all of "text" is highlighted up to the caret's
    // column.
    setSel(e, 0, -1);
    EXPECT_GT(count(e, RECT{2, 4, caretX, 18}, sysRgb(COLOR_HIGHLIGHT)), 0);
    SetFocus(parent);
    EXPECT_EQ(count(e, RECT{2, 4, caretX, 18}, sysRgb(COLOR_HIGHLIGHT)), 0)
        << "the selection hides without the focus";
    EXPECT_EQ(count(e, column, ink), 0);
}

TEST_F(Edit, DisabledTextIsGrayed) {
    HWND e = edit(ES_AUTOHSCROLL, "text");
    RECT all{0, 0, 142, 22};
    int ink = count(e, all, sysRgb(COLOR_WINDOWTEXT));
    EXPECT_GT(ink, 0);
    EnableWindow(e, FALSE);
    EXPECT_EQ(count(e, all, sysRgb(COLOR_WINDOWTEXT)), 0);
    // Graying changes the colour and not the shape, so the count must equal the one taken before.
    // The field never had the focus, so no caret pixels are mixed in.
    EXPECT_EQ(count(e, all, sysRgb(COLOR_GRAYTEXT)), ink);
}

} // namespace
