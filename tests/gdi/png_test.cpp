// The screen written as PNG and read back with libpng.
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Each test writes pictures with win16::gdi::writePng into a folder of its own and reads them back
// through libpng, so the writer is checked by a decoder that shares no code with the test. Pixels
// are compared as 0x00RRGGBB, the form in which a Screen holds them.
class PngTest : public GdiTest {
  protected:
    PngTest() {
        // The folder carries the running test's name, so two tests of this fixture can run side by
        // side without meeting each other's files. current_test_info() is set here because the
        // fixture is built while its test is the current one.
        dir = std::filesystem::temp_directory_path() /
              ("orvo-gdi-png-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so a link to a device can
    // be left in the folder.
    ~PngTest() override { std::filesystem::remove_all(dir); }

    // The file's pixels as 0x00RRGGBB; empty when it cannot be read.
    static std::vector<uint32_t> readPng(const std::filesystem::path& file, int* w, int* h) {
        // libpng's simplified reader needs a zeroed image with the version filled in before the
        // first call, or it refuses the file.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str()))
            return {};
        // Asking for RGB makes libpng expand palette images too, so the loop below unpacks three
        // bytes a pixel for any file. It must come before the buffer is made, since PNG_IMAGE_SIZE
        // is worked out from the format.
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows packed with no gap. Width and height are handed out only
        // after this succeeds, so a caller that began with zeros still has zeros after a failed
        // read.
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            return {};
        *w = int(image.width);
        *h = int(image.height);
        std::vector<uint32_t> px(size_t(*w) * size_t(*h));
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
        return px;
    }

    std::filesystem::path dir;
};

TEST_F(PngTest, WrittenAndReadBackTheSame) {
    HDC dc = screenDC();
    paintScreen(kLightGrey);
    RECT caption{10, 10, 200, 30};
    FillRect(dc, &caption, HBRUSH(COLOR_ACTIVECAPTION + 1));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 14, 12, "Task List", 9);
    // The bottom right pixel is index 479 * 640 + 639 = 307199, the last of 307200. A lost last
    // row or column would show here.
    SetPixel(dc, 639, 479, RGB(255, 0, 0));

    std::filesystem::path file = dir / "screen.png";
    std::string error;
    ASSERT_TRUE(win16::gdi::writePng(win16::gdi::screen(), file, &error)) << error;
    int w = 0, h = 0;
    std::vector<uint32_t> back = readPng(file, &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(back[0], kLightGrey);
    // This point, x 100 and y 15, lies inside the caption bar, where a letter may or may not cover
    // it. Either the bar's colour or the text's is therefore right.
    EXPECT_EQ(back[size_t(15 * 640 + 100)] == kDarkBlue || back[size_t(15 * 640 + 100)] == kWhite,
              true);
    EXPECT_EQ(back[size_t(479 * 640 + 639)], kRed);
    EXPECT_TRUE(back == win16::gdi::screen().pixels) << "every pixel the same";
}

// The IHDR's bit depth and colour type: bytes 24 and 25 of the file.
std::pair<int, int> depthAndType(const std::filesystem::path& file) {
    // The raw header is read because readPng turns everything into RGB and so hides how the file
    // was stored. The offset is 8 bytes of signature, 8 of chunk length and name, then 4 each of
    // width and height: 24.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    unsigned char head[26] = {};
    size_t n = f ? std::fread(head, 1, sizeof head, f) : 0;
    if (f)
        std::fclose(f);
    // A file that is absent or shorter than 26 bytes gives {0, 0}, which equals no expected pair,
    // so the comparison fails instead of reading unset bytes.
    return n == sizeof head ? std::pair<int, int>{head[24], head[25]} : std::pair<int, int>{0, 0};
}

// The 16 colours of VGA make a palette image of 4 bits a pixel; up to 256
// colours one of 8 bits; more, 8-bit RGB; every one reads back the same.
TEST_F(PngTest, ASmallPaletteForFewColours) {
    struct Case {
        int colours;
        int depth;
        int type;
    };
    // The counts stand on both sides of each limit: 16 and 17 part 4 bits from 8, 256 and 257 part
    // the palette from RGB.
    const Case cases[] = {{1, 4, PNG_COLOR_TYPE_PALETTE},
                          {16, 4, PNG_COLOR_TYPE_PALETTE},
                          {17, 8, PNG_COLOR_TYPE_PALETTE},
                          {256, 8, PNG_COLOR_TYPE_PALETTE},
                          {257, 8, PNG_COLOR_TYPE_RGB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        // An odd width leaves half a byte over at 4 bits a pixel: 641 pixels need 320.5 bytes, so
        // a row takes 321. The 1923 pixels are enough for all 257 colours to occur.
        win16::gdi::Screen s{641, 3, std::vector<uint32_t>(641 * 3, 0)};
        // The factor spreads the index over more than one channel: index 1 gives 0x000101 and
        // index 256 gives 0x010100.
        for (size_t i = 0; i < s.pixels.size(); ++i)
            s.pixels[i] = uint32_t(i % size_t(c.colours)) * 0x0101u; // distinct, 24 bits
        std::filesystem::path file = dir / ("c" + std::to_string(c.colours) + ".png");
        std::string error;
        ASSERT_TRUE(win16::gdi::writePng(s, file, &error)) << error;
        EXPECT_EQ(depthAndType(file), (std::pair<int, int>{c.depth, c.type}));
        int w = 0, h = 0;
        EXPECT_EQ(readPng(file, &w, &h), s.pixels);
        EXPECT_EQ(w, 641);
        EXPECT_EQ(h, 3);
    }
}

TEST_F(PngTest, AFileThatCannotBeWrittenIsReported) {
    std::string error;
    std::filesystem::path file = dir / "no-such-folder" / "screen.png";
    EXPECT_FALSE(win16::gdi::writePng(win16::gdi::screen(), file, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace

namespace {

// A directory is listed in no set order, so the names are sorted before they are compared. A link
// appears under its own name.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A picture written over another replaces it whole and leaves no
// temporary file; a name that is a link is written through and, when that
// fails, the link stays as the user made it.
TEST_F(PngTest, APictureReplacesAFileWholeAndNeverRemovesALink) {
    // A folder within the test's folder holds only what this test puts there, so the listing can
    // be compared whole.
    std::filesystem::path shots = dir / "shots";
    std::filesystem::create_directories(shots);
    std::filesystem::path file = shots / "screen.png";
    std::string error;
    ASSERT_TRUE(win16::gdi::writePng(win16::gdi::screen(), file, &error)) << error;
    ASSERT_TRUE(win16::gdi::writePng(win16::gdi::screen(), file, &error)) << error;
    EXPECT_EQ(namesIn(shots), std::vector<std::string>{"screen.png"});
    int w = 0, h = 0;
    EXPECT_EQ(readPng(file, &w, &h), win16::gdi::screen().pixels);

    // Writes to /dev/full fail for want of space although it opens normally. The checks above have
    // already run when a system without it skips the rest.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to fail a write";
    std::filesystem::path link = shots / "full.png";
    std::filesystem::create_symlink("/dev/full", link);
    EXPECT_FALSE(win16::gdi::writePng(win16::gdi::screen(), link, &error));
    EXPECT_NE(error.find(link.string()), std::string::npos) << error;
    // is_symlink looks at the name itself without following it, so a regular file put in the
    // link's place would fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(namesIn(shots), (std::vector<std::string>{"full.png", "screen.png"}));
}

} // namespace
