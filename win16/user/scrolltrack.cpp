// Following a press of the mouse on a scroll bar: the codes it sends, and
// the modal loop that DefWindowProc runs for a window's own bars.
//
// A press on an arrow sends SB_LINEUP or SB_LINEDOWN and one on the shaft
// SB_PAGEUP or SB_PAGEDOWN at once; the codes are not repeated while the
// button is held. Dragging the thumb sends SB_THUMBTRACK whenever the
// position it stands for changes, and its release SB_THUMBPOSITION with the
// last one. Every press ends with SB_ENDSCROLL. The bar itself never moves
// its thumb: its owner does that with SetScrollPos.
#include <algorithm>

#include "user/hooks.h"
#include "user/internal.h"
#include "user/scrollbar.h"

namespace win16::user {

namespace {

UINT codeOf(ScrollPart part) {
    switch (part) {
        case ScrollPart::LineUp: return SB_LINEUP;
        case ScrollPart::LineDown: return SB_LINEDOWN;
        case ScrollPart::PageUp: return SB_PAGEUP;
        case ScrollPart::PageDown: return SB_PAGEDOWN;
        default: return SB_ENDSCROLL;
    }
}

int alongOf(const ScrollLayout& l, POINT pt) {
    return l.vertical ? pt.y - l.bar.top : pt.x - l.bar.left;
}

bool isMouse(UINT msg) {
    return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK;
}

} // namespace

void sendScrollCode(HWND hwnd, int bar, UINT code, int pos) {
    Window* w = window(hwnd);
    if (!w)
        return;
    bool vertical = bar == SB_CTL ? (w->style & SBS_VERT) != 0 : bar == SB_VERT;
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    if (bar == SB_CTL) {
        if (w->parent)
            sendMessage(w->parent, msg, code, MAKELONG(pos, hwnd));
    } else {
        sendMessage(hwnd, msg, code, MAKELONG(pos, 0));
    }
}

void ScrollTracker::show(ScrollPart part, bool inside, int thumbPixel) {
    ScrollBarInfo* info = scrollBarInfo(hwnd_, bar_);
    if (!info)
        return;
    bool changed = info->pressedPart != int(part) || info->pressedInside != inside ||
                   info->thumbPixel != thumbPixel;
    info->pressedPart = int(part);
    info->pressedInside = inside;
    info->thumbPixel = thumbPixel;
    if (changed)
        redrawScrollBar(hwnd_, bar_);
}

void ScrollTracker::send(UINT code, int pos) {
    sendScrollCode(hwnd_, bar_, code, pos);
}

bool ScrollTracker::press(HWND hwnd, int bar, POINT pt) {
    if (active_)
        cancel();
    ScrollLayout l;
    if (!scrollBarGeometry(hwnd, bar, &l))
        return false;
    Window* w = window(hwnd);
    ScrollBarInfo* info = scrollBarInfo(hwnd, bar);
    if (bar == SB_CTL && (w->style & WS_DISABLED))
        return false;
    if (bar != SB_CTL && info && info->max <= info->min)
        return false; // a window's bar shown without a range is disabled
    ScrollPart part = scrollHit(l, pt);
    if (part == ScrollPart::None)
        return false;
    hwnd_ = hwnd;
    bar_ = bar;
    part_ = part;
    active_ = true;
    if (part == ScrollPart::Thumb) {
        int start = l.vertical ? l.thumb.top - l.bar.top : l.thumb.left - l.bar.left;
        grab_ = alongOf(l, pt) - start;
        trackPos_ = scrollBarInfo(hwnd, bar)->pos;
        show(part, true, start);
        return true;
    }
    show(part, true, -1);
    send(codeOf(part), 0);
    return true;
}

void ScrollTracker::move(POINT pt) {
    if (!active_)
        return;
    ScrollLayout l;
    ScrollBarInfo* info = scrollBarInfo(hwnd_, bar_);
    if (!info || !scrollBarGeometry(hwnd_, bar_, &l)) {
        cancel();
        return;
    }
    if (part_ == ScrollPart::Thumb) {
        int pixel = std::clamp(alongOf(l, pt) - grab_, l.travelStart, l.travelStart + l.travel);
        show(part_, true, pixel);
        int pos = scrollPosFromPixel(l, *info, pixel);
        if (pos != trackPos_) {
            trackPos_ = pos;
            send(SB_THUMBTRACK, pos);
        }
        return;
    }
    RECT part = scrollPartRect(l, part_);
    show(part_, PtInRect(&part, pt), -1);
}

void ScrollTracker::finish() {
    active_ = false;
    part_ = ScrollPart::None;
    if (window(hwnd_))
        show(ScrollPart::None, false, -1);
}

void ScrollTracker::release(POINT pt) {
    if (!active_)
        return;
    move(pt);
    if (!active_)
        return;
    bool thumb = part_ == ScrollPart::Thumb;
    int pos = trackPos_;
    finish();
    if (thumb)
        send(SB_THUMBPOSITION, pos);
    send(SB_ENDSCROLL, 0);
}

void ScrollTracker::cancel() {
    if (!active_)
        return;
    finish();
    send(SB_ENDSCROLL, 0);
}

// DefWindowProc's hook: a press on a window's own bar is followed in a
// loop of its own until the button comes up, as Windows 3.1 does, so that
// the window's procedure need not pass the mouse messages on. Other
// messages are dispatched meanwhile.
void trackScrollBar(HWND hwnd, int bar, POINT screenPt) {
    ScrollTracker tracker;
    if (!tracker.press(hwnd, bar, screenPt))
        return;
    HWND previous = SetCapture(hwnd);
    struct Restore {
        HWND hwnd, previous;
        ~Restore() {
            if (GetCapture() != hwnd)
                return;
            if (previous && IsWindow(previous))
                SetCapture(previous);
            else
                ReleaseCapture();
        }
    } restore{hwnd, previous};
    try {
        while (tracker.active()) {
            if (!IsWindow(hwnd) || GetCapture() != hwnd) {
                tracker.cancel();
                break;
            }
            MSG msg;
            if (!GetMessage(&msg, 0, 0, 0)) {
                // The quit is for the application's own loop.
                PostQuitMessage(int(msg.wParam));
                tracker.cancel();
                break;
            }
            if (isMouse(msg.message) && msg.hwnd == hwnd) {
                if (msg.message == WM_MOUSEMOVE)
                    tracker.move(msg.pt);
                else if (msg.message == WM_LBUTTONUP)
                    tracker.release(msg.pt);
                continue;
            }
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                // Esc gives the press up; other keys wait for its end.
                if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                    tracker.cancel();
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } catch (...) {
        tracker.cancel();
        throw;
    }
}

} // namespace win16::user
