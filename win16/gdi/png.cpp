// The screen as a PNG file (8-bit RGB), through libpng's simplified API.
#include <png.h>

#include <vector>

#include "gdi/gdi.h"

namespace win16::gdi {

bool writePng(const Screen& screen, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "cannot write " + file.string() + ": " + why;
        return false;
    };
    if (screen.width <= 0 || screen.height <= 0 ||
        screen.pixels.size() != size_t(screen.width) * size_t(screen.height))
        return fail("the screen has no pixels");
    std::vector<png_byte> rgb(screen.pixels.size() * 3);
    for (size_t i = 0; i < screen.pixels.size(); ++i) {
        uint32_t p = screen.pixels[i];
        rgb[i * 3] = png_byte(p >> 16);
        rgb[i * 3 + 1] = png_byte(p >> 8);
        rgb[i * 3 + 2] = png_byte(p);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(screen.width);
    image.height = png_uint_32(screen.height);
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr);
    std::string message = image.message;
    png_image_free(&image);
    if (!ok)
        return fail(message.empty() ? "libpng failed" : message);
    return true;
}

} // namespace win16::gdi
