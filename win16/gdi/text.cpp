// Text output and measurement: TextOut, ExtTextOut, GetTextExtent and
// GetTextMetrics. Text is always placed by the top left of its first cell
// (TA_TOP | TA_LEFT) and drawn with the text colour whatever the ROP2 mode.
#include "gdi/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gdi/state.h"

namespace win16::gdi {

namespace {

// The line goes one row below the baseline when there is room for it: ascent 13 with descent 3
// gives row 14. With a descent of 1 it falls back to row 13, the last row of the cell.
int underlineRow(const TEXTMETRIC& tm) {
    return tm.tmAscent + (tm.tmDescent > 1 ? 1 : 0);
}
// Three tenths of the ascent above the baseline; the + 5 rounds to nearest. Ascent 13 gives (39 +
// 5) / 10 = 4, so row 9.
int strikeOutRow(const TEXTMETRIC& tm) {
    return tm.tmAscent - (tm.tmAscent * 3 + 5) / 10;
}

// Clipping is tested per pixel, so a row may be partly covered. A width of zero or less draws
// nothing.
void paintRow(Surface& s, int x, int y, int width, uint8_t index) {
    for (int i = 0; i < width; ++i)
        if (s.mayDraw(x + i, y))
            s.write(x + i, y, index);
}

} // namespace

// Realizing is put off until a font is first used, and the pointer is then kept in the Font
// object. A handle that names no live font gives the system font, so callers always have something
// to measure with.
const RealizedFont& selectedFont(DeviceContext& dc) {
    GdiState& g = gdiState();
    if (Font* font = g.objects.get<Font>(dc.attr.font)) {
        if (!font->realized)
            font->realized = &g.fonts.realize(font->log);
        return *font->realized;
    }
    return g.fonts.systemFont();
}

// Measures the whole run first, then fills, then draws the glyphs from left to right.
int paintText(DeviceContext& dc, Surface& s, POINT at, const char* text, int count,
              const int* advances, bool opaque) {
    const RealizedFont& font = selectedFont(dc);
    const TEXTMETRIC& tm = font.metrics();
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += advances ? advances[i] : font.advance(uint8_t(text[i]));
    // The whole background goes down before the first glyph. Filled cell by cell, it would wipe
    // out italic ink that leans in from the character before.
    if (opaque)
        fillSurfaceRect(s, RECT{at.x, at.y, at.x + width, at.y + tm.tmHeight},
                        solidPattern(s.solid(dc.attr.bkColor)), 0xF0);
    uint8_t ink = s.solid(dc.attr.textColor);
    int baseline = at.y + tm.tmAscent;
    int x = at.x;
    for (int i = 0; i < count; ++i) {
        // Through uint8_t because plain char may be signed: 0xE9 must look up glyph 233, not -23.
        uint8_t ch = uint8_t(text[i]);
        const Glyph& g = font.glyph(ch);
        int advance = advances ? advances[i] : font.advance(ch);
        // The ink is kept to the character's cell, as with a raster font
        // (italics may lean into the next one).
        int cellRight = font.overhangs() ? x + advance + tm.tmHeight : x + advance;
        // g.top counts rows up from the baseline. With at.y 10, ascent 13 and top 9, the baseline
        // is 23 and the glyph starts at row 14.
        int ox = x + font.inkOffset(ch), oy = baseline - g.top;
        // A character wholly outside the clip (most of a covered window's
        // caption) has nothing to look at.
        const RECT& clip = s.clipBounds;
        if (ox >= clip.right || ox + g.width <= clip.left || oy >= clip.bottom ||
            oy + g.height <= clip.top) {
            // A skipped character still moves the pen, or the rest of the string would shift left.
            x += advance;
            continue;
        }
        for (int gy = 0; gy < g.height; ++gy) {
            int py = oy + gy;
            // Rows outside the cell are dropped, which keeps the ink within the band that the
            // opaque fill covers.
            if (py < at.y || py >= at.y + tm.tmHeight)
                continue;
            for (int gx = 0; gx < g.width; ++gx) {
                int px = ox + gx;
                if (g.ink(gx, gy) && px < cellRight && s.mayDraw(px, py))
                    s.write(px, py, ink);
            }
        }
        x += advance;
    }
    if (font.underline())
        paintRow(s, at.x, at.y + underlineRow(tm), width, ink);
    if (font.strikeOut())
        paintRow(s, at.x, at.y + strikeOutRow(tm), width, ink);
    return width;
}

// Shares underlineRow with paintText, so a mnemonic's line sits at the height of an underlined
// font's.
void paintUnderline(DeviceContext& dc, Surface& s, POINT at, int width) {
    const TEXTMETRIC& tm = selectedFont(dc).metrics();
    paintRow(s, at.x, at.y + underlineRow(tm), width, s.solid(dc.attr.textColor));
}

// Measured in pixels and then converted; abs because a mapping mode may flip the axis.
int textWidth(HDC hdc, const char* text, int count) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !text || count <= 0)
        return 0;
    return std::abs(toLogicalDX(dc->attr, selectedFont(*dc).width(text, count)));
}

} // namespace win16::gdi

