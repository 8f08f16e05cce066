// Window placement: SetWindowPos, ShowWindow with the minimize, maximize and
// restore rules of Windows 3.1, and the coordinate functions.
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "kernel/task.h"
#include "system.h"
#include "user/caret.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

// Positions in WINDOWPOS and in the sizing messages are relative to the parent's client corner,
// while the windows keep screen coordinates; this is the offset between the two. When no parent
// window is found it is (0, 0), so the two systems are then the same.
POINT parentOrigin(const Window& w) {
    if (Window* p = window(w.parent))
        return POINT{p->client.left, p->client.top};
    return POINT{0, 0};
}

RECT inParent(RECT r, POINT org) {
    OffsetRect(&r, -org.x, -org.y);
    return r;
}

// The windows `w` owns, and the ones they own; an icon's title is not
// among them, as it lies beneath its icon.
void collectOwned(const Window& w, std::vector<HWND>& out) {
    // Depth first, so the order found is not the Z-order; placeOwnedAbove sorts the result by
    // zKey.
    for (HWND h : w.ownedWindows)
        if (Window* o = window(h); o && !o->titleOf) {
            out.push_back(h);
            collectOwned(*o, out);
        }
}

// Owned windows stay above their owner: after `w` took its place in the
// Z-order, the windows it owns go directly above it, in their order. What
// each showed before is returned for the expose step.
struct Moved {
    HWND hwnd;
    Before before;
};
// Expects `w` to be a top-level window that is already in its final place, since each owned window
// is put just above wherever `w` now stands.
std::vector<Moved> placeOwnedAbove(Window& w) {
    std::vector<HWND> owned;
    collectOwned(w, owned);
    std::sort(owned.begin(), owned.end(),
              [](HWND a, HWND b) { return window(a)->zKey < window(b)->zKey; });
    std::vector<Moved> moved;
    // Every picture is taken before the first window is relinked. Relinking one may change what
    // shows of the next, which would then be recorded too late.
    for (HWND h : owned)
        moved.push_back(Moved{h, beforeChange(*window(h))});
    // Topmost first, each directly above `w`: the first ends up highest.
    auto& list = siblings(w);
    // With the list A, W, B and W owning P above Q, P goes below A (A, P, W, B), then Q goes below
    // P (A, P, Q, W, B), so P stays above Q.
    for (HWND h : owned) {
        Window* o = window(h);
        // Unlinked before the search: if it already stood directly above `w`, the entry found
        // there would be the window itself.
        unlinkWindow(*o);
        auto at = std::find(list.begin(), list.end(), w.hwnd);
        linkWindow(*o, at == list.begin() ? HWND_TOP : *(at - 1));
    }
    return moved;
}

// The valid client bits that WM_NCCALCSIZE's answer gives, in screen
// coordinates.
ValidBits validBits(const Window& w, const RECT& oldClient, const NCCALCSIZE_PARAMS& p, LRESULT r,
                    POINT org) {
    // Returned untouched when the class or the answer asks for a full redraw along a direction
    // whose extent has changed. Growing and shrinking both count as a change here.
    ValidBits v;
    const RECT& now = w.client;
    bool wider = now.right - now.left != oldClient.right - oldClient.left;
    bool taller = now.bottom - now.top != oldClient.bottom - oldClient.top;
    UINT style = w.cls ? w.cls->style : 0;
    if (((style & CS_HREDRAW) || (r & WVR_HREDRAW)) && wider)
        return v;
    if (((style & CS_VREDRAW) || (r & WVR_VREDRAW)) && taller)
        return v;
    if (r & WVR_VALIDRECTS) {
        // In a WVR_VALIDRECTS answer the second rectangle is the destination and the third the
        // source, both relative to the parent.
        v.to = p.rgrc[1];
        v.from = p.rgrc[2];
        OffsetRect(&v.to, org.x, org.y);
        OffsetRect(&v.from, org.x, org.y);
    } else {
        // The kept part is as wide and high as the smaller of the two
        // client areas, at the corner the answer aligns it to (top left
        // unless it says otherwise).
        int cx = std::min(now.right - now.left, oldClient.right - oldClient.left);
        int cy = std::min(now.bottom - now.top, oldClient.bottom - oldClient.top);
        // For example, an old client from 100 to 300 and a new one from 100 to 250 share a width
        // of 150. Aligned right, the kept bits go to 100..250 and come from 150..300; aligned left
        // they would come from 100..250.
        int tx = (r & WVR_ALIGNRIGHT) ? now.right - cx : now.left;
        int ty = (r & WVR_ALIGNBOTTOM) ? now.bottom - cy : now.top;
        int fx = (r & WVR_ALIGNRIGHT) ? oldClient.right - cx : oldClient.left;
        int fy = (r & WVR_ALIGNBOTTOM) ? oldClient.bottom - cy : oldClient.top;
        v.to = RECT{tx, ty, tx + cx, ty + cy};
        v.from = RECT{fx, fy, fx + cx, fy + cy};
    }
    v.any = !gdi::rectEmpty(v.to);
    return v;
}

