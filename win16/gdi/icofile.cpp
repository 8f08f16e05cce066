// Icon files: reading the image Windows 3.1 would take, writing one
// (gdi/icofile.h).
#include "gdi/icofile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gdi/palette.h"

namespace win16::gdi {

namespace {

// Side of the icon both public functions work with: reading stretches its chosen image to this
// size, writing puts out a single image of it, and distance() measures candidates against it.
constexpr int kIconSize = 32;
constexpr size_t kDirectoryBytes = 6;
// One entry per image follows the directory. Of its fields only the byte count (at 8) and the file
// offset (at 12) are read here.
constexpr size_t kEntryBytes = 16;
constexpr uint32_t kInfoHeaderBytes = 40;
// More images than any icon file has; a count above it is a damaged file.
constexpr size_t kMostImages = 64;
// Limits the width, and the height without its mask, so the row and pixel products computed from
// them stay small.
constexpr int kLargestSide = 256;

// Little-endian, without a bounds check: the caller must know that at + 1 lies inside the view.
// The uint8_t casts keep a byte of 0x80 or more from sign-extending where char is signed.
uint16_t word(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t dword(std::string_view b, size_t at) {
    return uint32_t(word(b, at)) | uint32_t(word(b, at + 2)) << 16;
}
int32_t sdword(std::string_view b, size_t at) {
    return int32_t(dword(b, at));
}

// Bytes of one bitmap row of `width` pixels at `bits` a pixel.
size_t rowBytes(int width, int bits) {
    // Rows are padded to whole 32-bit units: 32 pixels at 1 bit take 4 bytes, 33 take 8, and 32 at
    // 4 bits take 16.
    return (size_t(width) * size_t(bits) + 31) / 32 * 4;
}

// A decoded candidate. The depth is kept beside the pixels because distance() ranks by it after
// decoding has flattened every image to 32-bit colours.
struct Image {
    int width = 0, height = 0, bits = 0;
    Icon icon; // at the image's own size
};

// One image of the file: a DIB of twice the icon's height. False with
// `why` when it cannot be read.
bool readImage(std::string_view file, size_t offset, size_t size, Image* out, std::string* why) {
    // Comparing size with what remains after offset avoids the sum offset + size, which could wrap
    // where size_t has 32 bits. The first test keeps the subtraction from going below zero.
    if (offset > file.size() || size > file.size() - offset) {
        *why = "an image lies past the end of the file";
        return false;
    }
    std::string_view img = file.substr(offset, size);
    if (img.size() >= 8 && img.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        *why = "its image is PNG-compressed, which Windows 3.1 cannot read";
        return false;
    }
    // The length is tested first, so the header fields read below are in bounds. A longer header
    // is accepted; the colour table is then looked for after its stated length.
    if (img.size() < kInfoHeaderBytes || dword(img, 0) < kInfoHeaderBytes) {
        *why = "an image does not start with a BITMAPINFOHEADER of 40 bytes";
        return false;
    }
    uint32_t headerBytes = dword(img, 0);
    int32_t width = sdword(img, 4), doubleHeight = sdword(img, 8);
    int planes = word(img, 12), bits = word(img, 14);
    uint32_t compression = dword(img, 16), used = dword(img, 32);
    if (width < 1 || width > kLargestSide || doubleHeight < 2 || doubleHeight > 2 * kLargestSide ||
        doubleHeight % 2) {
        *why = "an image's size (" + std::to_string(width) + " x " + std::to_string(doubleHeight) +
               " with its mask) is not that of an icon of 1 to 256 pixels a side";
        return false;
    }
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        *why = "an image has " + std::to_string(planes) + " planes of " + std::to_string(bits) +
               " bits (expected 1 plane of 1, 4, 8, 24 or 32)";
        return false;
    }
    if (compression != 0) {
        *why = "an image is compressed (expected BI_RGB)";
        return false;
    }
    int height = doubleHeight / 2;
    // A zero count in the header means the full table, so 16 entries at 4 bits. Deeper images are
    // taken to have no table.
    size_t colors = bits <= 8 ? (used ? size_t(used) : size_t(1) << bits) : 0;
    if (bits <= 8 && colors > (size_t(1) << bits)) {
        *why = "an image's colour table has " + std::to_string(colors) + " entries for " +
               std::to_string(bits) + " bits a pixel";
        return false;
    }
    // The colour rows come first, then the 1-bit mask rows. A 32 x 32 image at 4 bits with a
    // 40-byte header needs 40 + 64 + 512 + 128 = 744 bytes.
    size_t xorRow = rowBytes(width, bits), andRow = rowBytes(width, 1);
    size_t need =
        size_t(headerBytes) + colors * 4 + xorRow * size_t(height) + andRow * size_t(height);
    // Once this passes, the pixel loops can index img without further checks.
    if (headerBytes > img.size() || need > img.size()) {
        *why = "an image is cut short (" + std::to_string(img.size()) + " bytes of " +
               std::to_string(need) + ")";
        return false;
    }
    size_t table = headerBytes, xorBits = table + colors * 4,
           andBits = xorBits + xorRow * size_t(height);
    // Table entries are stored blue, green, red, unused, and become 0x00RRGGBB. A pixel may name
    // an entry past a shortened table; it turns black instead of reading pixel data as a colour.
    auto tableColor = [&](size_t i) -> uint32_t {
        if (i >= colors)
            return 0;
        size_t at = table + i * 4;
        return uint32_t(uint8_t(img[at + 2])) << 16 | uint32_t(uint8_t(img[at + 1])) << 8 |
               uint8_t(img[at]);
    };
    out->width = width;
    out->height = height;
    out->bits = bits;
    out->icon.width = width;
    out->icon.height = height;
    out->icon.mask.assign(size_t(width) * size_t(height), 0);
    out->icon.color.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        // Bottom row first.
        size_t xr = xorBits + xorRow * size_t(height - 1 - y);
        size_t ar = andBits + andRow * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t c = 0;
            // The leftmost pixel is the top bit of its byte; a set mask bit lets the screen show
            // through.
            bool transparent = (uint8_t(img[ar + size_t(x) / 8]) >> (7 - x % 8)) & 1;
            switch (bits) {
                case 1:
                    c = tableColor((uint8_t(img[xr + size_t(x) / 8]) >> (7 - x % 8)) & 1);
                    break;
                case 4:
                    // Two pixels share a byte, the even x in the high half.
                    c = tableColor((uint8_t(img[xr + size_t(x) / 2]) >> (x % 2 ? 0 : 4)) & 15);
                    break;
                case 8: c = tableColor(uint8_t(img[xr + size_t(x)])); break;
                default: {
                    size_t at = xr + size_t(x) * size_t(bits / 8);
                    c = uint32_t(uint8_t(img[at + 2])) << 16 | uint32_t(uint8_t(img[at + 1])) << 8 |
                        uint8_t(img[at]);
                    // A 32-bit image's alpha: what is clear shows the screen.
                    if (bits == 32 && uint8_t(img[at + 3]) < 128)
                        transparent = true, c = 0;
                    break;
                }
            }
            size_t i = size_t(y) * size_t(width) + size_t(x);
            out->icon.mask[i] = transparent ? 1 : 0;
            out->icon.color[i] = c;
        }
    }
    return true;
}

