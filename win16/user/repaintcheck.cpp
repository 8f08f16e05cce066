#include "user/repaintcheck.h"

#include <algorithm>
#include <utility>

#include "gdi/state.h"
#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"
#include "user/overlay.h"

namespace win16::user {

namespace {

// No pixel of the 16 VGA colours has this value: a pixel the repaint left
// alone keeps it and shows as a difference.
constexpr uint32_t kUnpainted = 0x123456;

// Everything the repaint must leave as it found it.
class Suspension {
  public:
    Suspension() : observer_(sys().observer), counters_(gdi::counters()) {
        sys().observer = nullptr;
        userState().repaintCheckRunning = true;
    }
    ~Suspension() {
        userState().repaintCheckRunning = false;
        sys().observer = observer_;
        gdi::counters() = counters_;
    }
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

  private:
    Observer* observer_;
    gdi::Counters counters_;
};

// The visible top-level windows, bottom to top.
std::vector<HWND> bottomToTop() {
    std::vector<HWND> out;
    const std::vector<HWND>& tops = desktop().children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (Window* w = window(*it); w && (w->style & WS_VISIBLE))
            out.push_back(*it);
    return out;
}

void repaintFromScratch() {
    // The desktop first (its own window, not the windows on it), then each
    // window with its children, by its own task.
    repaintTreeNow(desktop(), false);
    for (HWND h : bottomToTop())
        if (Window* w = window(h))
            repaintTreeNow(*w, true);
}

} // namespace

RepaintCheck checkFreshRepaint() {
    RepaintCheck check;
    if (HWND waiting = firstWindowWaitingForPaint()) {
        Window* w = window(waiting);
        check.unsettled = "the window \"" + (w ? w->text : std::string()) + "\" (" +
                          (w && w->cls ? w->cls->name : std::string()) +
                          ") still waits to be painted";
        return check;
    }
    gdi::Screen& screen = gdi::screen();
    liftOverlays();
    // The screen's picture is set aside whole and the repaint goes into
    // the kept buffer, filled with the colour no pixel has; afterwards the
    // two change places again.
    std::vector<uint32_t>& fresh = userState().repaintScratch;
    fresh.assign(screen.pixels.size(), kUnpainted);
    std::swap(screen.pixels, fresh);
    const std::vector<uint32_t>& before = fresh;
    {
        Suspension suspended;
        repaintFromScratch();
    }
    long differing = 0;
    RECT bounds{screen.width, screen.height, 0, 0};
    // The usual answer, the same picture, is one comparison of the buffers.
    bool same = before == screen.pixels;
    for (int y = 0; !same && y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            size_t i = size_t(y) * size_t(screen.width) + size_t(x);
            if (before[i] == screen.pixels[i])
                continue;
            ++differing;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    check.differing = differing;
    if (differing) {
        check.bounds = bounds;
        check.fresh = screen;
        check.screen = gdi::Screen{screen.width, screen.height, before};
    }
    std::swap(screen.pixels, fresh);
    layOverlays();
    return check;
}

std::string describeDifference(const RepaintCheck& check) {
    if (!check.compared())
        return check.unsettled;
    if (check.same())
        return "the screen is what the windows paint";
    const RECT& b = check.bounds;
    return std::to_string(check.differing) + " pixels of the screen differ from a fresh repaint, " +
           "within (" + std::to_string(b.left) + ", " + std::to_string(b.top) + ") - (" +
           std::to_string(b.right) + ", " + std::to_string(b.bottom) + ")";
}

bool writeRepaintPictures(const RepaintCheck& check, const std::filesystem::path& stem,
                          std::string* error) {
    const gdi::Screen& a = check.screen;
    const gdi::Screen& b = check.fresh;
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) {
        if (error)
            *error = "there is no difference to show";
        return false;
    }
    // The screen at a quarter of its brightness, every differing pixel red.
    gdi::Screen diff{a.width, a.height, a.pixels};
    for (size_t i = 0; i < diff.pixels.size(); ++i) {
        uint32_t p = a.pixels[i];
        diff.pixels[i] = a.pixels[i] == b.pixels[i] ? (p >> 2) & 0x3F3F3F : 0xFF0000;
    }
    auto name = [&](const char* suffix) {
        std::filesystem::path p = stem;
        p += suffix;
        return p;
    };
    return gdi::writePng(a, name("-screen.png"), error) &&
           gdi::writePng(b, name("-fresh.png"), error) &&
           gdi::writePng(diff, name("-diff.png"), error);
}

} // namespace win16::user
