// DefWindowProc: what an ordinary Windows 3.1 window does with the
// messages its procedure leaves to the system.
#include <algorithm>
#include <cstring>

#include "gdi/gdi.h"
#include "kernel/task.h"
#include "system.h"
#include "user/hooks.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

// Turns the class's background value into a brush for WM_ERASEBKGND. Values from 1 to
// COLOR_BTNHIGHLIGHT + 1 are read as colour indices, so COLOR_WINDOW + 1, which is 6, gives the
// brush of colour 5. Zero passes through and means that the class has no background.
HBRUSH classBrush(const Window& w) {
    HBRUSH b = w.cls->background;
    // A colour index plus one stands for that system colour's brush.
    if (b && b <= COLOR_BTNHIGHLIGHT + 1)
        return gdi::sysColorBrush(int(b) - 1);
    return b;
}

// Carries out a WM_SYSCOMMAND that the window's own procedure passed on. A disabled window ignores
// each command, and the result is 0 in either case.
LRESULT sysCommand(Window& w, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w.hwnd;
    if (w.style & WS_DISABLED)
        return 0;
    // The low four bits of wParam carry a detail, not the command: SC_MOVE + HTCAPTION is 0xF012,
    // and the mask brings it back to 0xF010. The tracking functions receive the unmasked wParam,
    // so the detail still reaches them.
    switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: showWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: showWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: showWindow(hwnd, SW_RESTORE); break;
        // Closing goes through WM_CLOSE, so the window's procedure can refuse it; the window is
        // destroyed only if that message comes back to defWindowProc.
        case SC_CLOSE: sendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MOVE:
        case SC_SIZE: trackMoveSize(hwnd, wParam, lParam); break;
        case SC_MOUSEMENU:
        case SC_KEYMENU: trackSystemMenu(hwnd, wParam, lParam); break;
        case SC_VSCROLL:
        case SC_HSCROLL:
            // The casts through short keep negative coordinates: a low word of 0xFFFB becomes -5
            // rather than 65531.
            trackScrollBar(hwnd, (wParam & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ,
                           POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
            break;
        case SC_TASKLIST:
            // The handler is optional. The command has no mouse position to give, so -1, -1 goes
            // in place of the point that the desktop's double-click passes.
            if (userState().taskListHandler)
                userState().taskListHandler(hwnd, -1, -1);
            break;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW: {
            auto list = topLevelWindows();
            if (wParam == SC_NEXTWINDOW) {
                // The active window goes to the bottom; the next one comes up.
                setWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                activateOtherWindow(hwnd);
            } else {
                // Walks the list from its end and stops at the first window other than this one
                // that can be activated. If there is none, nothing changes.
                for (auto it = list.rbegin(); it != list.rend(); ++it)
                    if (Window* o = window(*it); o && *it != hwnd && canActivate(*o)) {
                        activateWindow(*it, WA_ACTIVE);
                        break;
                    }
            }
            break;
        }
        default: break;
    }
    return 0;
}

} // namespace

