// A small picture in memory, for drawing the system bitmaps and icons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace win16::gdi {

// The colours the pictures use (0x00RRGGBB).
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kLightGrey = 0xC0C0C0;
inline constexpr uint32_t kDarkGrey = 0x808080;
inline constexpr uint32_t kDarkBlue = 0x000080;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kYellow = 0xFFFF00;

class Canvas {
  public:
    Canvas(int width, int height, uint32_t background)
        : width_(width), height_(height), px_(size_t(width) * size_t(height), background) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<uint32_t>& pixels() { return px_; }
    uint32_t at(int x, int y) const { return px_[size_t(y) * size_t(width_) + size_t(x)]; }

    void set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            px_[size_t(y) * size_t(width_) + size_t(x)] = c;
    }
    // [left, right) × [top, bottom).
    void fill(int left, int top, int right, int bottom, uint32_t c) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                set(x, y, c);
    }
    void frame(int left, int top, int right, int bottom, uint32_t c) {
        fill(left, top, right, top + 1, c);
        fill(left, bottom - 1, right, bottom, c);
        fill(left, top, left + 1, bottom, c);
        fill(right - 1, top, right, bottom, c);
    }
    // A raised button face in [left, right) × [top, bottom): a white
    // highlight along the top and left, a two-pixel dark grey shadow along
    // the bottom and right, light grey between.
    void raised(int left, int top, int right, int bottom) {
        fill(left, top, right, bottom, kLightGrey);
        fill(left, top, right - 1, top + 1, kWhite);
        fill(left, top, left + 1, bottom - 1, kWhite);
        fill(left, bottom - 1, right, bottom, kDarkGrey);
        fill(right - 1, top, right, bottom, kDarkGrey);
        fill(left + 1, bottom - 2, right - 1, bottom - 1, kDarkGrey);
        fill(right - 2, top + 1, right - 1, bottom - 1, kDarkGrey);
    }
    // The same button pressed: flat, a one-pixel dark grey shadow along the
    // top and left.
    void pressed(int left, int top, int right, int bottom) {
        fill(left, top, right, bottom, kLightGrey);
        fill(left, top, right, top + 1, kDarkGrey);
        fill(left, top, left + 1, bottom, kDarkGrey);
    }
    // Rows of a shape, each a text line where '#' is drawn, placed with its
    // top left at (x, y).
    void shape(int x, int y, std::initializer_list<const char*> rows, uint32_t c) {
        int row = 0;
        for (const char* line : rows) {
            for (int i = 0; line[i]; ++i)
                if (line[i] == '#')
                    set(x + i, y + row, c);
            ++row;
        }
    }
    // A filled disc of the given diameter with its bounding box at (x, y).
    void disc(int x, int y, int diameter, uint32_t c) {
        for (int oy = 0; oy < diameter; ++oy)
            for (int ox = 0; ox < diameter; ++ox) {
                int dx = 2 * ox + 1 - diameter, dy = 2 * oy + 1 - diameter;
                if (dx * dx + dy * dy <= diameter * diameter)
                    set(x + ox, y + oy, c);
            }
    }
    // A ring one pixel wide around the disc of that diameter.
    void ring(int x, int y, int diameter, uint32_t c) {
        auto inside = [&](int ox, int oy) {
            if (ox < 0 || oy < 0 || ox >= diameter || oy >= diameter)
                return false;
            int dx = 2 * ox + 1 - diameter, dy = 2 * oy + 1 - diameter;
            return dx * dx + dy * dy <= diameter * diameter;
        };
        for (int oy = 0; oy < diameter; ++oy)
            for (int ox = 0; ox < diameter; ++ox)
                if (inside(ox, oy) && (!inside(ox - 1, oy) || !inside(ox + 1, oy) ||
                                       !inside(ox, oy - 1) || !inside(ox, oy + 1)))
                    set(x + ox, y + oy, c);
    }

  private:
    int width_;
    int height_;
    std::vector<uint32_t> px_;
};

} // namespace win16::gdi
