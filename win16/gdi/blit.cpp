// Bit-block transfers: BitBlt, StretchBlt and PatBlt with any ternary
// raster operation (SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE,
// NOTSRCCOPY, NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY, PATPAINT,
// PATINVERT, DSTINVERT, BLACKNESS, WHITENESS and the other 241).
//
// Between formats the source is converted as Windows converts it:
//  - monochrome to colour: 0 (black) bits take the destination DC's text
//    colour and 1 (white) bits its background colour;
//  - colour to monochrome: pixels of the source DC's background colour
//    become white, all others black.
// Destination pixels whose source pixel lies outside the source bitmap
// (or off the screen) are left unchanged. Shrinking with StretchBlt keeps
// black, as the default BLACKONWHITE stretching mode does: the pixels that
// fall together are ANDed.
#include <algorithm>
#include <vector>

#include "gdi/rop.h"
#include "gdi/state.h"
#include "gdi/surface.h"

using namespace win16::gdi;

namespace {

// The source rectangle, read once (so that a blit within one surface
// reads it before writing) and converted to the destination's indices.
struct SourceCopy {
    int x = 0, y = 0, width = 0, height = 0; // surface coordinates of the source
    std::vector<uint8_t> index;
    std::vector<uint8_t> present; // 1 where the source has a pixel
    bool has(int sx, int sy) const { return present[size_t(sy * width + sx)] != 0; }
    uint8_t at(int sx, int sy) const { return index[size_t(sy * width + sx)]; }
};

SourceCopy readSource(DeviceContext& src, const Surface& s, RECT r, DeviceContext& dst,
                      const Surface& d) {
    SourceCopy copy;
    copy.x = r.left;
    copy.y = r.top;
    copy.width = r.right - r.left;
    copy.height = r.bottom - r.top;
    copy.index.assign(size_t(copy.width) * size_t(copy.height), 0);
    copy.present.assign(size_t(copy.width) * size_t(copy.height), 0);
    uint8_t ink = d.solid(dst.attr.textColor), paper = d.solid(dst.attr.bkColor);
    uint8_t srcPaper = s.solid(src.attr.bkColor);
    for (int y = 0; y < copy.height; ++y)
        for (int x = 0; x < copy.width; ++x) {
            int sx = r.left + x, sy = r.top + y;
            if (!s.inBounds(sx, sy))
                continue;
            uint8_t v = s.read(sx, sy);
            if (s.mono && !d.mono)
                v = v ? paper : ink;
            else if (!s.mono && d.mono)
                v = v == srcPaper ? 1 : 0;
            size_t i = size_t(y * copy.width + x);
            copy.index[i] = v;
            copy.present[i] = 1;
        }
    return copy;
}

BOOL transfer(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
              int ySrc, int wSrc, int hSrc, DWORD dwRop) {
    DeviceContext* dst = findDC(hdcDest);
    if (!dst)
        return FALSE;
    uint8_t rop = rop3Index(dwRop);
    Surface d = drawSurface(*dst);
    if (!d.valid())
        return FALSE;
    DeviceContext* src = nullptr;
    if (rop3UsesSource(rop)) {
        src = findDC(hdcSrc);
        if (!src)
            return FALSE;
    }

    // Destination rectangle in surface coordinates, and its direction.
    POINT dp = toDevice(dst->attr, xDest, yDest);
    int dw = toDeviceDX(dst->attr, wDest), dh = toDeviceDY(dst->attr, hDest);
    bool dFlipX = dw < 0, dFlipY = dh < 0;
    RECT dr{dp.x + std::min(dw, 0), dp.y + std::min(dh, 0), dp.x + std::max(dw, 0),
            dp.y + std::max(dh, 0)};
    OffsetRect(&dr, d.origin.x, d.origin.y);
    int adw = dr.right - dr.left, adh = dr.bottom - dr.top;
    if (adw == 0 || adh == 0)
        return TRUE;

    Pattern pattern;
    if (rop3UsesPattern(rop)) {
        pattern = realizeBrush(dst->attr.brush, dst->attr, d.mono);
        if (pattern.hollow)
            return TRUE; // a hollow brush paints nothing
    }

    if (!src) {
        fillSurfaceRect(d, dr, pattern, rop);
        return TRUE;
    }

    Surface s = sourceSurface(*src);
    if (!s.valid())
        return FALSE;
    POINT sp = toDevice(src->attr, xSrc, ySrc);
    int sw = toDeviceDX(src->attr, wSrc), sh = toDeviceDY(src->attr, hSrc);
    bool sFlipX = sw < 0, sFlipY = sh < 0;
    RECT sr{sp.x + std::min(sw, 0), sp.y + std::min(sh, 0), sp.x + std::max(sw, 0),
            sp.y + std::max(sh, 0)};
    OffsetRect(&sr, s.origin.x, s.origin.y);
    int asw = sr.right - sr.left, ash = sr.bottom - sr.top;
    if (asw == 0 || ash == 0)
        return TRUE;
    bool mirrorX = dFlipX != sFlipX, mirrorY = dFlipY != sFlipY;

    bool oneToOne = adw == asw && adh == ash && !mirrorX && !mirrorY;
    uint8_t mask = d.mask();
    bool usesPattern = rop3UsesPattern(rop);
    const Rop3Table& table = rop3Table(rop);
    bool usesDestination = rop3UsesDestination(rop);
    if (oneToOne && s.pixels != d.pixels) {
        // From another surface pixel for pixel (a bitmap onto the screen,
        // the commonest blit): nothing is overwritten before it is read, so
        // the source is read in place. Neighbouring pixels mostly hold the
        // same colour: the last one's index is kept.
        uint8_t ink = d.solid(dst->attr.textColor), paper = d.solid(dst->attr.bkColor);
        uint8_t srcPaper = s.solid(src->attr.bkColor);
        auto sourceIndex = [&](uint32_t pixel) {
            uint8_t v = s.mono ? (pixel ? 1 : 0) : indexOfPixel(pixel);
            if (s.mono && !d.mono)
                v = v ? paper : ink;
            else if (!s.mono && d.mono)
                v = v == srcPaper ? 1 : 0;
            return v;
        };
        // Without pattern and destination each result follows from its
        // source pixel alone.
        bool sourceOnly = !usesPattern && !usesDestination;
        auto resultOf = [&](uint32_t pixel) {
            uint8_t v = table(0, sourceIndex(pixel), 0) & mask;
            return d.mono ? pixelOfMono(v) : pixelOfIndex(v);
        };
        uint32_t lastPixel = 0;
        uint8_t lastIndex = sourceIndex(0);
        uint32_t lastResult = resultOf(0);
        for (const RECT& piece : d.clip().rects()) {
            RECT a = rectIntersection(piece, dr);
            for (int y = a.top; y < a.bottom; ++y) {
                int sy = sr.top + (y - dr.top);
                if (sy < 0 || sy >= s.height)
                    continue;
                const uint32_t* from = s.pixels + size_t(sy) * size_t(s.width);
                uint32_t* to = d.pixels + size_t(y) * size_t(d.width);
                for (int x = a.left; x < a.right; ++x) {
                    int sx = sr.left + (x - dr.left);
                    if (sx < 0 || sx >= s.width)
                        continue;
                    uint32_t pixel = from[sx];
                    if (sourceOnly) {
                        if (pixel != lastPixel) {
                            lastPixel = pixel;
                            lastResult = resultOf(pixel);
                        }
                        to[x] = lastResult;
                        continue;
                    }
                    if (usesPattern && !pattern.drawn(x, y))
                        continue;
                    if (pixel != lastPixel) {
                        lastPixel = pixel;
                        lastIndex = sourceIndex(pixel);
                    }
                    uint8_t p = usesPattern ? pattern.at(x, y) : 0;
                    uint8_t dv = usesDestination ? d.read(x, y) : 0;
                    d.write(x, y, table(p, lastIndex, dv) & mask);
                }
            }
        }
        return TRUE;
    }

    SourceCopy copy = readSource(*src, s, sr, *dst, d);

    // The source span [first, last) of destination column or row i.
    auto span = [](int i, int destLength, int srcLength, bool mirror, int& first, int& last) {
        first = int(long(i) * srcLength / destLength);
        last = std::max(first + 1, int(long(i + 1) * srcLength / destLength));
        if (mirror) {
            int f = srcLength - last, l = srcLength - first;
            first = f;
            last = l;
        }
    };

    for (const RECT& piece : d.clip().rects()) {
        RECT a = rectIntersection(piece, dr);
        for (int y = a.top; y < a.bottom; ++y) {
            int y0 = y - dr.top, y1 = y0 + 1;
            if (!oneToOne)
                span(y - dr.top, adh, ash, mirrorY, y0, y1);
            for (int x = a.left; x < a.right; ++x) {
                int x0 = x - dr.left, x1 = x0 + 1;
                if (!oneToOne)
                    span(x - dr.left, adw, asw, mirrorX, x0, x1);
                uint8_t sv = mask;
                bool any = false;
                if (oneToOne) {
                    any = copy.has(x0, y0);
                    sv = copy.at(x0, y0);
                } else {
                    for (int sy = y0; sy < y1; ++sy)
                        for (int sx = x0; sx < x1; ++sx)
                            if (copy.has(sx, sy)) {
                                sv &= copy.at(sx, sy);
                                any = true;
                            }
                }
                if (!any)
                    continue;
                if (usesPattern && !pattern.drawn(x, y))
                    continue;
                uint8_t p = usesPattern ? pattern.at(x, y) : 0;
                uint8_t dv = usesDestination ? d.read(x, y) : 0;
                d.write(x, y, table(p, sv, dv) & mask);
            }
        }
    }
    return TRUE;
}

} // namespace

