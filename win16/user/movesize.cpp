// The modal loop that moves or sizes a window (SC_MOVE, SC_SIZE), as
// Windows 3.1 runs it: the mouse is captured and a grey XOR outline shows
// where the window will go; the window itself moves only when the loop
// ends.
//
// - With the keyboard (the system menu's Move or Size, or a command posted
//   with no point), the arrow keys move the outline 8 pixels, or 1 with
//   Ctrl held; when sizing, the first arrow on an axis picks the edge that
//   moves (Left the left edge, Up the top edge...). Moving the mouse moves
//   the outline too. Enter or a click puts the window there; Esc leaves it
//   where it was.
// - With the mouse (a press on the caption or on a sizing border), the
//   outline follows the mouse until the button goes up.
// A maximized window is neither moved nor sized; an icon is not sized, and
// a window without a sizing border neither.
#include <algorithm>

#include "system.h"
#include "user/hooks.h"
#include "user/internal.h"
#include "user/message.h"
#include "user/overlay.h"

namespace win16::user {

namespace {

enum Edge { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// The edges a sizing command moves: SC_SIZE plus 1 to 8 (left, right, top,
// top left, top right, bottom, bottom left, bottom right).
int edgesOf(int code) {
    switch (code) {
        case 1: return kLeft;
        case 2: return kRight;
        case 3: return kTop;
        case 4: return kTop | kLeft;
        case 5: return kTop | kRight;
        case 6: return kBottom;
        case 7: return kBottom | kLeft;
        case 8: return kBottom | kRight;
        default: return 0;
    }
}

// The outline is an overlay (user/overlay.h): it lies over the windows'
// pictures, and whoever must see those alone can take it off and put it
// back.
class Tracker : public ScreenOverlay {
  public:
    Tracker(HWND hwnd, bool sizing, int edges) : hwnd_(hwnd), sizing_(sizing), edges_(edges) {
        Window* w = window(hwnd);
        start_ = rect_ = w->rect;
        MINMAXINFO mmi{};
        mmi.ptMinTrackSize =
            POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize =
            POINT{GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME),
                  GetSystemMetrics(SM_CYSCREEN) + 2 * GetSystemMetrics(SM_CYFRAME)};
        mmi.ptMaxSize = mmi.ptMaxTrackSize;
        if (sizing)
            sendMessage(hwnd, WM_GETMINMAXINFO, 0, pointerParam(&mmi));
        minSize_ = mmi.ptMinTrackSize;
        maxSize_ = mmi.ptMaxTrackSize;
        dc_ = GetDC(0);
        SetCapture(hwnd);
        lay();
        addOverlay(this);
    }
    ~Tracker() override {
        removeOverlay(this);
        lift();
        ReleaseDC(0, dc_);
        if (GetCapture() == hwnd_)
            ReleaseCapture();
    }
    // XOR: drawing it again takes it away.
    void lift() override {
        if (shown_)
            drawOutline();
        shown_ = false;
    }
    void lay() override {
        if (!shown_)
            drawOutline();
        shown_ = true;
    }
    // Windows that paint while the loop runs (what the loop's start
    // uncovered, another task's) paint under the outline, not over it.
    bool offWhilePainting() const override { return true; }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // Moves the outline by (dx, dy): the whole rectangle when moving, the
    // chosen edges when sizing.
    void shift(int dx, int dy) {
        RECT r = rect_;
        if (!sizing_) {
            OffsetRect(&r, dx, dy);
        } else {
            if (edges_ & kLeft)
                r.left = std::clamp<int>(r.left + dx, r.right - maxSize_.x, r.right - minSize_.x);
            if (edges_ & kRight)
                r.right = std::clamp<int>(r.right + dx, r.left + minSize_.x, r.left + maxSize_.x);
            if (edges_ & kTop)
                r.top = std::clamp<int>(r.top + dy, r.bottom - maxSize_.y, r.bottom - minSize_.y);
            if (edges_ & kBottom)
                r.bottom = std::clamp<int>(r.bottom + dy, r.top + minSize_.y, r.top + maxSize_.y);
        }
        if (EqualRect(&r, &rect_))
            return;
        bool shown = shown_;
        lift();
        rect_ = r;
        if (shown)
            lay();
    }

    // An arrow key: picks the edge first when sizing, then moves.
    void arrow(WORD vk, int step) {
        int dx = vk == VK_LEFT ? -step : vk == VK_RIGHT ? step : 0;
        int dy = vk == VK_UP ? -step : vk == VK_DOWN ? step : 0;
        if (sizing_) {
            if (dx && !(edges_ & (kLeft | kRight))) {
                edges_ |= dx < 0 ? kLeft : kRight;
                return;
            }
            if (dy && !(edges_ & (kTop | kBottom))) {
                edges_ |= dy < 0 ? kTop : kBottom;
                return;
            }
        }
        shift(dx, dy);
    }

