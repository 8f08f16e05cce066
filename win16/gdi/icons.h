// Icons as GDI draws them (DrawIcon): a colour picture and an AND mask.
// Whoever loads icons (LoadIcon, CreateIcon) makes them with createIcon
// and frees them with destroyIcon. systemIcon gives the handle of a system
// icon (IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION,
// IDI_ASTERISK), the same one every time, for LoadIcon(NULL, ...);
// standardIcon gives their pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>
#include <windows.h>

namespace win16::gdi {

struct Icon {
    int width = 32;
    int height = 32;
    // Where the mask is 1 the screen shows through, XORed with the colour
    // pixel (black there for a transparent pixel); where it is 0 the colour
    // pixel replaces the screen. Both row by row, width × height; colours
    // are 0x00RRGGBB.
    std::vector<uint8_t> mask;
    std::vector<uint32_t> color;
};

class IconTable {
  public:
    HICON add(Icon icon);
    const Icon* find(HICON icon) const;
    // False for an unknown handle; a system icon stays (and gives true).
    bool remove(HICON icon);
    HICON system(WORD id);

  private:
    std::unordered_map<HICON, Icon> icons_;
    std::unordered_map<WORD, HICON> system_;
};

HICON createIcon(Icon icon);
bool destroyIcon(HICON icon);
const Icon* findIcon(HICON icon);
// 0 for an id that is not a system icon's.
HICON systemIcon(WORD id);

// The picture of a system icon, by its IDI_ number (32512 …); nullopt for
// other numbers.
std::optional<Icon> standardIcon(WORD id);

} // namespace win16::gdi
