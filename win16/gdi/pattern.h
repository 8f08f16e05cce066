// A brush as it draws: its 8 × 8 cell of pixel indices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace win16::gdi {

// A brush as it draws on one surface: 8 × 8 indices aligned to the
// surface's (0, 0), and which of them are drawn at all (hatched brushes in
// TRANSPARENT mode leave their gaps alone).
struct Pattern {
    bool hollow = true;
    // Every cell drawn, all with index[0] (a brush of a pure colour): what
    // most fills use, done without looking at the cells.
    bool uniform = false;
    std::array<uint8_t, 64> index{};
    std::array<bool, 64> opaque{};
    uint8_t at(int x, int y) const { return index[size_t((y & 7) * 8 + (x & 7))]; }
    bool drawn(int x, int y) const { return opaque[size_t((y & 7) * 8 + (x & 7))]; }
};

} // namespace win16::gdi
