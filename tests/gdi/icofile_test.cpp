// Icon files: which image the reader takes, what it makes of it, the
// files it refuses (and why), a file written and read back, and DrawIcon
// of a file's icon with the screen showing through its transparent parts.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "desktop/builtin_icons.h"
#include "gdi/icofile.h"
#include "gdi/palette.h"
#include "gdi_fixture.h"

using namespace gditest;
using win16::gdi::Icon;
using win16::gdi::readIconFile;

namespace {

void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// One image of a file: its size, depth and palette, and what each pixel
// is (an RGB colour for 24 and 32 bits, a palette index below) and whether
// the mask lets the screen through.
struct ImageSpec {
    int width = 32, height = 32, bits = 4;
    std::vector<uint32_t> palette; // 0x00RRGGBB
    std::function<uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
    std::function<bool(int x, int y)> clear = [](int, int) { return false; };
};

std::string imageBytes(const ImageSpec& s) {
    std::string b;
    put32(b, 40);
    put32(b, uint32_t(s.width));
    put32(b, uint32_t(2 * s.height));
    put16(b, 1);
    put16(b, uint32_t(s.bits));
    for (int i = 0; i < 4; ++i)
        put32(b, 0); // BI_RGB, the size, the resolution
    bool fullTable = s.bits > 8 || s.palette.size() == size_t(1) << s.bits;
    put32(b, fullTable ? 0 : uint32_t(s.palette.size())); // the colours used
    put32(b, 0);
    for (uint32_t c : s.palette) {
        b += char(c & 0xFF);
        b += char((c >> 8) & 0xFF);
        b += char((c >> 16) & 0xFF);
        b += char(0);
    }
    size_t xorRow = (size_t(s.width) * size_t(s.bits) + 31) / 32 * 4;
    size_t andRow = (size_t(s.width) + 31) / 32 * 4;
    for (int y = s.height - 1; y >= 0; --y) {
        std::string row(xorRow, '\0');
        for (int x = 0; x < s.width; ++x) {
            uint32_t v = s.pixel(x, y);
            switch (s.bits) {
                case 1:
                    row[size_t(x / 8)] = char(row[size_t(x / 8)] | (v & 1) << (7 - x % 8));
                    break;
                case 4:
                    row[size_t(x / 2)] = char(row[size_t(x / 2)] | (v & 15) << (x % 2 ? 0 : 4));
                    break;
                case 8: row[size_t(x)] = char(v); break;
                default:
                    for (int k = 0; k < s.bits / 8; ++k)
                        row[size_t(x * (s.bits / 8) + k)] =
                            char(k < 3 ? (v >> (8 * k)) & 0xFF : (v >> 24) & 0xFF);
            }
        }
        b += row;
    }
    for (int y = s.height - 1; y >= 0; --y) {
        std::string row(andRow, '\0');
        for (int x = 0; x < s.width; ++x)
            if (s.clear(x, y))
                row[size_t(x / 8)] = char(row[size_t(x / 8)] | 0x80 >> (x % 8));
        b += row;
    }
    return b;
}

// A file of these images (or of raw image bytes), directory first.
std::string iconFile(const std::vector<std::string>& images, uint16_t type = 1) {
    std::string f;
    put16(f, 0);
    put16(f, type);
    put16(f, uint32_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const std::string& img : images) {
        f += std::string(4, '\0'); // width, height, colours, reserved: the header says
        put16(f, 1);
        put16(f, 4);
        put32(f, uint32_t(img.size()));
        put32(f, offset);
        offset += uint32_t(img.size());
    }
    for (const std::string& img : images)
        f += img;
    return f;
}

const std::vector<uint32_t> kSixteen(win16::gdi::kVgaPalette.begin(),
                                     win16::gdi::kVgaPalette.end());

// A 16-colour image: colour index (x + y) % 16, the left column clear.
ImageSpec sixteen(int size = 32) {
    ImageSpec s;
    s.width = s.height = size;
    s.palette = kSixteen;
    s.pixel = [](int x, int y) { return uint32_t((x + y) % 16); };
    s.clear = [](int x, int) { return x == 0; };
    return s;
}

ImageSpec ofDepth(int bits, uint32_t colour) {
    ImageSpec s;
    s.bits = bits;
    if (bits <= 8)
        s.palette = {colour};
    s.pixel = [=](int, int) { return bits <= 8 ? 0u : colour | 0xFF000000u; };
    return s;
}

Icon read(const std::string& bytes) {
    std::string error;
    std::optional<Icon> icon = readIconFile(bytes, &error);
    EXPECT_TRUE(icon) << error;
    return icon.value_or(Icon{});
}

TEST(IconFile, ReadsTheSixteenColourImage) {
    Icon icon = read(iconFile({imageBytes(sixteen())}));
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    for (int y : {0, 5, 31})
        for (int x : {0, 1, 17, 31}) {
            size_t i = size_t(y * 32 + x);
            EXPECT_EQ(icon.color[i], win16::gdi::kVgaPalette[size_t((x + y) % 16)])
                << x << "," << y;
            EXPECT_EQ(icon.mask[i], x == 0 ? 1 : 0) << x << "," << y;
        }
}

// Which image of several the reader takes, and how it is made 32 × 32.
TEST(IconFile, TakesTheImageWindows31Would) {
    struct Case {
        const char* proves;
        std::vector<ImageSpec> images;
        uint32_t want; // the colour of pixel (5, 5)
    };
    ImageSpec big = ofDepth(8, 0x0000FF);
    big.width = big.height = 48;
    ImageSpec small = ofDepth(4, 0x00FF00);
    small.width = small.height = 16;
    const Case cases[] = {
        {"32 x 32 in 16 colours over 256, 2 and true colour",
         {ofDepth(8, 0xFF0000), ofDepth(1, 0x00FF00), ofDepth(4, 0x0000FF), ofDepth(24, 0xFFFF00)},
         0x0000FF},
        {"then 256 colours",
         {ofDepth(24, 0xFFFF00), ofDepth(8, 0xFF0000), ofDepth(1, 0x00FF00)},
         0xFF0000},
        {"then 2", {ofDepth(32, 0xFFFF00), ofDepth(1, 0x00FF00)}, 0x00FF00},
        {"true colour when that is all", {ofDepth(24, 0x123456)}, 0x123456},
        {"the nearest size, whatever its depth", {big, small}, 0x00FF00},
        {"the right size over a better depth", {small, ofDepth(8, 0xFF00FF)}, 0xFF00FF},
    };
    for (const Case& c : cases) {
        std::vector<std::string> images;
        for (const ImageSpec& s : c.images)
            images.push_back(imageBytes(s));
        Icon icon = read(iconFile(images));
        EXPECT_EQ(icon.width, 32) << c.proves;
        EXPECT_EQ(icon.color[5 * 32 + 5], c.want) << c.proves;
    }
}

TEST(IconFile, StretchesAnotherSizeAndReadsAlpha) {
    // 16 x 16: each pixel becomes 2 x 2.
    Icon icon = read(iconFile({imageBytes(sixteen(16))}));
    ASSERT_EQ(icon.width, 32);
    EXPECT_EQ(icon.color[size_t(2 * 32 + 6)], win16::gdi::kVgaPalette[(3 + 1) % 16]);
    EXPECT_EQ(icon.color[size_t(3 * 32 + 7)], win16::gdi::kVgaPalette[(3 + 1) % 16]);
    EXPECT_EQ(icon.mask[size_t(9 * 32 + 1)], 1) << "the clear column is two wide";
    EXPECT_EQ(icon.mask[size_t(9 * 32 + 2)], 0);
    // 32 bits a pixel: what the alpha leaves clear shows the screen.
    ImageSpec alpha = ofDepth(32, 0);
    alpha.pixel = [](int x, int) { return x < 16 ? 0x00FF0000u : 0xFF00FF00u; };
    Icon a = read(iconFile({imageBytes(alpha)}));
    EXPECT_EQ(a.mask[3], 1);
    EXPECT_EQ(a.mask[20], 0);
    EXPECT_EQ(a.color[20], 0x00FF00u);
}

// Files that are no usable icon: each is refused with a reason, never
// read past its end.
TEST(IconFile, RefusesWhatIsNoIcon) {
    std::string good = iconFile({imageBytes(sixteen())});
    auto with = [&](size_t at, std::string bytes) {
        std::string f = good;
        f.replace(at, bytes.size(), bytes);
        return f;
    };
    auto u32 = [](uint32_t v) {
        std::string s;
        put32(s, v);
        return s;
    };
    auto u16 = [](uint32_t v) {
        std::string s;
        put16(s, v);
        return s;
    };
    const size_t image = 22; // the one image's start
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    ImageSpec deep = sixteen();
    const Case cases[] = {
        {"empty", "", "icon directory"},
        {"too short for the directory", good.substr(0, 5), "icon directory"},
        {"a bitmap", "BM" + good.substr(2), "icon directory"},
        {"a cursor", with(2, u16(2)), "cursor"},
        {"type 3", with(2, u16(3)), "icon directory"},
        {"no images", with(4, u16(0)), "no image"},
        {"too many images", with(4, u16(65)), "more than 64"},
        {"the directory cut short", with(4, u16(3)).substr(0, 30), "cut short"},
        {"an image past the end", with(6 + 12, u32(100000)), "past the end"},
        {"an image longer than the file", with(6 + 8, u32(100000)), "past the end"},
        {"a header too small", with(image, u32(12)), "BITMAPINFOHEADER"},
        {"no width", with(image + 4, u32(0)), "not that of an icon"},
        {"too wide", with(image + 4, u32(300)), "not that of an icon"},
        {"an odd height", with(image + 8, u32(63)), "not that of an icon"},
        {"two planes", with(image + 12, u16(2)), "planes"},
        {"16 bits a pixel", with(image + 14, u16(16)), "planes"},
        {"compressed", with(image + 16, u32(2)), "compressed"},
        {"a colour table too big", with(image + 32, u32(17)), "colour table"},
        {"the bits cut short", good.substr(0, good.size() - 10), "past the end"},
        {"a PNG image", iconFile({std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x')}),
         "PNG"},
        {"larger than any icon file", good + std::string(70000, '\0'), "more than the 65536"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readIconFile(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(readIconFile(good, &error)) << error;
}

// What writeIconFile makes is a 16-colour icon file that reads back as the
// same picture, every colour the VGA's nearest.
TEST(IconFile, WrittenAndReadBack) {
    Icon icon;
    icon.width = icon.height = 32;
    for (int i = 0; i < 32 * 32; ++i) {
        icon.mask.push_back(i % 7 == 0 ? 1 : 0);
        icon.color.push_back(i % 7 == 0 ? 0 : win16::gdi::kVgaPalette[size_t(i % 16)]);
    }
    icon.color[1] = 0x7F0102; // nearest dark red
    std::string file = win16::gdi::writeIconFile(icon);
    EXPECT_EQ(file.size(), 6u + 16 + 40 + 64 + 512 + 128);
    Icon back = read(file);
    EXPECT_EQ(back.mask, icon.mask);
    icon.color[1] = 0x800000;
    EXPECT_EQ(back.color, icon.color);
}

class DrawnIcon : public GdiTest {};

// DrawIcon of a file's icon: its opaque pixels in their colours, its
// transparent ones leaving the screen (the desktop) as it was.
TEST_F(DrawnIcon, TheTransparentPartsShowTheDesktop) {
    ImageSpec s;
    s.palette = kSixteen;
    // A red square in the middle of a transparent ground.
    s.pixel = [](int x, int y) { return (x >= 8 && x < 24 && y >= 8 && y < 24) ? 9u : 0u; };
    s.clear = [](int x, int y) { return !(x >= 8 && x < 24 && y >= 8 && y < 24); };
    HICON h = win16::gdi::createIcon(read(iconFile({imageBytes(s)})));
    HDC dc = screenDC();
    paintScreen(0x008080); // a teal desktop
    EXPECT_TRUE(DrawIcon(dc, 100, 100, h));
    EXPECT_EQ(count(RECT{108, 108, 124, 124}, kRed), 16 * 16);
    EXPECT_EQ(count(RECT{100, 100, 132, 132}, 0x008080), 32 * 32 - 16 * 16);
    win16::gdi::destroyIcon(h);
}

// The built-in desktop's icons: eleven pictures, each its own, each with
// a transparent ground and enough drawn to be seen, and none the default.
TEST_F(DrawnIcon, TheBuiltInIconsAreEachTheirOwn) {
    const auto& icons = win16::desktop::builtinIcons();
    ASSERT_EQ(icons.size(), 11u);
    std::optional<Icon> generic = win16::gdi::standardIcon(32512);
    for (size_t i = 0; i < icons.size(); ++i) {
        const Icon& a = icons[i].picture;
        EXPECT_EQ(a.width, 32) << icons[i].file;
        size_t opaque = size_t(std::count(a.mask.begin(), a.mask.end(), 0));
        EXPECT_GT(opaque, 250u) << icons[i].file;
        EXPECT_LT(opaque, 1024u) << icons[i].file << " has a transparent ground";
        EXPECT_NE(a.color, generic->color) << icons[i].file;
        for (size_t k = i + 1; k < icons.size(); ++k)
            EXPECT_NE(a.color, icons[k].picture.color) << icons[i].file << icons[k].file;
        // As the drive holds it, it reads back the same.
        Icon back = read(win16::gdi::writeIconFile(a));
        EXPECT_EQ(back.mask, a.mask) << icons[i].file;
        EXPECT_EQ(back.color, a.color) << icons[i].file;
    }
}

} // namespace