extern "C" {

BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc,
                   int nXSrc, int nYSrc, DWORD dwRop) {
    // The source extent in its own logical units covers the same device
    // pixels as the destination's.
    DeviceContext* dst = findDC(hdcDest);
    DeviceContext* src = findDC(hdcSrc);
    if (!dst)
        return FALSE;
    int wSrc = nWidth, hSrc = nHeight;
    if (src) {
        wSrc = toLogicalDX(src->attr, toDeviceDX(dst->attr, nWidth));
        hSrc = toLogicalDY(src->attr, toDeviceDY(dst->attr, nHeight));
    }
    return transfer(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc, wSrc, hSrc,
                    dwRop);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                       int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc,
                       int nHeightSrc, DWORD dwRop) {
    return transfer(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest, hdcSrc,
                    nXOriginSrc, nYOriginSrc, nWidthSrc, nHeightSrc, dwRop);
}

// Only operations without a source; negative extents count from the
// other corner.
BOOL WINAPI PatBlt(HDC hdc, int nLeftRect, int nTopRect, int nwidth, int nheight, DWORD fdwRop) {
    if (rop3UsesSource(rop3Index(fdwRop)))
        return FALSE;
    return transfer(hdc, nLeftRect, nTopRect, nwidth, nheight, 0, 0, 0, nwidth, nheight, fdwRop);
}

} // extern "C"
