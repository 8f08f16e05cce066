// Fuzz target: the window manager's placing and painting, proven by the
// fresh repaint, under calls in any order and with any arguments.
//
// Each input is a series of up to 32 calls on the windows of a small
// desktop (fuzz/desktops/placement.json: eleven windows of as many
// applications on a 320 x 240 screen, overlapping; one with a modal dialog
// of its own controls, one with a system-menu item of its own, one
// minimized, one maximized, one hidden), installed into a new System for
// every input. Each call takes a few bytes: which call, on which window
// (of the top-level windows and their controls, as they are then), and
// its arguments: SetWindowPos (any place and size, the Z-order, the flags
// other than SWP_NOREDRAW), MoveWindow, ShowWindow (every command),
// SetWindowText, InvalidateRect, RedrawWindow (the flags that ask for
// painting), BringWindowToTop, SetActiveWindow, EnableWindow, DestroyWindow
// and ArrangeIconicWindows. After each call every task handles what it
// was sent and posted and paints what waits, as when every task waits for
// input. Checks:
//  - once the calls are done, the screen is what a fresh repaint of every
//    window gives (user::checkFreshRepaint), and nothing waits to be
//    painted (with ORVO_FUZZ_VERBOSE set, after every call);
//  - no call crashes, hangs or throws.
// What a caller may ask that leaves the screen stale on purpose is not
// asked: SWP_NOREDRAW, RDW_VALIDATE and RDW_NOERASE (the caller then
// repaints itself), RDW_NOCHILDREN on a parent that does not clip its
// children, moving controls over each other, ScrollWindow (the window's own painting must follow
// the scroll, which an application's does and the desktop's do not).
//
// `play` runs the program from its start on the tests' office desktop, a
// whole run per input; here the placing and painting that every event
// ends in is called directly, many calls per input, including the calls
// and arguments the program never makes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "desktop/description.h"
#include "desktop/install.h"
#include "fuzz_support.h"
#include "fuzz_system.h"
#include "kernel/task.h"
#include "user/internal.h"
#include "user/repaintcheck.h"

using namespace orvofuzz;

namespace {

// The calls one input makes at most.
constexpr int kMaxCalls = 32;

// Reads the input a byte at a time; 0 once it has run out.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    int signedCoordinate() { return int(int8_t(next())) * 3; } // -384 .. 381
    int extent() { return int(next()) * 2; }                   // 0 .. 510

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The windows a call may be made on: every top-level window (popups too)
// and their children, as they are now. Icon titles are left out: they are
// Windows' own, shown and placed with their icons, and an application
// that showed or moved one itself would only have a title beside no icon.
std::vector<HWND> windowsNow() {
    std::vector<HWND> out;
    for (HWND h : win16::user::topLevelWindows()) {
        if (win16::user::isIconTitleWindow(h))
            continue;
        out.push_back(h);
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            out.push_back(c);
    }
    return out;
}

std::string titleOf(HWND w) {
    char text[80] = {};
    GetWindowText(w, text, sizeof text);
    return text;
}

UINT positionFlags(uint8_t b) {
    static const UINT bits[] = {SWP_NOSIZE,     SWP_NOMOVE,     SWP_NOZORDER,   SWP_NOACTIVATE,
                                SWP_SHOWWINDOW, SWP_HIDEWINDOW, SWP_NOCOPYBITS, SWP_FRAMECHANGED};
    UINT flags = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i))
            flags |= bits[i];
    return flags;
}

UINT redrawFlags(uint8_t b) {
    static const UINT bits[] = {RDW_INVALIDATE,  RDW_ERASE,      RDW_FRAME,     RDW_INTERNALPAINT,
                                RDW_ALLCHILDREN, RDW_NOCHILDREN, RDW_UPDATENOW, RDW_ERASENOW};
    UINT flags = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i))
            flags |= bits[i];
    return flags;
}