// How far an image is from what Windows 3.1 on a VGA wants: its size
// first, then its depth (16 colours best, then 256, 2, more).
int distance(const Image& i) {
    int size = std::abs(i.width - kIconSize) + std::abs(i.height - kIconSize);
    int depth = i.bits == 4 ? 0 : i.bits == 8 ? 1 : i.bits == 1 ? 2 : 3;
    // Depth scores 0 to 3, so the factor 4 lets it decide only between equal sizes: 32 x 32 at 24
    // bits scores 3, while 48 x 48 at 4 bits scores 128.
    return size * 4 + depth;
}

// An icon of another size stretched to 32 × 32, each pixel the nearest.
Icon stretched(const Icon& from) {
    if (from.width == kIconSize && from.height == kIconSize)
        return from;
    Icon to;
    to.width = to.height = kIconSize;
    to.mask.resize(kIconSize * kIconSize);
    to.color.resize(kIconSize * kIconSize);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // Integer division rounds down, so the source stays in range: from a width of 16, x =
            // 31 takes column 15; from 64, x = 5 takes column 10.
            size_t src = size_t(y * from.height / kIconSize) * size_t(from.width) +
                         size_t(x * from.width / kIconSize);
            to.mask[size_t(y * kIconSize + x)] = from.mask[src];
            to.color[size_t(y * kIconSize + x)] = from.color[src];
        }
    return to;
}

void putWord(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}
void putDword(std::string& s, uint32_t v) {
    putWord(s, uint16_t(v & 0xFFFF));
    putWord(s, uint16_t(v >> 16));
}

} // namespace