// Settles the flags the way Windows does before and after
// WM_WINDOWPOSCHANGING: nothing to show or hide, the same place or size,
// the same place in the Z-order.
void settleFlags(const Window& w, WINDOWPOS& pos, POINT org) {
    if (w.style & WS_VISIBLE)
        pos.flags &= ~SWP_SHOWWINDOW;
    else
        pos.flags &= ~SWP_HIDEWINDOW;
    if (pos.x == w.rect.left - org.x && pos.y == w.rect.top - org.y)
        pos.flags |= SWP_NOMOVE;
    if (pos.cx == w.rect.right - w.rect.left && pos.cy == w.rect.bottom - w.rect.top)
        pos.flags |= SWP_NOSIZE;
    if (!(pos.flags & SWP_NOZORDER)) {
        const auto& list = w.parent ? window(w.parent)->children : desktop().children;
        // In the list A, B, C, window B is already in place if asked to go after A or after
        // itself. The topmost window has HWND_TOP as its neighbour above, and HWND_BOTTOM matches
        // only the last window.
        auto at = std::find(list.begin(), list.end(), w.hwnd);
        HWND above = at == list.begin() ? HWND_TOP : *(at - 1);
        HWND after = pos.hwndInsertAfter;
        // There is no separate topmost layer here: both values mean the top of the ordinary order,
        // as they do again where the window is linked.
        if (after == HWND_TOPMOST || after == HWND_NOTOPMOST)
            after = HWND_TOP;
        bool same =
            after == w.hwnd || after == above || (after == HWND_BOTTOM && at + 1 == list.end());
        // Raising an owner may still have its owned windows to raise.
        if (same && !w.ownedWindows.empty() && !(pos.flags & SWP_NOOWNERZORDER))
            same = false;
        if (same)
            pos.flags |= SWP_NOZORDER;
    }
}

} // namespace

