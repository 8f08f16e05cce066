// Mapping modes and origins: how logical coordinates become device ones.
//
// device = (logical - window origin) * viewport extent / window extent
//          + viewport origin
//
// MM_TEXT is one logical unit a pixel, y downwards. The metric and English
// modes use the display's physical size (GetDeviceCaps HORZSIZE, VERTSIZE),
// y upwards. MM_ISOTROPIC and MM_ANISOTROPIC keep the extents they find (no
// call sets extents, so they start at one to one).
#include <algorithm>
#include <cmath>

#include "gdi/dc.h"
#include "gdi/devicecaps.h"

using namespace win16::gdi;

namespace win16::gdi {

namespace {

int scale(int v, int num, int den) {
    if (num == den)
        return v;
    return int(std::lround(double(v) * num / den));
}

} // namespace

POINT toDevice(const DCAttributes& a, int x, int y) {
    return POINT{scale(x - a.windowOrg.x, a.viewportExt.cx, a.windowExt.cx) + a.viewportOrg.x,
                 scale(y - a.windowOrg.y, a.viewportExt.cy, a.windowExt.cy) + a.viewportOrg.y};
}

POINT toLogical(const DCAttributes& a, int x, int y) {
    return POINT{scale(x - a.viewportOrg.x, a.windowExt.cx, a.viewportExt.cx) + a.windowOrg.x,
                 scale(y - a.viewportOrg.y, a.windowExt.cy, a.viewportExt.cy) + a.windowOrg.y};
}

int toDeviceDX(const DCAttributes& a, int dx) {
    return scale(dx, a.viewportExt.cx, a.windowExt.cx);
}
int toDeviceDY(const DCAttributes& a, int dy) {
    return scale(dy, a.viewportExt.cy, a.windowExt.cy);
}
int toLogicalDX(const DCAttributes& a, int dx) {
    return scale(dx, a.windowExt.cx, a.viewportExt.cx);
}
int toLogicalDY(const DCAttributes& a, int dy) {
    return scale(dy, a.windowExt.cy, a.viewportExt.cy);
}

RECT toDeviceRect(const DCAttributes& a, const RECT& r) {
    POINT p1 = toDevice(a, r.left, r.top), p2 = toDevice(a, r.right, r.bottom);
    return RECT{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x),
                std::max(p1.y, p2.y)};
}

} // namespace win16::gdi

extern "C" {

int WINAPI SetMapMode(HDC hdc, int fnMapMode) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || fnMapMode < MM_TEXT || fnMapMode > MM_ANISOTROPIC)
        return 0;
    DCAttributes& a = dc->attr;
    int old = a.mapMode;
    a.mapMode = fnMapMode;
    // Logical units per viewport of the whole screen, for the fixed modes:
    // tenths and hundredths of a millimetre, hundredths and thousandths of
    // an inch, twentieths of a point.
    const double mm[2] = {double(deviceCaps(kCapHorzSize)), double(deviceCaps(kCapVertSize))};
    auto set = [&](double unitsPerMm) {
        a.windowExt =
            SIZE{int(std::lround(mm[0] * unitsPerMm)), int(std::lround(mm[1] * unitsPerMm))};
        a.viewportExt = SIZE{deviceCaps(HORZRES), -deviceCaps(VERTRES)};
    };
    switch (fnMapMode) {
        case MM_TEXT:
            a.windowExt = SIZE{1, 1};
            a.viewportExt = SIZE{1, 1};
            break;
        case MM_LOMETRIC: set(10.0); break;
        case MM_HIMETRIC: set(100.0); break;
        case MM_LOENGLISH: set(100.0 / 25.4); break;
        case MM_HIENGLISH: set(1000.0 / 25.4); break;
        case MM_TWIPS: set(1440.0 / 25.4); break;
        default: break; // MM_ISOTROPIC, MM_ANISOTROPIC: extents unchanged
    }
    return old;
}

int WINAPI GetMapMode(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? dc->attr.mapMode : 0;
}

DWORD WINAPI SetWindowOrg(HDC hdc, int nXOrigin, int nYOrigin) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return 0;
    POINT old = dc->attr.windowOrg;
    dc->attr.windowOrg = POINT{nXOrigin, nYOrigin};
    return DWORD(MAKELONG(old.x, old.y));
}

DWORD WINAPI GetWindowOrg(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? DWORD(MAKELONG(dc->attr.windowOrg.x, dc->attr.windowOrg.y)) : 0;
}

DWORD WINAPI SetViewportOrg(HDC hdc, int nXOrigin, int nYOrigin) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return 0;
    POINT old = dc->attr.viewportOrg;
    dc->attr.viewportOrg = POINT{nXOrigin, nYOrigin};
    return DWORD(MAKELONG(old.x, old.y));
}

DWORD WINAPI GetViewportOrg(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? DWORD(MAKELONG(dc->attr.viewportOrg.x, dc->attr.viewportOrg.y)) : 0;
}

} // extern "C"
