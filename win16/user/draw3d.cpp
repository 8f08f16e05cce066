// The Windows 3.1 look of the system's controls.
#include "user/draw3d.h"

#include <algorithm>

#include "gdi/gdi.h"

namespace win16::user::draw3d {

namespace {

// Builds the controls' look from solid fills, later ones painted over earlier ones, so the order
// of calls matters. The button faces are made of one-pixel strips, framedFace puts a frame round a
// face, and glyphButton lays part of a system bitmap on top. Right and bottom edges are exclusive
// throughout, and empty or inverted rectangles draw nothing in the fill and frame helpers.
void fillXY(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
    if (right <= left || bottom <= top)
        return;
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, gdi::sysColorBrush(colorIndex));
}

// Where the glyph of a 17 × 17 framed system bitmap lies: a 7 × 7 picture
// at (5, 5), one pixel further down and right in the pressed forms.
constexpr int kGlyphAt = 5;
// One more than kGlyphSize, so the copy takes in the glyph in its shifted position too.
constexpr int kGlyphArea = 8;
constexpr int kGlyphSize = 7;

} // namespace

void fillColor(HDC dc, const RECT& r, int colorIndex) {
    fillXY(dc, r.left, r.top, r.right, r.bottom, colorIndex);
}

void fillBrush(HDC dc, const RECT& r, HBRUSH brush) {
    if (r.right > r.left && r.bottom > r.top)
        FillRect(dc, &r, brush);
}

void frameColor(HDC dc, const RECT& r, int colorIndex) {
    if (r.right > r.left && r.bottom > r.top)
        FrameRect(dc, &r, gdi::sysColorBrush(colorIndex));
}

void raisedFace(HDC dc, const RECT& r) {
    fillColor(dc, r, COLOR_BTNFACE);
    // The light lines stop one pixel short, leaving the top right and bottom left corners to the
    // shadow.
    fillXY(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
    fillXY(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
    fillXY(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNSHADOW);
    fillXY(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNSHADOW);
    // The inner shadow starts one pixel in, so the light line at the left keeps its full length.
    // In a 10 × 10 face, row 9 is dark from column 0 and row 8 from column 1.
    fillXY(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
    fillXY(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
}

void pressedFace(HDC dc, const RECT& r) {
    fillColor(dc, r, COLOR_BTNFACE);
    fillXY(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNSHADOW);
    fillXY(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNSHADOW);
}

void framedFace(HDC dc, const RECT& r, bool pressed) {
    frameColor(dc, r, COLOR_WINDOWFRAME);
    RECT face = r;
    InflateRect(&face, -1, -1);
    if (pressed)
        pressedFace(dc, face);
    else
        raisedFace(dc, face);
}

void systemBitmap(HDC dc, int bitmapId, int srcX, int srcY, int cx, int cy, int x, int y,
                  DWORD rop) {
    HBITMAP bm = LoadBitmap(0, MAKEINTRESOURCE(bitmapId));
    if (!bm)
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(dc, x, y, cx, cy, mem, srcX, srcY, rop);
    // The bitmap has to be out of the DC before it is deleted, so the old one goes back first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

void glyphButton(HDC dc, const RECT& r, int bitmapId, bool pressed) {
    framedFace(dc, r, pressed);
    int w = r.right - r.left, h = r.bottom - r.top;
    // The glyph needs 7 pixels and the frame one on each side, so 9 is the least; smaller buttons
    // stay blank.
    if (w < kGlyphSize + 2 || h < kGlyphSize + 2)
        return; // too small to carry the glyph
    int x = r.left + (w - kGlyphSize) / 2, y = r.top + (h - kGlyphSize) / 2;
    // Cut down so the copy never covers the right or bottom frame: at 17 × 17 it stays 8, at 9 × 9
    // it is 9 - 1 - 1 = 7.
    int area = std::min({kGlyphArea, int(r.right - 1 - x), int(r.bottom - 1 - y)});
    systemBitmap(dc, bitmapId, kGlyphAt, kGlyphAt, area, area, x, y);
}

int text(HDC dc, const std::string& s, RECT r, UINT format, bool enabled) {
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = 0;
    if (!enabled)
        oldColor = SetTextColor(dc, gdi::sysColor(COLOR_GRAYTEXT));
    int h = DrawText(dc, s.c_str(), int(s.size()), &r, format);
    if (!enabled)
        SetTextColor(dc, oldColor);
    // The DC's mode and colour are put back for the caller's next drawing.
    SetBkMode(dc, oldMode);
    return h;
}

RECT singleLineTextRect(HDC dc, const std::string& s, const RECT& r, UINT format) {
    // DT_CALCRECT measures without drawing. DT_NOPREFIX is carried over because it decides whether
    // an ampersand takes up width.
    UINT calc = (format & DT_NOPREFIX) | DT_SINGLELINE | DT_CALCRECT;
    RECT t{0, 0, 0, 0};
    DrawText(dc, s.c_str(), int(s.size()), &t, calc);
    int w = t.right - t.left, h = t.bottom - t.top;
    int x = r.left, y = r.top;
    if (format & DT_CENTER)
        x = r.left + (r.right - r.left - w) / 2;
    else if (format & DT_RIGHT)
        x = r.right - w;
    if (format & DT_VCENTER)
        y = r.top + (r.bottom - r.top - h) / 2;
    else if (format & DT_BOTTOM)
        y = r.bottom - h;
    return RECT{x, y, x + w, y + h};
}

} // namespace win16::user::draw3d
