// The Control Panel's Desktop applet: the window captioned "Desktop", laid
// out as the Windows 3.1 one is (pattern, fast task switching, screen
// saver, wallpaper, icon spacing, sizing grid, cursor blink rate). Its
// controls start from WIN.INI's [Desktop] and [windows] values and the
// wallpapers in the Windows directory; OK and Cancel close the window and
// the stand-in's desktop stays as it is.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>

#include "desktop/control_internal.h"
#include "kernel/state.h"
#include "system.h"
#include "user/message.h"

namespace win16::desktop::control {

namespace {

// The ids the code addresses controls by. kCenter and kTile stay next to each other because
// CheckRadioButton takes the first and last id of a range and clears the other buttons in it.
enum : WORD {
    kPattern = 200,
    kFastSwitch = 210,
    kSaver = 220,
    kSaverDelay = 221,
    kWallpaper = 230,
    kCenter = 231,
    kTile = 232,
    kIconSpacing = 240,
    kWrapTitle = 241,
    kGranularity = 250,
    kBorderWidth = 251,
    kBlinkRate = 260,
};

// Labels and frames share this id (65535), so GetDlgItem cannot tell one from another; a control
// that the code must reach needs an id of its own.
constexpr WORD kLabel = WORD(-1);
// A drop-down list without an edit field and without CBS_SORT: entries keep the order in which
// they are added, which the index 0 for "(None)" depends on.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
constexpr DWORD kNumber = ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP;
constexpr DWORD kFrame = BS_GROUPBOX;

// The order is the tab order, and a label's & key moves the focus to the control after it, so a
// label stands directly before its field. Center starts a group with WS_GROUP and Tile lacks it,
// which puts both radio buttons in one group for the arrow keys and for BS_AUTORADIOBUTTON.
const Item kItems[] = {
    {"BUTTON", "Pattern", kLabel, kFrame, 4, 4, 100, 40},
    {"STATIC", "&Name:", kLabel, SS_LEFT | WS_GROUP, 10, 18, 24, 8},
    {"COMBOBOX", "", kPattern, kList, 36, 16, 62, 90},

    {"BUTTON", "Applications", kLabel, kFrame, 108, 4, 98, 40},
    {"BUTTON", "&Fast \"Alt+Tab\" Switching", kFastSwitch, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
     112, 18, 92, 12},

    {"BUTTON", "Screen Saver", kLabel, kFrame, 4, 48, 202, 36},
    {"STATIC", "N&ame:", kLabel, SS_LEFT | WS_GROUP, 10, 62, 24, 8},
    {"COMBOBOX", "", kSaver, kList, 36, 60, 86, 80},
    {"STATIC", "&Delay:", kLabel, SS_LEFT | WS_GROUP, 128, 62, 26, 8},
    {"EDIT", "", kSaverDelay, kNumber, 156, 60, 18, 12},
    {"STATIC", "Minutes", kLabel, SS_LEFT | WS_GROUP, 176, 62, 28, 8},

    {"BUTTON", "Wallpaper", kLabel, kFrame, 4, 88, 100, 46},
    {"STATIC", "&File:", kLabel, SS_LEFT | WS_GROUP, 10, 102, 20, 8},
    {"COMBOBOX", "", kWallpaper, kList, 32, 100, 66, 80},
    {"BUTTON", "&Center", kCenter, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 118, 40, 10},
    {"BUTTON", "&Tile", kTile, BS_AUTORADIOBUTTON, 56, 118, 36, 10},

    {"BUTTON", "Icons", kLabel, kFrame, 108, 88, 98, 46},
    {"STATIC", "&Spacing:", kLabel, SS_LEFT | WS_GROUP, 114, 102, 34, 8},
    {"EDIT", "", kIconSpacing, kNumber, 150, 100, 20, 12},
    {"STATIC", "Pixels", kLabel, SS_LEFT | WS_GROUP, 174, 102, 28, 8},
    {"BUTTON", "&Wrap Title", kWrapTitle, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 114, 118, 60,
     10},

    {"BUTTON", "Sizing Grid", kLabel, kFrame, 4, 138, 100, 40},
    {"STATIC", "&Granularity:", kLabel, SS_LEFT | WS_GROUP, 10, 150, 58, 8},
    {"EDIT", "", kGranularity, kNumber, 74, 148, 20, 12},
    {"STATIC", "&Border Width:", kLabel, SS_LEFT | WS_GROUP, 10, 164, 58, 8},
    {"EDIT", "", kBorderWidth, kNumber, 74, 162, 20, 12},

    {"BUTTON", "Cursor Blink Rate", kLabel, kFrame, 108, 138, 98, 40},
    {"STATIC", "Slow", kLabel, SS_LEFT | WS_GROUP, 114, 156, 20, 8},
    {"SCROLLBAR", "", kBlinkRate, SBS_HORZ | WS_TABSTOP | WS_GROUP, 136, 155, 42, 10},
    {"STATIC", "Fast", kLabel, SS_LEFT | WS_GROUP, 182, 156, 20, 8},

    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 212, 6, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 212, 24, 40, 14},
};

const char* const kPatterns[] = {"(None)",  "50% Gray", "Boxes",   "Critters", "Diamonds",
                                 "Paisley", "Quilt",    "Scottie", "Spinner",  "Thatches",
                                 "Tulip",   "Waffle",   "Weave"};
const char* const kSavers[] = {"(None)",  "Blank Screen", "Flying Windows",
                               "Marquee", "Mystify",      "Starfield Simulation"};

// The blink rate in milliseconds, as WIN.INI keeps it, and the scroll bar
// that shows it: slow on the left.
constexpr int kSlowest = 1200, kFastest = 200, kRateStep = 10;

// Adds the entries in array order and then selects entry 0, so the pattern and screen saver lists
// open on "(None)".
void addStrings(HWND dlg, WORD id, const char* const* items, size_t count) {
    for (size_t i = 0; i < count; ++i)
        SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, user::pointerParam(items[i]));
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, 0, 0);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string profileString(const char* section, const char* key, const char* fallback) {
    char buf[144] = "";
    GetProfileString(section, key, fallback, buf, int(sizeof buf));
    return buf;
}