// One routine places every window: minimizing, maximizing, restoring,
// showing, hiding and moving all come here. In stages, as in Windows:
// WM_WINDOWPOSCHANGING (the window may change the request), WM_NCCALCSIZE
// (the new client area, and what of the old stays valid), the change
// itself, the expose step (expose.cpp), WM_WINDOWPOSCHANGED (on which
// DefWindowProc sends WM_MOVE and WM_SIZE), the icon's title, activation.
bool setWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = window(hwnd);
    if (!w || hwnd == desktopHandle())
        return false;
    bool top = isTopLevel(*w);
    POINT org = parentOrigin(*w);

    WINDOWPOS pos{hwnd, after, x, y, cx, cy, flags};
    // The ignored arguments are replaced by the real place and size, so a window that reads
    // WINDOWPOS in WM_WINDOWPOSCHANGING sees true numbers, not the zeros many callers pass.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left - org.x;
        pos.y = w->rect.top - org.y;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    settleFlags(*w, pos, org);
    // Until WM_CREATE has been answered the window gets no placement messages; its client area is
    // then worked out directly from the styles.
    if (w->created) {
        sendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, pointerParam(&pos));
        // The procedure may have destroyed the window, so the handle is looked up again after the
        // message. The same is done after the later messages. The parent's origin and the flags
        // are settled anew, as the answer may have changed them.
        if (!(w = window(hwnd)))
            return false;
        org = parentOrigin(*w);
        settleFlags(*w, pos, org);
    }
    flags = pos.flags;
    bool moved = !(flags & SWP_NOMOVE), sized = !(flags & SWP_NOSIZE);
    RECT newRect{org.x + pos.x, org.y + pos.y, org.x + pos.x + pos.cx, org.y + pos.y + pos.cy};
    // The flags win over the numbers: a window that changed x or y but left SWP_NOMOVE set stays
    // where it is, and likewise for its size.
    if (!moved)
        OffsetRect(&newRect, w->rect.left - newRect.left, w->rect.top - newRect.top);
    if (!sized) {
        newRect.right = newRect.left + (w->rect.right - w->rect.left);
        newRect.bottom = newRect.top + (w->rect.bottom - w->rect.top);
    }
    // A call that changes nothing (already there, already on top, already
    // shown) sends WM_WINDOWPOSCHANGING but no WM_WINDOWPOSCHANGED, as
    // Windows does.
    bool changes = moved || sized || !(flags & SWP_NOZORDER) ||
                   (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));

    Before before = beforeChange(*w);
    RECT oldClient = w->client;
    // Bits saved under a CS_SAVEBITS window as it shows, or put back as it
    // hides, must not hold the caret's inversion: the caret is off the
    // screen from before the change until after it.
    std::optional<CaretOffScreen> caretOff;
    if (top && w->cls && (w->cls->style & CS_SAVEBITS) &&
        (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
        caretOff.emplace();

    // The new client area.
    RECT newClient = oldClient;
    // Without a new size or frame the client area keeps its size and simply travels with the
    // window, and WM_NCCALCSIZE is not sent.
    OffsetRect(&newClient, newRect.left - w->rect.left, newRect.top - w->rect.top);
    ValidBits valid;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p{};
        // Going in, the three rectangles are the new window, the old window and the old client
        // area, relative to the parent. Coming back, the first is the new client area.
        p.rgrc[0] = inParent(newRect, org);
        p.rgrc[1] = inParent(w->rect, org);
        p.rgrc[2] = inParent(oldClient, org);
        p.lppos = &pos;
        LRESULT r = 0;
        if (w->created) {
            r = sendMessage(hwnd, WM_NCCALCSIZE, TRUE, pointerParam(&p));
            if (!(w = window(hwnd)))
                return false;
        } else {
            bool menu = w->menu && !(w->style & WS_CHILD);
            p.rgrc[0] = clientFromWindowRect(p.rgrc[0], w->style, w->exStyle, menu);
        }
        newClient = p.rgrc[0];
        OffsetRect(&newClient, org.x, org.y);
        // validBits reads the new client area from the window itself, so it is put in for the call
        // and taken out again. The distances computed below must still be measured from the old
        // rectangle.
        RECT savedRect = w->rect, savedClient = w->client;
        w->rect = newRect;
        w->client = newClient;
        valid = validBits(*w, oldClient, p, r, org);
        w->rect = savedRect;
        w->client = savedClient;
    }

    // The change.
    int dx = newRect.left - w->rect.left, dy = newRect.top - w->rect.top;
    // Children follow the client corner, not the window corner. If the window stays put but its
    // client top goes from 30 to 48, as with a taller frame, dy is 0 and cdy is 18, and the
    // children move down by 18.
    int cdx = newClient.left - oldClient.left, cdy = newClient.top - oldClient.top;
    w->rect = newRect;
    w->client = newClient;
    moveUpdateRegion(*w, dx, dy);
    if (cdx || cdy)
        for (HWND c : w->children)
            if (Window* cw = window(c))
                offsetWindowTree(*cw, cdx, cdy);
    // An icon's or maximized window's rectangle must not replace the one to restore. This relies
    // on minimize, maximize and restore setting the style bits before they call in here.
    if ((moved || sized) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        w->normalRect = w->rect;
    bool zchanged = false;
    std::vector<Moved> ownedMoved;
    if (!(flags & SWP_NOZORDER)) {
        auto& list = siblings(*w);
        // A copy to compare with afterwards: a request to change the order, even one that also
        // raises owned windows, may leave the list as it was, and then nothing is reported as
        // raised.
        auto order = list;
        HWND place = pos.hwndInsertAfter;
        if (place == HWND_TOPMOST || place == HWND_NOTOPMOST)
            place = HWND_TOP;
        if (place != hwnd)
            linkWindow(*w, place);
        if (top && !(flags & SWP_NOOWNERZORDER))
            ownedMoved = placeOwnedAbove(*w);
        zchanged = list != order;
    }
    bool shown = false, hidden = false;
    // `shown` and `hidden` record real transitions only, as they drive the reports and the
    // handling of focus below.
    if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        shown = true;
    }
    if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        hidden = true;
    }

    // Runs once rectangles, order and visibility all have their new values, so that it can set
    // them against the state recorded in `before`.
    expose(*w, before, flags, valid);
    for (const Moved& m : ownedMoved)
        if (Window* o = window(m.hwnd))
            expose(*o, m.before, SWP_NOMOVE | SWP_NOSIZE, ValidBits{});

    if (w->created && changes) {
        // Judged by the client area rather than the window: a frame change can move or resize the
        // client while the window's own rectangle stays the same, and the reverse.
        if (!cdx && !cdy)
            pos.flags |= kNoClientMove;
        if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
            newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
            pos.flags |= kNoClientSize;
        // Refreshed from the final rectangle, because with SWP_NOMOVE or SWP_NOSIZE the window may
        // have written numbers that were not used.
        pos.x = newRect.left - org.x;
        pos.y = newRect.top - org.y;
        pos.cx = newRect.right - newRect.left;
        pos.cy = newRect.bottom - newRect.top;
        sendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, pointerParam(&pos));
    }
    // True, not false as in the earlier checks: the change was carried out before the window went
    // away.
    if (!(w = window(hwnd)))
        return true;

    if (top && !w->titleOf) {
        placeIconTitle(*w);
        // Linking this window directly below another puts it between that one and its icon title,
        // so the other's title has to be placed again.
        if (Window* a = window(pos.hwndInsertAfter); a && zchanged && a->iconTitle)
            placeIconTitle(*a);
        if (!(w = window(hwnd)))
            return true;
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
        // Activation moves first, and the focus with it; a focus still left
        // in the hidden window goes to nothing (its parent, for a child).
        if (u.active == hwnd)
            activateOtherWindow(hwnd);
        // Looked up once more, since moving the activation may have destroyed the window. The
        // focus is touched only if it is still in the window or below it.
        if (window(hwnd) && (u.focus == hwnd || isDescendant(hwnd, u.focus)))
            setFocusWindow(top ? 0 : (w->parent ? w->parent : 0));
    } else if (top && !(flags & SWP_NOACTIVATE) && canActivate(*w)) {
        activateWindow(hwnd, WA_ACTIVE);
    }
    return true;
}

