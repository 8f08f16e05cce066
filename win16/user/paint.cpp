// Painting: the update regions and the one way they change (RedrawWindow),
// what an uncovered part of the screen asks of the windows that show there,
// which window a task paints next, and BeginPaint, EndPaint and the DCs
// that draw on a window.
//
// As in Windows 3.1, a window's update region covers its frame as well as
// its client area. What lies outside the client area is the frame's to
// paint: BeginPaint sends WM_NCPAINT for that part first, then
// WM_ERASEBKGND when the background is due, and hands the client part to
// the caller; a window whose frame alone waits gets WM_NCPAINT from its
// task's GetMessage, without a WM_PAINT. A minimized window is all client:
// it gets WM_ICONERASEBKGND and WM_PAINTICON when its class has an icon
// (DefWindowProc draws the icon), WM_ERASEBKGND and WM_PAINT otherwise, so
// that the application draws what its icon shows.
#include <algorithm>

#include "gdi/gdi.h"
#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"
#include "user/overlay.h"

namespace win16::user {

namespace {

RECT screenRect() {
    return RECT{0, 0, userState().screenWidth, userState().screenHeight};
}

bool waits(const Window& w) {
    return !w.update.empty() || w.internalPaint;
}

bool isDesktop(const Window& w) {
    return w.hwnd == desktopHandle();
}

// Keeps the task's list of windows that wait to be painted up to date.
void queuePaint(Window& w) {
    bool should = waits(w);
    if (should == w.paintQueued)
        return;
    auto& queue = userState().paintQueues[w.task];
    if (should)
        queue.push_back(w.hwnd);
    else
        std::erase(queue, w.hwnd);
    w.paintQueued = should;
}

// Subtracts the visible windows above `w` in its sibling list.
void clipAboveSiblings(const Window& w, gdi::Region& r, bool always) {
    if (!always && !(w.style & WS_CLIPSIBLINGS))
        return;
    Window* parent = w.parent ? window(w.parent) : &desktop();
    for (HWND s : parent->children) {
        if (s == w.hwnd || r.empty())
            break;
        Window* sw = window(s);
        if (sw && (sw->style & WS_VISIBLE))
            r.subtract(sw->rect);
    }
}

// Where `w` lies in the order in which windows are painted: parents before
// their children, siblings topmost first, top-level windows in their
// Z-order, the desktop last. True when `a` comes before `b`.
bool paintsBefore(const Window& a, const Window& b) {
    if (&a == &b || isDesktop(a))
        return false;
    if (isDesktop(b))
        return true;
    std::vector<const Window*> pa, pb;
    for (const Window* p = &a; p; p = window(p->parent))
        pa.push_back(p);
    for (const Window* p = &b; p; p = window(p->parent))
        pb.push_back(p);
    std::reverse(pa.begin(), pa.end());
    std::reverse(pb.begin(), pb.end());
    if (pa.front() != pb.front())
        return pa.front()->zKey < pb.front()->zKey;
    size_t i = 1;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i])
        ++i;
    if (i == pa.size())
        return true; // `a` is an ancestor of `b`
    if (i == pb.size())
        return false;
    const auto& kids = pa[i - 1]->children;
    auto ia = std::find(kids.begin(), kids.end(), pa[i]->hwnd);
    auto ib = std::find(kids.begin(), kids.end(), pb[i]->hwnd);
    return ia < ib;
}

bool showsOrIsDesktop(const Window& w) {
    return isDesktop(w) || drawable(w);
}

bool clientWaits(const Window& w) {
    return w.update.intersects(w.client);
}

bool hasClassIcon(const Window& w) {
    return (w.style & WS_MINIMIZE) && w.cls && w.cls->icon;
}

// Sends WM_NCPAINT for the part of the update region outside the client
// area, which it takes out of the region.
void paintFrameNow(Window& w) {
    gdi::Region frame = w.update;
    frame.subtract(w.client);
    if (frame.empty())
        return;
    w.update.intersect(w.client);
    if (w.update.empty() && !w.internalPaint)
        w.erase = false;
    queuePaint(w);
    OffWhilePainting overlays;
    sendMessage(w.hwnd, WM_NCPAINT, 1, 0);
}

