// The expose step of a window's change (SetWindowPos): what of the picture
// stays valid, what the window must paint again, what it uncovered for the
// windows beneath, and the bits saved under CS_SAVEBITS windows.
//
// A window that moves without changing size keeps its picture: the bits
// are moved on the screen, and only what was not showing before is
// painted. A window that is sized keeps the valid part of its client area
// that WM_NCCALCSIZE gives (by default the old client area's top left
// corner stays where it is), unless its class has CS_HREDRAW (the width
// changed) or CS_VREDRAW (the height changed) or the caller asked
// SWP_NOCOPYBITS; its frame is always drawn again. A raised window paints
// only what was covered. What a window no longer covers is exposed
// (exposeRegion): the windows that show there repaint it, frame and all,
// and the desktop what no window covers. All of that painting is left to
// each window's task, which does it when it next looks for a message:
// WM_NCPAINT, WM_ERASEBKGND and WM_PAINT come in that order, as
// BeginPaint sends them. Windows 3.1 also erases some exposed windows at
// once, before SetWindowPos returns (its "synchronous paint"); which ones
// it does it for is not certain, so the stand-in keeps to one rule and
// erases none early. The picture once every task has painted is the same.
//
// CS_SAVEBITS (popup menus, dialogs, drop-down lists): when such a
// top-level window shows, the screen under it is saved; when it hides, the
// saved bits are put back instead of exposing the windows beneath, unless
// anything beneath was invalidated or drawn on (a DC of a window beneath
// whose rectangle reaches under it) or the window moved meanwhile. Drawing
// on the whole screen (GetDC(0)) is not followed: the stand-in draws there
// only the move and size outline, which it takes away again. Nor is
// anything followed while the fresh-repaint check paints.
#include <algorithm>

#include "gdi/gdi.h"
#include "system.h"
#include "user/internal.h"

namespace win16::user {

namespace {

// Moves the screen's pixels that end up in `to` by (dx, dy): each comes
// from (x - dx, y - dy). Every source pixel is read before any is written,
// as sources and destinations may overlap.
void moveScreenBits(const gdi::Region& to, int dx, int dy) {
    if (to.empty() || (!dx && !dy))
        return;
    gdi::Screen& s = gdi::screen();
    auto at = [&](int x, int y) { return size_t(y) * size_t(s.width) + size_t(x); };
    std::vector<uint32_t> bits;
    for (const RECT& r : to.rects())
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* src = &s.pixels[at(r.left - dx, y - dy)];
            bits.insert(bits.end(), src, src + (r.right - r.left));
        }
    size_t next = 0;
    for (const RECT& r : to.rects())
        for (int y = r.top; y < r.bottom; ++y) {
            std::copy(bits.begin() + std::ptrdiff_t(next),
                      bits.begin() + std::ptrdiff_t(next + size_t(r.right - r.left)),
                      &s.pixels[at(r.left, y)]);
            next += size_t(r.right - r.left);
        }
    // Written past GDI: counted as GDI counts its writes (gdi.h).
    ++s.changes;
}

bool checkRunning() {
    return userState().repaintCheckRunning;
}

// Whether `w` lies beneath the CS_SAVEBITS window `owner`: the desktop, or
// a window of another top-level window lower in the Z-order.
bool beneath(const Window& w, const Window& owner) {
    if (w.hwnd == desktopHandle())
        return true;
    const Window* top = topLevel(const_cast<Window*>(&w));
    if (!top || top == &owner)
        return false;
    return top->zKey > owner.zKey;
}

void discardTouched(const Window& w, const gdi::Region& region) {
    auto& saved = userState().savedBits;
    std::erase_if(saved, [&](const SavedBits& s) {
        Window* owner = window(s.hwnd);
        return !owner || (region.intersects(s.rect) && beneath(w, *owner));
    });
}

// Saves the screen under a CS_SAVEBITS window that has just shown, when
// what lies beneath it is all painted.
void saveBitsUnder(const Window& w) {
    if (!isTopLevel(w) || !w.cls || !(w.cls->style & CS_SAVEBITS) || checkRunning())
        return;
    forgetSavedBits(w.hwnd);
    UserState& u = userState();
    RECT r = gdi::rectIntersection(w.rect, RECT{0, 0, u.screenWidth, u.screenHeight});
    if (gdi::rectEmpty(r))
        return;
    for (auto& [task, queue] : u.paintQueues)
        for (HWND h : queue)
            if (Window* o = window(h); o && o != &w && o->update.intersects(r) && beneath(*o, w))
                return;
    SavedBits s;
    s.hwnd = w.hwnd;
    s.rect = r;
    const gdi::Screen& screen = gdi::screen();
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* p = &screen.pixels[size_t(y) * size_t(screen.width) + size_t(r.left)];
        s.pixels.insert(s.pixels.end(), p, p + (r.right - r.left));
    }
    u.savedBits.push_back(std::move(s));
}

