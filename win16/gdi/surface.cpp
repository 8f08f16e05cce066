#include "gdi/surface.h"

#include <algorithm>
#include <array>

#include "gdi/rop.h"
#include "gdi/state.h"

namespace win16::gdi {

namespace {

Surface baseSurface(DeviceContext& dc) {
    Surface s;
    GdiState& g = gdiState();
    if (dc.kind == DeviceContext::Kind::Screen) {
        s.pixels = g.screen.pixels.data();
        s.width = g.screen.width;
        s.height = g.screen.height;
        s.mono = false;
        s.origin = dc.origin;
    } else if (Bitmap* bitmap = g.objects.get<Bitmap>(dc.attr.bitmap)) {
        s.pixels = bitmap->pixels.data();
        s.width = bitmap->width;
        s.height = bitmap->height;
        s.mono = bitmap->mono;
    }
    return s;
}

// Every write to the screen comes through a surface made here: one that can
// draw anything counts as a change, which the window front end presents.
void countScreenChange(const Surface& s) {
    if (!s.clip().empty())
        ++gdiState().screen.changes;
}

} // namespace

Surface drawSurface(DeviceContext& dc) {
    Surface s = baseSurface(dc);
    if (!s.valid())
        return s;
    RECT whole{0, 0, s.width, s.height};
    if (dc.kind == DeviceContext::Kind::Screen) {
        RECT b = dc.visible.bounds();
        bool onScreen = b.left >= 0 && b.top >= 0 && b.right <= s.width && b.bottom <= s.height;
        if (onScreen && !dc.attr.clip) {
            s.shareClip(dc.visible);
            countScreenChange(s);
            return s;
        }
        Region visible = dc.visible;
        visible.intersect(whole);
        s.setClip(std::move(visible));
    } else {
        s.setClip(Region(whole));
    }
    if (dc.attr.clip) {
        Region app = *dc.attr.clip;
        app.offset(s.origin.x, s.origin.y);
        Region clip = s.clip();
        clip.intersect(app);
        s.setClip(std::move(clip));
    }
    if (dc.kind == DeviceContext::Kind::Screen)
        countScreenChange(s);
    return s;
}

Surface sourceSurface(DeviceContext& dc) {
    Surface s = baseSurface(dc);
    if (!s.valid())
        return s;
    s.setClip(Region(RECT{0, 0, s.width, s.height}));
    return s;
}

void fillSurfaceRect(Surface& s, RECT r, const Pattern& pattern, uint8_t rop) {
    bool usesPattern = rop3UsesPattern(rop);
    if (usesPattern && pattern.hollow)
        return; // a hollow brush paints nothing
    uint8_t mask = s.mask();
    bool usesDestination = rop3UsesDestination(rop);
    if (!usesDestination && (pattern.uniform || !usesPattern)) {
        // One value for every pixel.
        uint8_t v = applyRop3(rop, usesPattern ? pattern.index[0] : 0, 0, 0) & mask;
        uint32_t pixel = s.mono ? pixelOfMono(v) : pixelOfIndex(v);
        for (const RECT& piece : s.clip().rects()) {
            RECT a = rectIntersection(piece, r);
            if (a.left >= a.right)
                continue;
            for (int y = a.top; y < a.bottom; ++y) {
                uint32_t* line = &s.at(0, y);
                std::fill(line + a.left, line + a.right, pixel);
            }
        }
        return;
    }
    // Without the destination every pixel of the 8 × 8 cell has one result,
    // and a row of the cell whose eight pixels are all drawn with one value
    // (every row of a solid brush) fills a span of the surface at once.
    // Most fills are small (a frame's edges, a button's face), so this is
    // looked up in the operation's table rather than evaluated.
    const Rop3Table& table = rop3Table(rop);
    std::array<uint32_t, 64> result{};
    std::array<bool, 8> uniform{};
    if (!usesDestination) {
        for (size_t i = 0; i < 64; ++i) {
            uint8_t p = usesPattern ? pattern.index[i] : 0;
            uint8_t v = table(p, 0, 0) & mask;
            result[i] = s.mono ? pixelOfMono(v) : pixelOfIndex(v);
        }
        for (size_t row = 0; row < 8; ++row) {
            uniform[row] = true;
            for (size_t i = row * 8; i < row * 8 + 8; ++i)
                if ((usesPattern && !pattern.opaque[i]) || result[i] != result[row * 8])
                    uniform[row] = false;
        }
    }
    for (const RECT& piece : s.clip().rects()) {
        RECT a = rectIntersection(piece, r);
        if (a.left >= a.right)
            continue;
        for (int y = a.top; y < a.bottom; ++y) {
            if (!usesDestination) {
                size_t row = size_t(y & 7);
                uint32_t* line = &s.at(0, y);
                if (uniform[row]) {
                    std::fill(line + a.left, line + a.right, result[row * 8]);
                    continue;
                }
                for (int x = a.left; x < a.right; ++x)
                    if (!usesPattern || pattern.drawn(x, y))
                        line[x] = result[row * 8 + size_t(x & 7)];
                continue;
            }
            for (int x = a.left; x < a.right; ++x) {
                if (usesPattern && !pattern.drawn(x, y))
                    continue;
                uint8_t p = usesPattern ? pattern.at(x, y) : 0;
                s.write(x, y, table(p, 0, s.read(x, y)) & mask);
            }
        }
    }
}

Pattern solidPattern(uint8_t index) {
    Pattern p;
    p.hollow = false;
    p.uniform = true;
    p.index.fill(index);
    p.opaque.fill(true);
    return p;
}

} // namespace win16::gdi
