// The BUTTON class: what each style answers, what a click does to it, the
// space bar, the BM_ messages and the pixels of the Windows 3.1 look.
#include "fixture.h"

using namespace controlstest;

namespace {

class Button : public ControlsTest {
  protected:
    // forget() drops what was recorded while the button was made, so a test sees only what its own
    // actions cause.
    HWND button(DWORD style, const char* text = "Button", int id = 100) {
        HWND b = make("BUTTON", text, style, 10, 10, 100, 26, id);
        forget();
        return b;
    }
    // BN_ codes from a button, leaving out the drawing requests of user
    // buttons.
    std::vector<WORD> clicks(HWND b) {
        // Reading also empties the record, so two calls in a row report separate stretches of
        // input.
        std::vector<WORD> out;
        for (WORD c : codes(b))
            if (c != BN_PAINT)
                out.push_back(c);
        forget();
        return out;
    }
};

using Codes = std::vector<WORD>;

// One row per button style: its dialog code, and the check state after one
// click and after a second one.
struct StyleCase {
    const char* name;
    DWORD style;
    UINT dlgCode;
    Codes click; // what one click tells the parent
    UINT checkAfterOne;
    UINT checkAfterTwo;
};

// Only the automatic styles change their own check: BS_AUTOCHECKBOX goes 0, 1, 0, BS_AUTO3STATE
// goes 0, 1, 2, and BS_AUTORADIOBUTTON stays at 1, since a second click does not clear it. The
// rest read 0 after both clicks and leave any change to the parent.
const StyleCase kStyles[] = {
    {"BS_PUSHBUTTON", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, {BN_CLICKED}, 0, 0},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, {BN_CLICKED}, 0, 0},
    {"BS_CHECKBOX", BS_CHECKBOX, DLGC_BUTTON, {BN_CLICKED}, 0, 0},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX, DLGC_BUTTON, {BN_CLICKED}, 1, 0},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, {BN_CLICKED}, 0, 0},
    {"BS_3STATE", BS_3STATE, DLGC_BUTTON, {BN_CLICKED}, 0, 0},
    {"BS_AUTO3STATE", BS_AUTO3STATE, DLGC_BUTTON, {BN_CLICKED}, 1, 2},
    {"BS_GROUPBOX", BS_GROUPBOX, DLGC_STATIC, {}, 0, 0},
    {"BS_USERBUTTON", BS_USERBUTTON, DLGC_BUTTON, {BN_HILITE, BN_UNHILITE, BN_CLICKED}, 0, 0},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, {BN_CLICKED}, 1, 1},
    {"BS_OWNERDRAW", BS_OWNERDRAW, DLGC_BUTTON, {BN_CLICKED}, 0, 0},
};

TEST_F(Button, EveryStyle) {
    for (const StyleCase& c : kStyles) {
        HWND b = button(c.style);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), LRESULT(c.dlgCode)) << c.name;
        click(b, 50, 13);
        EXPECT_EQ(clicks(b), c.click) << c.name;
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), LRESULT(c.checkAfterOne)) << c.name;
        wait(); // not a double-click
        click(b, 50, 13);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), LRESULT(c.checkAfterTwo)) << c.name;
        // The next row's button stands in the same place, so time passes here as well, or its
        // first click could count as part of a double-click. The second click's codes go unread;
        // button() drops them.
        wait();
        DestroyWindow(b);
    }
}

TEST_F(Button, AStyleThatIsNoButtonTypeIsRefused) {
    // The type is the low four bits of the style. 0x0A lies in the gap between BS_AUTORADIOBUTTON,
    // 9, and BS_OWNERDRAW, 0x0B, and no row of kStyles has it.
    EXPECT_FALSE(CreateWindow("BUTTON", "", WS_CHILD | 0x0A, 0, 0, 10, 10, parent, HMENU(1),
                              instance, nullptr));
}