// Every task handles what it was sent and posted and paints what waits,
// until none has anything to do: the shell's loop, as the system's task.
void settle() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// One call; `what` says which, for a failure's message.
void call(Bytes& in, std::string& what) {
    uint8_t kind = in.next();
    std::vector<HWND> windows = windowsNow();
    if (windows.empty())
        return;
    HWND w = windows[in.next() % windows.size()];
    win16::kernel::TaskScope scope(GetWindowTask(w));
    what = "call " + std::to_string(kind % 13) + " on \"" + escaped(titleOf(w)) + "\"";
    // Controls keep their place and size: siblings without WS_CLIPSIBLINGS
    // that come to overlap paint over each other in the order they happen
    // to paint, in Windows as here, so no one picture is the right one.
    bool movable = !(GetWindowLong(w, GWL_STYLE) & WS_CHILD);
    switch (kind % 13) {
        case 0: {
            uint8_t z = in.next();
            HWND after = z % 4 == 0   ? HWND_TOP
                         : z % 4 == 1 ? HWND_BOTTOM
                                      : windows[(z / 4) % windows.size()];
            int x = in.signedCoordinate(), y = in.signedCoordinate();
            int cx = in.extent(), cy = in.extent();
            UINT flags = positionFlags(in.next());
            if (!movable)
                flags |= SWP_NOMOVE | SWP_NOSIZE;
            SetWindowPos(w, after, x, y, cx, cy, flags);
            break;
        }
        case 1: {
            int x = in.signedCoordinate(), y = in.signedCoordinate();
            int cx = in.extent(), cy = in.extent();
            if (movable)
                MoveWindow(w, x, y, cx, cy, TRUE);
            break;
        }
        case 2:
        case 3: ShowWindow(w, in.next() % 11); break;
        case 4: {
            char text[9] = {};
            size_t n = in.next() % sizeof text;
            for (size_t i = 0; i < n; ++i)
                text[i] = char(in.next() | 1); // no NUL inside
            SetWindowText(w, text);
            break;
        }
        case 5: {
            uint8_t how = in.next();
            RECT r{in.signedCoordinate(), in.signedCoordinate(), 0, 0};
            r.right = r.left + in.extent();
            r.bottom = r.top + in.extent();
            InvalidateRect(w, how & 1 ? &r : nullptr, how & 2 ? TRUE : FALSE);
            break;
        }
        case 6: {
            UINT flags = redrawFlags(in.next());
            // The background of a parent without WS_CLIPCHILDREN covers its
            // children: RDW_NOCHILDREN then leaves them erased, as the
            // caller asked, in Windows as here.
            if (!(GetWindowLong(w, GWL_STYLE) & WS_CLIPCHILDREN))
                flags &= ~RDW_NOCHILDREN;
            bool part = in.next() & 1;
            RECT r{in.signedCoordinate(), in.signedCoordinate(), 0, 0};
            r.right = r.left + in.extent();
            r.bottom = r.top + in.extent();
            RedrawWindow(w, part ? &r : nullptr, 0, flags);
            break;
        }
        case 7: BringWindowToTop(w); break;
        case 8: SetActiveWindow(w); break;
        case 9: EnableWindow(w, in.next() & 1); break;
        case 10:
            // Only while more than four windows are left, so that later
            // calls still have windows to work on.
            if (windows.size() > 4)
                DestroyWindow(w);
            break;
        case 11: ArrangeIconicWindows(GetDesktopWindow()); break;
        case 12: {
            // The frame computed and drawn again, as after a change of style.
            SetWindowPos(w, 0, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_FRAMECHANGED);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSystem folders; // its drive only: each input makes its own System
    // The desktop file is read beside the fuzz folder's drive C:, which
    // its "drives" names, so that nothing is written into the source tree.
    static const win16::desktop::Description description = [] {
        namespace fs = std::filesystem;
        fs::path file = folders.root() / "placement.json";
        fs::copy_file(fs::path(ORVO_SOURCE_DIR) / "fuzz" / "desktops" / "placement.json", file,
                      fs::copy_options::overwrite_existing);
        return win16::desktop::loadDescription(file);
    }();

    win16::System system(description.config());
    win16::SystemScope scope(system);
    win16::desktop::installDesktop(description);
    settle();

    // The screen is checked when the calls are done; replayed with
    // ORVO_FUZZ_VERBOSE set, after each call too, each call printed, and
    // a failure's pictures left in the fuzz folder (repaint-*.png), so
    // that the call that left the screen stale is the one named.
    static const bool verbose = std::getenv("ORVO_FUZZ_VERBOSE") != nullptr;
    static bool installedChecked = false;
    auto checkScreen = [&](const std::string& what) {
        win16::user::RepaintCheck check = win16::user::checkFreshRepaint();
        FUZZ_CHECK(check.compared(), what + ": " + check.unsettled);
        if (verbose && !check.same())
            win16::user::writeRepaintPictures(check, folders.root() / "repaint", nullptr);
        FUZZ_CHECK(check.same(), what + ": " + win16::user::describeDifference(check));
    };
    if (!installedChecked || verbose) // the same desktop every time
        checkScreen("the desktop as installed");
    installedChecked = true;

    Bytes in(data, size);
    std::string what;
    for (int calls = 0; !in.empty() && calls < kMaxCalls; ++calls) {
        call(in, what);
        settle();
        if (verbose) {
            std::fprintf(stderr, "%s\n", what.c_str());
            checkScreen(what);
        }
    }
    checkScreen(what.empty() ? "no call" : "after the last call, " + what);
    return 0;
}
