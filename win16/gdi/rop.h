// Raster operations on pixel indices. A ternary raster operation (the high
// word of a BitBlt ROP code) is a truth table over pattern P, source S and
// destination D: bit (P·4 + S·2 + D) of its index byte is the result for
// those input bits. A binary one (SetROP2, R2_BLACK 1 … R2_WHITE 16) is the
// table over P·2 + D held in (mode − 1). Both are applied bit by bit to the
// 4-bit VGA index (or the 1-bit monochrome one).
#pragma once

#include <cstdint>
#include <windows.h>

namespace win16::gdi {

inline uint8_t rop3Index(DWORD rop) {
    return uint8_t((rop >> 16) & 0xFF);
}

inline uint8_t applyRop3(uint8_t index, uint8_t p, uint8_t s, uint8_t d) {
    uint8_t result = 0;
    for (int i = 0; i < 8; ++i)
        if (index & (1 << i))
            result |= uint8_t((i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d));
    return result;
}

inline bool rop3UsesSource(uint8_t index) {
    return ((index >> 2) ^ index) & 0x33;
}
inline bool rop3UsesPattern(uint8_t index) {
    return ((index >> 4) ^ index) & 0x0F;
}

inline bool validRop2(int mode) {
    return mode >= R2_BLACK && mode <= R2_WHITE;
}

// The ternary operation that does what binary `mode` does (the source
// ignored), so pens and brushes share the ternary code path.
inline uint8_t rop3OfRop2(int mode) {
    int table = (mode - 1) & 15;
    uint8_t index = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if (table & (1 << (p * 2 + d)))
            index |= uint8_t(1 << i);
    }
    return index;
}

} // namespace win16::gdi