std::optional<Icon> readIconFile(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Icon> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxIconFileBytes)
        return fail("it is " + std::to_string(bytes.size()) + " bytes, more than the " +
                    std::to_string(kMaxIconFileBytes) + " an icon file can be");
    // Type 2 passes here so that a cursor file gets its own message below.
    if (bytes.size() < kDirectoryBytes || word(bytes, 0) != 0 || word(bytes, 2) == 0 ||
        word(bytes, 2) > 2)
        return fail("expected an icon directory (0, 1, a count) at its start");
    if (word(bytes, 2) == 2)
        return fail("it is a cursor file, not an icon");
    size_t count = word(bytes, 4);
    if (count == 0)
        return fail("it holds no image");
    if (count > kMostImages)
        return fail("it says it holds " + std::to_string(count) + " images, more than " +
                    std::to_string(kMostImages));
    if (bytes.size() < kDirectoryBytes + count * kEntryBytes)
        return fail("its directory of " + std::to_string(count) + " images is cut short");
    std::optional<Image> best;
    std::string firstWhy;
    for (size_t i = 0; i < count; ++i) {
        size_t entry = kDirectoryBytes + i * kEntryBytes;
        Image image;
        std::string why;
        // Size and depth come from the image's own header, not from what the directory entry says
        // of them.
        if (!readImage(bytes, dword(bytes, entry + 12), dword(bytes, entry + 8), &image, &why)) {
            // An unreadable image is skipped, not fatal. The first reason is kept for the case
            // where none can be read.
            if (firstWhy.empty())
                firstWhy = why;
            continue;
        }
        // Strictly less, so of equally good images the earliest in the file wins.
        if (!best || distance(image) < distance(*best))
            best = std::move(image);
    }
    if (!best)
        return fail(firstWhy);
    return stretched(best->icon);
}

std::string writeIconFile(const Icon& icon) {
    // Brings any size to 32 x 32, which the fixed loops below index by. The icon's mask and color
    // must hold width × height elements.
    Icon i = stretched(icon);
    size_t xorRow = rowBytes(kIconSize, 4), andRow = rowBytes(kIconSize, 1);
    // 40 + 64 + (16 + 4) * 32 = 744 bytes; this must equal what is appended after the directory
    // entry.
    uint32_t imageBytes =
        uint32_t(kInfoHeaderBytes + 16 * 4 + (xorRow + andRow) * size_t(kIconSize));
    std::string s;
    putWord(s, 0);
    putWord(s, 1); // an icon
    putWord(s, 1); // one image
    s += char(kIconSize);
    s += char(kIconSize);
    s += char(16); // colours
    s += char(0);
    putWord(s, 1);
    putWord(s, 4);
    putDword(s, imageBytes);
    // The image follows the single entry directly, at offset 22.
    putDword(s, uint32_t(kDirectoryBytes + kEntryBytes));
    putDword(s, kInfoHeaderBytes);
    putDword(s, kIconSize);
    // Twice the height, since the mask rows count too; readImage halves it again.
    putDword(s, 2 * kIconSize);
    putWord(s, 1);
    putWord(s, 4);
    putDword(s, 0); // BI_RGB
    putDword(s, uint32_t((xorRow + andRow) * size_t(kIconSize)));
    for (int k = 0; k < 4; ++k)
        putDword(s, 0); // resolution, colours used and important: all
    // The sizes above count 16 entries of 4 bytes, so the palette must have exactly 16. Blue goes
    // first.
    for (uint32_t c : kVgaPalette) {
        s += char(c & 0xFF);
        s += char((c >> 8) & 0xFF);
        s += char((c >> 16) & 0xFF);
        s += char(0);
    }
    // Bottom row first, as readImage expects. Both kinds of row (16 and 4 bytes) are already
    // multiples of 4, so no padding is written.
    for (int y = kIconSize - 1; y >= 0; --y)
        for (int x = 0; x < kIconSize; x += 2) {
            auto index = [&](int px) {
                return indexOfPixel(i.color[size_t(y * kIconSize + px)] & 0xFFFFFF);
            };
            // Each index has to fit 4 bits, or it would spill into its neighbour's half.
            s += char(index(x) << 4 | index(x + 1));
        }
    for (int y = kIconSize - 1; y >= 0; --y)
        for (int x = 0; x < kIconSize; x += 8) {
            uint8_t b = 0;
            for (int k = 0; k < 8; ++k)
                if (i.mask[size_t(y * kIconSize + x + k)])
                    b = uint8_t(b | 0x80 >> k);
            s += char(b);
        }
    return s;
}

} // namespace win16::gdi
