// The screen as a PNG file. The VGA screen holds 16 colours, so it is
// written as a palette image of 4 bits a pixel (8 bits when a picture holds
// up to 256 colours, as a picture of differences may), unfiltered, as PNG
// recommends for palette images: a quarter of the data of 8-bit RGB to
// compress, a sixth of the instructions and a smaller file. A picture of
// more colours is written as 8-bit RGB.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "gdi/gdi.h"

namespace win16::gdi {

namespace {

struct Image {
    int width = 0;
    int height = 0;
    int depth = 8;                // bits a pixel for a palette image
    std::vector<uint32_t> colors; // the palette, or empty for RGB
    std::vector<png_byte> data;   // rows of packed indices, or of RGB
    size_t rowBytes = 0;
};

// The screen's colours, sorted, or nothing when there are more than 256.
std::vector<uint32_t> paletteOf(const Screen& screen) {
    std::vector<uint32_t> colors;
    uint32_t last = ~0u;
    for (uint32_t p : screen.pixels) {
        if (p == last)
            continue;
        last = p;
        if (std::find(colors.begin(), colors.end(), p) == colors.end()) {
            if (colors.size() == 256)
                return {};
            colors.push_back(p);
        }
    }
    std::sort(colors.begin(), colors.end());
    return colors;
}

Image imageOf(const Screen& screen) {
    Image img;
    img.width = screen.width;
    img.height = screen.height;
    img.colors = paletteOf(screen);
    if (img.colors.empty()) {
        img.rowBytes = size_t(screen.width) * 3;
        img.data.resize(img.rowBytes * size_t(screen.height));
        for (size_t i = 0; i < screen.pixels.size(); ++i) {
            uint32_t p = screen.pixels[i];
            img.data[i * 3] = png_byte(p >> 16);
            img.data[i * 3 + 1] = png_byte(p >> 8);
            img.data[i * 3 + 2] = png_byte(p);
        }
        return img;
    }
    img.depth = img.colors.size() <= 16 ? 4 : 8;
    int perByte = 8 / img.depth;
    img.rowBytes = (size_t(screen.width) + size_t(perByte) - 1) / size_t(perByte);
    img.data.assign(img.rowBytes * size_t(screen.height), 0);
    uint32_t lastColor = ~0u;
    png_byte lastIndex = 0;
    for (int y = 0; y < screen.height; ++y) {
        png_byte* row = &img.data[size_t(y) * img.rowBytes];
        for (int x = 0; x < screen.width; ++x) {
            uint32_t p = screen.pixels[size_t(y) * size_t(screen.width) + size_t(x)];
            if (p != lastColor) {
                lastColor = p;
                lastIndex = png_byte(std::lower_bound(img.colors.begin(), img.colors.end(), p) -
                                     img.colors.begin());
            }
            if (img.depth == 8)
                row[x] = lastIndex;
            else
                row[x / 2] |= png_byte(x % 2 ? lastIndex : lastIndex << 4);
        }
    }
    return img;
}

void onError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text)
        *text = message ? message : "libpng failed";
    std::longjmp(png_jmpbuf(png), 1);
}

void onWarning(png_structp, png_const_charp) {}

// libpng reports errors by jumping back here: nothing between the jump
// and this frame owns anything to destroy but libpng's own structures.
bool writeFile(FILE* f, const Image& img, std::string* why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, why, onError, onWarning);
    if (!png) {
        *why = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(&img.data[size_t(y) * img.rowBytes]);
    png_color palette[256];
    for (size_t i = 0; i < img.colors.size(); ++i)
        palette[i] = png_color{png_byte(img.colors[i] >> 16), png_byte(img.colors[i] >> 8),
                               png_byte(img.colors[i])};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (!info)
        png_error(png, "libpng could not start");
    png_init_io(png, f);
    bool indexed = !img.colors.empty();
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height),
                 indexed ? img.depth : 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_set_PLTE(png, info, palette, int(img.colors.size()));
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

namespace {

// Writes the picture to an open file and closes it; the reason in `why`.
bool writeAndClose(FILE* f, const Image& img, std::string* why) {
    bool ok = writeFile(f, img, why);
    // What stdio still holds must reach the disk too; failing, it is the
    // write error libpng reports for one of its own writes.
    if (ok && (std::fflush(f) != 0 || std::ferror(f))) {
        ok = false;
        *why = "Write Error";
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        *why = "Write Error";
    }
    if (!ok && why->empty())
        *why = "libpng failed";
    return ok;
}

} // namespace

// A new picture, or one that replaces a plain file, is written to a
// temporary file beside it and renamed over it only when it is whole: a
// failed write leaves what was there before as it was, and nothing else.
// A name that is a link (or a device) is written through, as the user
// named it, and is never removed, whatever happens.
bool writePng(const Screen& screen, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "cannot write " + file.string() + ": " + why;
        return false;
    };
    if (screen.width <= 0 || screen.height <= 0 ||
        screen.pixels.size() != size_t(screen.width) * size_t(screen.height))
        return fail("the screen has no pixels");
    Image img = imageOf(screen);
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::symlink_status(file, ec);
    bool plain = !std::filesystem::exists(st) || std::filesystem::is_regular_file(st);
    std::string why;
    if (!plain) {
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f)
            return fail(std::strerror(errno));
        return writeAndClose(f, img, &why) || fail(why);
    }
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    std::string pattern = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail(std::strerror(errno));
    // mkstemp makes the file for its owner alone; a picture is for anyone
    // to read, as a file made by fopen would be.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        int e = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return fail(std::strerror(e));
    }
    if (!writeAndClose(f, img, &why)) {
        ::unlink(pattern.c_str());
        return fail(why);
    }
    if (std::rename(pattern.c_str(), file.c_str()) != 0) {
        int e = errno;
        ::unlink(pattern.c_str());
        return fail(std::strerror(e));
    }
    return true;
}

} // namespace win16::gdi