using namespace win16::gdi;

extern "C" {

// Every call counts, with the characters it was asked to measure.
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString) {
    Counters& c = counters();
    // Counted before the checks, so failed calls are included; a negative length adds no
    // characters.
    ++c.textExtentCalls;
    c.textExtentChars += cbString > 0 ? (unsigned long)cbString : 0ul;
    DeviceContext* dc = findDC(hdc);
    if (!dc || cbString < 0 || (cbString > 0 && !lpszString))
        return 0;
    const RealizedFont& font = selectedFont(*dc);
    // An empty string, even a null one, has width 0 but still reports the font's height.
    int width = cbString ? std::abs(toLogicalDX(dc->attr, font.width(lpszString, cbString))) : 0;
    int height = std::abs(toLogicalDY(dc->attr, font.metrics().tmHeight));
    return DWORD(MAKELONG(width, height));
}

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lptm)
        return FALSE;
    // Scaled in a local copy, so the realized font keeps its pixel values and a failed call leaves
    // *lptm alone.
    TEXTMETRIC tm = selectedFont(*dc).metrics();
    const DCAttributes& a = dc->attr;
    for (int* v :
         {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
        *v = std::abs(toLogicalDY(a, *v));
    for (int* v : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
        *v = std::abs(toLogicalDX(a, *v));
    *lptm = tm;
    return TRUE;
}

// ETO_OPAQUE fills lprc with the background colour; ETO_CLIPPED keeps the
// text inside lprc. lpDx gives each character's advance in logical units.
BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT fuOptions, const RECT FAR* lprc,
                       LPCSTR lpszString, UINT cbString, int FAR* lpDx) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || (cbString && !lpszString))
        return FALSE;
    Surface s = drawSurface(*dc);
    if (!s.valid())
        return FALSE;
    // Without lprc both option flags are ignored.
    RECT box{0, 0, 0, 0};
    if (lprc) {
        box = toDeviceRect(dc->attr, *lprc);
        OffsetRect(&box, s.origin.x, s.origin.y);
        if (fuOptions & ETO_OPAQUE)
            fillSurfaceRect(s, box, solidPattern(s.solid(dc->attr.bkColor)), 0xF0);
        if (fuOptions & ETO_CLIPPED) {
            s.restrictClip(box);
        }
    }
    // Tested after the fill, so an empty string with ETO_OPAQUE paints a plain rectangle.
    if (cbString == 0)
        return TRUE;
    int count = int(std::min<UINT>(cbString, 0x7FFF));
    std::vector<int> advances;
    if (lpDx) {
        advances.resize(size_t(count));
        // Advances are rounded one by one; their sum may differ from the converted total.
        for (int i = 0; i < count; ++i)
            advances[size_t(i)] = toDeviceDX(dc->attr, lpDx[i]);
    }
    POINT at = toDevice(dc->attr, x, y);
    at.x += s.origin.x;
    at.y += s.origin.y;
    paintText(*dc, s, at, lpszString, count, lpDx ? advances.data() : nullptr,
              dc->attr.bkMode == OPAQUE);
    return TRUE;
}

BOOL WINAPI TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
    // Must come before the cast to the 16-bit UINT, which would turn -1 into 65535.
    if (cbString < 0)
        return FALSE;
    return ExtTextOut(hdc, nXStart, nYStart, 0, nullptr, lpszString, UINT(cbString), nullptr);
}

} // extern "C"
