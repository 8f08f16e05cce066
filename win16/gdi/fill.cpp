// Rectangles filled and framed with brushes: FillRect, FrameRect,
// InvertRect and DrawFocusRect.
#include "gdi/gdi.h"
#include "gdi/rop.h"
#include "gdi/state.h"
#include "gdi/surface.h"

using namespace win16::gdi;

namespace {

constexpr uint8_t kPatCopy = 0xF0;
constexpr uint8_t kDstInvert = 0x55;

// As with a window class's background, a "brush" of COLOR_xxx + 1 stands
// for that system colour's brush (real brush handles are far above 21).
HBRUSH brushOf(HBRUSH hbr) {
    if (hbr >= 1 && hbr <= COLOR_BTNHIGHLIGHT + 1)
        return sysColorBrush(int(hbr) - 1);
    return hbr;
}

// The DC, its surface and a logical rectangle in surface coordinates.
struct Target {
    DeviceContext* dc = nullptr;
    Surface s;
    RECT r{0, 0, 0, 0};
    bool ok() const { return dc && s.valid(); }
};

Target targetOf(HDC hdc, const RECT* lprc) {
    Target t;
    t.dc = findDC(hdc);
    if (!t.dc || !lprc)
        return Target{};
    t.s = drawSurface(*t.dc);
    t.r = toDeviceRect(t.dc->attr, *lprc);
    OffsetRect(&t.r, t.s.origin.x, t.s.origin.y);
    return t;
}

} // namespace

extern "C" {

int WINAPI FillRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr) {
    Target t = targetOf(hdc, lprc);
    HBRUSH brush = brushOf(hbr);
    if (!t.ok() || !gdiState().objects.get<Brush>(brush))
        return FALSE;
    fillSurfaceRect(t.s, t.r, realizeBrush(brush, t.dc->attr, t.s.mono), kPatCopy);
    return TRUE;
}

// A border one pixel wide just inside the rectangle.
int WINAPI FrameRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr) {
    Target t = targetOf(hdc, lprc);
    HBRUSH brush = brushOf(hbr);
    if (!t.ok() || !gdiState().objects.get<Brush>(brush))
        return FALSE;
    const RECT& r = t.r;
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    Pattern p = realizeBrush(brush, t.dc->attr, t.s.mono);
    fillSurfaceRect(t.s, RECT{r.left, r.top, r.right, r.top + 1}, p, kPatCopy);
    fillSurfaceRect(t.s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p, kPatCopy);
    fillSurfaceRect(t.s, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, kPatCopy);
    fillSurfaceRect(t.s, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, kPatCopy);
    return TRUE;
}

void WINAPI InvertRect(HDC hdc, const RECT FAR* lprc) {
    Target t = targetOf(hdc, lprc);
    if (t.ok())
        fillSurfaceRect(t.s, t.r, Pattern{}, kDstInvert);
}

// The focus rectangle: every other pixel of the rectangle's border
// inverted, those where x + y is even (screen or bitmap coordinates), so a
// second call removes it.
void WINAPI DrawFocusRect(HDC hdc, const RECT FAR* lprc) {
    Target t = targetOf(hdc, lprc);
    if (!t.ok())
        return;
    const RECT& r = t.r;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    uint8_t mask = t.s.mask();
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0 && t.s.mayDraw(x, y))
            t.s.write(x, y, uint8_t(t.s.read(x, y) ^ mask));
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
}

} // extern "C"
