// Brushes: solid, hatched, pattern and hollow, and how each one draws on
// a colour or a monochrome surface.
#include <algorithm>

#include "gdi/objects.h"
#include "gdi/state.h"
#include "gdi/surface.h"

using namespace win16::gdi;

namespace win16::gdi {

namespace {

// The hatch styles of CreateBrushIndirect with BS_HATCHED.
enum Hatch {
    kHatchHorizontal = 0, // -----
    kHatchVertical = 1,   // |||||
    kHatchFDiagonal = 2,  // \\\\\ (down from left to right)
    kHatchBDiagonal = 3,  // ///// (up from left to right)
    kHatchCross = 4,      // +++++
    kHatchDiagCross = 5,  // xxxxx
};

bool hatchInk(int style, int x, int y) {
    bool h = y == 7, v = x == 7, f = x == y, b = x + y == 7;
    switch (style) {
        case kHatchHorizontal: return h;
        case kHatchVertical: return v;
        case kHatchFDiagonal: return f;
        case kHatchBDiagonal: return b;
        case kHatchCross: return h || v;
        case kHatchDiagCross: return f || b;
        default: return false;
    }
}

} // namespace

Pattern realizeBrush(HBRUSH handle, const DCAttributes& a, bool mono) {
    Pattern p;
    Brush* brush = gdiState().objects.get<Brush>(handle);
    if (!brush)
        return p;
    auto solidOf = [&](COLORREF c) { return mono ? monoOf(c) : nearestIndex(c); };
    switch (brush->log.lbStyle) {
        case BS_SOLID: {
            std::optional<Pattern>& cache = mono ? brush->monoPattern : brush->colorPattern;
            if (!cache) {
                DitherCell cell =
                    mono ? ditherMono(brush->log.lbColor) : ditherColor(brush->log.lbColor);
                Pattern& q = cache.emplace();
                q.hollow = false;
                q.uniform = true;
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        q.index[size_t(y * 8 + x)] = cell[size_t(y)][size_t(x)];
                        q.uniform = q.uniform && q.index[size_t(y * 8 + x)] == q.index[0];
                    }
                q.opaque.fill(true);
            }
            return *cache;
        }
        case BS_HATCHED: {
            // Lines in the brush's colour; the gaps in the background colour,
            // or left alone in TRANSPARENT mode.
            uint8_t ink = solidOf(brush->log.lbColor), paper = solidOf(a.bkColor);
            p.hollow = false;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool on = hatchInk(brush->log.lbHatch, x, y);
                    p.index[size_t(y * 8 + x)] = on ? ink : paper;
                    p.opaque[size_t(y * 8 + x)] = on || a.bkMode == OPAQUE;
                }
            return p;
        }
        case BS_PATTERN: {
            // A monochrome pattern draws its black in the text colour and its
            // white in the background colour on a colour surface.
            uint8_t ink = solidOf(a.textColor), paper = solidOf(a.bkColor);
            p.hollow = false;
            for (size_t i = 0; i < 64; ++i) {
                uint32_t v = brush->pattern[i];
                if (brush->patternMono)
                    p.index[i] = mono ? (v ? 1 : 0) : (v ? paper : ink);
                else
                    p.index[i] = mono ? monoOf(colorRefOf(v)) : indexOfPixel(v);
            }
            p.opaque.fill(true);
            return p;
        }
        default: return p; // BS_NULL, and styles the display does not offer
    }
}

} // namespace win16::gdi

extern "C" {

HBRUSH WINAPI CreateSolidBrush(COLORREF clrref) {
    Brush b;
    b.log.lbStyle = BS_SOLID;
    b.log.lbColor = clrref;
    return gdiState().objects.add(win16::HandleKind::Brush, b);
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbmp) {
    GdiState& s = gdiState();
    Bitmap* bitmap = s.objects.get<Bitmap>(hbmp);
    if (!bitmap)
        return 0;
    Brush b;
    b.log.lbStyle = BS_PATTERN;
    b.log.lbHatch = int(hbmp);
    b.patternMono = bitmap->mono;
    // The first 8 × 8 pixels, repeated when the bitmap is smaller.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b.pattern[size_t(y * 8 + x)] =
                bitmap->pixels[size_t((y % bitmap->height) * bitmap->width + x % bitmap->width)];
    return s.objects.add(win16::HandleKind::Brush, b);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* lplb) {
    if (!lplb)
        return 0;
    switch (lplb->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(lplb->lbColor);
        case BS_PATTERN: return CreatePatternBrush(HBITMAP(lplb->lbHatch));
        case BS_NULL:
        case BS_HATCHED: {
            if (lplb->lbStyle == BS_HATCHED && (lplb->lbHatch < 0 || lplb->lbHatch > 5))
                return 0;
            Brush b;
            b.log = *lplb;
            if (b.log.lbStyle == BS_NULL)
                b.log.lbColor = 0;
            return gdiState().objects.add(win16::HandleKind::Brush, b);
        }
        default: return 0;
    }
}

} // extern "C"