void paintTree(HWND hwnd, bool children) {
    Window* w = window(hwnd);
    if (!w || !showsOrIsDesktop(*w))
        return;
    if (waits(*w)) {
        kernel::TaskScope scope(w->task);
        paintWindowNow(*w);
    }
    if (!children || !(w = window(hwnd)) || isDesktop(*w) || (w->style & WS_MINIMIZE))
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        paintTree(c, true);
}

void eraseNow(Window& w) {
    paintFrameNow(w);
    if (!w.erase || !w.update.intersects(w.client))
        return;
    gdi::Region clip = visibleRegion(w, true, &w.update);
    w.erase = false;
    HDC dc = gdi::createScreenDC(w.hwnd, POINT{w.client.left, w.client.top}, clip);
    if (!sendMessage(w.hwnd, hasClassIcon(w) ? WM_ICONERASEBKGND : WM_ERASEBKGND, dc, 0))
        if (Window* again = window(w.hwnd))
            again->erase = true;
    gdi::releaseScreenDC(dc);
}

} // namespace

gdi::Region visibleRegion(const Window& w, bool clientOnly, const gdi::Region* within) {
    if (isDesktop(w)) {
        gdi::Region r{screenRect()};
        if (within)
            r.intersect(*within);
        for (HWND h : desktop().children) {
            if (r.empty())
                break;
            if (Window* t = window(h); t && (t->style & WS_VISIBLE))
                r.subtract(t->rect);
        }
        return r;
    }
    if (!drawable(w))
        return {};
    gdi::Region r{clientOnly ? w.client : w.rect};
    r.intersect(screenRect());
    if (within)
        r.intersect(*within);
    if (clientOnly && (w.style & WS_CLIPCHILDREN) && !(w.style & WS_MINIMIZE))
        for (HWND c : w.children)
            if (Window* cw = window(c); cw && (cw->style & WS_VISIBLE))
                r.subtract(cw->rect);
    const Window* cur = &w;
    while (cur && !r.empty()) {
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

void moveUpdateRegion(Window& w, int dx, int dy) {
    if (dx || dy)
        w.update.offset(dx, dy);
    w.update.intersect(w.rect);
    if (!clientWaits(w))
        w.erase = false;
    queuePaint(w);
}

bool waitsForPaint(const Window& w) {
    return waits(w);
}

void redrawWindow(Window& w, const gdi::Region* region, UINT flags) {
    // A window that does not show is not invalidated: it is whole again
    // when it shows.
    if (!showsOrIsDesktop(w) && !(flags & RDW_VALIDATE))
        return;
    HWND hwnd = w.hwnd;
    bool frame = (flags & RDW_FRAME) != 0;
    gdi::Region area = region ? *region : gdi::Region{frame ? w.rect : w.client};
    if (flags & RDW_INVALIDATE) {
        gdi::Region part = area;
        part.intersect(frame ? w.rect : w.client);
        if (!part.empty()) {
            noteInvalidated(w, part);
            w.update.unite(part);
            if (flags & RDW_ERASE)
                w.erase = true;
        }
    } else if (flags & RDW_VALIDATE) {
        if (region) {
            gdi::Region part = area;
            if (!frame)
                part.intersect(w.client);
            w.update.subtract(part);
        } else {
            gdi::Region framePart = w.update;
            framePart.subtract(w.client);
            w.update = frame ? gdi::Region{} : framePart;
        }
        if (flags & RDW_NOFRAME)
            w.update.intersect(w.client);
        if (flags & RDW_NOERASE)
            w.erase = false;
    }
    if (flags & RDW_INTERNALPAINT)
        w.internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT)
        w.internalPaint = false;
    if (!clientWaits(w))
        w.erase = false;
    queuePaint(w);

    // An icon's children do not show.
    bool children =
        !isDesktop(w) && !(w.style & WS_MINIMIZE) &&
        ((flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN)));
    if (children && (flags & (RDW_INVALIDATE | RDW_VALIDATE))) {
        // A child lies in its parent's client area, frame and all.
        UINT childFlags = (flags | RDW_FRAME) & ~(RDW_UPDATENOW | RDW_ERASENOW);
        std::vector<HWND> kids = w.children;
        for (HWND c : kids) {
            Window* cw = window(c);
            if (!cw || !(cw->style & WS_VISIBLE))
                continue;
            if (!region) {
                redrawWindow(*cw, nullptr, childFlags);
                continue;
            }
            gdi::Region inChild = area;
            inChild.intersect(cw->rect);
            if (!inChild.empty())
                redrawWindow(*cw, &inChild, childFlags);
        }
    }
    if (flags & RDW_UPDATENOW)
        paintTree(hwnd, children);
    else if (flags & RDW_ERASENOW)
        if (Window* again = window(hwnd))
            eraseNow(*again);
}

