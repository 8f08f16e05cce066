// CreateBitmap and CreateCompatibleBitmap.
#include "gdi/bitmap.h"

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/state.h"

using namespace win16::gdi;

namespace win16::gdi {

namespace {

bool usableSize(int width, int height) {
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
           long(width) * long(height) <= kMaxBitmapPixels;
}

// Bytes in one scan line of one plane: rows are padded to whole words.
size_t rowBytes(int width, int bits) {
    return size_t((width * bits + 15) / 16) * 2;
}

bool bit(const uint8_t* row, int x) {
    return (row[x / 8] & (0x80 >> (x % 8))) != 0;
}

// The pixels of `lpvBits` in one of the layouts CreateBitmap takes:
//   1 plane, 1 bit:   monochrome, 1 = white;
//   4 planes, 1 bit:  the VGA's own format, each scan line holding its
//                     blue, green, red and intensity planes in turn;
//   1 plane, 4 bits:  two pixels a byte, high nibble first, each a palette
//                     index (0 black … 7 light grey, 8 dark grey … 15 white);
//   1 plane, 24 or 32 bits: blue, green, red (and an unused byte), taken
//                     to the nearest palette colour.
// Scan lines run from the top, each padded to a whole word.
std::vector<uint32_t> decodeBits(int width, int height, int planes, int bits, const uint8_t* src) {
    std::vector<uint32_t> px(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        uint32_t* out = &px[size_t(y) * size_t(width)];
        if (planes == 1 && bits == 1) {
            const uint8_t* row = src + size_t(y) * rowBytes(width, 1);
            for (int x = 0; x < width; ++x)
                out[x] = pixelOfMono(bit(row, x) ? 1 : 0);
        } else if (planes == 4 && bits == 1) {
            size_t plane = rowBytes(width, 1);
            const uint8_t* row = src + size_t(y) * plane * 4;
            for (int x = 0; x < width; ++x) {
                int b = bit(row, x), g = bit(row + plane, x), r = bit(row + 2 * plane, x),
                    i = bit(row + 3 * plane, x);
                out[x] = pixelOfIndex(uint8_t(r | g << 1 | b << 2 | i << 3));
            }
        } else if (planes == 1 && bits == 4) {
            const uint8_t* row = src + size_t(y) * rowBytes(width, 4);
            for (int x = 0; x < width; ++x) {
                uint8_t pair = row[x / 2];
                out[x] = pixelOfIndex(uint8_t(x % 2 ? pair & 15 : pair >> 4));
            }
        } else {
            int bytes = bits / 8;
            const uint8_t* row = src + size_t(y) * rowBytes(width, bits);
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = row + size_t(x) * size_t(bytes);
                out[x] = pixelOfIndex(nearestIndex(RGB(p[2], p[1], p[0])));
            }
        }
    }
    return px;
}

bool knownFormat(int planes, int bits) {
    return (planes == 1 && (bits == 1 || bits == 4 || bits == 24 || bits == 32)) ||
           (planes == 4 && bits == 1);
}

} // namespace

HBITMAP createBitmapObject(int width, int height, bool mono, std::vector<uint32_t> pixels) {
    if (!usableSize(width, height) || pixels.size() != size_t(width) * size_t(height))
        return 0;
    Bitmap b;
    b.width = width;
    b.height = height;
    b.mono = mono;
    b.planes = mono ? 1 : 4;
    b.bitsPixel = 1;
    b.pixels = std::move(pixels);
    return gdiState().objects.add(win16::HandleKind::Bitmap, std::move(b));
}

} // namespace win16::gdi

extern "C" {

// A size of 0 gives the 1 × 1 monochrome stock bitmap, as Windows does.
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits,
                            const void FAR* lpvBits) {
    GdiState& s = gdiState();
    if (nWidth == 0 || nHeight == 0)
        return s.stock.defaultBitmap;
    int planes = int(cbPlanes), bits = int(cbBits);
    if (!usableSize(nWidth, nHeight) || !knownFormat(planes, bits))
        return 0;
    bool mono = planes == 1 && bits == 1;
    std::vector<uint32_t> pixels =
        lpvBits ? decodeBits(nWidth, nHeight, planes, bits, static_cast<const uint8_t*>(lpvBits))
                : std::vector<uint32_t>(size_t(nWidth) * size_t(nHeight), 0);
    HBITMAP h = createBitmapObject(nWidth, nHeight, mono, std::move(pixels));
    if (Bitmap* b = s.objects.get<Bitmap>(h)) {
        b->planes = planes;
        b->bitsPixel = bits;
    }
    return h;
}

// Compatible with the DC's surface: the display's colour format, except
// for a memory DC holding a monochrome bitmap, which gives a monochrome
// one (as on Windows, where a fresh memory DC's bitmap is monochrome).
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return 0;
    GdiState& s = gdiState();
    if (nWidth == 0 || nHeight == 0)
        return s.stock.defaultBitmap;
    bool mono = false;
    if (dc->kind == DeviceContext::Kind::Memory)
        if (Bitmap* selected = s.objects.get<Bitmap>(dc->attr.bitmap))
            mono = selected->mono;
    if (!usableSize(nWidth, nHeight))
        return 0;
    return createBitmapObject(nWidth, nHeight, mono,
                              std::vector<uint32_t>(size_t(nWidth) * size_t(nHeight), 0));
}

} // extern "C"