// Answers each message by its default. Mouse and key messages mostly become a WM_SYSCOMMAND sent
// back to a window, whose procedure may act on the command first; what it leaves returns here and
// goes on to sysCommand. A handle without a window gives 0.
LRESULT defWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    UserState& u = userState();
    switch (msg) {
        case WM_NCCREATE: return TRUE;
        // The rectangle is rewritten in place, and a null pointer is passed over. A child window
        // is never given room for a menu bar, whatever its menu field holds.
        case WM_NCCALCSIZE: {
            // The client area the frame leaves: of the rectangle given
            // (wParam FALSE), or of the new window rectangle (TRUE).
            bool menu = w->menu && !(w->style & WS_CHILD);
            if (wParam) {
                if (auto* p = paramPointer<NCCALCSIZE_PARAMS>(lParam))
                    p->rgrc[0] = clientFromWindowRect(p->rgrc[0], w->style, w->exStyle, menu);
            } else if (RECT* r = paramPointer<RECT>(lParam)) {
                *r = clientFromWindowRect(*r, w->style, w->exStyle, menu);
            }
            return 0;
        }
        case WM_NCHITTEST:
            return nonClientHitTest(*w, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        case WM_NCPAINT: paintNonClient(*w, w->frameActive); return 0;
        // The new state is kept in frameActive because later WM_NCPAINT and WM_SETTEXT messages
        // draw the caption from it. Returning TRUE lets the change of activation go ahead.
        case WM_NCACTIVATE:
            // The caption is drawn at once in its new colours; an icon's
            // title is painted again.
            w->frameActive = wParam != 0;
            if (w->style & WS_MINIMIZE)
                iconActivationChanged(*w);
            else if (reallyVisible(*w))
                paintNonClient(*w, w->frameActive);
            return TRUE;
        case WM_ICONERASEBKGND: return eraseIconBackground(HDC(wParam));
        // The result tells the caller whether the background was erased. Without a class brush it
        // is 0, which leaves the erasing to the code that paints the window.
        case WM_ERASEBKGND: {
            if (w->style & WS_MINIMIZE)
                return eraseIconBackground(HDC(wParam));
            HBRUSH b = classBrush(*w);
            if (!b)
                return 0;
            // The subtraction moves the client rectangle to the origin, as the DC's coordinates
            // start at the client corner: left 100 and right 420 become 0 and 320.
            RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
            FillRect(HDC(wParam), &r, b);
            return 1;
        }
        case WM_PAINTICON: paintClassIcon(*w); return 0;
        case WM_PAINT: {
            if (w->style & WS_MINIMIZE) {
                paintIconWithoutClassIcon(*w);
                return 0;
            }
            PAINTSTRUCT ps;
            // Nothing is drawn, but the pair is needed: BeginPaint validates the update region,
            // and without that WM_PAINT would keep coming.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            // WM_MOVE and WM_SIZE, unless the client area stayed where it
            // was or as large as it was. WM_SIZE's lParam is the client
            // area's size; an icon's client area is the icon (32 x 32).
            const WINDOWPOS* pos = paramPointer<const WINDOWPOS>(lParam);
            if (!pos)
                return 0;
            // The flags are copied before any message goes out, so the WM_SIZE decision doesn't
            // depend on what a WM_MOVE handler does to the structure.
            UINT flags = pos->flags;
            // WM_MOVE reports the position relative to the parent's client area: with the parent's
            // client left at 100 and this one's at 130, x is 30. Without a parent the origin stays
            // 0, 0.
            POINT org{0, 0};
            if (Window* p = window(w->parent))
                org = POINT{p->client.left, p->client.top};
            if (!(flags & kNoClientMove))
                sendMessage(hwnd, WM_MOVE, 0,
                            MAKELONG(w->client.left - org.x, w->client.top - org.y));
            // The window is looked up again because the WM_MOVE handler may have destroyed it; the
            // old pointer must not be used after that send.
            if (!(flags & kNoClientSize) && (w = window(hwnd)))
                sendMessage(
                    hwnd, WM_SIZE,
                    (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                    : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                               : SIZE_RESTORED,
                    MAKELONG(w->client.right - w->client.left, w->client.bottom - w->client.top));
            return 0;
        }
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN: return TRUE;
        case WM_SETTEXT: {
            // The caption shows the new text at once; an icon's title
            // takes it too.
            const char* text = paramPointer<const char>(lParam);
            // A null pointer clears the text. The text is stored before any repainting, since the
            // caption is drawn from it.
            w->text = text ? text : "";
            if (w->style & WS_MINIMIZE)
                iconTitleChanged(*w);
            else if (hasCaption(w->style) && reallyVisible(*w))
                paintNonClient(*w, w->frameActive);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buf = paramPointer<char>(lParam);
            if (!buf || wParam == 0)
                return 0;
            // wParam counts the terminating zero too: with a text of 10 characters and wParam 5,
            // four are copied, buf[4] is set to 0 and 4 is returned. The test above keeps wParam 0
            // from wrapping round in the subtraction.
            size_t n = std::min<size_t>(w->text.size(), size_t(wParam) - 1);
            std::memcpy(buf, w->text.data(), n);
            buf[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
        case WM_SYSCOMMAND: return sysCommand(*w, wParam, lParam);
        case WM_ACTIVATE:
            // Focus already on this window or on one of its descendants stays where it is, so
            // activation doesn't take it away from a child control. A minimized window isn't given
            // the focus here.
            if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE))
                if (!(u.focus == hwnd || isDescendant(hwnd, u.focus)))
                    setFocusWindow(hwnd);
            return 0;
        case WM_MOUSEACTIVATE:
            if ((w->style & WS_CHILD) && w->parent) {
                // The parent is asked first, and any nonzero answer from it is final. When the
                // parent also leaves the message to this function, the question climbs another
                // level until a window that isn't a child answers MA_ACTIVATE.
                LRESULT r = sendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r)
                    return r;
            }
            return MA_ACTIVATE;
        case WM_SYSKEYDOWN:
            // 0x2000 in the high word is bit 29 of lParam, set while Alt is down. Alt+F4 closes
            // the top-level window even when a child has the focus, and the command is posted, so
            // it runs after this key message has returned.
            if ((HIWORD(lParam) & 0x2000) && wParam == VK_F4) {
                if (Window* top = topLevel(w))
                    postMessage(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSCHAR:
            // Alt and a character: Space opens the system menu, another
            // character the menu-bar item with that mnemonic (a beep when
            // there is none).
            if (HIWORD(lParam) & 0x2000) {
                // Alt+Tab and Alt+Esc are dropped in silence, so they open no menu.
                if (wParam != VK_TAB && wParam != VK_ESCAPE)
                    if (Window* top = topLevel(w))
                        sendMessage(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, wParam);
            } else if (wParam != VK_RETURN) {
                // Without Alt, a character that nobody handled gives a beep, except Enter.
                MessageBeep(0);
            }
            return 0;
        case WM_NCLBUTTONDOWN:
            switch (wParam) {
                case HTSYSMENU:
                    // The hit code travels in the low four bits: SC_MOUSEMENU + HTSYSMENU is
                    // 0xF093, which sysCommand masks to SC_MOUSEMENU.
                    sendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
                    break;
                case HTMENU: sendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam); break;
                case HTCAPTION:
                    // A press on an icon is only remembered, and WM_NCLBUTTONUP decides what it
                    // means. On an ordinary caption the move starts at once.
                    if (w->style & WS_MINIMIZE)
                        w->ncPressed = HTCAPTION;
                    else
                        sendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
                    break;
                case HTMINBUTTON:
                // The command waits for the release, so moving off the button before letting go
                // cancels it.
                case HTMAXBUTTON: w->ncPressed = int(wParam); break;
                case HTVSCROLL:
                case HTHSCROLL:
                    sendMessage(hwnd, WM_SYSCOMMAND,
                                (wParam == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) + wParam, lParam);
                    break;
                default:
                    // The border codes run from HTLEFT (10) to HTBOTTOMRIGHT (17) and become
                    // details 1 to 8, so the bottom right corner sends SC_SIZE + 8. Other hit
                    // codes do nothing.
                    if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT)
                        sendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (wParam - HTLEFT + 1), lParam);
                    break;
            }
            return 0;
        case WM_NCLBUTTONUP: {
            int pressed = w->ncPressed;
            // The stored press is cleared before the comparison, so a release elsewhere uses it up
            // too and a later release can't trigger the old button.
            w->ncPressed = 0;
            if (pressed != int(wParam))
                return 0;
            if (pressed == HTMINBUTTON)
                sendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            else if (pressed == HTMAXBUTTON)
                sendMessage(hwnd, WM_SYSCOMMAND,
                            (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            else if (pressed == HTCAPTION && (w->style & WS_MINIMIZE))
                // A click on an icon opens its system menu.
                sendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
            return 0;
        }
        // The scroll-bar case calls this function directly, so the window's procedure sees no
        // extra WM_NCLBUTTONDOWN. The test for an icon precedes those for the hit codes, so a
        // double-click on any other part of an icon restores it, even on HTSYSMENU, which would
        // otherwise close the window.
        case WM_NCLBUTTONDBLCLK:
            // A double-click on a scroll bar is a second press.
            if (wParam == HTVSCROLL || wParam == HTHSCROLL)
                return defWindowProc(hwnd, WM_NCLBUTTONDOWN, wParam, lParam);
            if (w->style & WS_MINIMIZE)
                sendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
            else if (wParam == HTSYSMENU)
                sendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
                sendMessage(hwnd, WM_SYSCOMMAND,
                            (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            return 0;
        case WM_CTLCOLOR: {
            HDC dc = HDC(wParam);
            // The high word of lParam holds the kind of control. The colours are set in the
            // control's DC, and the returned brush paints its background; a scroll bar differs
            // only in that brush.
            int type = HIWORD(lParam);
            SetTextColor(dc, gdi::sysColor(COLOR_WINDOWTEXT));
            if (type == CTLCOLOR_SCROLLBAR) {
                SetBkColor(dc, gdi::sysColor(COLOR_WINDOW));
                return gdi::sysColorBrush(COLOR_SCROLLBAR);
            }
            SetBkColor(dc, gdi::sysColor(COLOR_WINDOW));
            return gdi::sysColorBrush(COLOR_WINDOW);
        }
        // The capture is released only if this window holds it, so cancelling here doesn't disturb
        // another window's capture.
        case WM_CANCELMODE:
            if (u.capture == hwnd)
                ReleaseCapture();
            return 0;
        case WM_SETCURSOR:
        case WM_GETMINMAXINFO:
        case WM_WINDOWPOSCHANGING:
        case WM_SHOWWINDOW:
        case WM_ENDSESSION:
        case WM_QUERYDRAGICON:
        default: return 0;
    }
}

} // namespace win16::user

extern "C" LRESULT WINAPI DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return win16::user::defWindowProc(hwnd, uMsg, wParam, lParam);
}
