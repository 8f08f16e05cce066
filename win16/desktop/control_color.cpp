// The Control Panel's Color applet: the window captioned "Color", with the
// colour schemes in a drop-down list and a sample of the screen elements
// in the chosen scheme's colours.
//
// As in Windows 3.1 the list is "Windows Default" (the display's own
// colours) and then the schemes of CONTROL.INI's [color schemes], each a
// line of 21 colours as hexadecimal COLORREFs (0xBBGGRR) in the order of
// WIN.INI's [colors] keys (user/syscolors.h). A CONTROL.INI without that
// section lists the schemes Windows 3.1's Setup writes there. The scheme
// chosen first is the one [current] "color schemes" names.
//
// OK applies the scheme (SetSysColors: every top-level window is told with
// WM_SYSCOLORCHANGE and the screen repainted), writes its colours to
// WIN.INI's [colors], which the next start reads, and its name to
// CONTROL.INI's [current]; then the window closes. Cancel closes it and
// changes nothing.
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "desktop/control_internal.h"
#include "gdi/gdi.h"
#include "user/message.h"
#include "user/syscolors.h"

namespace win16::desktop::control {

namespace {

constexpr WORD kSchemeList = 100;
constexpr char kControlIni[] = "CONTROL.INI";
constexpr char kDefaultName[] = "Windows Default";

// A scheme: its name and its colours in [colors] key order.
struct Scheme {
    std::string name;
    std::array<COLORREF, user::kColorKeys.size()> colors{};