TEST_F(Button, PressShowsPushedAndReleaseOutsideCancels) {
    HWND b = button(BS_PUSHBUTTON);
    // Raised: a white line along the top inside the frame; pushed: a shadow.
    EXPECT_EQ(pixel(b, 20, 1), sysRgb(COLOR_BTNHIGHLIGHT));
    press(b, 50, 13);
    EXPECT_EQ(GetCapture(), b);
    // Bit 0x04 of the state is the pushed look. It follows the pointer while the mouse button is
    // held, and the position at release decides whether there is a click.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x04, 0x04);
    EXPECT_EQ(pixel(b, 20, 1), sysRgb(COLOR_BTNSHADOW));
    move(b, 150, 13); // off the button: it comes up
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x04, 0);
    EXPECT_EQ(pixel(b, 20, 1), sysRgb(COLOR_BTNHIGHLIGHT));
    move(b, 50, 13); // back on: down again
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x04, 0x04);
    move(b, 150, 13);
    release(b, 150, 13);
    EXPECT_TRUE(clicks(b).empty());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetFocus(), b) << "the press gave it the focus";
}

TEST_F(Button, TheSpaceBarClicks) {
    HWND b = button(BS_AUTOCHECKBOX);
    SetFocus(b);
    forget();
    keyDown(VK_SPACE);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x04, 0x04);
    EXPECT_TRUE(clicks(b).empty());
    keyUp(VK_SPACE);
    EXPECT_EQ(clicks(b), (Codes{BN_CLICKED}));
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    // Losing the focus with the key down gives the press up.
    keyDown(VK_SPACE);
    // The key up now goes to the parent, so the button must end the press when it loses the focus.
    // It would stay pushed otherwise, with bit 0x04 still set.
    SetFocus(parent);
    keyUp(VK_SPACE);
    EXPECT_TRUE(clicks(b).empty());
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x04, 0);
}

