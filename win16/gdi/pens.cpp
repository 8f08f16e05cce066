// Pens: CreatePen. Lines themselves are drawn in lines.cpp.
#include <algorithm>

#include "gdi/objects.h"
#include "gdi/state.h"

using namespace win16::gdi;

extern "C" HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF clrref) {
    if (fnPenStyle < PS_SOLID || fnPenStyle > PS_INSIDEFRAME)
        return 0;
    Pen p;
    p.log.lopnStyle = UINT(fnPenStyle);
    // A width of 0 is one pixel, as on a display.
    p.log.lopnWidth = POINT{std::max(nWidth, 0), 0};
    p.log.lopnColor = clrref;
    return gdiState().objects.add(win16::HandleKind::Pen, p);
}
