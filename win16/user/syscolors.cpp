// SetSysColors: new system colours, WM_SYSCOLORCHANGE to every top-level
// window and everything repainted in them; and WIN.INI's [colors] read as
// Windows starts (user/syscolors.h).
#include "user/syscolors.h"

#include <cctype>

#include "gdi/gdi.h"
#include "kernel/profile.h"
#include "user/internal.h"

namespace win16::user {

std::string profileColorText(COLORREF color) {
    return std::to_string(GetRValue(color)) + " " + std::to_string(GetGValue(color)) + " " +
           std::to_string(GetBValue(color));
}

std::optional<COLORREF> parseProfileColor(std::string_view text) {
    int parts[3];
    size_t i = 0;
    auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    for (int& part : parts) {
        blanks();
        size_t start = i;
        int value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
               i - start < 3)
            value = value * 10 + (text[i++] - '0');
        if (i == start || value > 255)
            return std::nullopt;
        if (i < text.size() && text[i] != ' ' && text[i] != '\t')
            return std::nullopt;
        part = value;
    }
    blanks();
    if (i != text.size())
        return std::nullopt;
    return RGB(parts[0], parts[1], parts[2]);
}

void loadSysColors() {
    // One read of WIN.INI for all the keys, as Windows reads it once.
    kernel::ProfileText winIni = kernel::readProfile("WIN.INI");
    for (const ColorKey& k : kColorKeys)
        if (std::optional<std::string> value = winIni.value("colors", k.key))
            if (std::optional<COLORREF> c = parseProfileColor(*value))
                gdi::setSysColor(k.index, *c);
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// Changes `cDspElements` system colours (indexes COLOR_SCROLLBAR …
// COLOR_BTNHIGHLIGHT; others are passed over), tells every top-level
// window with WM_SYSCOLORCHANGE, and has the whole screen repainted: every
// window's frame and client area, and the desktop.
void WINAPI SetSysColors(int cDspElements, const int FAR* lpnDspElements,
                         const COLORREF FAR* lpdwRgbValues) {
    if (cDspElements <= 0 || !lpnDspElements || !lpdwRgbValues)
        return;
    for (int i = 0; i < cDspElements; ++i)
        gdi::setSysColor(lpnDspElements[i], lpdwRgbValues[i]);
    for (HWND h : topLevelWindows())
        if (window(h))
            sendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
    // The whole screen is painted again: what lies under a CS_SAVEBITS
    // window (the Color dialog itself, as its OK applies the colours) is
    // drawn anew too, so the bits saved there are of the old colours and
    // may not come back when the window goes.
    userState().savedBits.clear();
    exposeRegion(desktop(),
                 gdi::Region{RECT{0, 0, userState().screenWidth, userState().screenHeight}});
}

} // extern "C"