    COLORREF of(int index) const {
        for (size_t i = 0; i < user::kColorKeys.size(); ++i)
            if (user::kColorKeys[i].index == index)
                return colors[i];
        return 0;
    }
};

// The [color schemes] of Windows 3.1's CONTROL.INI, as its Setup writes
// them: name=21 colours.
constexpr const char* kSetupSchemes[] = {
    "Arizona=804000,FFFFFF,FFFFFF,0,FFFFFF,0,808040,C0C0C0,FFFFFF,4080FF,C0C0C0,0,C0C0C0,"
    "C0C0C0,808080,0,808080,808000,FFFFFF,0,FFFFFF",
    "Black Leather Jacket=0,C0C0C0,FFFFFF,0,C0C0C0,0,800040,808080,FFFFFF,808080,808080,0,"
    "10E0E0E0,C0C0C0,808080,0,808080,0,FFFFFF,0,FFFFFF",
    "Bordeaux=400080,C0C0C0,FFFFFF,0,FFFFFF,0,800080,C0C0C0,FFFFFF,FF0080,C0C0C0,0,C0C0C0,"
    "C0C0C0,808080,0,808080,800080,FFFFFF,0,FFFFFF",
    "Cinnamon=404080,C0C0C0,FFFFFF,0,FFFFFF,0,80,C0C0C0,FFFFFF,80,C0C0C0,0,C0C0C0,C0C0C0,"
    "808080,0,808080,80,FFFFFF,0,FFFFFF",
    "Designer=7C7C3F,C0C0C0,FFFFFF,0,FFFFFF,0,808000,C0C0C0,FFFFFF,C0C0C0,C0C0C0,0,C0C0C0,"
    "C0C0C0,808080,0,C0C0C0,808000,0,0,FFFFFF",
    "Emerald City=404000,C0C0C0,FFFFFF,0,C0C0C0,0,408000,808040,FFFFFF,408000,808040,0,"
    "C0C0C0,C0C0C0,808080,0,808080,8000,FFFFFF,0,FFFFFF",
    "Fluorescent=0,FFFFFF,FFFFFF,0,FF00,0,FF00FF,C0C0C0,0,FF80,C0C0C0,0,C0C0C0,C0C0C0,"
    "808080,0,808080,0,FFFFFF,0,FFFFFF",
    "Hotdog Stand=FFFF,FFFF,FF,FFFFFF,FFFFFF,0,0,FF,FFFFFF,FF,FF,0,C0C0C0,C0C0C0,808080,0,"
    "808080,0,FFFFFF,FFFFFF,FFFFFF",
    "LCD Default Screen Settings=808080,C0C0C0,C0C0C0,0,C0C0C0,0,800000,C0C0C0,FFFFFF,"
    "800000,C0C0C0,0,C0C0C0,C0C0C0,7F8080,0,808080,800000,FFFFFF,0,FFFFFF",
    "LCD Reversed - Dark=0,80,80,FFFFFF,8080,0,8080,800000,0,8080,800000,0,8080,C0C0C0,"
    "7F8080,0,C0C0C0,800000,FFFFFF,828282,FFFFFF",
    "LCD Reversed - Light=800000,FFFFFF,FFFFFF,0,FFFFFF,0,808040,FFFFFF,0,C0C0C0,C0C0C0,"
    "800000,C0C0C0,C0C0C0,7F8080,0,808040,800000,FFFFFF,0,FFFFFF",
    "Mahogany=404040,C0C0C0,FFFFFF,0,FFFFFF,0,40,C0C0C0,FFFFFF,C0C0C0,C0C0C0,0,C0C0C0,"
    "C0C0C0,808080,0,C0C0C0,80,FFFFFF,0,FFFFFF",
    "Monochrome=C0C0C0,FFFFFF,FFFFFF,0,FFFFFF,0,0,C0C0C0,FFFFFF,C0C0C0,C0C0C0,0,808080,"
    "C0C0C0,808080,0,808080,0,FFFFFF,0,FFFFFF",
    "Ocean=808000,408000,FFFFFF,0,FFFFFF,0,804000,C0C0C0,FFFFFF,C0C0C0,C0C0C0,0,C0C0C0,"
    "C0C0C0,808080,0,0,808000,0,0,FFFFFF",
    "Pastel=C0FF82,80FFFF,FFFFFF,0,FFFFFF,0,FFFF80,FFFFFF,0,C080FF,FFFFFF,808080,C0C0C0,"
    "C0C0C0,808080,0,C0C0C0,FFFF00,0,0,FFFFFF",
    "Patchwork=9544BB,C1FBFA,FFFFFF,0,FFFFFF,0,FFFF80,FFFFFF,0,64B14E,FFFFFF,0,C0C0C0,"
    "C0C0C0,808080,0,808080,FFFF00,0,0,FFFFFF",
    "Plasma Power Saver=0,FF0000,0,FFFFFF,FF00FF,0,800000,C0C0C0,0,80,FFFFFF,C0C0C0,"
    "FF0000,C0C0C0,808080,0,C0C0C0,FFFFFF,0,0,FFFFFF",
    "Rugby=C0C0C0,80FFFF,FFFFFF,0,FFFFFF,0,800000,FFFFFF,FFFFFF,80,FFFFFF,0,C0C0C0,C0C0C0,"
    "808080,0,808080,800000,FFFFFF,0,FFFFFF",
    "The Blues=804000,C0C0C0,FFFFFF,0,FFFFFF,0,800000,C0C0C0,FFFFFF,C0C0C0,C0C0C0,0,"
    "C0C0C0,C0C0C0,808080,0,C0C0C0,800000,FFFFFF,0,FFFFFF",
    "Tweed=6A619E,C0C0C0,FFFFFF,0,FFFFFF,0,408080,C0C0C0,FFFFFF,404080,C0C0C0,0,10E0E0E0,"
    "C0C0C0,808080,0,C0C0C0,8080,0,0,FFFFFF",
    "Valentine=C080FF,FFFFFF,FFFFFF,0,FFFFFF,0,8000FF,400080,FFFFFF,C080FF,C080FF,0,"
    "C0C0C0,C0C0C0,808080,0,808080,FF00FF,0,FFFFFF,FFFFFF",
    "Wingtips=408080,C0C0C0,FFFFFF,0,FFFFFF,0,808080,FFFFFF,FFFFFF,4080,FFFFFF,0,808080,"
    "C0C0C0,808080,0,C0C0C0,808080,FFFFFF,0,FFFFFF",
};

// A scheme's colours from a CONTROL.INI value: 21 hexadecimal COLORREFs
// between commas. A byte above the colour's three (some schemes mark a
// dithered colour so) is dropped. False for anything else.
bool parseColors(const std::string& value, Scheme* out) {
    size_t at = 0;
    for (size_t i = 0; i < out->colors.size(); ++i) {
        size_t comma = value.find(',', at);
        bool last = i + 1 == out->colors.size();
        if ((comma == std::string::npos) != last)
            return false;
        std::string part = value.substr(at, last ? std::string::npos : comma - at);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.erase(part.begin());
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.pop_back();
        if (part.empty() || part.size() > 8 ||
            part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        out->colors[i] = COLORREF(std::strtoul(part.c_str(), nullptr, 16)) & 0x00FFFFFF;
        at = comma + 1;
    }
    return true;
}

Scheme defaultScheme() {
    Scheme s;
    s.name = kDefaultName;
    for (size_t i = 0; i < user::kColorKeys.size(); ++i)
        s.colors[i] = gdi::defaultSysColor(user::kColorKeys[i].index);
    return s;
}

// The names in CONTROL.INI's [color schemes] (none without the section):
// its key list, names one after another, each ended by a zero.
std::vector<std::string> controlIniSchemeNames() {
    std::vector<char> keys(8192);
    int n = GetPrivateProfileString("color schemes", nullptr, "", keys.data(), int(keys.size()),
                                    kControlIni);
    std::vector<std::string> names;
    for (int at = 0; at < n && keys[size_t(at)];) {
        names.emplace_back(keys.data() + at);
        at += int(names.back().size()) + 1;
    }
    return names;
}

// The scheme of a name: Windows Default, or CONTROL.INI's line of that
// name (Setup's when CONTROL.INI has no schemes); nothing for a name none
// has, or whose colours cannot be read.
std::optional<Scheme> schemeNamed(const std::string& name) {
    if (strcasecmp(name.c_str(), kDefaultName) == 0)
        return defaultScheme();
    Scheme s;
    s.name = name;
    if (!controlIniSchemeNames().empty()) {
        char value[512] = "";
        GetPrivateProfileString("color schemes", name.c_str(), "", value, int(sizeof value),
                                kControlIni);
        if (parseColors(value, &s))
            return s;
        return std::nullopt;
    }
    for (const char* line : kSetupSchemes) {
        std::string l = line;
        size_t eq = l.find('=');
        if (strcasecmp(l.substr(0, eq).c_str(), name.c_str()) == 0 &&
            parseColors(l.substr(eq + 1), &s))
            return s;
    }
    return std::nullopt;
}

// The names the list offers, in its order: Windows Default, then the
// schemes whose colours can be read.
std::vector<std::string> schemeNames() {
    std::vector<std::string> names{kDefaultName};
    std::vector<std::string> listed = controlIniSchemeNames();
    if (listed.empty())
        for (const char* line : kSetupSchemes)
            listed.emplace_back(std::string(line).substr(0, std::string(line).find('=')));
    for (const std::string& n : listed)
        if (strcasecmp(n.c_str(), kDefaultName) != 0 && schemeNamed(n))
            names.push_back(n);
    return names;
}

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

void frame(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

void text(HDC dc, const char* s, RECT r, COLORREF colour, UINT format) {
    SetTextColor(dc, colour);
    DrawText(dc, s, -1, &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A window of the sample: its frame and border, its caption and its body.
RECT sampleWindow(HDC dc, const Scheme& s, const RECT& r, bool active, const char* title) {
    frame(dc, r, s.of(COLOR_WINDOWFRAME));
    RECT border = r;
    InflateRect(&border, -1, -1);
    frame(dc, border, s.of(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    RECT bar{r.left + 2, r.top + 2, r.right - 2, r.top + 20};
    fill(dc, bar, s.of(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    text(dc, title, bar, s.of(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT), DT_CENTER);
    RECT inside{r.left + 2, r.top + 20, r.right - 2, r.bottom - 2};
    fill(dc, inside, s.of(COLOR_WINDOW));
    return inside;
}

void paintSample(HWND dlg, HDC dc, const Scheme& s) {
    RECT r = sampleRect(dlg);
    frame(dc, r, RGB(0, 0, 0));
    InflateRect(&r, -1, -1);
    fill(dc, r, s.of(COLOR_BACKGROUND));
    SetBkMode(dc, TRANSPARENT);

    RECT inactive{r.left + 8, r.top + 8, r.right - 48, r.top + 64};
    sampleWindow(dc, s, inactive, false, "Inactive");

    RECT active{r.left + 24, r.top + 36, r.right - 8, r.bottom - 8};
    RECT body = sampleWindow(dc, s, active, true, "Active");
    RECT menu{body.left, body.top, body.right, body.top + 18};
    fill(dc, menu, s.of(COLOR_MENU));
    RECT menuText{menu.left + 6, menu.top, menu.right, menu.bottom};
    text(dc, "File", menuText, s.of(COLOR_MENUTEXT), DT_LEFT);
    menuText.left += 40;
    text(dc, "Disabled", menuText, s.of(COLOR_GRAYTEXT), DT_LEFT);
    RECT line{body.left + 6, menu.bottom + 4, body.right - 6, menu.bottom + 22};
    text(dc, "Window Text", line, s.of(COLOR_WINDOWTEXT), DT_LEFT);
    RECT selected{line.left, line.bottom + 2, line.left + 96, line.bottom + 20};
    fill(dc, selected, s.of(COLOR_HIGHLIGHT));
    text(dc, "Highlighted", selected, s.of(COLOR_HIGHLIGHTTEXT), DT_CENTER);
    // A button: its face, the highlight along the top and left, the shadow
    // along the bottom and right.
    RECT button{body.right - 54, body.bottom - 26, body.right - 8, body.bottom - 6};
    frame(dc, button, s.of(COLOR_WINDOWFRAME));
    RECT face = button;
    InflateRect(&face, -1, -1);
    fill(dc, face, s.of(COLOR_BTNFACE));
    fill(dc, RECT{face.left, face.top, face.right - 1, face.top + 1}, s.of(COLOR_BTNHIGHLIGHT));
    fill(dc, RECT{face.left, face.top, face.left + 1, face.bottom - 1}, s.of(COLOR_BTNHIGHLIGHT));
    fill(dc, RECT{face.left, face.bottom - 1, face.right, face.bottom}, s.of(COLOR_BTNSHADOW));
    fill(dc, RECT{face.right - 1, face.top, face.right, face.bottom}, s.of(COLOR_BTNSHADOW));
    text(dc, "OK", button, s.of(COLOR_BTNTEXT), DT_CENTER);
}

std::string chosenName(HWND dlg) {
    HWND list = GetDlgItem(dlg, kSchemeList);
    LRESULT i = SendMessage(list, CB_GETCURSEL, 0, 0);
    if (i < 0)
        return kDefaultName;
    LRESULT n = SendMessage(list, CB_GETLBTEXTLEN, WPARAM(i), 0);
    if (n < 0)
        return kDefaultName;
    std::string name(size_t(n) + 1, '\0');
    SendMessage(list, CB_GETLBTEXT, WPARAM(i), user::pointerParam(name.data()));
    name.resize(size_t(n));
    return name;
}

Scheme chosenScheme(HWND dlg) {
    return schemeNamed(chosenName(dlg)).value_or(defaultScheme());
}

void fillSchemes(HWND dlg) {
    std::vector<std::string> names = schemeNames();
    for (const std::string& n : names)
        SendDlgItemMessage(dlg, kSchemeList, CB_ADDSTRING, 0, user::pointerParam(n.c_str()));
    char current[64] = "";
    GetPrivateProfileString("current", "color schemes", kDefaultName, current, int(sizeof current),
                            kControlIni);
    int selected = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), current) == 0)
            selected = int(i);
    SendDlgItemMessage(dlg, kSchemeList, CB_SETCURSEL, WPARAM(selected), 0);
}

// OK: the scheme becomes the system's colours, and is kept for the next
// start in WIN.INI's [colors] (each "R G B") and CONTROL.INI's [current].
void applyScheme(const Scheme& s) {
    std::array<int, user::kColorKeys.size()> indexes{};
    for (size_t i = 0; i < user::kColorKeys.size(); ++i)
        indexes[i] = user::kColorKeys[i].index;
    SetSysColors(int(indexes.size()), indexes.data(), s.colors.data());
    for (size_t i = 0; i < user::kColorKeys.size(); ++i)
        WriteProfileString("colors", user::kColorKeys[i].key,
                           user::profileColorText(s.colors[i]).c_str());
    WritePrivateProfileString("current", "color schemes", s.name.c_str(), kControlIni);
}

BOOL CALLBACK colorProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: fillSchemes(dlg); return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dlg, &ps);
            paintSample(dlg, dc, chosenScheme(dlg));
            EndPaint(dlg, &ps);
            return TRUE;
        }
        case WM_COMMAND:
            switch (wParam) {
                case IDOK:
                    applyScheme(chosenScheme(dlg));
                    DestroyWindow(dlg);
                    return TRUE;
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
