/*
 * Gives each of the 256 byte values a base, an accent and a case weight in a table built at
 * compile time, then compares strings by scanning them once for each weight. weightOf decides the
 * weights, compareLevel makes one scan, and compareLevels runs the scans in order and stops at the
 * first that differs. The case mapping below does not use the table: it works by arithmetic on the
 * character codes, so a change to one set of letters has to be made in both places.
 */
#include "kernel/collation.h"

#include <array>
#include <cstdint>

namespace win16::kernel {

namespace {

struct Weight {
    uint16_t primary = 0;
    uint8_t accent = 0;
    uint8_t upper = 0;
};

// Groups of the first level, lowest first.
constexpr uint16_t controlBase = 0x0000;
constexpr uint16_t symbolBase = 0x0100;
constexpr uint16_t digitBase = 0x0200;
constexpr uint16_t letterBase = 0x0300;

// Each letter takes four first-level places so that Æ, ß and Þ can sort just
// after a, s and z.
constexpr uint16_t letter(char base) {
    // 'a' gives 0x300 and 'b' 0x304, which leaves 0x301 for Æ.
    return uint16_t(letterBase + (base - 'a') * 4);
}

// The base letter of the accented letters 0xC0-0xDF (upper case; the lower
// case forms are 0x20 above); 0 for the two symbols among them.
constexpr char latinBase(unsigned char c) {
    // Clearing bit 0x20 folds lower case onto upper, so 0xE9 is looked up as 0xC9 and gives 'e'.
    // The signs 0xD7 and 0xF7 reach the default and are weighed as symbols.
    switch (c & 0xDF) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC4:
        case 0xC5: return 'a';
        case 0xC7: return 'c';
        case 0xC8:
        case 0xC9:
        case 0xCA:
        case 0xCB: return 'e';
        case 0xCC:
        case 0xCD:
        case 0xCE:
        case 0xCF: return 'i';
        case 0xD0: return 'd'; // eth
        case 0xD1: return 'n';
        case 0xD2:
        case 0xD3:
        case 0xD4:
        case 0xD5:
        case 0xD6:
        case 0xD8: return 'o';
        case 0xD9:
        case 0xDA:
        case 0xDB:
        case 0xDC: return 'u';
        case 0xDD: return 'y';
        default: return 0;
    }
}

constexpr Weight weightOf(unsigned char c) {
    Weight w;
    if (c < 0x20 || c == 0x7F) {
        w.primary = uint16_t(controlBase + c);
    } else if (c >= '0' && c <= '9') {
        w.primary = uint16_t(digitBase + (c - '0'));
    } else if (c == 0xB9 || c == 0xB2 || c == 0xB3) { // superscript one, two, three
        // 0xB2 and 0xB3 yield 2 and 3 by subtraction; superscript one lies apart from them at 0xB9
        // and is set by hand.
        w.primary = uint16_t(digitBase + (c == 0xB9 ? 1 : c - 0xB0));
        w.accent = 1;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        w.primary = letter(char(c | 0x20));
        w.upper = c < 'a';
    } else if (c == 0xC6 || c == 0xE6) { // Æ æ
        w.primary = uint16_t(letter('a') + 1);
        w.upper = c == 0xC6;
    } else if (c == 0xDF) { // ß
        w.primary = uint16_t(letter('s') + 1);
    } else if (c == 0xDE || c == 0xFE) { // Þ þ
        w.primary = uint16_t(letter('z') + 1);
        w.upper = c == 0xDE;
    } else if (c == 0xFF) { // ÿ
        // This needs its own branch: folded by latinBase, 0xFF would land on 0xDF, the place of ß,
        // and get no base letter.
        w.primary = letter('y');
        w.accent = uint8_t((c & 0x1F) + 1);
    } else if (c >= 0xC0 && latinBase(c)) {
        w.primary = letter(latinBase(c));
        // The low five bits are the same for both cases, so é and É both get 9 + 1 = 10. The added
        // 1 keeps À, whose low bits are 0, apart from a plain A.
        w.accent = uint8_t((c & 0x1F) + 1);
        w.upper = c < 0xE0;
    } else {
        w.primary = uint16_t(symbolBase + c);
    }
    return w;
}

constexpr std::array<Weight, 256> makeWeights() {
    std::array<Weight, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = weightOf(static_cast<unsigned char>(c));
    return table;
}

constexpr std::array<Weight, 256> weights = makeWeights();
static_assert(weights['a'].primary < weights['B'].primary);
static_assert(weights['9'].primary < weights['a'].primary);
static_assert(weights['_'].primary < weights['0'].primary);
static_assert(weights[0xE9].primary == weights['e'].primary);

int sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

template <typename Key>
int compareLevel(std::string_view a, std::string_view b, Key key) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // The cast is needed where char is signed: a byte above 0x7F would otherwise be a negative
        // index.
        int ka = key(weights[static_cast<unsigned char>(a[i])]);
        int kb = key(weights[static_cast<unsigned char>(b[i])]);
        if (ka != kb)
            return sign(ka - kb);
    }
    // When one string is a prefix of the other, the shorter comes first: "ab" against "abc" gives
    // 0 - 1 = -1. Unequal lengths are thus settled in the first scan, and later scans see strings
    // of equal length.
    return sign(int(a.size() > n) - int(b.size() > n));
}

int compareLevels(std::string_view a, std::string_view b, bool withCase) {
    if (int r = compareLevel(a, b, [](Weight w) { return int(w.primary); }))
        return r;
    if (int r = compareLevel(a, b, [](Weight w) { return int(w.accent); }))
        return r;
    if (!withCase)
        return 0;
    if (int r = compareLevel(a, b, [](Weight w) { return int(w.upper); }))
        return r;
    return sign(a.compare(b));
}

} // namespace

// 0xFF is left out because 0x20 below it lies ß, a different letter.
unsigned char ansiUpper(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

unsigned char ansiLower(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ansiUpper(static_cast<unsigned char>(a[i])) !=
            ansiUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int collate(std::string_view a, std::string_view b) {
    return compareLevels(a, b, true);
}

// Accents still count here: "e" and "é" differ, while "é" and "É" are equal.
int collateIgnoreCase(std::string_view a, std::string_view b) {
    return compareLevels(a, b, false);
}

} // namespace win16::kernel
