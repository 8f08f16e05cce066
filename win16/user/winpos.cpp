// Window placement: SetWindowPos, ShowWindow with the minimize, maximize and
// restore rules of Windows 3.1, and the coordinate functions.
#include <algorithm>

#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

POINT parentOrigin(const Window& w) {
    if (Window* p = window(w.parent))
        return POINT{p->client.left, p->client.top};
    return POINT{0, 0};
}

// Keeps owned windows above their owner: after `w` went to the top, every
// window it owns (and theirs) goes above it, in their present order.
void raiseOwned(Window& w) {
    std::vector<HWND> owned;
    for (HWND h : topLevelWindows())
        if (Window* o = window(h); o && o->owner == w.hwnd)
            owned.push_back(h);
    // Walk from the lowest so the topmost ends up on top again.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (Window* o = window(*it)) {
            linkWindow(*o, HWND_TOP);
            raiseOwned(*o);
        }
}

void showOwnedPopups(Window& owner, bool show) {
    for (HWND h : topLevelWindows()) {
        Window* o = window(h);
        if (!o || o->owner != owner.hwnd || !(o->style & WS_POPUP))
            continue;
        if (show && o->hiddenByOwner) {
            o->hiddenByOwner = false;
            sendMessage(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            setWindowPos(h, 0, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (!show && (o->style & WS_VISIBLE)) {
            o->hiddenByOwner = true;
            sendMessage(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
            setWindowPos(h, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

} // namespace

bool setWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = window(hwnd);
    if (!w || hwnd == desktopHandle())
        return false;
    bool top = isTopLevel(*w);
    POINT org = parentOrigin(*w);
    RECT oldRect = w->rect;
    bool wasVisible = reallyVisible(*w);
    gdi::Region oldVisible = wasVisible ? visibleRegion(*w, false) : gdi::Region{};

    WINDOWPOS pos{hwnd, after, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left - org.x;
        pos.y = w->rect.top - org.y;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    if (w->created)
        sendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, pointerParam(&pos));
    if (!(w = window(hwnd)))
        return false;
    flags = pos.flags;

    bool moved = false, sized = false, zchanged = false;
    RECT newRect{org.x + pos.x, org.y + pos.y, org.x + pos.x + pos.cx, org.y + pos.y + pos.cy};
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        int dx = newRect.left - w->rect.left, dy = newRect.top - w->rect.top;
        sized = (newRect.right - newRect.left) != (w->rect.right - w->rect.left) ||
                (newRect.bottom - newRect.top) != (w->rect.bottom - w->rect.top);
        moved = dx || dy;
        if (moved || sized) {
            RECT oldClient = w->client;
            w->rect = newRect;
            recalcClient(*w);
            int cdx = w->client.left - oldClient.left, cdy = w->client.top - oldClient.top;
            for (HWND c : w->children)
                if (Window* cw = window(c))
                    offsetWindowTree(*cw, cdx, cdy);
            w->update.offset(cdx, cdy);
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
                w->normalRect = w->rect;
        }
    }
    if (!(flags & SWP_NOZORDER)) {
        auto& list = siblings(*w);
        auto before = list;
        HWND place = after;
        if (top && (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST))
            place = HWND_TOP;
        linkWindow(*w, place);
        if (top && !(flags & SWP_NOOWNERZORDER))
            raiseOwned(*w);
        zchanged = list != before;
    }
    bool shown = false, hidden = false;
    if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        shown = true;
    }
    if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        hidden = true;
    }

    // What the change uncovered gets repainted by the windows beneath; the
    // window itself repaints whole where it now shows.
    bool nowVisible = reallyVisible(*w);
    if (wasVisible && (moved || sized || hidden || zchanged)) {
        gdi::Region exposed = oldVisible;
        if (nowVisible)
            exposed.subtract(visibleRegion(*w, false));
        invalidateScreen(exposed);
    }
    if (nowVisible && (moved || sized || shown || zchanged || (flags & SWP_FRAMECHANGED))) {
        if (!(flags & SWP_NOREDRAW)) {
            w->ncPaint = true;
            invalidateWindow(*w, nullptr, true, true);
        }
    }

    if (w->created) {
        sendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, pointerParam(&pos));
        if (!(w = window(hwnd)))
            return true;
        if (moved)
            sendMessage(
                hwnd, WM_MOVE, 0,
                MAKELONG(w->client.left - parentOrigin(*w).x, w->client.top - parentOrigin(*w).y));
        if (sized && (w = window(hwnd)))
            sendMessage(
                hwnd, WM_SIZE,
                (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                           : SIZE_RESTORED,
                MAKELONG(w->client.right - w->client.left, w->client.bottom - w->client.top));
    }
    if (!(w = window(hwnd)))
        return true;

    if (top) {
        if (shown)
            reportWindowChange(*w, "shown");
        if (hidden)
            reportWindowChange(*w, "hidden");
        if ((moved || sized) && !(flags & SWP_NOREDRAW) && !(w->style & WS_MINIMIZE))
            reportWindowChange(*w, "moved");
        if (zchanged && (after == HWND_TOP) && !(flags & SWP_NOZORDER))
            reportWindowChange(*w, "raised");
    }

    UserState& u = userState();
    if (hidden) {
        if (u.focus == hwnd || isDescendant(hwnd, u.focus))
            setFocusWindow(top ? 0 : (w->parent ? w->parent : 0));
        if (u.active == hwnd)
            activateOtherWindow(hwnd);
    } else if (top && !(flags & SWP_NOACTIVATE) && canActivate(*w)) {
        activateWindow(hwnd, WA_ACTIVE);
    }
    (void)oldRect;
    return true;
}

POINT nextIconPosition(HWND except) {
    UserState& u = userState();
    for (int cell = 0;; ++cell) {
        POINT p = iconCell(cell, u.screenWidth, u.screenHeight);
        bool taken = false;
        for (auto& [h, w] : u.windows)
            if (h != except && isTopLevel(*w) && (w->style & WS_MINIMIZE) &&
                (w->style & WS_VISIBLE) && w->rect.left == p.x && w->rect.top == p.y)
                taken = true;
        if (!taken || cell > 1000)
            return p;
    }
}

namespace {

void minimize(Window& w, bool activateIcon, bool activateOther) {
    HWND hwnd = w.hwnd;
    if (!(w.style & WS_MINIMIZE)) {
        w.restoreToMaximized = (w.style & WS_MAXIMIZE) != 0;
        if (!(w.style & WS_MAXIMIZE))
            w.normalRect = w.rect;
        showOwnedPopups(w, false);
        if (!window(hwnd))
            return;
        POINT p = w.iconPos.x >= 0 ? w.iconPos : nextIconPosition(hwnd);
        w.iconPos = p;
        bool wasVisible = reallyVisible(w);
        gdi::Region old = wasVisible ? visibleRegion(w, false) : gdi::Region{};
        RECT title = iconTitleRect(w);
        w.style = (w.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        invalidateScreen(old);
        int ix = GetSystemMetrics(SM_CXICON), iy = GetSystemMetrics(SM_CYICON);
        RECT r{p.x, p.y, p.x + ix, p.y + iy};
        (void)title;
        w.style |= WS_VISIBLE;
        int dx = r.left - w.rect.left, dy = r.top - w.rect.top;
        RECT save = w.normalRect;
        w.rect = r;
        recalcClient(w);
        for (HWND c : w.children)
            if (Window* cw = window(c))
                offsetWindowTree(*cw, dx, dy);
        w.normalRect = save;
        w.ncPaint = true;
        invalidateWindow(w, nullptr, true, false);
        gdi::Region t{iconTitleRect(w)};
        invalidateScreen(t);
        sendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (Window* again = window(hwnd))
            reportWindowChange(*again, "minimized");
    } else if (!(w.style & WS_VISIBLE)) {
        setWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Window* again = window(hwnd);
    if (!again)
        return;
    if (activateIcon)
        activateWindow(hwnd, WA_ACTIVE);
    else if (activateOther && userState().active == hwnd)
        activateOtherWindow(hwnd);
}

bool queryOpen(Window& w) {
    return sendMessage(w.hwnd, WM_QUERYOPEN, 0, 0) != 0;
}

void placeAt(Window& w, const RECT& r, DWORD setStyle, DWORD clearStyle) {
    HWND hwnd = w.hwnd;
    gdi::Region oldTitle{(w.style & WS_MINIMIZE) ? iconTitleRect(w) : RECT{}};
    gdi::Region old = reallyVisible(w) ? visibleRegion(w, false) : gdi::Region{};
    w.style = (w.style | setStyle) & ~clearStyle;
    w.style |= WS_VISIBLE;
    RECT oldClient = w.client;
    w.rect = r;
    recalcClient(w);
    int dx = w.client.left - oldClient.left, dy = w.client.top - oldClient.top;
    for (HWND c : w.children)
        if (Window* cw = window(c))
            offsetWindowTree(*cw, dx, dy);
    old.unite(oldTitle);
    old.subtract(visibleRegion(w, false));
    invalidateScreen(old);
    w.ncPaint = true;
    invalidateWindow(w, nullptr, true, true);
    sendMessage(hwnd, WM_MOVE, 0, MAKELONG(w.client.left, w.client.top));
    if (Window* again = window(hwnd))
        sendMessage(hwnd, WM_SIZE, (again->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELONG(again->client.right - again->client.left,
                             again->client.bottom - again->client.top));
}

RECT maximizedRect(Window& w) {
    UserState& u = userState();
    int f =
        (w.style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXBORDER);
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{u.screenWidth + 2 * f, u.screenHeight + 2 * f};
    mmi.ptMaxPosition = POINT{-f, -f};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{u.screenWidth + 2 * f, u.screenHeight + 2 * f};
    sendMessage(w.hwnd, WM_GETMINMAXINFO, 0, pointerParam(&mmi));
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

void maximize(Window& w, bool activate) {
    HWND hwnd = w.hwnd;
    if (w.style & WS_MINIMIZE) {
        if (!queryOpen(w))
            return;
        showOwnedPopups(w, true);
    } else if (!(w.style & WS_MAXIMIZE)) {
        w.normalRect = w.rect;
    }
    if (!window(hwnd))
        return;
    if (!(w.style & WS_MAXIMIZE) || !(w.style & WS_VISIBLE)) {
        bool was = w.style & WS_MAXIMIZE;
        placeAt(w, maximizedRect(w), WS_MAXIMIZE, WS_MINIMIZE);
        if (!was)
            if (Window* again = window(hwnd))
                reportWindowChange(*again, "maximized");
    }
    if (Window* again = window(hwnd); again && activate)
        activateWindow(hwnd, WA_ACTIVE);
}

void restore(Window& w, bool activate) {
    HWND hwnd = w.hwnd;
    if (w.style & WS_MINIMIZE) {
        if (!queryOpen(w))
            return;
        if (!window(hwnd))
            return;
        bool toMax = w.restoreToMaximized;
        showOwnedPopups(w, true);
        if (!window(hwnd))
            return;
        if (toMax) {
            placeAt(w, maximizedRect(w), WS_MAXIMIZE, WS_MINIMIZE);
            if (Window* again = window(hwnd))
                reportWindowChange(*again, "maximized");
        } else {
            placeAt(w, w.normalRect, 0, WS_MINIMIZE | WS_MAXIMIZE);
            if (Window* again = window(hwnd))
                reportWindowChange(*again, "restored");
        }
    } else if (w.style & WS_MAXIMIZE) {
        placeAt(w, w.normalRect, 0, WS_MAXIMIZE);
        if (Window* again = window(hwnd))
            reportWindowChange(*again, "restored");
    } else if (!(w.style & WS_VISIBLE)) {
        setWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (Window* again = window(hwnd); again && activate)
        activateWindow(hwnd, WA_ACTIVE);
}

} // namespace

bool showWindow(HWND hwnd, int cmd) {
    Window* w = window(hwnd);
    if (!w || hwnd == desktopHandle())
        return false;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool top = isTopLevel(*w);
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    switch (cmd) {
        case SW_HIDE:
            if (!wasVisible)
                return false;
            sendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
            setWindowPos(hwnd, 0, 0, 0, 0, 0, keep | SWP_HIDEWINDOW | SWP_NOACTIVATE);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            if (!top)
                break;
            if (!wasVisible)
                sendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            if (Window* again = window(hwnd))
                minimize(*again, cmd == SW_SHOWMINIMIZED, cmd == SW_MINIMIZE);
            break;
        case SW_SHOWMAXIMIZED:
            if (!wasVisible)
                sendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            if (Window* again = window(hwnd); again && top)
                maximize(*again, true);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWNOACTIVATE:
            if (!wasVisible)
                sendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            if (Window* again = window(hwnd)) {
                if (top)
                    restore(*again, cmd != SW_SHOWNOACTIVATE);
                else
                    setWindowPos(hwnd, 0, 0, 0, 0, 0, keep | SWP_SHOWWINDOW | SWP_NOACTIVATE);
            }
            break;
        case SW_SHOW:
        case SW_SHOWNA:
        default:
            if (!wasVisible)
                sendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            if (window(hwnd)) {
                UINT f = keep | SWP_SHOWWINDOW;
                if (cmd == SW_SHOWNA || !top)
                    f |= SWP_NOACTIVATE;
                setWindowPos(hwnd, 0, 0, 0, 0, 0, f);
                // Showing a window that is already visible still activates it.
                if (Window* again = window(hwnd);
                    again && top && cmd == SW_SHOW && canActivate(*again))
                    activateWindow(hwnd, WA_ACTIVE);
            }
            break;
    }
    return wasVisible;
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

BOOL WINAPI ShowWindow(HWND hwnd, int nCmdShow) {
    return showWindow(hwnd, nCmdShow);
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy,
                         UINT fuFlags) {
    return setWindowPos(hwnd, hwndInsertAfter, x, y, cx, cy, fuFlags);
}

BOOL WINAPI MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!fRepaint)
        flags |= SWP_NOREDRAW;
    return setWindowPos(hwnd, 0, nLeft, nTop, nWidth, nHeight, flags);
}

BOOL WINAPI BringWindowToTop(HWND hwnd) {
    return setWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void WINAPI GetWindowRect(HWND hwnd, RECT FAR* lprc) {
    Window* w = window(hwnd);
    if (!lprc)
        return;
    *lprc = w ? w->rect : RECT{0, 0, 0, 0};
}

void WINAPI GetClientRect(HWND hwnd, RECT FAR* lprc) {
    Window* w = window(hwnd);
    if (!lprc)
        return;
    if (!w) {
        *lprc = RECT{0, 0, 0, 0};
        return;
    }
    *lprc = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

void WINAPI ClientToScreen(HWND hwnd, POINT FAR* lppt) {
    Window* w = window(hwnd);
    if (!w || !lppt)
        return;
    lppt->x += w->client.left;
    lppt->y += w->client.top;
}

void WINAPI ScreenToClient(HWND hwnd, POINT FAR* lppt) {
    Window* w = window(hwnd);
    if (!w || !lppt)
        return;
    lppt->x -= w->client.left;
    lppt->y -= w->client.top;
}

BOOL WINAPI OpenIcon(HWND hwnd) {
    if (!IsIconic(hwnd))
        return FALSE;
    showWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

void WINAPI CloseWindow(HWND hwnd) {
    if (!IsIconic(hwnd))
        showWindow(hwnd, SW_MINIMIZE);
}

} // extern "C"
