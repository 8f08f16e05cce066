/*
 * Turns the numbers of window messages and their parameters into names or JSON values for a
 * reader. Constant tables pair values with the spelling of their constants, find() searches one
 * table, and the public functions choose the table by message, parameter and window class. A
 * number without a name is not an error: it is shown as a number instead. No state is kept between
 * calls, and wParamValue() and lParamValue() build on the other name functions.
 */
#include "names.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace orvo {

namespace {

struct Name {
    unsigned value;
    const char* name;
};

// #x takes the argument as it is written, before macros are expanded, while unsigned(x) takes its
// value: N(WM_PAINT) gives the value of WM_PAINT and the text WM_PAINT. It is undefined after the
// last table, so the short name does not reach the functions below.
#define N(x)                                                                                       \
    Name {                                                                                         \
        unsigned(x), #x                                                                            \
    }

constexpr Name kWindowMessages[] = {
    N(WM_NULL),
    N(WM_CREATE),
    N(WM_DESTROY),
    N(WM_MOVE),
    N(WM_SIZE),
    N(WM_ACTIVATE),
    N(WM_SETFOCUS),
    N(WM_KILLFOCUS),
    N(WM_ENABLE),
    N(WM_SETREDRAW),
    N(WM_SETTEXT),
    N(WM_GETTEXT),
    N(WM_GETTEXTLENGTH),
    N(WM_PAINT),
    N(WM_CLOSE),
    N(WM_QUERYENDSESSION),
    N(WM_QUIT),
    N(WM_QUERYOPEN),
    N(WM_ERASEBKGND),
    N(WM_SYSCOLORCHANGE),
    N(WM_ENDSESSION),
    N(WM_SHOWWINDOW),
    N(WM_CTLCOLOR),
    N(WM_WININICHANGE),
    N(WM_ACTIVATEAPP),
    N(WM_CANCELMODE),
    N(WM_SETCURSOR),
    N(WM_MOUSEACTIVATE),
    N(WM_CHILDACTIVATE),
    N(WM_QUEUESYNC),
    N(WM_GETMINMAXINFO),
    N(WM_PAINTICON),
    N(WM_ICONERASEBKGND),
    N(WM_NEXTDLGCTL),
    N(WM_DRAWITEM),
    N(WM_MEASUREITEM),
    N(WM_DELETEITEM),
    N(WM_VKEYTOITEM),
    N(WM_CHARTOITEM),
    N(WM_SETFONT),
    N(WM_GETFONT),
    N(WM_QUERYDRAGICON),
    N(WM_COMPAREITEM),
    N(WM_WINDOWPOSCHANGING),
    N(WM_WINDOWPOSCHANGED),
    N(WM_NCCREATE),
    N(WM_NCDESTROY),
    N(WM_NCCALCSIZE),
    N(WM_NCHITTEST),
    N(WM_NCPAINT),
    N(WM_NCACTIVATE),
    N(WM_GETDLGCODE),
    N(WM_NCMOUSEMOVE),
    N(WM_NCLBUTTONDOWN),
    N(WM_NCLBUTTONUP),
    N(WM_NCLBUTTONDBLCLK),
    N(WM_NCRBUTTONDOWN),
    N(WM_NCRBUTTONUP),
    N(WM_NCRBUTTONDBLCLK),
    N(WM_KEYDOWN),
    N(WM_KEYUP),
    N(WM_CHAR),
    N(WM_DEADCHAR),
    N(WM_SYSKEYDOWN),
    N(WM_SYSKEYUP),
    N(WM_SYSCHAR),
    N(WM_SYSDEADCHAR),
    N(WM_INITDIALOG),
    N(WM_COMMAND),
    N(WM_SYSCOMMAND),
    N(WM_TIMER),
    N(WM_HSCROLL),
    N(WM_VSCROLL),
    N(WM_INITMENU),
    N(WM_INITMENUPOPUP),
    N(WM_MENUSELECT),
    N(WM_MENUCHAR),
    N(WM_ENTERIDLE),
    N(WM_MOUSEMOVE),
    N(WM_LBUTTONDOWN),
    N(WM_LBUTTONUP),
    N(WM_LBUTTONDBLCLK),
    N(WM_RBUTTONDOWN),
    N(WM_RBUTTONUP),
    N(WM_RBUTTONDBLCLK),
    N(WM_MBUTTONDOWN),
    N(WM_MBUTTONUP),
    N(WM_MBUTTONDBLCLK),
    N(WM_PARENTNOTIFY),
    N(WM_ENTERMENULOOP),
    N(WM_EXITMENULOOP),
    N(WM_CUT),
    N(WM_COPY),
    N(WM_PASTE),
    N(WM_CLEAR),
    N(WM_UNDO),
};

// The tables for the control classes overlap: in 16-bit Windows these classes count their own
// messages from WM_USER, so WM_USER+1 is BM_SETCHECK for a button and LB_ADDSTRING for a list box.
// That is why the tables are kept apart and messageName() needs the class.
constexpr Name kButtonMessages[] = {
    N(BM_GETCHECK), N(BM_SETCHECK), N(BM_GETSTATE), N(BM_SETSTATE), N(BM_SETSTYLE),
};

constexpr Name kEditMessages[] = {
    N(EM_GETSEL),          N(EM_SETSEL),          N(EM_GETRECT),     N(EM_SETRECT),
    N(EM_SETRECTNP),       N(EM_LINESCROLL),      N(EM_GETMODIFY),   N(EM_SETMODIFY),
    N(EM_GETLINECOUNT),    N(EM_LINEINDEX),       N(EM_LINELENGTH),  N(EM_REPLACESEL),
    N(EM_GETLINE),         N(EM_LIMITTEXT),       N(EM_CANUNDO),     N(EM_UNDO),
    N(EM_SETPASSWORDCHAR), N(EM_EMPTYUNDOBUFFER), N(EM_SETREADONLY),
};

constexpr Name kListBoxMessages[] = {
    N(LB_ADDSTRING),
    N(LB_INSERTSTRING),
    N(LB_DELETESTRING),
    N(LB_RESETCONTENT),
    N(LB_SETSEL),
    N(LB_SETCURSEL),
    N(LB_GETSEL),
    N(LB_GETCURSEL),
    N(LB_GETTEXT),
    N(LB_GETTEXTLEN),
    N(LB_GETCOUNT),
    N(LB_SELECTSTRING),
    N(LB_DIR),
    N(LB_GETTOPINDEX),
    N(LB_FINDSTRING),
    N(LB_GETSELCOUNT),
    N(LB_GETSELITEMS),
    N(LB_SETTABSTOPS),
    N(LB_GETHORIZONTALEXTENT),
    N(LB_SETHORIZONTALEXTENT),
    N(LB_SETCOLUMNWIDTH),
    N(LB_SETTOPINDEX),
    N(LB_GETITEMRECT),
    N(LB_GETITEMDATA),
    N(LB_SETITEMDATA),
    N(LB_SELITEMRANGE),
    N(LB_SETCARETINDEX),
    N(LB_GETCARETINDEX),
    N(LB_SETITEMHEIGHT),
    N(LB_GETITEMHEIGHT),
    N(LB_FINDSTRINGEXACT),
};

constexpr Name kComboBoxMessages[] = {
    N(CB_GETEDITSEL),
    N(CB_LIMITTEXT),
    N(CB_SETEDITSEL),
    N(CB_ADDSTRING),
    N(CB_DELETESTRING),
    N(CB_DIR),
    N(CB_GETCOUNT),
    N(CB_GETCURSEL),
    N(CB_GETLBTEXT),
    N(CB_GETLBTEXTLEN),
    N(CB_INSERTSTRING),
    N(CB_RESETCONTENT),
    N(CB_FINDSTRING),
    N(CB_SELECTSTRING),
    N(CB_SETCURSEL),
    N(CB_SHOWDROPDOWN),
    N(CB_GETITEMDATA),
    N(CB_SETITEMDATA),
    N(CB_GETDROPPEDCONTROLRECT),
    N(CB_SETITEMHEIGHT),
    N(CB_GETITEMHEIGHT),
    N(CB_GETDROPPEDSTATE),
    N(CB_FINDSTRINGEXACT),
};

constexpr Name kDialogMessages[] = {
    N(DM_GETDEFID),
    N(DM_SETDEFID),
};

// These values have their low four bits clear, as sysCommandName() masks those bits off before the
// search; a row with one of them set would never be found.
constexpr Name kSysCommands[] = {
    N(SC_SIZE),       N(SC_MOVE),       N(SC_MINIMIZE),   N(SC_MAXIMIZE),
    N(SC_NEXTWINDOW), N(SC_PREVWINDOW), N(SC_CLOSE),      N(SC_VSCROLL),
    N(SC_HSCROLL),    N(SC_MOUSEMENU),  N(SC_KEYMENU),    N(SC_ARRANGE),
    N(SC_RESTORE),    N(SC_TASKLIST),   N(SC_SCREENSAVE), N(SC_HOTKEY),
};

constexpr Name kShowCommands[] = {
    N(SW_HIDE), N(SW_SHOWNORMAL), N(SW_SHOWMINIMIZED),   N(SW_SHOWMAXIMIZED), N(SW_SHOWNOACTIVATE),
    N(SW_SHOW), N(SW_MINIMIZE),   N(SW_SHOWMINNOACTIVE), N(SW_SHOWNA),        N(SW_RESTORE),
};

// One table serves both directions: a WM_HSCROLL to the left shows as SB_LINEUP, as the horizontal
// codes have the same values.
constexpr Name kScrollCodes[] = {
    N(SB_LINEUP),     N(SB_LINEDOWN), N(SB_PAGEUP), N(SB_PAGEDOWN),  N(SB_THUMBPOSITION),
    N(SB_THUMBTRACK), N(SB_TOP),      N(SB_BOTTOM), N(SB_ENDSCROLL),
};

// The two negative codes are written out as 16-bit values, 0xFFFE and 0xFFFF, because
// hitTestName() compares in 16 bits; N would give 0xFFFFFFFE for -2, which never matches.
constexpr Name kHitTests[] = {
    Name{unsigned(-2) & 0xFFFF, "HTERROR"},
    Name{unsigned(-1) & 0xFFFF, "HTTRANSPARENT"},
    N(HTNOWHERE),
    N(HTCLIENT),
    N(HTCAPTION),
    N(HTSYSMENU),
    N(HTSIZE),
    N(HTMENU),
    N(HTHSCROLL),
    N(HTVSCROLL),
    N(HTMINBUTTON),
    N(HTMAXBUTTON),
    N(HTLEFT),
    N(HTRIGHT),
    N(HTTOP),
    N(HTTOPLEFT),
    N(HTTOPRIGHT),
    N(HTBOTTOM),
    N(HTBOTTOMLEFT),
    N(HTBOTTOMRIGHT),
    N(HTBORDER),
};

constexpr Name kVirtualKeys[] = {
    N(VK_LBUTTON), N(VK_RBUTTON), N(VK_CANCEL),   N(VK_MBUTTON), N(VK_BACK),   N(VK_TAB),
    N(VK_CLEAR),   N(VK_RETURN),  N(VK_SHIFT),    N(VK_CONTROL), N(VK_MENU),   N(VK_PAUSE),
    N(VK_CAPITAL), N(VK_ESCAPE),  N(VK_SPACE),    N(VK_PRIOR),   N(VK_NEXT),   N(VK_END),
    N(VK_HOME),    N(VK_LEFT),    N(VK_UP),       N(VK_RIGHT),   N(VK_DOWN),   N(VK_SELECT),
    N(VK_PRINT),   N(VK_EXECUTE), N(VK_SNAPSHOT), N(VK_INSERT),  N(VK_DELETE), N(VK_HELP),
    N(VK_F1),      N(VK_F2),      N(VK_F3),       N(VK_F4),      N(VK_F5),     N(VK_F6),
    N(VK_F7),      N(VK_F8),      N(VK_F9),       N(VK_F10),     N(VK_F11),    N(VK_F12),
    N(VK_NUMLOCK),
};

constexpr Name kActivateStates[] = {N(WA_INACTIVE), N(WA_ACTIVE), N(WA_CLICKACTIVE)};
constexpr Name kSizeTypes[] = {N(SIZE_RESTORED), N(SIZE_MINIMIZED), N(SIZE_MAXIMIZED)};
// Reasons in the lParam of WM_SHOWWINDOW. Their numbers overlap with the show commands
// (SW_PARENTCLOSING and SW_SHOWNORMAL are both 1), so they must not be merged into kShowCommands.
constexpr Name kShowReasons[] = {N(SW_PARENTCLOSING), N(SW_OTHERZOOM), N(SW_PARENTOPENING),
                                 N(SW_OTHERUNZOOM)};
constexpr Name kDialogIds[] = {N(IDOK),     N(IDCANCEL), N(IDABORT), N(IDRETRY),
                               N(IDIGNORE), N(IDYES),    N(IDNO)};

#undef N

// K is deduced from the array, so a table can grow without a count to keep up. The first row with
// the value wins.
template <size_t K>
const char* find(const Name (&table)[K], unsigned value) {
    for (const Name& n : table)
        if (n.value == value)
            return n.name;
    return nullptr;
}

// A JSON string when there is a name, a JSON number when there is none, so the two can be told
// apart by type.
Json nameOr(const char* name, long long number) {
    if (name)
        return name;
    return number;
}

// Cut to 16 bits and padded to four digits: 0x118 becomes 0x0118.
std::string hex4(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", v & 0xFFFF);
    return buf;
}

// Messages whose wParam is TRUE or FALSE.
bool booleanWParam(UINT msg) {
    switch (msg) {
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
        case WM_ENDSESSION:
        case WM_SHOWWINDOW:
        case WM_ENABLE:
        case WM_SETREDRAW: return true;
        default: return false;
    }
}

// Messages whose lParam carries a pointer (user::pointerParam).
bool pointerLParam(UINT msg) {
    switch (msg) {
        case WM_CREATE:
        case WM_NCCREATE:
        case WM_GETTEXT:
        case WM_GETMINMAXINFO:
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
        case WM_NCCALCSIZE:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM: return true;
        default: return false;
    }
}

} // namespace

