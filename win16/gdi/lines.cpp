// Lines, rectangles and single pixels: MoveTo, LineTo, Rectangle,
// SetPixel and GetPixel. Pens draw in their colour's nearest display
// colour (pens are never dithered) combined with the destination by the
// DC's ROP2 mode; so do the gaps of styled pens, in the background colour,
// when the background mode is OPAQUE.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "gdi/rop.h"
#include "gdi/state.h"
#include "gdi/surface.h"

using namespace win16::gdi;

namespace {

constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

// On and off runs of the styled pens, in pixels, repeated along a line.
struct Dashes {
    std::array<int, 6> runs{};
    int count = 0;
};

Dashes dashesOf(int style) {
    switch (style) {
        case PS_DASH: return {{18, 6}, 2};
        case PS_DOT: return {{3, 3}, 2};
        case PS_DASHDOT: return {{9, 6, 3, 6}, 4};
        case PS_DASHDOTDOT: return {{9, 3, 3, 3, 3, 3}, 6};
        default: return {};
    }
}

struct Stroke {
    bool visible = false;
    int width = 1;
    int style = PS_SOLID;
    uint8_t ink = 0;
    uint8_t paper = 0;
    bool paintGaps = false;
    uint8_t rop = 0xF0;
};

Stroke strokeOf(DeviceContext& dc, const Surface& s) {
    Stroke st;
    Pen* pen = gdiState().objects.get<Pen>(dc.attr.pen);
    if (!pen || pen->log.lopnStyle == PS_NULL)
        return st;
    st.visible = true;
    st.width = std::max(1, std::abs(toDeviceDX(dc.attr, pen->log.lopnWidth.x)));
    // Only one-pixel pens have styles; wider ones draw solid.
    st.style = st.width == 1 ? int(pen->log.lopnStyle) : PS_SOLID;
    st.ink = s.solid(pen->log.lopnColor);
    st.paper = s.solid(dc.attr.bkColor);
    st.paintGaps = dc.attr.bkMode == OPAQUE;
    st.rop = rop3OfRop2(dc.attr.rop2);
    return st;
}

void plot(Surface& s, int x, int y, uint8_t index, uint8_t rop) {
    if (s.mayDraw(x, y))
        s.write(x, y, applyRop3(rop, index, 0, s.read(x, y)) & s.mask());
}

// The pixels of a line from (x0, y0) towards (x1, y1), the last point
// left out, as Bresenham steps them.
std::vector<POINT> linePoints(int x0, int y0, int x1, int y1) {
    std::vector<POINT> points;
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        points.push_back(POINT{x, y});
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return points;
}

// Draws one segment; `phase` carries the style's position along a figure.
void strokeLine(Surface& s, const Stroke& st, POINT from, POINT to, int& phase) {
    std::vector<POINT> points = linePoints(from.x, from.y, to.x, to.y);
    if (st.width > 1) {
        // A round pen: a disc of the pen's width at every point, each pixel
        // drawn once whatever the ROP2 mode. Offsets -(w-1)/2 … w/2 each
        // way are kept where they lie within the circle of diameter w
        // around the pen's centre, in doubled units (an even pen's centre
        // lies between pixels).
        int w = st.width, lo = -(w - 1) / 2, hi = w / 2, centre = w % 2 ? 0 : 1;
        std::vector<POINT> area;
        for (const POINT& p : points)
            for (int oy = lo; oy <= hi; ++oy)
                for (int ox = lo; ox <= hi; ++ox) {
                    int dx2 = 2 * ox - centre, dy2 = 2 * oy - centre;
                    if (dx2 * dx2 + dy2 * dy2 <= w * w)
                        area.push_back(POINT{p.x + ox, p.y + oy});
                }
        std::sort(area.begin(), area.end(), [](const POINT& a, const POINT& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        area.erase(
            std::unique(area.begin(), area.end(),
                        [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
            area.end());
        for (const POINT& p : area)
            plot(s, p.x, p.y, st.ink, st.rop);
        return;
    }
    Dashes dashes = dashesOf(st.style);
    int period = 0;
    for (int i = 0; i < dashes.count; ++i)
        period += dashes.runs[size_t(i)];
    for (const POINT& p : points) {
        bool on = true;
        if (period) {
            int at = phase % period;
            for (int i = 0; i < dashes.count; ++i) {
                if (at < dashes.runs[size_t(i)]) {
                    on = i % 2 == 0;
                    break;
                }
                at -= dashes.runs[size_t(i)];
            }
        }
        ++phase;
        if (on)
            plot(s, p.x, p.y, st.ink, st.rop);
        else if (st.paintGaps)
            plot(s, p.x, p.y, st.paper, st.rop);
    }
}

POINT surfacePoint(const DeviceContext& dc, const Surface& s, int x, int y) {
    POINT p = toDevice(dc.attr, x, y);
    return POINT{p.x + s.origin.x, p.y + s.origin.y};
}

} // namespace

extern "C" {

DWORD WINAPI MoveTo(HDC hdc, int nXPos, int nYPos) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return 0;
    POINT old = dc->attr.position;
    dc->attr.position = POINT{nXPos, nYPos};
    return DWORD(MAKELONG(old.x, old.y));
}

// From the current position to the point, which is left undrawn and
// becomes the current position.
BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return FALSE;
    Surface s = drawSurface(*dc);
    POINT from = dc->attr.position;
    dc->attr.position = POINT{nXEnd, nYEnd};
    if (!s.valid())
        return FALSE;
    Stroke st = strokeOf(*dc, s);
    if (st.visible) {
        int phase = 0;
        strokeLine(s, st, surfacePoint(*dc, s, from.x, from.y), surfacePoint(*dc, s, nXEnd, nYEnd),
                   phase);
    }
    return TRUE;
}

// The pen draws the border inside the rectangle's right and bottom edges
// (a pen wider than one pixel is centred on that border, or kept inside
// with PS_INSIDEFRAME, its corners square); the brush fills the inside.
// Both use the ROP2 mode. Without a pen the filled area is one pixel
// smaller to the right and below, as on Windows.
BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return FALSE;
    Surface s = drawSurface(*dc);
    if (!s.valid())
        return FALSE;
    RECT r = toDeviceRect(dc->attr, RECT{nLeftRect, nTopRect, nRightRect, nBottomRect});
    OffsetRect(&r, s.origin.x, s.origin.y);
    Stroke st = strokeOf(*dc, s);
    uint8_t rop = rop3OfRop2(dc->attr.rop2);
    Pattern brush = realizeBrush(dc->attr.brush, dc->attr, s.mono);
    if (!st.visible) {
        fillSurfaceRect(s, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, brush, rop);
        return TRUE;
    }
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return TRUE; // Windows draws nothing this small
    Pen* pen = gdiState().objects.get<Pen>(dc->attr.pen);
    int w = st.width;
    RECT outer = r;
    if (w > 1 && pen->log.lopnStyle != PS_INSIDEFRAME)
        outer = RECT{r.left - (w - 1) / 2, r.top - (w - 1) / 2, r.right + w / 2, r.bottom + w / 2};
    RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    if (inner.right > inner.left && inner.bottom > inner.top)
        fillSurfaceRect(s, inner, brush, rop);
    if (st.style == PS_SOLID || st.style == PS_INSIDEFRAME) {
        Pattern ink = solidPattern(st.ink);
        int innerTop = std::min(outer.top + w, outer.bottom);
        int innerBottom = std::max(outer.bottom - w, innerTop);
        fillSurfaceRect(s, RECT{outer.left, outer.top, outer.right, innerTop}, ink, st.rop);
        fillSurfaceRect(s, RECT{outer.left, innerBottom, outer.right, outer.bottom}, ink, st.rop);
        fillSurfaceRect(
            s, RECT{outer.left, innerTop, std::min(outer.left + w, outer.right), innerBottom}, ink,
            st.rop);
        fillSurfaceRect(
            s, RECT{std::max(outer.right - w, outer.left + w), innerTop, outer.right, innerBottom},
            ink, st.rop);
        return TRUE;
    }
    // A styled one-pixel pen walks the border clockwise.
    int phase = 0;
    POINT corners[5] = {{r.left, r.top},
                        {r.right - 1, r.top},
                        {r.right - 1, r.bottom - 1},
                        {r.left, r.bottom - 1},
                        {r.left, r.top}};
    for (int i = 0; i < 4; ++i)
        strokeLine(s, st, corners[i], corners[i + 1], phase);
    return TRUE;
}

// The colour actually set (the display's nearest), or -1 outside the clip.
COLORREF WINAPI SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return kInvalidColor;
    Surface s = drawSurface(*dc);
    if (!s.valid())
        return kInvalidColor;
    POINT p = surfacePoint(*dc, s, nXPos, nYPos);
    if (!s.mayDraw(p.x, p.y))
        return kInvalidColor;
    s.write(p.x, p.y, s.solid(clrref));
    return colorRefOf(s.at(p.x, p.y));
}

// -1 (CLR_INVALID) for a point outside the clip.
COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return kInvalidColor;
    Surface s = drawSurface(*dc);
    if (!s.valid())
        return kInvalidColor;
    POINT p = surfacePoint(*dc, s, nXPos, nYPos);
    if (!s.mayDraw(p.x, p.y))
        return kInvalidColor;
    return colorRefOf(s.at(p.x, p.y));
}

} // extern "C"
