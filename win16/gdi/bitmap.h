// Bitmaps: monochrome ones and colour ones in the display's format.
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

namespace win16::gdi {

// The largest bitmap made, in pixels (a 4096 × 4096 picture); larger
// requests fail as an out-of-memory Windows would fail them.
inline constexpr long kMaxBitmapPixels = 4096L * 4096L;

// A new bitmap object holding `pixels` (width × height, row by row:
// palette colours, or 0 / 0xFFFFFF when monochrome); 0 when the size is
// unusable or no handle is left. Colour bitmaps report the display's
// format, 4 planes of 1 bit.
HBITMAP createBitmapObject(int width, int height, bool mono, std::vector<uint32_t> pixels);

} // namespace win16::gdi