// The pixels are read down column 20: row 0 is the outline on both buttons, row 1 is highlight on
// the plain one and still black on the default one, whose highlight starts at row 2. The look can
// therefore be told from (20, 1) alone.
TEST_F(Button, TheDefaultPushButtonHasAThickBorder) {
    HWND plain = button(BS_PUSHBUTTON, "Plain", 1);
    HWND def = make("BUTTON", "Default", BS_DEFPUSHBUTTON, 120, 10, 100, 26, 2);
    uint32_t black = sysRgb(COLOR_WINDOWFRAME);
    // Both: a black outline whose corners show the parent.
    for (HWND b : {plain, def}) {
        EXPECT_EQ(pixel(b, 20, 0), black);
        EXPECT_EQ(pixel(b, 0, 13), black);
        EXPECT_EQ(pixel(b, 0, 0), sysRgb(COLOR_WINDOW));
    }
    // One pixel in, the default button is black still.
    EXPECT_EQ(pixel(def, 20, 1), black);
    EXPECT_EQ(pixel(def, 1, 13), black);
    EXPECT_EQ(pixel(def, 20, 2), sysRgb(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixel(plain, 20, 1), sysRgb(COLOR_BTNHIGHLIGHT));
    // BM_SETSTYLE moves the look, as the dialog manager does.
    SendMessage(plain, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(pixel(plain, 20, 1), black);
    EXPECT_EQ(pixel(def, 20, 1), sysRgb(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetWindowLong(plain, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // Without the redraw flag the look waits for the next painting.
    SendMessage(plain, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    EXPECT_EQ(pixel(plain, 20, 1), black);
    InvalidateRect(plain, nullptr, TRUE);
    pump();
    EXPECT_EQ(pixel(plain, 20, 1), sysRgb(COLOR_BTNHIGHLIGHT));
}

// Where the box of a check box or radio button is: 13 × 13 at the left,
// centred on the button's height.
constexpr int kBoxTop = (26 - 13) / 2;

TEST_F(Button, CheckedBoxesAndRadioButtonsShowTheirMark) {
    HWND box = button(BS_CHECKBOX, "Box", 1);
    HWND radio = make("BUTTON", "Radio", BS_RADIOBUTTON, 120, 10, 100, 26, 2);
    HWND three = make("BUTTON", "Three", BS_3STATE, 230, 10, 100, 26, 3);
    uint32_t black = sysRgb(COLOR_WINDOWFRAME), white = sysRgb(COLOR_WINDOW);
    // kBoxTop is 13 / 2 = 6, so the box takes rows 6 to 18 and (6, 12) is its centre, where each
    // mark passes. It must be white first, or the black found later would prove nothing.
    for (HWND b : {box, radio, three})
        EXPECT_EQ(pixel(b, 6, kBoxTop + 6), white);
    for (HWND b : {box, radio, three})
        SendMessage(b, BM_SETCHECK, 1, 0);
    EXPECT_EQ(pixel(box, 6, kBoxTop + 6), black);   // the cross
    EXPECT_EQ(pixel(radio, 6, kBoxTop + 6), black); // the dot
    EXPECT_EQ(pixel(three, 6, kBoxTop + 6), black);
    SendMessage(three, BM_SETCHECK, 2, 0);
    EXPECT_EQ(pixel(three, 6, kBoxTop + 6), sysRgb(COLOR_BTNSHADOW)); // grayed
    // BS_LEFTTEXT puts the box at the right.
    HWND left = make("BUTTON", "Left", BS_CHECKBOX | BS_LEFTTEXT, 10, 50, 100, 26, 4);
    SendMessage(left, BM_SETCHECK, 1, 0);
    // The box now begins at column 100 - 13 = 87, which puts its centre at 93. The usual place at
    // column 6 must stay empty.
    EXPECT_EQ(pixel(left, 100 - 13 + 6, kBoxTop + 6), black);
    EXPECT_EQ(pixel(left, 6, kBoxTop + 6), white);
}

struct CheckCase {
    DWORD style;
    WPARAM set;
    LRESULT got;
};

TEST_F(Button, SetCheckKeepsToTheStatesAStyleHas) {
    // A value above the style's highest state is lowered to it: 5 becomes 1 for BS_AUTOCHECKBOX
    // and 7 becomes 2 for BS_AUTO3STATE. Push buttons and group boxes have no check, so they stay
    // at 0.
    const CheckCase cases[] = {
        {BS_CHECKBOX, 1, 1},   {BS_CHECKBOX, 2, 1},      {BS_AUTOCHECKBOX, 5, 1},
        {BS_3STATE, 2, 2},     {BS_AUTO3STATE, 7, 2},    {BS_RADIOBUTTON, 2, 1},
        {BS_PUSHBUTTON, 1, 0}, {BS_DEFPUSHBUTTON, 1, 0}, {BS_GROUPBOX, 1, 0},
    };
    for (const CheckCase& c : cases) {
        HWND b = button(c.style);
        SendMessage(b, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.got) << "style " << c.style;
        // The two low bits of the state repeat the check, so both ways of reading must agree.
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 3, c.got) << "style " << c.style;
        DestroyWindow(b);
    }
}

// WS_TABSTOP follows the check in both directions, so the Tab key comes to the chosen radio button
// of a group and not to the others.
TEST_F(Button, ACheckedRadioButtonIsATabStop) {
    HWND r = button(BS_RADIOBUTTON);
    EXPECT_FALSE(GetWindowLong(r, GWL_STYLE) & WS_TABSTOP);
    SendMessage(r, BM_SETCHECK, 1, 0);
    EXPECT_TRUE(GetWindowLong(r, GWL_STYLE) & WS_TABSTOP);
    SendMessage(r, BM_SETCHECK, 0, 0);
    EXPECT_FALSE(GetWindowLong(r, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(Button, AnAutoRadioButtonClearsTheOthersOfItsGroup) {
    // A group runs from a control with WS_GROUP to just before the next one that has it, in the
    // order of creation: A, B, Plain and C are one group, and Other begins the next.
    HWND a = make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
    HWND b = make("BUTTON", "B", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 2);
    HWND plain = make("BUTTON", "Plain", BS_RADIOBUTTON, 10, 50, 80, 20, 3);
    HWND c = make("BUTTON", "C", BS_AUTORADIOBUTTON, 10, 70, 80, 20, 4);
    HWND other = make("BUTTON", "Other", BS_AUTORADIOBUTTON | WS_GROUP, 10, 90, 80, 20, 5);
    SendMessage(a, BM_SETCHECK, 1, 0);
    SendMessage(plain, BM_SETCHECK, 1, 0);
    SendMessage(other, BM_SETCHECK, 1, 0);
    click(c, 40, 10);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 1) << "not an automatic one";
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1) << "another group";
    EXPECT_EQ(codes(c), (Codes{BN_CLICKED}));
}

TEST_F(Button, ADoubleClickOnARadioButtonIsReported) {
    HWND r = button(BS_RADIOBUTTON);
    HWND p = make("BUTTON", "Push", BS_PUSHBUTTON, 120, 10, 100, 26, 2);
    forget();
    doubleClick(r, 50, 13);
    EXPECT_EQ(codes(r), (Codes{BN_CLICKED, BN_DOUBLECLICKED}));
    // For a push button the second press is a second click.
    doubleClick(p, 50, 13);
    EXPECT_EQ(codes(p), (Codes{BN_CLICKED, BN_CLICKED}));
}

TEST_F(Button, AGroupBoxLetsTheMouseThroughToTheControlsInIt) {
    // Covers 10 to 210 by 10 to 110, so the push button at 30 to 130 by 40 to 66 lies wholly in
    // it. Without the HTTRANSPARENT answer the group box could take the clicks meant for that
    // button.
    HWND group = make("BUTTON", "Group", BS_GROUPBOX, 10, 10, 200, 100, 1);
    HWND inside = make("BUTTON", "Inside", BS_PUSHBUTTON, 30, 40, 100, 26, 2);
    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    forget();
    click(inside, 50, 13);
    EXPECT_EQ(codes(inside), (Codes{BN_CLICKED}));
    EXPECT_TRUE(codes(group).empty());
    // Its frame runs through the middle of its text's line; inside it the
    // parent shows.
    uint32_t black = sysRgb(COLOR_WINDOWFRAME);
    // Column 100 is to the right of the caption, where no text breaks the line. Columns 0 and 199
    // are the first and last of a box 200 wide.
    EXPECT_EQ(pixel(group, 100, 8), black);
    EXPECT_EQ(pixel(group, 0, 60), black);
    EXPECT_EQ(pixel(group, 199, 60), black);
    EXPECT_EQ(pixel(group, 150, 25), sysRgb(COLOR_WINDOW));
}

TEST_F(Button, TextIsDrawnGrayedUnderlinedAndAgainWhenSet) {
    HWND on = button(BS_PUSHBUTTON, "Button", 1);
    HWND off = make("BUTTON", "Button", BS_PUSHBUTTON | WS_DISABLED, 120, 10, 100, 26, 2);
    HWND mnemonic = make("BUTTON", "&Button", BS_PUSHBUTTON, 230, 10, 100, 26, 3);
    // Leaves out the outline and the edges, whose pixels could match the text colour and spoil the
    // counts.
    RECT face{3, 3, 96, 22};
    uint32_t black = sysRgb(COLOR_BTNTEXT), gray = sysRgb(COLOR_GRAYTEXT);
    int letters = count(on, face, black);
    // Guards the comparisons below: with no letters drawn, the equal counts would pass as 0 = 0.
    EXPECT_GT(letters, 20);
    EXPECT_EQ(count(off, face, black), 0);
    EXPECT_EQ(count(off, face, gray), letters) << "the same letters, grayed";
    EXPECT_GT(count(mnemonic, face, black), letters) << "and the underline";
    EnableWindow(off, TRUE);
    EXPECT_EQ(count(off, face, black), letters);
    SetWindowText(on, "OK");
    EXPECT_LT(count(on, face, black), letters);
    EXPECT_EQ(text(on), "OK");
}

TEST_F(Button, TheFocusIsShownAroundTheText) {
    HWND b = button(BS_AUTOCHECKBOX, "Check");
    RECT all{0, 0, 100, 26};
    // Taken as a base because the check box's outline and the text can have this colour too. The
    // focus mark must add to it and, once gone, leave exactly the old count.
    int before = count(b, all, sysRgb(COLOR_WINDOWFRAME));
    SetFocus(b);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x08, 0x08);
    EXPECT_GT(count(b, all, sysRgb(COLOR_WINDOWFRAME)), before);
    SetFocus(parent);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x08, 0);
    EXPECT_EQ(count(b, all, sysRgb(COLOR_WINDOWFRAME)), before);
}

TEST_F(Button, AnOwnerDrawnButtonAsksItsParentToDraw) {
    HWND b = button(BS_OWNERDRAW);
    InvalidateRect(b, nullptr, TRUE);
    pump();
    // itemID:action:state
    EXPECT_EQ(parentAnswers().drawnItems, (std::vector<std::string>{"0:1:0"}));
    forget();
    press(b, 50, 13);
    release(b, 50, 13);
    // The press gives the focus before it pushes, so the focus request comes first. State 17 is 16
    // for the focus plus 1 for pushed; the release takes the 1 away and the focus stays.
    EXPECT_EQ(parentAnswers().drawnItems,
              (std::vector<std::string>{"0:4:16", "0:2:17", "0:2:16"})); // focus, pushed, up
    std::vector<Heard> draws = heard(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].wParam, 100u);
}

} // namespace
