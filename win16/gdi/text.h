// Text on a surface, shared by TextOut, ExtTextOut, DrawText and
// GrayString, and measuring for the window manager.
#pragma once

#include <windows.h>

#include "gdi/dc.h"
#include "gdi/font.h"
#include "gdi/surface.h"

namespace win16::gdi {

// The font the DC has selected, realized.
const RealizedFont& selectedFont(DeviceContext& dc);

// Draws `count` characters with the top left of the first cell at `at`
// (surface coordinates): glyphs in the text colour, the cells first in the
// background colour when `opaque`, and the font's underline and
// strike-out. `advances` (surface pixels, may be null) overrides the
// font's widths. Returns the width drawn.
int paintText(DeviceContext& dc, Surface& s, POINT at, const char* text, int count,
              const int* advances, bool opaque);

// A one-pixel line under the character cell that starts at `at` and is
// `width` wide, where the font underlines (used for "&" mnemonics).
void paintUnderline(DeviceContext& dc, Surface& s, POINT at, int width);

// The width of the text in the DC's font, in logical units, without
// counting as a GetTextExtent call.
int textWidth(HDC hdc, const char* text, int count);

// GrayString of a string the caller holds, without a pointer token.
BOOL grayText(HDC hdc, HBRUSH hbr, const char* text, int cch, int x, int y, int cx, int cy);

} // namespace win16::gdi
