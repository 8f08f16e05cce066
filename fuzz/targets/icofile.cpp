// Fuzz target: the icon file reader (win16::gdi::readIconFile), which reads
// the .ICO files a desktop file names.
//
// The input is the file's bytes. Checks:
//  - it gives an icon or a reason, never both, and never reads outside the
//    bytes (AddressSanitizer), loops or runs out of memory;
//  - an icon is 32 × 32 with a mask and a colour for every pixel, each
//    mask value 0 or 1 and each colour 0x00RRGGBB;
//  - an icon written back (writeIconFile) reads as the same picture, in
//    the VGA's colours.
#include <cstdint>

#include "fuzz_support.h"
#include "gdi/icofile.h"
#include "gdi/palette.h"

using namespace orvofuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<win16::gdi::Icon> icon = win16::gdi::readIconFile(asText(data, size), &error);
    if (!icon) {
        FUZZ_CHECK(!error.empty(), "a refusal without a reason");
        FUZZ_CHECK(error.find('\n') == std::string::npos, escaped(error));
        return 0;
    }
    FUZZ_CHECK(icon->width == 32 && icon->height == 32,
               std::to_string(icon->width) + " x " + std::to_string(icon->height));
    FUZZ_CHECK(icon->mask.size() == 1024 && icon->color.size() == 1024, "sizes");
    for (size_t i = 0; i < 1024; ++i) {
        FUZZ_CHECK(icon->mask[i] <= 1, std::to_string(icon->mask[i]));
        FUZZ_CHECK(icon->color[i] <= 0xFFFFFF, std::to_string(icon->color[i]));
    }
    std::string written = win16::gdi::writeIconFile(*icon);
    std::optional<win16::gdi::Icon> back = win16::gdi::readIconFile(written, &error);
    FUZZ_CHECK(back.has_value(), error);
    FUZZ_CHECK(back->mask == icon->mask, "the mask read back");
    for (size_t i = 0; i < 1024; ++i)
        FUZZ_CHECK(back->color[i] ==
                       win16::gdi::pixelOfIndex(win16::gdi::indexOfPixel(icon->color[i])),
                   "colour " + std::to_string(i));
    return 0;
}
