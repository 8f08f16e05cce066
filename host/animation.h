// `orvo --script FILE --animation FILE.gif`: the screen after every event
// of a script, as an animated GIF (giflib). Each frame shows for as long as
// the simulated clock ran until the next one; only the part of the screen
// that changed is stored for a frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace orvo {

class Animation {
  public:
    explicit Animation(std::filesystem::path file) : file_(std::move(file)) {}

    // The screen as it is now, at clock time `clock`; nothing when it is
    // what the last frame showed.
    void frame(DWORD clock);
    // Writes the file: the last frame held for `holdLast` ms. False, with
    // the reason, when it cannot be written.
    bool write(DWORD holdLast, std::string* error) const;

  private:
    struct Frame {
        RECT rect{};                  // the part that changed
        std::vector<uint8_t> indices; // its pixels, palette indices row by row
        DWORD clock = 0;
    };
    std::filesystem::path file_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> last_; // the whole screen as the frames so far leave it
    std::vector<Frame> frames_;
};

} // namespace orvo