void exposeRegion(Window& parent, const gdi::Region& region) {
    if (region.empty())
        return;
    if (!isDesktop(parent)) {
        gdi::Region part = region;
        part.intersect(parent.client);
        redrawWindow(parent, &part, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return;
    }
    // As on Windows, the region is invalidated where it shows: each
    // top-level window, topmost first, takes the part of it that lies on
    // the window and hides that part from the windows beneath, and the
    // desktop takes what is left. A window that lies wholly under others
    // there is not touched.
    gdi::Region rest = region;
    rest.intersect(screenRect());
    std::vector<HWND> tops = parent.children;
    for (HWND h : tops) {
        if (rest.empty())
            break;
        Window* w = window(h);
        if (!w || !(w->style & WS_VISIBLE) || !rest.intersects(w->rect))
            continue;
        gdi::Region part = rest;
        part.intersect(w->rect);
        redrawWindow(*w, &part, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        rest.subtract(w->rect);
    }
    if (!rest.empty())
        redrawWindow(desktop(), &rest, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
}

void validateWindowTree(Window& w) {
    w.update = gdi::Region{};
    w.erase = false;
    w.internalPaint = false;
    queuePaint(w);
    for (HWND c : w.children)
        if (Window* cw = window(c))
            validateWindowTree(*cw);
}

void forgetWindowPaint(Window& w) {
    if (!w.paintQueued)
        return;
    auto& queues = userState().paintQueues;
    if (auto it = queues.find(w.task); it != queues.end())
        std::erase(it->second, w.hwnd);
    w.paintQueued = false;
}

HWND findPaintWindow(HTASK task) {
    auto& queues = userState().paintQueues;
    auto it = queues.find(task);
    if (it == queues.end())
        return 0;
    const Window* best = nullptr;
    for (HWND h : it->second) {
        Window* w = window(h);
        if (!w || !showsOrIsDesktop(*w))
            continue;
        if (!best || paintsBefore(*w, *best))
            best = w;
    }
    return best ? best->hwnd : 0;
}

HWND firstWindowWaitingForPaint() {
    for (auto& [task, queue] : userState().paintQueues)
        if (HWND h = findPaintWindow(task))
            return h;
    return 0;
}

UINT paintMessageFor(const Window& w) {
    return hasClassIcon(w) ? WM_PAINTICON : WM_PAINT;
}

bool frameOnlyWaits(const Window& w) {
    return !w.internalPaint && !clientWaits(w) && !w.update.empty();
}

void paintFrameOnly(Window& w) {
    paintFrameNow(w);
}

LRESULT dispatchPaint(Window& w, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w.hwnd;
    w.paintSkipped = true;
    LRESULT r;
    {
        OffWhilePainting overlays;
        r = callWindowProc(w, msg, wParam, lParam);
    }
    // A procedure that paints nothing still leaves nothing to paint.
    if (Window* again = window(hwnd); again && again->paintSkipped) {
        again->paintSkipped = false;
        again->update = gdi::Region{};
        again->erase = false;
        again->internalPaint = false;
        queuePaint(*again);
    }
    return r;
}

// Paints a window now, as its task's GetMessage would have it: the frame
// alone when only the frame waits, else WM_PAINT (WM_PAINTICON).
void paintWindowNow(Window& w) {
    if (!waits(w))
        return;
    if (frameOnlyWaits(w)) {
        paintFrameNow(w);
        return;
    }
    // WM_PAINTICON's wParam is TRUE, as Windows 3.x sends it.
    UINT msg = paintMessageFor(w);
    dispatchPaint(w, msg, msg == WM_PAINTICON, 0);
}

void repaintTreeNow(Window& w, bool children) {
    redrawWindow(w, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW |
                     (children ? RDW_ALLCHILDREN : RDW_NOCHILDREN));
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT FAR* lprcUpdate, HRGN hrgnUpdate, UINT fuRedraw) {
    Window* w = hwnd ? window(hwnd) : &desktop();
    if (!w || hrgnUpdate)
        return FALSE;
    if (!lprcUpdate) {
        redrawWindow(*w, nullptr, fuRedraw);
        return TRUE;
    }
    RECT r = *lprcUpdate;
    OffsetRect(&r, w->client.left, w->client.top);
    gdi::Region region{r};
    redrawWindow(*w, &region, fuRedraw);
    return TRUE;
}

void WINAPI InvalidateRect(HWND hwnd, const RECT FAR* lprc, BOOL fErase) {
    if (!hwnd) {
        // The whole screen, taken as an exposure: every window takes what
        // shows of it, and a window wholly covered takes nothing. Whether
        // Windows 3.1 also gives a covered window an update region here is
        // not certain; this follows the rule of an uncovered region.
        exposeRegion(desktop(),
                     gdi::Region{RECT{0, 0, userState().screenWidth, userState().screenHeight}});
        return;
    }
    RedrawWindow(hwnd, lprc, 0, RDW_INVALIDATE | (fErase ? RDW_ERASE : 0));
}

void WINAPI ValidateRect(HWND hwnd, const RECT FAR* lprc) {
    RedrawWindow(hwnd, lprc, 0, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* lprc, BOOL fErase) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    gdi::Region client = w->update;
    client.intersect(w->client);
    RECT b = client.bounds();
    if (!client.empty())
        OffsetRect(&b, -w->client.left, -w->client.top);
    if (lprc)
        *lprc = client.empty() ? RECT{0, 0, 0, 0} : b;
    if (fErase && w->erase && !client.empty())
        eraseNow(*w);
    return !client.empty();
}

void WINAPI UpdateWindow(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* lpps) {
    Window* w = window(hwnd);
    if (!w || !lpps)
        return 0;
    w->paintSkipped = false;
    // The caret's inversion is undone while the window paints under it,
    // and EndPaint puts it back.
    HideCaret(hwnd);
    paintFrameNow(*w);
    if (!(w = window(hwnd)))
        return 0;
    gdi::Region update = w->update;
    update.intersect(w->client);
    bool erase = w->erase;
    w->update = gdi::Region{};
    w->erase = false;
    w->internalPaint = false;
    queuePaint(*w);
    // Only the windows over the part to paint count: on a desktop of many
    // windows that is far fewer than all.
    gdi::Region clip = visibleRegion(*w, true, &update);
    noteDrawing(*w);
    HDC dc = gdi::createScreenDC(hwnd, POINT{w->client.left, w->client.top}, clip);
    *lpps = PAINTSTRUCT{};
    lpps->hdc = dc;
    RECT b = update.bounds();
    if (!update.empty())
        OffsetRect(&b, -w->client.left, -w->client.top);
    lpps->rcPaint = b;
    lpps->fErase = FALSE;
    if (erase && dc)
        lpps->fErase =
            !sendMessage(hwnd, hasClassIcon(*w) ? WM_ICONERASEBKGND : WM_ERASEBKGND, dc, 0);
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
    noteDrawing(*w);
    return gdi::createScreenDC(hwnd, POINT{w->client.left, w->client.top}, visibleRegion(*w, true));
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return GetDC(0);
    noteDrawing(*w);
    return gdi::createScreenDC(hwnd, POINT{w->rect.left, w->rect.top}, visibleRegion(*w, false));
}

int WINAPI ReleaseDC(HWND, HDC hdc) {
    if (!gdi::isDC(hdc))
        return 0;
    gdi::releaseScreenDC(hdc);
    return 1;
}

} // extern "C"