// The wallpapers: the bitmaps of the Windows directory, with "(None)"
// first; the one WIN.INI names is chosen.
void fillWallpapers(HWND dlg) {
    SendDlgItemMessage(dlg, kWallpaper, CB_ADDSTRING, 0, user::pointerParam("(None)"));
    const kernel::DriveTable& drives = sys().kernel->drives;
    if (auto listing = drives.list(drives.windowsDirectory(), "*.BMP"))
        for (const std::string& file : listing->files) {
            std::string name = lower(file);
            SendDlgItemMessage(dlg, kWallpaper, CB_ADDSTRING, 0, user::pointerParam(name.c_str()));
        }
    std::string current = profileString("Desktop", "Wallpaper", "(None)");
    // WIN.INI may hold a full path while the list holds bare names: C:\WINDOWS\ARCHES.BMP becomes
    // ARCHES.BMP, which matches arches.bmp in the comparison below.
    size_t sep = current.find_last_of("\\/:");
    if (sep != std::string::npos)
        current = current.substr(sep + 1);
    LRESULT count = SendDlgItemMessage(dlg, kWallpaper, CB_GETCOUNT, 0, 0);
    // Stays 0, "(None)", when no entry matches the name.
    WPARAM chosen = 0;
    for (LRESULT i = 0; i < count; ++i) {
        char item[144] = "";
        // The length leaves out the terminator, so an entry of 143 characters just fits in item
        // and one of 144 is passed over instead of overrunning it.
        if (SendDlgItemMessage(dlg, kWallpaper, CB_GETLBTEXTLEN, WPARAM(i), 0) >=
            LRESULT(sizeof item))
            continue;
        SendDlgItemMessage(dlg, kWallpaper, CB_GETLBTEXT, WPARAM(i), user::pointerParam(item));
        if (strcasecmp(item, current.c_str()) == 0)
            chosen = WPARAM(i);
    }
    SendDlgItemMessage(dlg, kWallpaper, CB_SETCURSEL, chosen, 0);
}

