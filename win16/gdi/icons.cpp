/*
 * Keeps icons by handle, draws the pictures of the system icons in code and puts an icon on a
 * device context. The free functions forward to the one IconTable in gdiState(). A system icon is
 * painted on a Canvas when first asked for, split into mask and colours, stored like a created
 * icon, and its handle remembered. DrawIcon finds both sorts by the same lookup.
 */
#include "gdi/icons.h"

#include <algorithm>

#include "gdi/canvas.h"
#include "gdi/state.h"
#include "gdi/surface.h"
#include "system.h"

namespace win16::gdi {

HICON IconTable::add(Icon icon) {
    // A negative side makes n meaningless, but the sign tests come first in the condition and
    // reject the icon. A 32 × 32 icon needs exactly 1024 entries in both arrays, which is what
    // lets DrawIcon index them unchecked.
    size_t n = size_t(icon.width) * size_t(icon.height);
    if (icon.width <= 0 || icon.height <= 0 || icon.mask.size() != n || icon.color.size() != n)
        return 0;
    HICON handle = sys().handles.allocate(HandleKind::Icon);
    if (handle)
        icons_.emplace(handle, std::move(icon));
    return handle;
}

// The pointer leads into the table and dies when the icon is removed; adding other icons leaves it
// valid.
const Icon* IconTable::find(HICON icon) const {
    auto it = icons_.find(icon);
    return it == icons_.end() ? nullptr : &it->second;
}

bool IconTable::remove(HICON icon) {
    // System icons are looked for first: erasing one would leave system_ handing out a handle with
    // no icon behind it.
    for (const auto& [id, handle] : system_)
        if (handle == icon)
            return true;
    if (!icons_.erase(icon))
        return false;
    sys().handles.release(icon);
    return true;
}

HICON IconTable::system(WORD id) {
    auto it = system_.find(id);
    if (it != system_.end())
        return it->second;
    std::optional<Icon> picture = standardIcon(id);
    if (!picture)
        return 0;
    // A failed add is not remembered, so the next request tries again.
    HICON handle = add(std::move(*picture));
    if (handle)
        system_[id] = handle;
    return handle;
}

HICON createIcon(Icon icon) {
    return gdiState().icons.add(std::move(icon));
}
bool destroyIcon(HICON icon) {
    return gdiState().icons.remove(icon);
}
const Icon* findIcon(HICON icon) {
    return gdiState().icons.find(icon);
}
HICON systemIcon(WORD id) {
    return gdiState().icons.system(id);
}

namespace {

// An icon from a picture: pixels left at `clear` are transparent.
Icon iconOf(Canvas& c, uint32_t clear) {
    Icon icon;
    icon.width = c.width();
    icon.height = c.height();
    for (uint32_t p : c.pixels()) {
        bool transparent = p == clear;
        icon.mask.push_back(transparent ? 1 : 0);
        // Left as kClear, the pixel's nearest display colour would be XORed into the screen, since
        // DrawIcon XORs wherever the mask is 1.
        icon.color.push_back(transparent ? kBlack : p);
    }
    return icon;
}

// A colour no picture uses, marking the transparent pixels while drawing.
constexpr uint32_t kClear = 0x123456;

Icon applicationIcon() {
    // IDI_APPLICATION, the icon of a program that has none of its own: an
    // empty window, black frame, dark blue caption, white inside. Whether
    // Windows 3.1's caption bar in it is dark blue or black is not certain;
    // this picture keeps the colours of an active window on VGA.
    Canvas c(32, 32, kClear);
    c.fill(2, 4, 30, 28, kWhite);
    c.frame(2, 4, 30, 28, kBlack);
    c.fill(3, 5, 29, 9, kDarkBlue);
    c.fill(3, 9, 29, 10, kBlack);
    return iconOf(c, kClear);
}

Icon handIcon() {
    // A red stop sign: an octagon with a black edge and a white band.
    Canvas c(32, 32, kClear);
    auto octagon = [&](int inset, uint32_t color) {
        int top = 2 + inset, bottom = 30 - inset, corner = 8 - inset / 2;
        for (int y = top; y < bottom; ++y) {
            // The shape is as wide as it is high, so top and bottom serve as left and right too.
            // With inset 0 the first row, y = 2, is cut by 8 and runs from x = 10 to 21; from y =
            // 10 the cut is 0 and the row runs from 2 to 29.
            int cut = std::max({0, corner - (y - top), corner - (bottom - 1 - y)});
            c.fill(top + cut, y, bottom - cut, y + 1, color);
        }
    };
    octagon(0, kBlack);
    octagon(1, kRed);
    c.fill(7, 14, 25, 18, kWhite);
    return iconOf(c, kClear);
}

Icon questionIcon() {
    Canvas c(32, 32, kClear);
    c.disc(2, 2, 28, kWhite);
    c.ring(2, 2, 28, kBlack);
    c.shape(11, 7,
            {
                "..######..",
                ".########.",
                "###....###",
                "###....###",
                ".......###",
                "......###.",
                ".....###..",
                "....###...",
                "....###...",
                "....###...",
                "..........",
                "....###...",
                "....###...",
                "....###...",
            },
            kDarkBlue);
    return iconOf(c, kClear);
}

Icon exclamationIcon() {
    Canvas c(32, 32, kClear);
    c.disc(2, 2, 28, kYellow);
    // The ring shares the disc's box, so it has to be drawn after the disc.
    c.ring(2, 2, 28, kBlack);
    c.fill(14, 6, 18, 20, kBlack);
    c.fill(14, 22, 18, 26, kBlack);
    return iconOf(c, kClear);
}

Icon asteriskIcon() {
    // Information: a white "i" on a blue disc.
    Canvas c(32, 32, kClear);
    c.disc(2, 2, 28, kBlue);
    c.ring(2, 2, 28, kBlack);
    c.fill(14, 7, 18, 11, kWhite);
    c.fill(12, 13, 18, 15, kWhite);
    c.fill(14, 15, 18, 24, kWhite);
    c.fill(12, 24, 20, 26, kWhite);
    return iconOf(c, kClear);
}

} // namespace

std::optional<Icon> standardIcon(WORD id) {
    switch (id) {
        case 32512: return applicationIcon();
        case 32513: return handIcon();
        case 32514: return questionIcon();
        case 32515: return exclamationIcon();
        case 32516: return asteriskIcon();
        default: return std::nullopt;
    }
}

} // namespace win16::gdi

using namespace win16::gdi;

extern "C" BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon) {
    DeviceContext* dc = findDC(hdc);
    const Icon* icon = findIcon(hicon);
    if (!dc || !icon)
        return FALSE;
    Surface s = drawSurface(*dc);
    if (!s.valid())
        return FALSE;
    // Only the corner goes through the mapping mode; each icon pixel stays one device pixel,
    // whatever the extents.
    POINT at = toDevice(dc->attr, x, y);
    at.x += s.origin.x;
    at.y += s.origin.y;
    for (int iy = 0; iy < icon->height; ++iy)
        for (int ix = 0; ix < icon->width; ++ix) {
            int px = at.x + ix, py = at.y + iy;
            if (!s.mayDraw(px, py))
                continue;
            size_t i = size_t(iy) * size_t(icon->width) + size_t(ix);
            uint8_t color = s.solid(colorRefOf(icon->color[i]));
            // The XOR works on display colour indexes, not on RGB values.
            s.write(px, py, icon->mask[i] ? uint8_t(s.read(px, py) ^ color) : color);
        }
    return TRUE;
}
