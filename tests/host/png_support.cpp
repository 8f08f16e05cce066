/*
 * Decodes a PNG with libpng into packed RGB bytes, then folds each three into one 0x00RRGGBB word
 * for comparison with hex constants.
 */
#include "png_support.h"

#include <png.h>

namespace hosttest {

bool readPng(const std::filesystem::path& file, Image* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        return false;
    // Set before PNG_IMAGE_SIZE, which computes the buffer size from it: 640 x 480 needs 921600
    // bytes.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image->width = int(png.width);
    image->height = int(png.height);
    image->pixels.resize(size_t(png.width) * png.height);
    for (size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] =
            uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return true;
}

} // namespace hosttest