void initDesktop(HWND dlg) {
    addStrings(dlg, kPattern, kPatterns, std::size(kPatterns));
    addStrings(dlg, kSaver, kSavers, std::size(kSavers));
    fillWallpapers(dlg);
    for (WORD id : {kSaverDelay, kIconSpacing, kGranularity, kBorderWidth})
        SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 3, 0);

    CheckDlgButton(dlg, kFastSwitch, GetProfileInt("windows", "CoolSwitch", 1) ? 1 : 0);
    // Seconds in WIN.INI, whole minutes in the field: 120 shows as 2, 90 as 1, and 30, which
    // divides to 0, is raised to 1.
    int timeout = int(GetProfileInt("windows", "ScreenSaveTimeOut", 120));
    SetDlgItemInt(dlg, kSaverDelay, UINT(std::max(1, timeout / 60)), FALSE);
    bool tile = GetProfileInt("Desktop", "TileWallpaper", 0) != 0;
    CheckRadioButton(dlg, kCenter, kTile, tile ? kTile : kCenter);
    SetDlgItemInt(dlg, kIconSpacing,
                  GetProfileInt("Desktop", "IconSpacing", GetSystemMetrics(SM_CXICONSPACING)),
                  FALSE);
    CheckDlgButton(dlg, kWrapTitle, GetProfileInt("Desktop", "IconTitleWrap", 1) ? 1 : 0);
    SetDlgItemInt(dlg, kGranularity, GetProfileInt("Desktop", "GridGranularity", 0), FALSE);
    SetDlgItemInt(dlg, kBorderWidth, GetProfileInt("windows", "BorderWidth", 3), FALSE);

    HWND rate = GetDlgItem(dlg, kBlinkRate);
    // The clamp keeps the position worked out below inside the scroll range whatever WIN.INI says.
    int ms = std::clamp(int(GetProfileInt("windows", "CursorBlinkRate", 530)), kFastest, kSlowest);
    // Range 0 to 100, one unit for 10 ms. It is set before the position because a position is held
    // within the range in force.
    SetScrollRange(rate, SB_CTL, 0, (kSlowest - kFastest) / kRateStep, FALSE);
    // Subtracting from the slowest rate turns the scale round, as fewer milliseconds lie further
    // right: 530 ms gives (1200 - 530) / 10 = 67, 1200 ms gives 0 and 200 ms gives 100.
    SetScrollPos(rate, SB_CTL, (kSlowest - ms) / kRateStep, TRUE);
}

// Moves the thumb for one scroll message. The scroll bar itself holds the position and no other
// copy is kept; an arrow click is worth 10 ms and a page 100 ms.
void scrollBlinkRate(HWND bar, WPARAM code, int thumb) {
    int lo = 0, hi = 0;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    int pos = GetScrollPos(bar, SB_CTL);
    switch (code) {
        case SB_LINELEFT: pos -= 1; break;
        case SB_LINERIGHT: pos += 1; break;
        case SB_PAGELEFT: pos -= 10; break;
        case SB_PAGERIGHT: pos += 10; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: pos = thumb; break;
        case SB_LEFT: pos = lo; break;
        case SB_RIGHT: pos = hi; break;
        default: return;
    }
    SetScrollPos(bar, SB_CTL, std::clamp(pos, lo, hi), TRUE);
}

BOOL CALLBACK desktopProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: initDesktop(dlg); return TRUE;
        case WM_HSCROLL:
            // In the 16-bit message the bar's handle is the high word of lParam and the thumb
            // position the low word, while wParam is the scroll code.
            if (HWND bar = HWND(HIWORD(lParam)); bar == GetDlgItem(dlg, kBlinkRate)) {
                scrollBlinkRate(bar, wParam, short(LOWORD(lParam)));
                return TRUE;
            }
            return FALSE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                DestroyWindow(dlg);
                return TRUE;
            }
            return FALSE;
        // Reported here and not at the buttons, so that a window destroyed in another way is
        // counted as gone too.
        case WM_DESTROY: windowClosing(dlg); return FALSE;
        default: return FALSE;
    }
}

} // namespace

// The size in dialog units leaves a margin of 4 around the controls: the buttons end at 212 + 40 =
// 252 of 256 and the lowest frames at 138 + 40 = 178 of 182.
HWND createDesktopDialog(HWND owner) {
    return createAppletDialog(kDesktopCaption, 256, 182, kItems, std::size(kItems), owner,
                              desktopProc);
}

} // namespace win16::desktop::control
