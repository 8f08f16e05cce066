// The symbolic names the transcript shows for messages and their
// parameters.
#include <gtest/gtest.h>

#include "names.h"

using orvo::Json;

// Each row pairs a message number and a window class with the expected name. WM_USER + 1 is
// 0x0401: BUTTON turns it into BM_SETCHECK, while NOTEPAD, a class with no names of its own here,
// falls back to "WM_USER+1". A number below WM_USER without a name comes back as four hex digits.
TEST(Names, MessagesByTheirNames) {
    struct Case {
        UINT msg;
        std::string cls;
        std::string name;
    };
    const Case cases[] = {
        {WM_SYSCOMMAND, "", "WM_SYSCOMMAND"},
        {WM_CLOSE, "NOTEPAD", "WM_CLOSE"},
        {WM_ACTIVATEAPP, "", "WM_ACTIVATEAPP"},
        // Control messages share numbers: the class picks the name.
        {WM_USER + 1, "BUTTON", "BM_SETCHECK"},
        {WM_USER + 1, "EDIT", "EM_SETSEL"},
        {WM_USER + 1, "LISTBOX", "LB_ADDSTRING"},
        {WM_USER + 1, "COMBOBOX", "CB_LIMITTEXT"},
        {WM_USER + 1, "#32770", "DM_SETDEFID"},
        {WM_USER + 1, "NOTEPAD", "WM_USER+1"},
        {WM_USER, "NOTEPAD", "WM_USER"},
        {0x0301, "", "WM_COPY"},
        {0x0099, "", "0x0099"},
    };
    // The number is streamed in decimal on a failure, so a wrong result for 0x0099 is reported as
    // 153.
    for (const Case& c : cases)
        EXPECT_EQ(orvo::messageName(c.msg, c.cls), c.name) << c.msg;
}

TEST(Names, ParametersWhereWindowsHasNames) {
    struct Case {
        UINT msg;
        WPARAM w;
        LPARAM l;
        // Json holds either a name or a plain number, so the comparison also checks the type: 7001
        // does not equal "7001".
        Json wParam;
        Json lParam;
    };
    const Case cases[] = {
        {WM_SYSCOMMAND, SC_MINIMIZE, 0, "SC_MINIMIZE", 0},
        {WM_SYSCOMMAND, SC_MOVE + 2, 0, "SC_MOVE+2", 0},
        {WM_SYSCOMMAND, 272, 0, 272, 0}, // an item the application added
        {WM_ACTIVATEAPP, 0, 0x1234, "FALSE", 0x1234},
        {WM_NCACTIVATE, 1, 0, "TRUE", 0},
        {WM_ACTIVATE, WA_CLICKACTIVE, 0, "WA_CLICKACTIVE", 0},
        {WM_SHOWWINDOW, 0, SW_PARENTCLOSING, "FALSE", "SW_PARENTCLOSING"},
        {WM_SIZE, SIZE_MINIMIZED, 0, "SIZE_MINIMIZED", 0},
        {WM_VSCROLL, SB_PAGEDOWN, 0, "SB_PAGEDOWN", 0},
        {WM_COMMAND, IDCANCEL, 0, "IDCANCEL", 0},
        {WM_COMMAND, 7001, 0, 7001, 0},
        {WM_KEYDOWN, VK_RETURN, 1, "VK_RETURN", 1},
        {WM_KEYDOWN, 'T', 1, "VK_T", 1},
        {WM_NCLBUTTONDOWN, HTCAPTION, 0x00100020, "HTCAPTION", 0x00100020},
        {WM_MOUSEACTIVATE, 5, MAKELONG(HTCLIENT, WM_LBUTTONDOWN), 5,
         "MAKELONG(HTCLIENT, WM_LBUTTONDOWN)"},
        {WM_GETTEXT, 61, 0x40000001, 61, "(pointer)"},
        {WM_CLOSE, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvo::wParamValue(c.msg, c.w), c.wParam) << c.msg;
        // No text is passed here, which is why the WM_GETTEXT row expects "(pointer)" for its
        // lParam.
        EXPECT_EQ(orvo::lParamValue(c.msg, c.l, ""), c.lParam) << c.msg;
    }
    // With a text passed, the text stands in for the pointer value.
    EXPECT_EQ(orvo::lParamValue(WM_SETTEXT, 0x40000001, "Notepad"), Json("Notepad"));
}

TEST(Names, ShowCommands) {
    EXPECT_EQ(orvo::showCommandName(SW_SHOWMINIMIZED), "SW_SHOWMINIMIZED");
    EXPECT_EQ(orvo::showCommandName(SW_SHOWNORMAL), "SW_SHOWNORMAL");
    // An unknown command comes back as decimal digits in a string, unlike the numeric Json values
    // above.
    EXPECT_EQ(orvo::showCommandName(42), "42");
}
