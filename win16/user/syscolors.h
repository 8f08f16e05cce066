// SetSysColors, and the system colours as WIN.INI's [colors] keeps them:
// one key an element, its value three decimal numbers "R G B". Windows
// reads the section as it starts (loadSysColors); the Control Panel's
// Color writes it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace win16::user {

// The [colors] keys, in the order Windows 3.1 lists them (the order of a
// CONTROL.INI colour scheme's values), with the COLOR_ index each names.
struct ColorKey {
    const char* key;
    int index;
};
inline constexpr std::array<ColorKey, 21> kColorKeys = {{
    {"Background", COLOR_BACKGROUND},
    {"AppWorkspace", COLOR_APPWORKSPACE},
    {"Window", COLOR_WINDOW},
    {"WindowText", COLOR_WINDOWTEXT},
    {"Menu", COLOR_MENU},
    {"MenuText", COLOR_MENUTEXT},
    {"ActiveTitle", COLOR_ACTIVECAPTION},
    {"InactiveTitle", COLOR_INACTIVECAPTION},
    {"TitleText", COLOR_CAPTIONTEXT},
    {"ActiveBorder", COLOR_ACTIVEBORDER},
    {"InactiveBorder", COLOR_INACTIVEBORDER},
    {"WindowFrame", COLOR_WINDOWFRAME},
    {"Scrollbar", COLOR_SCROLLBAR},
    {"ButtonFace", COLOR_BTNFACE},
    {"ButtonShadow", COLOR_BTNSHADOW},
    {"ButtonText", COLOR_BTNTEXT},
    {"GrayText", COLOR_GRAYTEXT},
    {"Hilight", COLOR_HIGHLIGHT},
    {"HilightText", COLOR_HIGHLIGHTTEXT},
    {"InactiveTitleText", COLOR_INACTIVECAPTIONTEXT},
    {"ButtonHilight", COLOR_BTNHIGHLIGHT},
}};

// "R G B" for WIN.INI, and back: three numbers 0–255 between blanks;
// nullopt for anything else.
std::string profileColorText(COLORREF color);
std::optional<COLORREF> parseProfileColor(std::string_view text);

// Sets the system colours from WIN.INI's [colors]: each element whose key
// holds a colour takes it, the others keep the defaults. Nothing is sent
// or repainted: this is Windows starting.
void loadSysColors();

} // namespace win16::user
