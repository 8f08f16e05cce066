// The system colours and their brushes. They start as the "Windows
// Default" scheme of the Windows 3.1 Control Panel on a VGA (every colour
// one of its 16, so none dithers); SetSysColors (user/syscolors.h) changes
// them, and the brush of each system colour changes with it: the handles
// stay, so a class background of COLOR_xxx + 1 or a brush a control asked
// for paints in the new colour.
#include <array>

#include "gdi/gdi.h"
#include "gdi/objects.h"
#include "gdi/state.h"
#include "system.h"

namespace win16::gdi {

namespace {

// ORDER: COLOR_SCROLLBAR (0) … COLOR_BTNHIGHLIGHT (20).
constexpr std::array<COLORREF, kSysColorCount> kDefaultScheme = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR: the scroll bar shaft, light grey
    RGB(192, 192, 192), // COLOR_BACKGROUND: the desktop, light grey (no wallpaper)
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION: dark blue
    RGB(255, 255, 255), // COLOR_INACTIVECAPTION: white
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT: white on the active caption
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(255, 255, 255), // COLOR_APPWORKSPACE: the MDI background
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT: selected items, dark blue
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT: the display has a solid grey
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};
static_assert(kDefaultScheme.size() == COLOR_BTNHIGHLIGHT + 1);

bool valid(int index) {
    return index >= 0 && index < kSysColorCount;
}

} // namespace

COLORREF defaultSysColor(int index) {
    return valid(index) ? kDefaultScheme[size_t(index)] : 0;
}

COLORREF sysColor(int index) {
    return valid(index) ? sys().gdi->sysColors[size_t(index)] : 0;
}

HBRUSH sysColorBrush(int index) {
    return valid(index) ? gdiState().stock.sysColorBrushes[size_t(index)] : 0;
}

void setSysColor(int index, COLORREF color) {
    if (!valid(index))
        return;
    // Only the colour's red, green and blue: Windows 3.1 keeps no palette
    // index or flag in a system colour.
    color &= 0x00FFFFFF;
    GdiState& s = gdiState();
    s.sysColors[size_t(index)] = color;
    if (Brush* b = s.objects.get<Brush>(s.stock.sysColorBrushes[size_t(index)])) {
        b->log.lbColor = color;
        b->colorPattern.reset();
        b->monoPattern.reset();
    }
}

} // namespace win16::gdi

extern "C" DWORD WINAPI GetSysColor(int nDspElement) {
    return win16::gdi::sysColor(nDspElement);
}
