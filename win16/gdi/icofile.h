// Icon files (.ICO), read into the Icon DrawIcon draws and written from
// one.
//
// The format: an icon directory (three words: 0, type 1, the number of
// images), a 16-byte entry for each image (width, height, colour count,
// a reserved byte, planes, bits per pixel, the image's size in bytes and
// its offset in the file), and each image: a BITMAPINFOHEADER whose
// height is twice the icon's (the colour picture and the mask), the
// colour table, the XOR bitmap (the colours) and the AND bitmap (the
// mask, one bit a pixel: 1 where the screen shows through), both bottom
// row first with every row padded to four bytes.
//
// The reader takes the image Windows 3.1 on a VGA would: 32 × 32 in 16
// colours when the file has it; else the 32 × 32 image of the nearest
// depth (256 colours, then 2, then more), else the image nearest that
// size, stretched to 32 × 32. Colours are kept as they are; DrawIcon shows
// each in the display's nearest colour. Images of 1, 4, 8, 24 and 32 bits
// a pixel are read; PNG-compressed images (a later format) are passed
// over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gdi/icons.h"

namespace win16::gdi {

// No icon file of Windows 3.1's time comes near this: a file of several
// images of 32 × 32 in 256 colours is under 10 KB.
inline constexpr size_t kMaxIconFileBytes = 64 * 1024;

// The icon a file holds, 32 × 32; nullopt with `error` saying what is
// wrong (e.g. "expected an icon directory (0, 1, a count) at its start").
std::optional<Icon> readIconFile(std::string_view bytes, std::string* error);

// The file of one 32 × 32 image in the 16 VGA colours (each pixel in its
// nearest), with the icon's mask.
std::string writeIconFile(const Icon& icon);

} // namespace win16::gdi
