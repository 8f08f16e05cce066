/*
 * Matches colours to the sixteen display colours, or to black and white, as one index or as an 8 ×
 * 8 dither cell. A COLORREF to be matched is first tested for the PALETTEINDEX form, then turned
 * into 0x00RRGGBB. Exact palette colours come from a table built at compile time, others from a
 * search. The dither functions work out how many of the 64 cells the second colour gets, and the
 * thresholds pick which.
 */
#include "gdi/palette.h"

#include <limits>

namespace win16::gdi {

// The top byte is dropped, so a PALETTEINDEX value must be caught before it gets here; its index
// would otherwise be read as red.
uint32_t rgbOf(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

COLORREF colorRefOf(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

namespace {

constexpr int channel(uint32_t rgb, int shift) {
    return int((rgb >> shift) & 0xFF);
}

long distance2(uint32_t a, uint32_t b) {
    long d = 0;
    for (int shift : {16, 8, 0}) {
        long c = channel(a, shift) - channel(b, shift);
        d += c * c;
    }
    return d;
}

uint8_t nearestOfRgb(uint32_t rgb) {
    uint8_t best = 0;
    long bestD = std::numeric_limits<long>::max();
    for (int i = 0; i < kPaletteSize; ++i) {
        long d = distance2(rgb, kVgaPalette[size_t(i)]);
        if (d < bestD) {
            bestD = d;
            best = uint8_t(i);
        }
    }
    return best;
}

// The level of a channel value among those the palette uses, or -1.
constexpr int level(int v) {
    switch (v) {
        case 0x00: return 0;
        case 0x80: return 1;
        case 0xC0: return 2;
        case 0xFF: return 3;
        default: return -1;
    }
}

// Exact palette colours by their channel levels: 4 × 4 × 4 entries, -1
// where no palette colour has those levels.
constexpr std::array<int8_t, 64> exactTable() {
    std::array<int8_t, 64> index{};
    for (int8_t& i : index)
        i = -1;
    for (int i = 0; i < kPaletteSize; ++i) {
        uint32_t p = kVgaPalette[size_t(i)];
        // Each level takes two bits of the key: light grey has levels 2, 2, 2, so its key is 2 *
        // 16 + 2 * 4 + 2 = 42.
        int key = level(channel(p, 16)) * 16 + level(channel(p, 8)) * 4 + level(channel(p, 0));
        index[size_t(key)] = int8_t(i);
    }
    return index;
}

constexpr std::array<int8_t, 64> kExact = exactTable();

constexpr std::array<std::array<uint8_t, 8>, 8> kBayer8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// A colour given as PALETTEINDEX(i) names palette entry i directly.
bool paletteIndexed(COLORREF c) {
    return (c >> 24) == 0x01;
}

} // namespace

uint8_t nearestIndex(COLORREF c) {
    if (paletteIndexed(c))
        return uint8_t(c & 0x0F);
    return indexOfPixel(rgbOf(c));
}

uint8_t indexOfPixel(uint32_t rgb) {
    int r = level(channel(rgb, 16)), g = level(channel(rgb, 8)), b = level(channel(rgb, 0));
    // Known levels alone do not make a palette colour: 0xC08000 has levels 2, 1, 0 but finds -1 in
    // the table and goes on to the search.
    if (r >= 0 && g >= 0 && b >= 0) {
        int8_t i = kExact[size_t(r * 16 + g * 4 + b)];
        if (i >= 0)
            return uint8_t(i);
    }
    return nearestOfRgb(rgb & 0xFFFFFF);
}

uint8_t monoOf(COLORREF c) {
    uint32_t rgb = paletteIndexed(c) ? kVgaPalette[c & 0x0F] : rgbOf(c);
    return channel(rgb, 16) + channel(rgb, 8) + channel(rgb, 0) > 384 ? 1 : 0;
}

// Each value 0..63 occurs once in the table, so testing threshold < n picks exactly n of the 64
// cells. The masks also wrap negative coordinates: x = -1 reads column 7.
int ditherThreshold(int x, int y) {
    return kBayer8[size_t(y & 7)][size_t(x & 7)];
}

DitherCell ditherColor(COLORREF c) {
    DitherCell cell{};
    uint8_t first = nearestIndex(c);
    uint32_t target = paletteIndexed(c) ? kVgaPalette[first] : rgbOf(c);
    uint32_t p1 = kVgaPalette[first];
    if (p1 == target) { // a palette colour: no mix comes closer than itself
        for (auto& row : cell)
            row.fill(first);
        return cell;
    }
    // The second colour is the one whose mix with the first comes closest
    // to the target; `fraction` (0..64) is how much of it the mix holds.
    uint8_t second = first;
    int fraction = 0;
    // The errors below are 64 times too large, so this squared distance is scaled by 64 * 64 to
    // match. The largest sum, 3 * (255 * 64)² = 799027200, fits a 32-bit long.
    long bestD = distance2(target, p1) * 64 * 64;
    for (int j = 0; j < kPaletteSize; ++j) {
        if (j == first)
            continue;
        uint32_t p2 = kVgaPalette[size_t(j)];
        // The first colour keeps at least half the cells. For 0x400000 that is black; dark red at
        // f = 32 gives 128 * 32 = 64 * 64, no error, so half the cells become dark red.
        for (int f = 1; f <= 32; ++f) {
            long d = 0;
            for (int shift : {16, 8, 0}) {
                long mix = long(channel(p1, shift)) * (64 - f) + long(channel(p2, shift)) * f;
                long e = long(channel(target, shift)) * 64 - mix;
                d += e * e;
            }
            if (d < bestD) {
                bestD = d;
                second = uint8_t(j);
                fraction = f;
            }
        }
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cell[size_t(y)][size_t(x)] = ditherThreshold(x, y) < fraction ? second : first;
    return cell;
}

// Adding 382 rounds the white share to the nearest 64th: light grey sums to 576, and (576 * 64 +
// 382) / 765 = 48, so three quarters of the cells are white.
DitherCell ditherMono(COLORREF c) {
    DitherCell cell{};
    uint32_t rgb = paletteIndexed(c) ? kVgaPalette[c & 0x0F] : rgbOf(c);
    int sum = channel(rgb, 16) + channel(rgb, 8) + channel(rgb, 0); // 0..765
    // White share of the mix, 0..64; pure black and white stay solid.
    int white = (sum * 64 + 382) / 765;
    if (sum == 0)
        white = 0;
    else if (sum == 765)
        white = 64;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cell[size_t(y)][size_t(x)] = ditherThreshold(x, y) < white ? 1 : 0;
    return cell;
}

} // namespace win16::gdi
