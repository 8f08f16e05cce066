// The colours of the VGA display: 16 fixed colours, as the Windows 3.1 VGA
// driver shows them.
//
// Every pixel of the screen and of a colour bitmap is one of these 16
// colours, kept as 0x00RRGGBB. Raster operations work on the colour's
// 4-bit index, as the planar VGA hardware does, so NOT turns light grey
// into dark grey and white XOR dark blue gives yellow, as on Windows 3.1.
// The index order is the Windows one (bit 0 red, bit 1 green, bit 2 blue,
// bit 3 intensity), which makes index 15 - i the inverse of colour i.
//
// Monochrome bitmaps hold only black (index 0) and white (index 1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <windows.h>

namespace win16::gdi {

inline constexpr int kPaletteSize = 16;

// 0x00RRGGBB of each index.
inline constexpr std::array<uint32_t, kPaletteSize> kVgaPalette = {
    0x000000, // 0 black
    0x800000, // 1 dark red
    0x008000, // 2 dark green
    0x808000, // 3 dark yellow
    0x000080, // 4 dark blue
    0x800080, // 5 dark magenta
    0x008080, // 6 dark cyan
    0xC0C0C0, // 7 light grey
    0x808080, // 8 dark grey
    0xFF0000, // 9 red
    0x00FF00, // 10 green
    0xFFFF00, // 11 yellow
    0x0000FF, // 12 blue
    0xFF00FF, // 13 magenta
    0x00FFFF, // 14 cyan
    0xFFFFFF, // 15 white
};

uint32_t rgbOf(COLORREF c); // COLORREF (0x00BBGGRR) to 0x00RRGGBB
COLORREF colorRefOf(uint32_t rgb);

// The index of the palette colour nearest to `c`; ties go to the lower index.
uint8_t nearestIndex(COLORREF c);
// The index of a pixel value; the value is expected to be a palette colour
// (any other value gets the nearest one).
uint8_t indexOfPixel(uint32_t rgb);
inline uint32_t pixelOfIndex(uint8_t index) {
    return kVgaPalette[index & 15];
}

// Monochrome: a colour is white (1) when it is brighter than half
// intensity (r + g + b above 384), so light grey becomes white and dark
// grey black.
uint8_t monoOf(COLORREF c);
inline uint32_t pixelOfMono(uint8_t bit) {
    return bit ? 0xFFFFFFu : 0u;
}

// The 8 × 8 ordered-dither threshold (0..63) used for brushes whose colour
// the display cannot show solid.
int ditherThreshold(int x, int y);

// A solid brush's colour as the VGA driver realizes it: an 8 × 8 pattern of
// palette indices, mixing the two palette colours that best approximate
// `c` (one solid colour when `c` is a palette colour). Row-major, [y][x].
using DitherCell = std::array<std::array<uint8_t, 8>, 8>;
DitherCell ditherColor(COLORREF c);
// The same for a monochrome destination: black and white mixed by intensity.
DitherCell ditherMono(COLORREF c);

} // namespace win16::gdi