// Walks the icon cells in order and returns the first whose corner is not exactly the corner of a
// visible icon on the desktop. An icon that merely overlaps a cell does not occupy it.
POINT nextIconPosition(HWND except) {
    UserState& u = userState();
    std::unordered_set<long long> taken;
    auto key = [](LONG x, LONG y) {
        return (static_cast<long long>(x) << 32) ^ (y & 0xFFFFFFFFLL);
    };
    for (HWND h : desktop().children)
        if (Window* w = window(h);
            w && h != except && (w->style & WS_MINIMIZE) && (w->style & WS_VISIBLE))
            taken.insert(key(w->rect.left, w->rect.top));
    for (int cell = 0;; ++cell) {
        POINT p = iconCell(cell, u.screenWidth, u.screenHeight);
        // The second test ends the search even if cells repeat. With 3 places taken, cells 0 to 3
        // are checked and cell 4 is accepted whatever lies there.
        if (!taken.count(key(p.x, p.y)) || size_t(cell) > taken.size())
            return p;
    }
}

namespace {

void showOwnedPopups(Window& owner, bool show) {
    // A copy, because the messages sent in the loop can create or destroy owned windows and so
    // change the original list.
    std::vector<HWND> owned = owner.ownedWindows;
    for (HWND h : owned) {
        Window* o = window(h);
        if (!o || o->titleOf || !(o->style & WS_POPUP))
            continue;
        // Only popups that this function hid are shown again; one the program had hidden itself
        // has no hiddenByOwner mark and stays hidden.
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

// A change of state (minimized, maximized, restored): the new rectangle,
// the frame drawn anew, nothing of the old picture kept.
constexpr UINT kStateChange =
    SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_SHOWWINDOW;

// Takes screen coordinates and turns them into the parent-relative ones setWindowPos expects. The
// caller sets the minimize and maximize bits first, as the placement reads them.
void placeInState(Window& w, const RECT& r) {
    POINT org = parentOrigin(w);
    setWindowPos(w.hwnd, 0, r.left - org.x, r.top - org.y, r.right - r.left, r.bottom - r.top,
                 kStateChange);
}

void minimize(Window& w, bool activateIcon, bool activateOther) {
    HWND hwnd = w.hwnd;
    if (!(w.style & WS_MINIMIZE)) {
        // A maximized window keeps the normalRect from before it was maximized, and this mark
        // sends the next restore back to the maximized state. Otherwise the present rectangle is
        // the one to come back to.
        w.restoreToMaximized = (w.style & WS_MAXIMIZE) != 0;
        if (!(w.style & WS_MAXIMIZE))
            w.normalRect = w.rect;
        showOwnedPopups(w, false);
        if (!window(hwnd))
            return;
        // An icon returns to its earlier place; a negative x means it has had none yet and gets
        // the next free cell.
        POINT p = w.iconPos.x >= 0 ? w.iconPos : nextIconPosition(hwnd);
        w.iconPos = p;
        w.style = (w.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        placeInState(w, RECT{p.x, p.y, p.x + GetSystemMetrics(SM_CXICON),
                             p.y + GetSystemMetrics(SM_CYICON)});
        if (Window* again = window(hwnd))
            reportWindowChange(*again, "minimized");
    } else if (!(w.style & WS_VISIBLE)) {
        setWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Window* again = window(hwnd);
    if (!again)
        return;
    // With both arguments false, as for SW_SHOWMINNOACTIVE, the activation is left alone, even if
    // the icon is the active window.
    if (activateIcon)
        activateWindow(hwnd, WA_ACTIVE);
    else if (activateOther && userState().active == hwnd)
        activateOtherWindow(hwnd);
}

// A minimized window may refuse to be opened by answering zero; maximize and restore then stop
// with nothing changed.
bool queryOpen(Window& w) {
    return sendMessage(w.hwnd, WM_QUERYOPEN, 0, 0) != 0;
}

RECT maximizedRect(Window& w) {
    UserState& u = userState();
    int f =
        (w.style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXBORDER);
    MINMAXINFO mmi{};
    // The defaults push the frame just off the screen: with a 640 by 480 screen and a frame of 4,
    // the window is 648 by 488 at (-4, -4). The window may change them in WM_GETMINMAXINFO, and
    // its maximum size and position are used as answered.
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
    // A window already maximized and visible is not placed again; only the activation below is
    // left to do.
    if (!(w.style & WS_MAXIMIZE) || !(w.style & WS_VISIBLE)) {
        bool was = w.style & WS_MAXIMIZE;
        RECT r = maximizedRect(w);
        if (!window(hwnd))
            return;
        w.style = (w.style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        placeInState(w, r);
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
        // Read before the popups are shown, as that sends messages during which the window's state
        // may change.
        bool toMax = w.restoreToMaximized;
        showOwnedPopups(w, true);
        if (!window(hwnd))
            return;
        if (toMax) {
            RECT r = maximizedRect(w);
            if (!window(hwnd))
                return;
            w.style = (w.style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            placeInState(w, r);
            if (Window* again = window(hwnd))
                reportWindowChange(*again, "maximized");
        } else {
            // Cleared before the placement, so that WM_NCCALCSIZE is answered for a normal window
            // and setWindowPos keeps normalRect up to date.
            w.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            placeInState(w, w.normalRect);
            if (Window* again = window(hwnd))
                reportWindowChange(*again, "restored");
        }
    } else if (w.style & WS_MAXIMIZE) {
        // A window that went from maximized to icon needs two restores: the first brings it back
        // maximized, and the second ends here with normalRect.
        w.style &= ~WS_MAXIMIZE;
        placeInState(w, w.normalRect);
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

// The result tells whether the window was visible before the call, not whether the command worked.
// WM_SHOWWINDOW goes out only when visibility is about to change, and before the window is placed.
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
            // Child windows are not minimized here: they get no message and keep their state.
            if (!top)
                break;
            if (!wasVisible)
                sendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            // SW_SHOWMINIMIZED activates the icon, SW_MINIMIZE passes the activation to another
            // window, and SW_SHOWMINNOACTIVE does neither.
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
        // An unknown command shows the window in its present state, and setWindowPos may activate
        // it as for SW_SHOW.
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
    // Moving never activates the window or changes its place in the Z-order.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!fRepaint)
        flags |= SWP_NOREDRAW;
    return setWindowPos(hwnd, 0, nLeft, nTop, nWidth, nHeight, flags);
}

BOOL WINAPI BringWindowToTop(HWND hwnd) {
    // Without SWP_NOACTIVATE a top-level window is activated as well, even if it was on top
    // already; a child is only raised among its siblings.
    return setWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void WINAPI GetWindowRect(HWND hwnd, RECT FAR* lprc) {
    // An unknown handle gives an empty rectangle instead of leaving the caller's memory unset.
    Window* w = window(hwnd);
    if (!lprc)
        return;
    *lprc = w ? w->rect : RECT{0, 0, 0, 0};
}

void WINAPI GetClientRect(HWND hwnd, RECT FAR* lprc) {
    // The corner is always (0, 0), so right and bottom are the width and height: a client area
    // from (100, 50) to (300, 200) gives 200 by 150.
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
    // With the client corner at (100, 50), the point (5, 7) becomes (105, 57); ScreenToClient
    // undoes this. For an unknown handle the point is left as it was.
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
    // Goes through restore, so the window is asked with WM_QUERYOPEN and comes back maximized if
    // it was so before. TRUE says only that it was an icon when called.
    showWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

// Minimizes the window and does not destroy it; one that is already an icon is left alone.
void WINAPI CloseWindow(HWND hwnd) {
    if (!IsIconic(hwnd))
        showWindow(hwnd, SW_MINIMIZE);
}

} // extern "C"
