// The character sets of the fonts: Windows ANSI (code page 1252) for the
// System font and the other ANSI fonts, the IBM PC set (code page 437) for
// the OEM (Terminal) font.
#pragma once

#include <cstdint>

namespace win16::gdi {

// The Unicode code point of a byte in each set; 0 where the set has no
// character (the font then shows its default character).
uint32_t unicodeOfAnsi(uint8_t ch);
uint32_t unicodeOfOem(uint8_t ch);

} // namespace win16::gdi
