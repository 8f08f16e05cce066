// The application's clipping: IntersectClipRect, ExcludeClipRect and
// GetClipBox. The window manager's region (screen DCs) and the surface's
// edges always clip as well.
#include <algorithm>
#include <windows.h>

#include "gdi/dc.h"
#include "gdi/surface.h"

using namespace win16::gdi;

namespace {

// Everything a 16-bit coordinate can reach.
const RECT kEverything{-32768, -32768, 32767, 32767};

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int regionType(const Region& r) {
    if (r.empty())
        return NULLREGION;
    RECT b = r.bounds();
    long area = 0;
    for (const RECT& piece : r.rects())
        area += long(piece.right - piece.left) * (piece.bottom - piece.top);
    return area == long(b.right - b.left) * (b.bottom - b.top) ? SIMPLEREGION : COMPLEXREGION;
}

int resultingType(DeviceContext& dc) {
    Surface s = drawSurface(dc);
    return s.valid() ? regionType(s.clip()) : NULLREGION;
}

} // namespace

extern "C" {

int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                             int nBottomRect) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return ERROR;
    RECT r = toDeviceRect(dc->attr, RECT{nLeftRect, nTopRect, nRightRect, nBottomRect});
    if (!dc->attr.clip)
        dc->attr.clip = Region(r);
    else
        dc->attr.clip->intersect(r);
    return resultingType(*dc);
}

int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return ERROR;
    RECT r = toDeviceRect(dc->attr, RECT{nLeftRect, nTopRect, nRightRect, nBottomRect});
    if (!dc->attr.clip)
        dc->attr.clip = Region(kEverything);
    dc->attr.clip->subtract(r);
    return resultingType(*dc);
}

// The smallest rectangle around what the DC may draw on, in logical
// coordinates.
int WINAPI GetClipBox(HDC hdc, RECT FAR* lprc) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lprc)
        return ERROR;
    Surface s = drawSurface(*dc);
    if (!s.valid() || s.clip().empty()) {
        *lprc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    RECT b = s.clip().bounds();
    POINT p1 = toLogical(dc->attr, b.left - s.origin.x, b.top - s.origin.y);
    POINT p2 = toLogical(dc->attr, b.right - s.origin.x, b.bottom - s.origin.y);
    *lprc = RECT{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x),
                 std::max(p1.y, p2.y)};
    return regionType(s.clip());
}

} // extern "C"
