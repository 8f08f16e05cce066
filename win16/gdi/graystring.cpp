// GrayString: text (or whatever an output function draws) shown grayed.
// The text is drawn black on white into a monochrome bitmap of cx × cy,
// half of its ink is removed in a checkerboard (pixels where x + y is odd
// in the destination's coordinates), and the rest is painted with the
// brush, or in the DC's text colour when no brush is given. Pixels
// without ink are left unchanged.
#include <cstring>
#include <vector>

#include "gdi/state.h"
#include "gdi/surface.h"
#include "gdi/text.h"
#include "user/message.h"

using namespace win16::gdi;

namespace {

using OutputProc = BOOL(CALLBACK*)(HDC, LPARAM, int);

// lParam carries the string when there is no output function, as a
// pointer token (user/message.h: a pointer does not fit a 32-bit lParam).
LPCSTR stringOf(LPARAM lParam) {
    return win16::user::paramPointer<const char>(lParam);
}

BOOL grayOutput(HDC hdc, HBRUSH hbr, FARPROC gsprc, LPARAM lParam, LPCSTR text, int cch, int x,
                int y, int cx, int cy) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return FALSE;
    if (!gsprc && !text)
        return FALSE;
    if (!gsprc && cch <= 0)
        cch = int(std::strlen(text));
    if (cx == 0 && cy == 0) {
        if (gsprc)
            return FALSE; // nothing to measure
        cx = textWidth(hdc, text, cch);
        cy = selectedFont(*dc).metrics().tmHeight;
    }
    if (cx <= 0 || cy <= 0)
        return TRUE;

    // Draw into a monochrome bitmap with the DC's font.
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bitmap = CreateBitmap(cx, cy, 1, 1, nullptr);
    if (!mem || !bitmap) {
        DeleteDC(mem);
        DeleteObject(bitmap);
        return FALSE;
    }
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    HGDIOBJ oldFont = SelectObject(mem, dc->attr.font);
    PatBlt(mem, 0, 0, cx, cy, WHITENESS);
    SetTextColor(mem, RGB(0, 0, 0));
    SetBkMode(mem, TRANSPARENT);
    BOOL drawn = TRUE;
    if (gsprc)
        drawn = reinterpret_cast<OutputProc>(reinterpret_cast<void (*)()>(gsprc))(mem, lParam, cch);
    else
        TextOut(mem, 0, 0, text, cch);
    std::vector<uint32_t> ink;
    if (Bitmap* b = gdiState().objects.get<Bitmap>(bitmap))
        ink = b->pixels;
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    if (!drawn)
        return FALSE;

    dc = findDC(hdc); // the output function may have drawn elsewhere
    if (!dc)
        return FALSE;
    Surface s = drawSurface(*dc);
    if (!s.valid() || ink.size() != size_t(cx) * size_t(cy))
        return FALSE;
    Pattern paint =
        hbr ? realizeBrush(hbr, dc->attr, s.mono) : solidPattern(s.solid(dc->attr.textColor));
    if (paint.hollow)
        return TRUE;
    POINT at = toDevice(dc->attr, x, y);
    at.x += s.origin.x;
    at.y += s.origin.y;
    for (int iy = 0; iy < cy; ++iy)
        for (int ix = 0; ix < cx; ++ix) {
            int px = at.x + ix, py = at.y + iy;
            if (ink[size_t(iy) * size_t(cx) + size_t(ix)] != 0 || ((px + py) & 1))
                continue;
            if (s.mayDraw(px, py) && paint.drawn(px, py))
                s.write(px, py, paint.at(px, py));
        }
    return TRUE;
}

} // namespace

namespace win16::gdi {

BOOL grayText(HDC hdc, HBRUSH hbr, const char* text, int cch, int x, int y, int cx, int cy) {
    return grayOutput(hdc, hbr, nullptr, 0, text, cch, x, y, cx, cy);
}

} // namespace win16::gdi

extern "C" BOOL WINAPI GrayString(HDC hdc, HBRUSH hbr, FARPROC gsprc, LPARAM lParam, int cch, int x,
                                  int y, int cx, int cy) {
    return grayOutput(hdc, hbr, gsprc, lParam, gsprc ? nullptr : stringOf(lParam), cch, x, y, cx,
                      cy);
}
