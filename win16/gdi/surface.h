// A surface: the pixels a DC draws on (the screen or a memory DC's bitmap)
// together with the pixels it may touch. Drawing code works in surface
// coordinates: the screen's for screen DCs, the bitmap's for memory DCs.
#pragma once

#include <array>
#include <cstdint>
#include <windows.h>

#include "gdi/dc.h"
#include "gdi/pattern.h"
#include "gdi/palette.h"
#include "gdi/region.h"

namespace win16::gdi {

struct Surface {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool mono = false;
    POINT origin{0, 0}; // device (0, 0) in surface coordinates
    RECT clipBounds{0, 0, 0, 0};

    // Where it may draw, in surface coordinates, within the surface: the
    // DC's visible region itself where nothing narrows it (a surface lives
    // for one drawing call, while its DC does), else a region of its own.
    const Region& clip() const { return sharedClip_ ? *sharedClip_ : ownClip_; }
    void setClip(Region r) {
        ownClip_ = std::move(r);
        sharedClip_ = nullptr;
        clipBounds = ownClip_.bounds();
    }
    void shareClip(const Region& r) {
        sharedClip_ = &r;
        clipBounds = r.bounds();
    }
    // Narrows the clip to a rectangle.
    void restrictClip(const RECT& r) {
        if (sharedClip_)
            ownClip_ = *sharedClip_;
        sharedClip_ = nullptr;
        ownClip_.intersect(r);
        clipBounds = ownClip_.bounds();
    }

    bool valid() const { return pixels != nullptr; }
    uint8_t mask() const { return mono ? 1 : 15; }
    bool inBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool mayDraw(int x, int y) const {
        return x >= clipBounds.left && x < clipBounds.right && y >= clipBounds.top &&
               y < clipBounds.bottom && clip().contains(x, y);
    }
    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // The pixel's index: 0..15 on colour surfaces, 0..1 on monochrome ones.
    uint8_t read(int x, int y) const {
        uint32_t v = pixels[size_t(y) * size_t(width) + size_t(x)];
        return mono ? (v ? 1 : 0) : indexOfPixel(v);
    }
    void write(int x, int y, uint8_t index) {
        at(x, y) = mono ? pixelOfMono(index & 1) : pixelOfIndex(index);
    }
    // The index a solid colour (pen, text, background) takes here.
    uint8_t solid(COLORREF c) const { return mono ? monoOf(c) : nearestIndex(c); }

  private:
    const Region* sharedClip_ = nullptr;
    Region ownClip_;
};

// The surface a DC draws on, clipped by the window manager's region, the
// application's clip region and the surface's own edges. Invalid when the
// DC has nothing to draw on.
Surface drawSurface(DeviceContext& dc);
// The same surface for reading, as a BitBlt source: the whole of it,
// whatever the clipping (Windows reads a screen source outside the
// window's visible part too).
Surface sourceSurface(DeviceContext& dc);

Pattern realizeBrush(HBRUSH brush, const DCAttributes& a, bool mono);
Pattern solidPattern(uint8_t index);

// Applies ternary operation `rop` (index byte) over `r` (surface
// coordinates) within the clip, with `pattern` as P and no source.
void fillSurfaceRect(Surface& s, RECT r, const Pattern& pattern, uint8_t rop);

} // namespace win16::gdi