std::string messageName(UINT msg, const std::string& cls) {
    // Below WM_USER the class is not looked at; from WM_USER on it picks the table. Class names
    // are compared exactly, in upper case, so Button would end up as WM_USER+n.
    if (msg >= WM_USER) {
        const char* n = nullptr;
        if (cls == "BUTTON")
            n = find(kButtonMessages, msg);
        else if (cls == "EDIT")
            n = find(kEditMessages, msg);
        else if (cls == "LISTBOX")
            n = find(kListBoxMessages, msg);
        else if (cls == "COMBOBOX")
            n = find(kComboBoxMessages, msg);
        else if (cls == "#32770")
            n = find(kDialogMessages, msg);
        if (n)
            return n;
        return msg == WM_USER ? "WM_USER" : "WM_USER+" + std::to_string(msg - WM_USER);
    }
    if (const char* n = find(kWindowMessages, msg))
        return n;
    return hex4(msg);
}

std::string sysCommandName(WPARAM command) {
    // Commands below 0xF000 are not system ones and stay decimal. For the others the low four bits
    // are split off: 0xF012 is looked up as 0xF010, SC_MOVE, and gives SC_MOVE+2.
    if (command >= 0xF000) {
        if (const char* n = find(kSysCommands, command & 0xFFF0)) {
            unsigned low = command & 0x000F;
            return low ? std::string(n) + "+" + std::to_string(low) : std::string(n);
        }
    }
    return std::to_string(command);
}

