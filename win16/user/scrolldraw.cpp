// Scroll bars: where their parts lie, and how they are drawn.
#include <algorithm>

#include "user/draw3d.h"
#include "user/scrollbar.h"

namespace win16::user {

namespace {

// MulDiv's rounding, for the non-negative values positions and pixels give.
int mulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    // The product is taken in 64 bits because a wide range times a long travel can overflow an
    // int.
    long long n = static_cast<long long>(a) * b;
    // Adding half the divisor before dividing rounds to the nearest, halves upward: 5 * 1 / 2
    // gives (10 + 2) / 4 = 3. A negative product would round wrongly, so callers clamp first.
    return int((2 * n + c) / (2LL * c));
}

int lengthOf(const ScrollLayout& l) {
    return l.vertical ? l.bar.bottom - l.bar.top : l.bar.right - l.bar.left;
}

// The part of the bar from `from` to `to` along it.
RECT span(const ScrollLayout& l, int from, int to) {
    if (l.vertical)
        return RECT{l.bar.left, l.bar.top + from, l.bar.right, l.bar.top + to};
    return RECT{l.bar.left + from, l.bar.top, l.bar.left + to, l.bar.bottom};
}

int along(const ScrollLayout& l, POINT pt) {
    return l.vertical ? pt.y - l.bar.top : pt.x - l.bar.left;
}

// Means something only when the layout has a thumb; callers test hasThumb first.
int thumbStart(const ScrollLayout& l) {
    return l.vertical ? l.thumb.top - l.bar.top : l.thumb.left - l.bar.left;
}

} // namespace

int scrollPixelFromPos(const ScrollLayout& l, const ScrollBarInfo& info, int pos) {
    // Also keeps the clamp below valid, since it needs min <= max.
    if (info.max <= info.min)
        return l.travelStart;
    pos = std::clamp(pos, info.min, info.max);
    // With travelStart 15, travel 54 and range 0..100, position 50 lands at 15 + 27 = 42.
    return l.travelStart + mulDiv(pos - info.min, l.travel, info.max - info.min);
}

int scrollPosFromPixel(const ScrollLayout& l, const ScrollBarInfo& info, int pixel) {
    if (l.travel <= 0 || info.max <= info.min)
        return info.min;
    pixel = std::clamp(pixel, l.travelStart, l.travelStart + l.travel);
    // The inverse of scrollPixelFromPos, but only as fine as the pixels: with travelStart 15,
    // travel 54 and range 0..100, pixel 42 gives 50 and pixel 43 gives 52, so a drag cannot reach
    // 51.
    return info.min + mulDiv(pixel - l.travelStart, info.max - info.min, l.travel);
}

ScrollLayout scrollLayout(const RECT& bar, bool vertical, const ScrollBarInfo& info, bool enabled) {
    ScrollLayout l;
    l.vertical = vertical;
    l.bar = bar;
    int length = std::max(0, lengthOf(l));
    int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    // A short bar is split between the arrows; an odd length leaves one pixel of shaft, as 21
    // gives two arrows of 10.
    if (2 * arrow > length)
        arrow = length / 2;
    l.arrow = arrow;
    l.thumbSize = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    l.lineUp = span(l, 0, arrow);
    l.lineDown = span(l, length - arrow, length);
    l.shaft = span(l, arrow, length - arrow);
    // The thumb's frame lies on an arrow's frame at either end of its travel.
    l.travelStart = arrow - 1;
    // For length 100, arrows of 16 and a thumb of 16, the thumb may run from 15 to 85, so travel
    // is 85 - 15 - 16 = 54. A negative result means the thumb does not fit.
    l.travel = (length - arrow + 1) - l.travelStart - l.thumbSize;
    // A travel of 0 still shows a thumb: it fits exactly but cannot move.
    l.hasThumb = enabled && arrow > 0 && info.max > info.min && l.travel >= 0;
    if (l.hasThumb) {
        // Needs travelStart and travel, so it comes after both are set.
        int p = scrollPixelFromPos(l, info, info.pos);
        l.thumb = span(l, p, p + l.thumbSize);
    }
    return l;
}

RECT scrollPartRect(const ScrollLayout& l, ScrollPart part) {
    int length = lengthOf(l);
    switch (part) {
        case ScrollPart::LineUp: return l.lineUp;
        case ScrollPart::LineDown: return l.lineDown;
        case ScrollPart::Thumb: return l.hasThumb ? l.thumb : RECT{0, 0, 0, 0};
        case ScrollPart::PageUp:
            if (!l.hasThumb)
                return RECT{0, 0, 0, 0};
            // At the minimum the thumb starts one pixel before the shaft; the max makes the part
            // empty there instead of reversed. The min for PageDown does the same at the other
            // end.
            return span(l, l.arrow, std::max(l.arrow, thumbStart(l)));
        case ScrollPart::PageDown:
            if (!l.hasThumb)
                return RECT{0, 0, 0, 0};
            return span(l, std::min(length - l.arrow, thumbStart(l) + l.thumbSize),
                        length - l.arrow);
        case ScrollPart::None: break;
    }
    return RECT{0, 0, 0, 0};
}