    const RECT& rect() const { return rect_; }
    const RECT& start() const { return start_; }

  private:
    void drawOutline() {
        int t = GetSystemMetrics(SM_CXFRAME);
        const RECT& r = rect_;
        int w = r.right - r.left, h = r.bottom - r.top;
        HGDIOBJ old = SelectObject(dc_, GetStockObject(GRAY_BRUSH));
        PatBlt(dc_, r.left, r.top, w, t, PATINVERT);
        PatBlt(dc_, r.left, r.bottom - t, w, t, PATINVERT);
        PatBlt(dc_, r.left, r.top + t, t, h - 2 * t, PATINVERT);
        PatBlt(dc_, r.right - t, r.top + t, t, h - 2 * t, PATINVERT);
        SelectObject(dc_, old);
    }

    HWND hwnd_;
    bool sizing_;
    int edges_;
    RECT start_{}, rect_{};
    POINT minSize_{}, maxSize_{};
    HDC dc_ = 0;
    bool shown_ = false;
};

// Puts the window where the loop ended.
void place(HWND hwnd, const RECT& to, bool sizing) {
    Window* w = window(hwnd);
    if (!w || EqualRect(&to, &w->rect))
        return;
    POINT origin{0, 0};
    if (Window* p = window(w->parent))
        origin = POINT{p->client.left, p->client.top};
    bool icon = (w->style & WS_MINIMIZE) != 0;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE);
    setWindowPos(hwnd, 0, to.left - origin.x, to.top - origin.y, to.right - to.left,
                 to.bottom - to.top, flags);
    // An icon keeps its new place (its title moves with it).
    if (icon && (w = window(hwnd)))
        w->iconPos = POINT{w->rect.left, w->rect.top};
}

} // namespace

void trackMoveSize(HWND hwnd, WPARAM command, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return;
    bool sizing = (command & 0xFFF0) == SC_SIZE;
    int code = int(command & 0x000F);
    if (w->style & WS_MAXIMIZE)
        return;
    if (sizing && ((w->style & WS_MINIMIZE) || !(w->style & WS_THICKFRAME)))
        return;
    bool mouse = sizing ? code != 0 : code == HTCAPTION;
    int edges = sizing ? edgesOf(code) : 0;

    POINT last;
    if (mouse) {
        last = POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
    } else {
        // From the keyboard the cursor goes to the middle of the caption
        // (moving) or of the window (sizing).
        RECT r = w->rect;
        last = POINT{(r.left + r.right) / 2,
                     sizing ? (r.top + r.bottom) / 2 : r.top + GetSystemMetrics(SM_CYCAPTION) / 2};
        if (w->style & WS_MINIMIZE)
            last = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        SetCursorPos(last.x, last.y);
    }

    bool commit = false;
    RECT to{};
    {
        Tracker tracker(hwnd, sizing, edges);
        for (;;) {
            if (!IsWindow(hwnd) || GetCapture() != hwnd)
                break;
            MSG m;
            if (!GetMessage(&m, 0, 0, 0)) {
                // WM_QUIT ends the loop and is seen again by the task's own.
                PostQuitMessage(int(m.wParam));
                break;
            }
            bool done = false;
            switch (m.message) {
                case WM_MOUSEMOVE:
                case WM_NCMOUSEMOVE:
                    tracker.shift(m.pt.x - last.x, m.pt.y - last.y);
                    last = m.pt;
                    break;
                case WM_LBUTTONUP:
                case WM_NCLBUTTONUP:
                    commit = true;
                    done = true;
                    break;
                case WM_LBUTTONDOWN:
                case WM_NCLBUTTONDOWN:
                    if (!mouse) {
                        commit = true;
                        done = true;
                    }
                    break;
                case WM_KEYDOWN:
                case WM_SYSKEYDOWN:
                    switch (m.wParam) {
                        case VK_RETURN:
                            commit = true;
                            done = true;
                            break;
                        case VK_ESCAPE: done = true; break;
                        case VK_LEFT:
                        case VK_RIGHT:
                        case VK_UP:
                        case VK_DOWN:
                            tracker.arrow(WORD(m.wParam), (GetKeyState(VK_CONTROL) < 0) ? 1 : 8);
                            break;
                        default: break;
                    }
                    break;
                case WM_KEYUP:
                case WM_SYSKEYUP:
                case WM_CHAR:
                case WM_SYSCHAR:
                case WM_RBUTTONDOWN:
                case WM_RBUTTONUP: break;
                default: DispatchMessage(&m); break;
            }
            if (done)
                break;
        }
        to = tracker.rect();
    }
    // The outline is gone (the tracker took it away); the window moves now.
    if (commit)
        place(hwnd, to, sizing);
}

} // namespace win16::user
