// The Windows 3.1 look of the system's controls: button faces, frames, the
// system bitmaps' glyphs, focus rectangles and grayed text, drawn with the
// GDI calls of <windows.h> in the system colours.
#pragma once

#include <string>
#include <windows.h>

namespace win16::user::draw3d {

// Fills with a system colour (COLOR_xxx) or a brush.
void fillColor(HDC dc, const RECT& r, int colorIndex);
void fillBrush(HDC dc, const RECT& r, HBRUSH brush);
// A one-pixel frame just inside `r`, in a system colour.
void frameColor(HDC dc, const RECT& r, int colorIndex);

// A raised button face filling `r`: COLOR_BTNFACE with a one-pixel
// COLOR_BTNHIGHLIGHT line along the top and left and a two-pixel
// COLOR_BTNSHADOW line along the bottom and right.
void raisedFace(HDC dc, const RECT& r);
// The same face pressed in: flat, a one-pixel COLOR_BTNSHADOW line along the
// top and left.
void pressedFace(HDC dc, const RECT& r);
// A small button in the style of the scroll-bar arrows: a COLOR_WINDOWFRAME
// frame around a raised (or pressed) face.
void framedFace(HDC dc, const RECT& r, bool pressed);

// A button of that kind carrying the glyph of a system bitmap (OBM_UPARROW,
// OBM_COMBO ...): the 17 × 17 bitmap's glyph, taken from its middle, is
// centred on a framed face of any size. The pressed forms of the bitmaps
// carry their glyph one pixel down and right, so that is kept.
void glyphButton(HDC dc, const RECT& r, int bitmapId, bool pressed);

// Copies part of a system bitmap (LoadBitmap(0, OBM_xxx)) to (x, y).
void systemBitmap(HDC dc, int bitmapId, int srcX, int srcY, int cx, int cy, int x, int y,
                  DWORD rop = SRCCOPY);

// Text in the current colours with the DC's background mode set to
// transparent; a disabled control's text is drawn in COLOR_GRAYTEXT.
// Returns the height DrawText gave.
int text(HDC dc, const std::string& s, RECT r, UINT format, bool enabled);
// The rectangle a single line of text takes when drawn in `r` with the
// horizontal and vertical alignment of `format` (DT_CENTER, DT_RIGHT,
// DT_VCENTER, DT_BOTTOM; always DT_SINGLELINE).
RECT singleLineTextRect(HDC dc, const std::string& s, const RECT& r, UINT format);

} // namespace win16::user::draw3d