// Puts the saved bits back where `uncovered` lies over them and takes that
// part out of `uncovered`.
void putBackSavedBits(const Window& w, gdi::Region& uncovered) {
    auto& saved = userState().savedBits;
    auto it = std::find_if(saved.begin(), saved.end(),
                           [&](const SavedBits& s) { return s.hwnd == w.hwnd; });
    if (it == saved.end())
        return;
    gdi::Region back = uncovered;
    back.intersect(it->rect);
    gdi::Screen& screen = gdi::screen();
    int width = it->rect.right - it->rect.left;
    for (const RECT& r : back.rects())
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* src = &it->pixels[size_t(y - it->rect.top) * size_t(width) +
                                              size_t(r.left - it->rect.left)];
            std::copy(src, src + (r.right - r.left),
                      &screen.pixels[size_t(y) * size_t(screen.width) + size_t(r.left)]);
        }
    if (!back.empty())
        ++screen.changes; // written past GDI, counted as GDI counts its writes
    uncovered.subtract(back);
    saved.erase(it);
}

} // namespace

Before beforeChange(const Window& w) {
    Before b;
    b.rect = w.rect;
    b.client = w.client;
    b.visible = drawable(w);
    if (b.visible)
        b.shown = visibleRegion(w, false);
    return b;
}

void expose(Window& w, const Before& before, UINT flags, const ValidBits& valid) {
    bool nowVisible = drawable(w);
    if (!nowVisible)
        validateWindowTree(w);
    bool moved = w.rect.left != before.rect.left || w.rect.top != before.rect.top;
    bool sized = w.rect.right - w.rect.left != before.rect.right - before.rect.left ||
                 w.rect.bottom - w.rect.top != before.rect.bottom - before.rect.top;
    if (before.visible && (moved || sized))
        forgetSavedBits(w.hwnd);
    if (flags & SWP_NOREDRAW)
        return; // nothing is repainted, neither the window nor what it uncovered
    gdi::Region now = nowVisible ? visibleRegion(w, false) : gdi::Region{};

    // What of the window's picture stays valid.
    gdi::Region kept;
    if (before.visible && nowVisible) {
        bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
        if (!moved && !sized && !frameChanged) {
            kept = before.shown;
            kept.intersect(now);
        } else if (!(flags & SWP_NOCOPYBITS) && !sized && !frameChanged) {
            int dx = w.rect.left - before.rect.left, dy = w.rect.top - before.rect.top;
            kept = before.shown;
            kept.offset(dx, dy);
            kept.intersect(now);
            moveScreenBits(kept, dx, dy);
        } else if (!(flags & SWP_NOCOPYBITS) && !frameChanged && valid.any) {
            kept = before.shown;
            kept.intersect(valid.from);
            int dx = valid.to.left - valid.from.left, dy = valid.to.top - valid.from.top;
            kept.offset(dx, dy);
            kept.intersect(valid.to);
            kept.intersect(w.client);
            kept.intersect(now);
            moveScreenBits(kept, dx, dy);
        }
    }
    if (nowVisible) {
        gdi::Region repaint = now;
        repaint.subtract(kept);
        if (!repaint.empty())
            redrawWindow(w, &repaint, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    // What the window no longer covers.
    gdi::Region uncovered = before.shown;
    uncovered.subtract(now);
    if (!nowVisible) {
        if (!checkRunning())
            putBackSavedBits(w, uncovered);
        forgetSavedBits(w.hwnd);
    }
    if (!uncovered.empty())
        exposeRegion(w.parent ? *window(w.parent) : desktop(), uncovered);

    if (nowVisible && !before.visible)
        saveBitsUnder(w);
}

void noteInvalidated(const Window& w, const gdi::Region& screenRegion) {
    if (!userState().savedBits.empty() && !checkRunning())
        discardTouched(w, screenRegion);
}

void noteDrawing(const Window& w) {
    if (!userState().savedBits.empty() && !checkRunning())
        discardTouched(w, gdi::Region{w.rect});
}

void forgetSavedBits(HWND hwnd) {
    std::erase_if(userState().savedBits, [&](const SavedBits& s) { return s.hwnd == hwnd; });
}

} // namespace win16::user