std::string showCommandName(UINT show) {
    if (const char* n = find(kShowCommands, show))
        return n;
    return std::to_string(show);
}

std::string virtualKeyName(WORD vk) {
    if (const char* n = find(kVirtualKeys, vk))
        return n;
    // These key codes equal the ASCII characters, so 0x41 becomes VK_A; a code that is neither
    // here nor in the table is shown in decimal.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string("VK_") + char(vk);
    return std::to_string(vk);
}

std::string hitTestName(int code) {
    // Masking makes -1 and 0xFFFF the same entry. The unmasked code is printed when there is no
    // name, so a negative one keeps its sign.
    if (const char* n = find(kHitTests, unsigned(code) & 0xFFFF))
        return n;
    return std::to_string(code);
}

Json wParamValue(UINT msg, WPARAM w) {
    if (booleanWParam(msg))
        return w ? "TRUE" : "FALSE";
    switch (msg) {
        case WM_SYSCOMMAND:
            // Tested here as well, since sysCommandName() would return a small command as text,
            // and this keeps it a JSON number.
            if (w >= 0xF000)
                return sysCommandName(w);
            return w;
        case WM_ACTIVATE: return nameOr(find(kActivateStates, w), w);
        case WM_SIZE: return nameOr(find(kSizeTypes, w), w);
        case WM_VSCROLL:
        case WM_HSCROLL: return nameOr(find(kScrollCodes, w), w);
        // Ids 1 to 7 are named by number alone, whatever window they come from: a menu item with
        // id 1 also shows as IDOK.
        case WM_COMMAND: return nameOr(find(kDialogIds, w), w);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: return virtualKeyName(w);
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMOUSEMOVE: return hitTestName(int(short(w)));
        default: return w;
    }
}

Json lParamValue(UINT msg, LPARAM l, const std::string& text) {
    if (msg == WM_SETTEXT)
        return text;
    // An address can differ from run to run, so only its presence is shown. Json(0) gives both
    // arms of the choice one type.
    if (pointerLParam(msg))
        return l ? "(pointer)" : Json(0);
    switch (msg) {
        case WM_SHOWWINDOW: return nameOr(find(kShowReasons, unsigned(l)), l);
        case WM_MOUSEACTIVATE:
        case WM_SETCURSOR:
            // The low word is a signed hit-test code and the high word a mouse message: 0x02010001
            // gives MAKELONG(HTCLIENT, WM_LBUTTONDOWN).
            return "MAKELONG(" + hitTestName(int(short(LOWORD(l)))) + ", " +
                   messageName(HIWORD(l), "") + ")";
        default: return l;
    }
}

} // namespace orvo
