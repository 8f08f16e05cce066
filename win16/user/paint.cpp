// Painting: update regions, visible regions, WM_PAINT and the DCs that
// draw on a window.
#include <algorithm>

#include "gdi/gdi.h"
#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"

namespace win16::user {

namespace {

RECT screenRect() {
    return RECT{0, 0, userState().screenWidth, userState().screenHeight};
}

// Subtracts the visible windows above `w` in its sibling list.
void clipAboveSiblings(const Window& w, gdi::Region& r, bool always) {
    if (!always && !(w.style & WS_CLIPSIBLINGS))
        return;
    Window* parent = w.parent ? window(w.parent) : &desktop();
    for (HWND s : parent->children) {
        if (s == w.hwnd)
            break;
        Window* sw = window(s);
        if (sw && (sw->style & WS_VISIBLE))
            r.subtract(sw->rect);
    }
}

} // namespace

gdi::Region visibleRegion(const Window& w, bool clientOnly) {
    if (w.hwnd == desktopHandle()) {
        gdi::Region r{screenRect()};
        for (HWND h : desktop().children)
            if (Window* t = window(h); t && (t->style & WS_VISIBLE))
                r.subtract(t->rect);
        return r;
    }
    if (!reallyVisible(w))
        return {};
    gdi::Region r{clientOnly ? w.client : w.rect};
    r.intersect(screenRect());
    if (clientOnly && (w.style & WS_CLIPCHILDREN))
        for (HWND c : w.children)
            if (Window* cw = window(c); cw && (cw->style & WS_VISIBLE))
                r.subtract(cw->rect);
    const Window* cur = &w;
    while (cur) {
        bool top = isTopLevel(*cur);
        // Top-level windows always clip the ones beneath them.
        clipAboveSiblings(*cur, r, top);
        if (top)
            break;
        Window* p = window(cur->parent);
        if (!p)
            break;
        r.intersect(p->client);
        cur = p;
    }
    return r;
}

void invalidateWindow(Window& w, const RECT* screenRectPtr, bool erase, bool children) {
    RECT r = screenRectPtr ? gdi::rectIntersection(*screenRectPtr, w.client) : w.client;
    if (!gdi::rectEmpty(r)) {
        w.update.unite(r);
        if (erase)
            w.erase = true;
    }
    if (children && !(w.style & WS_CLIPCHILDREN))
        for (HWND c : w.children)
            if (Window* cw = window(c)) {
                RECT cr =
                    screenRectPtr ? gdi::rectIntersection(*screenRectPtr, cw->rect) : cw->rect;
                if (gdi::rectEmpty(cr))
                    continue;
                if (!screenRectPtr || !EqualRect(&cr, &cw->client))
                    cw->ncPaint = true;
                invalidateWindow(*cw, &cr, erase, true);
            }
}

namespace {

void invalidateTree(Window& w, const gdi::Region& region) {
    if (!(w.style & WS_VISIBLE))
        return;
    gdi::Region inWindow = region;
    inWindow.intersect(w.rect);
    if (inWindow.empty())
        return;
    gdi::Region nonClient = inWindow;
    nonClient.subtract(w.client);
    if (!nonClient.empty())
        w.ncPaint = true;
    gdi::Region inClient = inWindow;
    inClient.intersect(w.client);
    if (!inClient.empty()) {
        w.update.unite(inClient);
        w.erase = true;
    }
    for (HWND c : w.children)
        if (Window* cw = window(c))
            invalidateTree(*cw, inClient);
}

} // namespace

void invalidateScreen(const gdi::Region& region) {
    if (region.empty())
        return;
    // As on Windows, the region is invalidated where it shows: each
    // top-level window, topmost first, takes the part of it that lies on
    // the window and hides that part from the windows beneath, and the
    // desktop takes what is left. A window that lies wholly under others
    // there is not touched: on a desktop of many stacked windows, painting
    // them all again cost more than everything else.
    Window& d = desktop();
    gdi::Region rest = region;
    rest.intersect(screenRect());
    for (HWND h : d.children) {
        if (rest.empty())
            break;
        Window* w = window(h);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        invalidateTree(*w, rest);
        rest.subtract(w->rect);
    }
    if (!rest.empty()) {
        d.update.unite(rest);
        d.erase = true;
    }
}

void validateAll(Window& w) {
    w.update = gdi::Region{};
    w.erase = false;
}

namespace {

HWND findIn(Window& w, HTASK task) {
    if (!(w.style & WS_VISIBLE) && w.hwnd != desktopHandle())
        return 0;
    if (w.task == task && (w.ncPaint || !w.update.empty()))
        return w.hwnd;
    for (HWND c : w.children)
        if (Window* cw = window(c))
            if (HWND h = findIn(*cw, task))
                return h;
    return 0;
}

} // namespace

namespace {

// Records, for every task, the first window of it that needs painting, in
// the order findPaintWindow looks (parents before children, topmost first,
// hidden windows and their children skipped).
void collectPaintWindows(Window& w, std::vector<std::pair<HTASK, HWND>>& found) {
    if (!(w.style & WS_VISIBLE) && w.hwnd != desktopHandle())
        return;
    if (w.ncPaint || !w.update.empty()) {
        bool seen = false;
        for (const auto& f : found)
            seen = seen || f.first == w.task;
        if (!seen)
            found.emplace_back(w.task, w.hwnd);
    }
    for (HWND c : w.children)
        if (Window* cw = window(c))
            collectPaintWindows(*cw, found);
}

} // namespace

std::vector<std::pair<HTASK, HWND>> paintWindowsByTask() {
    std::vector<std::pair<HTASK, HWND>> found;
    Window& d = desktop();
    for (HWND h : d.children)
        if (Window* w = window(h))
            collectPaintWindows(*w, found);
    if (d.ncPaint || !d.update.empty()) {
        bool seen = false;
        for (const auto& f : found)
            seen = seen || f.first == d.task;
        if (!seen)
            found.emplace_back(d.task, d.hwnd);
    }
    return found;
}

HWND findPaintWindow(HTASK task) {
    Window& d = desktop();
    for (HWND h : d.children)
        if (Window* w = window(h))
            if (HWND p = findIn(*w, task))
                return p;
    if (d.task == task && (d.ncPaint || !d.update.empty()))
        return d.hwnd;
    return 0;
}

// Paints a window now: its frame when that is due, then its client area.
void paintWindowNow(Window& w) {
    HWND hwnd = w.hwnd;
    if (w.ncPaint && w.update.empty()) {
        w.ncPaint = false;
        sendMessage(hwnd, WM_NCPAINT, 1, 0);
        return;
    }
    if (!w.update.empty()) {
        w.paintSkipped = true;
        sendMessage(hwnd, WM_PAINT, 0, 0);
    }
    // A window procedure that paints nothing still leaves nothing to paint.
    if (Window* again = window(hwnd); again && !again->update.empty() && again->paintSkipped) {
        validateAll(*again);
        again->paintSkipped = false;
    }
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

void WINAPI InvalidateRect(HWND hwnd, const RECT FAR* lprc, BOOL fErase) {
    if (!hwnd) {
        // The whole screen, taken as an exposure: every window takes what
        // shows of it, and a window wholly covered takes nothing. Whether
        // Windows 3.1 also gives a covered window an update region here is
        // not certain; this follows the rule of an uncovered region.
        gdi::Region all{RECT{0, 0, userState().screenWidth, userState().screenHeight}};
        invalidateScreen(all);
        return;
    }
    Window* w = window(hwnd);
    if (!w)
        return;
    if (lprc) {
        RECT r = *lprc;
        OffsetRect(&r, w->client.left, w->client.top);
        invalidateWindow(*w, &r, fErase, true);
    } else {
        invalidateWindow(*w, nullptr, fErase, true);
    }
}

void WINAPI ValidateRect(HWND hwnd, const RECT FAR* lprc) {
    Window* w = window(hwnd);
    if (!w)
        return;
    if (!lprc) {
        validateAll(*w);
        return;
    }
    RECT r = *lprc;
    OffsetRect(&r, w->client.left, w->client.top);
    w->update.subtract(r);
    if (w->update.empty())
        w->erase = false;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* lprc, BOOL fErase) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    RECT b = w->update.bounds();
    if (!w->update.empty())
        OffsetRect(&b, -w->client.left, -w->client.top);
    if (lprc)
        *lprc = w->update.empty() ? RECT{0, 0, 0, 0} : b;
    if (fErase && w->erase && !w->update.empty()) {
        HDC dc = GetDC(hwnd);
        w->erase = !sendMessage(hwnd, WM_ERASEBKGND, dc, 0);
        ReleaseDC(hwnd, dc);
    }
    return !w->update.empty();
}

void WINAPI UpdateWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w || !reallyVisible(*w))
        return;
    if (w->ncPaint || !w->update.empty())
        paintWindowNow(*w);
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* lpps) {
    Window* w = window(hwnd);
    if (!w || !lpps)
        return 0;
    w->paintSkipped = false;
    // The caret's inversion is undone while the window paints under it,
    // and EndPaint puts it back.
    HideCaret(hwnd);
    if (w->ncPaint) {
        w->ncPaint = false;
        sendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = window(hwnd)))
            return 0;
    }
    gdi::Region update = w->update;
    bool erase = w->erase;
    validateAll(*w);
    gdi::Region clip = visibleRegion(*w, true);
    clip.intersect(update);
    HDC dc = gdi::createScreenDC(hwnd, POINT{w->client.left, w->client.top}, clip);
    *lpps = PAINTSTRUCT{};
    lpps->hdc = dc;
    RECT b = update.bounds();
    if (!update.empty())
        OffsetRect(&b, -w->client.left, -w->client.top);
    lpps->rcPaint = b;
    lpps->fErase = TRUE;
    if (erase && dc)
        lpps->fErase = !sendMessage(hwnd, WM_ERASEBKGND, dc, 0);
    else
        lpps->fErase = FALSE;
    return dc;
}

void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* lpps) {
    if (lpps && lpps->hdc)
        gdi::releaseScreenDC(lpps->hdc);
    ShowCaret(hwnd);
}

HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd)
        return gdi::createScreenDC(
            0, POINT{0, 0},
            gdi::Region{RECT{0, 0, userState().screenWidth, userState().screenHeight}});
    Window* w = window(hwnd);
    if (!w)
        return 0;
    return gdi::createScreenDC(hwnd, POINT{w->client.left, w->client.top}, visibleRegion(*w, true));
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return GetDC(0);
    return gdi::createScreenDC(hwnd, POINT{w->rect.left, w->rect.top}, visibleRegion(*w, false));
}

int WINAPI ReleaseDC(HWND, HDC hdc) {
    if (!gdi::isDC(hdc))
        return 0;
    gdi::releaseScreenDC(hdc);
    return 1;
}

} // extern "C"
