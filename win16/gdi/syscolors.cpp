// The system colours: the "Windows Default" scheme of the Windows 3.1
// Control Panel, on a VGA (every colour one of its 16, so none dithers).
#include <array>

#include "gdi/gdi.h"
#include "gdi/state.h"

namespace win16::gdi {

namespace {

// ORDER: COLOR_SCROLLBAR (0) … COLOR_BTNHIGHLIGHT (20).
constexpr std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1> kDefaultScheme = {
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

} // namespace

COLORREF sysColor(int index) {
    if (index < 0 || size_t(index) >= kDefaultScheme.size())
        return 0;
    return kDefaultScheme[size_t(index)];
}

HBRUSH sysColorBrush(int index) {
    if (index < 0 || size_t(index) >= kDefaultScheme.size())
        return 0;
    return gdiState().stock.sysColorBrushes[size_t(index)];
}

} // namespace win16::gdi

extern "C" DWORD WINAPI GetSysColor(int nDspElement) {
    return win16::gdi::sysColor(nDspElement);
}
