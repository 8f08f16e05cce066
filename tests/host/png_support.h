// Reading a PNG file back, to check a screenshot at the pixels that matter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace hosttest {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, row by row
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// False when the file is not a PNG that libpng can read.
bool readPng(const std::filesystem::path& file, Image* image);

} // namespace hosttest
