// A fresh Windows per test, screen DCs that are released afterwards, and
// helpers to look at the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include <windows.h>

#include "gdi/gdi.h"
#include "system.h"

namespace gditest {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kDarkGrey = 0x808080;
constexpr uint32_t kDarkBlue = 0x000080;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

class GdiTest : public ::testing::Test {
  protected:
    ~GdiTest() override {
        for (HDC dc : screenDCs_)
            win16::gdi::releaseScreenDC(dc);
    }

    // A screen DC whose logical (0, 0) is the screen point `origin` and that
    // may draw only inside `clip` (screen coordinates).
    HDC screenDC(POINT origin = {0, 0}, RECT clip = {0, 0, 640, 480}) {
        return screenDC(origin, win16::gdi::Region(clip));
    }
    HDC screenDC(POINT origin, const win16::gdi::Region& clip) {
        HDC dc = win16::gdi::createScreenDC(0, origin, clip);
        EXPECT_NE(dc, 0);
        screenDCs_.push_back(dc);
        return dc;
    }

    static uint32_t pixel(int x, int y) { return win16::gdi::screen().at(x, y); }

    // Paints the whole screen one colour (0x00RRGGBB), directly.
    static void paintScreen(uint32_t rgb) {
        auto& px = win16::gdi::screen().pixels;
        std::fill(px.begin(), px.end(), rgb);
    }

    // How many pixels of the screen rectangle have the colour.
    static int count(RECT r, uint32_t rgb) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += pixel(x, y) == rgb;
        return n;
    }

    // The smallest rectangle around the pixels that are not `background`;
    // empty when there are none.
    static RECT inkBox(RECT r, uint32_t background) {
        RECT box{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pixel(x, y) != background) {
                    box.left = std::min<int>(box.left, x);
                    box.top = std::min<int>(box.top, y);
                    box.right = std::max<int>(box.right, x + 1);
                    box.bottom = std::max<int>(box.bottom, y + 1);
                }
        if (box.right <= box.left)
            return RECT{0, 0, 0, 0};
        return box;
    }

    static int width(DWORD extent) { return LOWORD(extent); }
    static int height(DWORD extent) { return HIWORD(extent); }

    win16::System system_;
    win16::SystemScope scope_{system_};

  private:
    std::vector<HDC> screenDCs_;
};

} // namespace gditest
