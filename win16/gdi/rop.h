// Raster operations on pixel indices. A ternary raster operation (the high
// word of a BitBlt ROP code) is a truth table over pattern P, source S and
// destination D: bit (P·4 + S·2 + D) of its index byte is the result for
// those input bits. A binary one (SetROP2, R2_BLACK 1 … R2_WHITE 16) is the
// table over P·2 + D held in (mode − 1). Both are applied bit by bit to the
// 4-bit VGA index (or the 1-bit monochrome one).
#pragma once

#include <array>
#include <cstddef>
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

// A ternary operation tabulated for 4-bit inputs, [p << 8 | s << 4 | d],
// so that a blit looks each pixel up instead of evaluating the table.
class Rop3Table {
  public:
    explicit Rop3Table(uint8_t index) {
        for (int p = 0; p < 16; ++p)
            for (int s = 0; s < 16; ++s)
                for (int d = 0; d < 16; ++d)
                    table_[size_t(p << 8 | s << 4 | d)] =
                        applyRop3(index, uint8_t(p), uint8_t(s), uint8_t(d)) & 15;
    }
    uint8_t operator()(uint8_t p, uint8_t s, uint8_t d) const {
        return table_[size_t((p & 15) << 8 | (s & 15) << 4 | (d & 15))];
    }

  private:
    std::array<uint8_t, 4096> table_{};
};

inline bool rop3UsesSource(uint8_t index) {
    return ((index >> 2) ^ index) & 0x33;
}
inline bool rop3UsesPattern(uint8_t index) {
    return ((index >> 4) ^ index) & 0x0F;
}
inline bool rop3UsesDestination(uint8_t index) {
    return ((index >> 1) ^ index) & 0x55;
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
