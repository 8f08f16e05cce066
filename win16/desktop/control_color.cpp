// The Control Panel's Color applet: the window captioned "Color", with the
// colour schemes of Windows 3.1 in a drop-down list and a sample of the
// screen elements in the chosen scheme's colours. The scheme starts as
// CONTROL.INI's [current] "color schemes" names it. OK and Cancel close
// the window; the stand-in keeps its screen colours as they are.
#include <array>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "desktop/control_internal.h"
#include "user/message.h"

namespace win16::desktop::control {

namespace {

constexpr WORD kSchemeList = 100;

struct Scheme {
    const char* name;
    COLORREF desktop;
    COLORREF activeCaption;
    COLORREF inactiveCaption;
    COLORREF captionText;
    COLORREF inactiveText;
    COLORREF window;
    COLORREF windowText;
    COLORREF menu;
    COLORREF buttonFace;
    COLORREF highlight;
};

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGray = RGB(192, 192, 192),
                   kDark = RGB(128, 128, 128);

// The schemes in the order the list shows them.
constexpr Scheme kSchemes[] = {
    {"Windows Default", kGray, RGB(0, 0, 128), kWhite, kWhite, kBlack, kWhite, kBlack, kWhite,
     kGray, RGB(0, 0, 128)},
    {"Arizona", RGB(128, 128, 64), RGB(0, 128, 128), RGB(255, 255, 192), kWhite, kBlack,
     RGB(255, 255, 224), kBlack, RGB(255, 255, 192), kGray, RGB(0, 128, 128)},
    {"Black Leather Jacket", kBlack, kDark, kBlack, kWhite, kGray, kWhite, kBlack, kGray, kGray,
     kDark},
    {"Bordeaux", RGB(128, 0, 64), RGB(128, 0, 128), kGray, kWhite, kBlack, kWhite, kBlack, kGray,
     kGray, RGB(128, 0, 128)},
    {"Cinnamon", RGB(128, 64, 64), RGB(128, 0, 0), kGray, kWhite, kBlack, kWhite, kBlack,
     RGB(255, 224, 192), kGray, RGB(128, 0, 0)},
    {"Designer", RGB(0, 128, 128), kDark, kGray, kWhite, kBlack, kWhite, kBlack, kGray, kGray,
     kDark},
    {"Emerald City", RGB(0, 64, 64), RGB(0, 128, 64), RGB(0, 64, 64), kWhite, kGray, kWhite, kBlack,
     RGB(192, 220, 192), kGray, RGB(0, 128, 64)},
    {"Fluorescent", kBlack, RGB(255, 0, 255), RGB(0, 255, 0), kBlack, kBlack, kWhite, kBlack,
     RGB(255, 255, 0), kGray, RGB(255, 0, 255)},
    {"Hotdog Stand", RGB(255, 255, 0), RGB(255, 0, 0), kBlack, kWhite, kWhite, RGB(255, 255, 0),
     kBlack, RGB(255, 0, 0), RGB(255, 0, 0), kBlack},
    {"LCD Default Screen Settings", kGray, kBlack, kGray, kWhite, kBlack, kWhite, kBlack, kWhite,
     kGray, kBlack},
    {"LCD Reversed - Dark", kBlack, kGray, kDark, kBlack, kBlack, kBlack, kWhite, kBlack, kDark,
     kGray},
    {"LCD Reversed - Light", kGray, kBlack, kDark, kWhite, kWhite, kGray, kBlack, kGray, kDark,
     kBlack},
    {"Mahogany", RGB(64, 0, 0), RGB(128, 64, 0), kGray, kWhite, kBlack, RGB(255, 255, 224), kBlack,
     kGray, kGray, RGB(128, 64, 0)},
    {"Monochrome", kGray, kBlack, kWhite, kWhite, kBlack, kWhite, kBlack, kWhite, kGray, kBlack},
    {"Ocean", RGB(0, 64, 128), RGB(0, 128, 128), kGray, kWhite, kBlack, kWhite, kBlack, kGray,
     kGray, RGB(0, 128, 128)},
    {"Pastel", RGB(192, 255, 255), RGB(255, 192, 255), RGB(255, 255, 192), kBlack, kBlack, kWhite,
     kBlack, RGB(192, 255, 192), kGray, RGB(255, 192, 255)},
    {"Patchwork", RGB(128, 128, 0), RGB(0, 128, 0), RGB(128, 0, 0), kWhite, kWhite,
     RGB(255, 255, 192), kBlack, RGB(192, 192, 255), kGray, RGB(0, 128, 0)},
    {"Plasma Power Saver", kBlack, RGB(128, 0, 0), kBlack, kWhite, kGray, kBlack, RGB(255, 128, 0),
     kBlack, kDark, RGB(128, 0, 0)},
    {"Rugby", RGB(0, 0, 128), RGB(128, 0, 0), kGray, kWhite, kBlack, kWhite, kBlack, kGray, kGray,
     RGB(128, 0, 0)},
    {"The Blues", RGB(0, 0, 128), RGB(0, 0, 255), RGB(128, 128, 255), kWhite, kBlack, kWhite,
     kBlack, RGB(192, 192, 255), kGray, RGB(0, 0, 255)},
    {"Tweed", RGB(128, 64, 0), RGB(128, 128, 0), RGB(192, 192, 128), kWhite, kBlack,
     RGB(255, 255, 224), kBlack, RGB(224, 224, 192), kGray, RGB(128, 128, 0)},
    {"Valentine", RGB(255, 128, 192), RGB(255, 0, 128), RGB(255, 192, 224), kWhite, kBlack, kWhite,
     kBlack, RGB(255, 192, 224), kGray, RGB(255, 0, 128)},
    {"Wingtips", RGB(128, 64, 0), kBlack, kDark, kWhite, kWhite, RGB(255, 255, 224), kBlack, kGray,
     kGray, kBlack},
};

// The sample's place in the dialog, in dialog units.
constexpr RECT kSampleUnits{8, 34, 142, 136};

const Item kItems[] = {
    {"STATIC", "Color &Schemes", WORD(-1), SS_LEFT, 8, 6, 100, 8},
    {"COMBOBOX", "", kSchemeList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 8, 16, 134,
     120},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 8, 142, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 54, 142, 40, 14},
};

RECT sampleRect(HWND dlg) {
    RECT r = kSampleUnits;
    MapDialogRect(dlg, &r);
    return r;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void frame(HDC dc, const RECT& r) {
    FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

void text(HDC dc, const char* s, RECT r, COLORREF colour, UINT format) {
    SetTextColor(dc, colour);
    DrawText(dc, s, -1, &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A window of the sample: its frame, its caption and its body.
RECT sampleWindow(HDC dc, const RECT& r, COLORREF caption, COLORREF captionText, const char* title,
                  COLORREF body) {
    frame(dc, r);
    RECT bar{r.left + 1, r.top + 1, r.right - 1, r.top + 19};
    fill(dc, bar, caption);
    text(dc, title, bar, captionText, DT_CENTER);
    RECT inside{r.left + 1, r.top + 19, r.right - 1, r.bottom - 1};
    fill(dc, inside, body);
    return inside;
}

void paintSample(HWND dlg, HDC dc, const Scheme& s) {
    RECT r = sampleRect(dlg);
    frame(dc, r);
    InflateRect(&r, -1, -1);
    fill(dc, r, s.desktop);
    SetBkMode(dc, TRANSPARENT);

    RECT inactive{r.left + 8, r.top + 8, r.right - 48, r.top + 64};
    sampleWindow(dc, inactive, s.inactiveCaption, s.inactiveText, "Inactive", s.window);

    RECT active{r.left + 24, r.top + 36, r.right - 8, r.bottom - 8};
    RECT body = sampleWindow(dc, active, s.activeCaption, s.captionText, "Active", s.window);
    RECT menu{body.left, body.top, body.right, body.top + 18};
    fill(dc, menu, s.menu);
    RECT menuText{menu.left + 6, menu.top, menu.right, menu.bottom};
    text(dc, "File   Edit", menuText, s.windowText, DT_LEFT);
    RECT line{body.left + 6, menu.bottom + 4, body.right - 6, menu.bottom + 22};
    text(dc, "Window Text", line, s.windowText, DT_LEFT);
    RECT selected{line.left, line.bottom + 2, line.left + 96, line.bottom + 20};
    fill(dc, selected, s.highlight);
    text(dc, "Highlighted", selected, kWhite, DT_CENTER);
    RECT button{body.right - 54, body.bottom - 26, body.right - 8, body.bottom - 6};
    fill(dc, button, s.buttonFace);
    frame(dc, button);
    text(dc, "OK", button, kBlack, DT_CENTER);
}

int currentScheme(HWND dlg) {
    LRESULT i = SendDlgItemMessage(dlg, kSchemeList, CB_GETCURSEL, 0, 0);
    return (i >= 0 && i < LRESULT(std::size(kSchemes))) ? int(i) : 0;
}

void fillSchemes(HWND dlg) {
    for (const Scheme& s : kSchemes)
        SendDlgItemMessage(dlg, kSchemeList, CB_ADDSTRING, 0, user::pointerParam(s.name));
    char current[64] = "";
    GetPrivateProfileString("current", "color schemes", "Windows Default", current,
                            int(sizeof current), "CONTROL.INI");
    int selected = 0;
    for (size_t i = 0; i < std::size(kSchemes); ++i)
        if (strcasecmp(kSchemes[i].name, current) == 0)
            selected = int(i);
    SendDlgItemMessage(dlg, kSchemeList, CB_SETCURSEL, WPARAM(selected), 0);
}

BOOL CALLBACK colorProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: fillSchemes(dlg); return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dlg, &ps);
            paintSample(dlg, dc, kSchemes[currentScheme(dlg)]);
            EndPaint(dlg, &ps);
            return TRUE;
        }
        case WM_COMMAND:
            switch (wParam) {
                case IDOK:
                case IDCANCEL: DestroyWindow(dlg); return TRUE;
                case kSchemeList:
                    if (HIWORD(lParam) == CBN_SELCHANGE) {
                        RECT r = sampleRect(dlg);
                        InvalidateRect(dlg, &r, FALSE);
                    }
                    return TRUE;
                default: return FALSE;
            }
        case WM_DESTROY: windowClosing(dlg); return FALSE;
        default: return FALSE;
    }
}

} // namespace

HWND createColorDialog(HWND owner) {
    return createAppletDialog(kColorCaption, 150, 162, kItems, std::size(kItems), owner, colorProc);
}

} // namespace win16::desktop::control