ScrollPart scrollHit(const ScrollLayout& l, POINT pt) {
    if (!PtInRect(&l.bar, pt))
        return ScrollPart::None;
    int a = along(l, pt), length = lengthOf(l);
    // The arrows are tested before the thumb, so the frame line they share with it counts as
    // arrow: with arrows of 16, a thumb starting at 15 is hit from 16 on.
    if (a < l.arrow)
        return ScrollPart::LineUp;
    if (a >= length - l.arrow)
        return ScrollPart::LineDown;
    // Without a thumb the shaft does nothing.
    if (!l.hasThumb)
        return ScrollPart::None;
    int t = thumbStart(l);
    if (a < t)
        return ScrollPart::PageUp;
    if (a >= t + l.thumbSize)
        return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

void paintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarInfo& info, bool enabled,
                    HBRUSH shaft) {
    ScrollLayout l = scrollLayout(bar, vertical, info, enabled);
    auto pressed = ScrollPart(info.pressedPart);
    // An arrow is drawn down only while the mouse is over it; sliding off raises it though the
    // press goes on.
    bool upDown = pressed == ScrollPart::LineUp && info.pressedInside;
    bool downDown = pressed == ScrollPart::LineDown && info.pressedInside;
    int up, down;
    if (!enabled) {
        up = vertical ? OBM_UPARROWI : OBM_LFARROWI;
        down = vertical ? OBM_DNARROWI : OBM_RGARROWI;
    } else {
        up = vertical ? (upDown ? OBM_UPARROWD : OBM_UPARROW)
                      : (upDown ? OBM_LFARROWD : OBM_LFARROW);
        down = vertical ? (downDown ? OBM_DNARROWD : OBM_DNARROW)
                        : (downDown ? OBM_RGARROWD : OBM_RGARROW);
    }
    draw3d::glyphButton(dc, l.lineUp, up, upDown);
    draw3d::glyphButton(dc, l.lineDown, down, downDown);

    // The shaft, with frame lines along its sides.
    RECT s = l.shaft;
    if (s.right > s.left && s.bottom > s.top) {
        draw3d::fillBrush(dc, s, shaft);
        if (vertical) {
            draw3d::fillColor(dc, RECT{s.left, s.top, s.left + 1, s.bottom}, COLOR_WINDOWFRAME);
            draw3d::fillColor(dc, RECT{s.right - 1, s.top, s.right, s.bottom}, COLOR_WINDOWFRAME);
        } else {
            draw3d::fillColor(dc, RECT{s.left, s.top, s.right, s.top + 1}, COLOR_WINDOWFRAME);
            draw3d::fillColor(dc, RECT{s.left, s.bottom - 1, s.right, s.bottom}, COLOR_WINDOWFRAME);
        }
    }

    // A page part held down shows inverted, between the frame lines.
    if ((pressed == ScrollPart::PageUp || pressed == ScrollPart::PageDown) && info.pressedInside) {
        // Inverting works on what is already drawn, so it must follow the shaft's fill; each
        // repaint fills afresh and the inversion does not toggle. The rectangle follows info.pos,
        // so it shrinks as the owner scrolls the thumb towards the mouse.
        RECT p = scrollPartRect(l, pressed);
        if (vertical)
            InflateRect(&p, -1, 0);
        else
            InflateRect(&p, 0, -1);
        if (p.right > p.left && p.bottom > p.top)
            InvertRect(dc, &p);
    }

    // Drawn last, because the thumb covers one line of an arrow's frame at the ends of its travel.
    if (l.hasThumb)
        draw3d::framedFace(dc, scrollThumbShown(l, info), false);
}

RECT scrollThumbShown(const ScrollLayout& l, const ScrollBarInfo& info) {
    if (!l.hasThumb)
        return RECT{0, 0, 0, 0};
    // While dragged, the thumb is drawn at the mouse's pixel though info.pos may be unchanged; a
    // negative thumbPixel means no drag, and the position decides.
    if (ScrollPart(info.pressedPart) == ScrollPart::Thumb && info.thumbPixel >= 0)
        return span(l, info.thumbPixel, info.thumbPixel + l.thumbSize);
    return l.thumb;
}

} // namespace win16::user
