// The DC's drawing attributes: text and background colours, background
// mode and the binary raster operation of pens.
#include "gdi/dc.h"
#include "gdi/rop.h"

using namespace win16::gdi;

namespace {

// The colours are kept as given (GetTextColor returns what was set); the
// display's nearest colour is taken when drawing.
constexpr COLORREF kInvalidColor = 0x80000000;

} // namespace

extern "C" {

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return kInvalidColor;
    COLORREF old = dc->attr.textColor;
    dc->attr.textColor = clrref;
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? dc->attr.textColor : 0;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return kInvalidColor;
    COLORREF old = dc->attr.bkColor;
    dc->attr.bkColor = clrref;
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? dc->attr.bkColor : 0;
}

int WINAPI SetBkMode(HDC hdc, int fnBkMode) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE))
        return 0;
    int old = dc->attr.bkMode;
    dc->attr.bkMode = fnBkMode;
    return old;
}

int WINAPI GetBkMode(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? dc->attr.bkMode : 0;
}

int WINAPI SetROP2(HDC hdc, int fnDrawMode) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !validRop2(fnDrawMode))
        return 0;
    int old = dc->attr.rop2;
    dc->attr.rop2 = fnDrawMode;
    return old;
}

} // extern "C"
