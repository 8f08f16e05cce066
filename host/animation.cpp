/*
 * Collects screens in memory as palette indices and later encodes them in one go as a looping GIF.
 * Calls to frame() build up a list of changed rectangles, found by comparing the screen with the
 * previous one kept in last_; write() only reads that list, so the frames have to be collected
 * before it is called. As a frame holds just its rectangle, the picture comes out right only when
 * the frames are drawn in order, over one another.
 */
#include "animation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include "gdi/gdi.h"
#include "gdi/palette.h"

namespace orvo {

void Animation::frame(DWORD clock) {
    const win16::gdi::Screen& s = win16::gdi::screen();
    if (s.pixels.empty())
        return;
    std::vector<uint8_t> now(s.pixels.size());
    // The screen holds the 16 colours of the VGA palette only.
    for (size_t i = 0; i < now.size(); ++i)
        now[i] = win16::gdi::indexOfPixel(s.pixels[i]);
    // An inside-out rectangle, so that the first differing pixel sets all four sides; right and
    // bottom are exclusive. Differences at (10,5) and (12,7) give left 10, top 5, right 13, bottom
    // 8.
    RECT changed{s.width, s.height, 0, 0};
    // The first call has no last_ to compare with and stores the whole screen. Equal size and
    // equal width together mean that the height is the same too.
    if (last_.size() != now.size() || width_ != s.width) {
        changed = RECT{0, 0, s.width, s.height};
        width_ = s.width;
        height_ = s.height;
    } else {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (now[size_t(y) * size_t(s.width) + size_t(x)] !=
                    last_[size_t(y) * size_t(s.width) + size_t(x)]) {
                    changed.left = std::min<int>(changed.left, x);
                    changed.top = std::min<int>(changed.top, y);
                    changed.right = std::max<int>(changed.right, x + 1);
                    changed.bottom = std::max<int>(changed.bottom, y + 1);
                }
        // Nothing differed: the earlier frame stays and its time runs on, since write() counts up
        // to the clock of the next stored frame.
        if (changed.right <= changed.left)
            return;
    }
    Frame f;
    f.rect = changed;
    f.clock = clock;
    for (int y = changed.top; y < changed.bottom; ++y)
        f.indices.insert(f.indices.end(), now.begin() + y * width_ + changed.left,
                         now.begin() + y * width_ + changed.right);
    frames_.push_back(std::move(f));
    last_ = std::move(now);
}

bool Animation::write(DWORD holdLast, std::string* error) const {
    int code = 0;
    // Made as any file the user asks for (giflib's own opening would make
    // it readable by its owner only).
    int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = file_.string() + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    GifFileType* gif = EGifOpenFileHandle(fd, &code);
    if (!gif)
        close(fd);
    auto fail = [&](const char* what) {
        *error =
            file_.string() + ": cannot be written (" + what + ": " + GifErrorString(code) + ")";
        if (gif)
            EGifCloseFile(gif, &code);
        return false;
    };
    if (!gif)
        return fail("opening it");
    if (frames_.empty()) {
        *error = file_.string() + ": no screen to write";
        EGifCloseFile(gif, &code);
        return false;
    }
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
        uint32_t p = win16::gdi::pixelOfIndex(uint8_t(i));
        colours[i] = GifColorType{GifByteType(p >> 16), GifByteType(p >> 8), GifByteType(p)};
    }
    ColorMapObject* map = GifMakeMapObject(16, colours);
    // The loop and the delays are extensions of GIF89a, and the version goes out with the screen
    // descriptor, so it has to be set first.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width_, height_, 4, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!ok)
        return fail("its header");
    // Played over and over.
    const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_OK ||
        EGifPutExtensionBlock(gif, 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif) != GIF_OK)
        return fail("its loop");
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        DWORD shown = i + 1 < frames_.size() ? frames_[i + 1].clock - f.clock : holdLast;
        GraphicsControlBlock gcb{};
        // The picture stays in place, as the next frame covers only its own rectangle.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        // GIF delays are hundredths of a second in 16 bits: 250 ms gives 25, while 5 ms gives 0
        // and is raised to 2.
        gcb.DelayTime = int(std::clamp<DWORD>(shown / 10, 2, 65535));
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        int w = f.rect.right - f.rect.left, h = f.rect.bottom - f.rect.top;
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK ||
            EGifPutImageDesc(gif, f.rect.left, f.rect.top, w, h, false, nullptr) != GIF_OK)
            return fail("a frame");
        for (int y = 0; y < h; ++y)
            if (EGifPutLine(gif, const_cast<GifPixelType*>(&f.indices[size_t(y) * size_t(w)]), w) !=
                GIF_OK)
                return fail("a frame");
    }
    if (EGifCloseFile(gif, &code) != GIF_OK) {
        // Keeps fail from closing the handle a second time.
        gif = nullptr;
        return fail("closing it");
    }
    return true;
}

} // namespace orvo
