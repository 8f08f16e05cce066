// The non-client area: frames, captions and their buttons, as Windows 3.1
// computes and draws them on VGA.
#include <algorithm>

#include "gdi/gdi.h"
#include "system.h"
#include "user/hooks.h"
#include "user/internal.h"

namespace win16::user {

namespace {

// Works out from a window's style bits how wide its frame is and where caption, buttons, menu,
// scroll bars and client area lie, then uses those same rectangles to answer hit tests and to
// paint. clientFromWindowRect is the base: recalcClient stores its result in the window, and
// nonClientHitTest relies on that stored client rectangle, so it must be recomputed after the
// window's rectangle or styles change. Stored rectangles and hit points are in screen coordinates,
// while paintNonClient draws from the window's own corner. AdjustWindowRectEx runs the same
// computation backwards.
bool hasThickFrame(DWORD style) {
    return (style & WS_THICKFRAME) && (style & (WS_DLGFRAME | WS_BORDER)) != WS_DLGFRAME;
}

bool hasDlgFrame(DWORD style, DWORD exStyle) {
    // WS_CAPTION contains both WS_DLGFRAME and WS_BORDER, so a plain captioned window does not
    // count as having a dialog frame unless the extended style asks for one.
    return (exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER));
}

bool hasThinFrame(DWORD style) {
    // A window that is neither child nor popup is overlapped and gets a border even without
    // WS_BORDER.
    return (style & WS_BORDER) || !(style & (WS_CHILD | WS_POPUP));
}

// The width of the frame on each side.
int frameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_MINIMIZE)
        return 0;
    // The order decides when several styles are set: a sizing frame wins over a dialog frame, and
    // both win over the thin line.
    if (hasThickFrame(style))
        return GetSystemMetrics(SM_CXFRAME);
    if (hasDlgFrame(style, exStyle))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (hasThinFrame(style))
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

} // namespace

bool hasCaption(DWORD style) {
    // WS_CAPTION is two bits, so both must be present; testing for nonzero would take a bare
    // WS_BORDER for a caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

// Takes the parts off from the outside in. A sizable window of 200 by 100 at the origin with
// caption and menu has a client area from (4, 42) to (196, 96): 4 of frame, 19 of caption and 19
// of menu at the top. A vertical scroll bar moves the right edge to 180.
RECT clientFromWindowRect(const RECT& r, DWORD style, DWORD exStyle, bool menu) {
    if (style & WS_MINIMIZE)
        return r;
    RECT c = r;
    int f = frameWidth(style, exStyle);
    InflateRect(&c, -f, -f);
    // The caption's 20 rows include a border line shared with the frame, so 19 come off.
    if (hasCaption(style))
        c.top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    if (menu)
        c.top += GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER);
    // One line of the bar lies on the frame, so 17 - 1 = 16 columns come off.
    if (style & WS_VSCROLL)
        c.right -= GetSystemMetrics(SM_CXVSCROLL) - GetSystemMetrics(SM_CXBORDER);
    if (style & WS_HSCROLL)
        c.bottom -= GetSystemMetrics(SM_CYHSCROLL) - GetSystemMetrics(SM_CYBORDER);
    // A window smaller than its own trimmings gets an empty client area, not an inverted one.
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    return c;
}

void recalcClient(Window& w) {
    // For a child window the menu field holds its control id, so it must not take up a menu row.
    bool menu = w.menu && !(w.style & WS_CHILD);
    w.client = clientFromWindowRect(w.rect, w.style, w.exStyle, menu);
}

// In screen coordinates, 19 rows high. The style is not checked for a caption here; callers test
// hasCaption first.
RECT captionRect(const Window& w) {
    int f = frameWidth(w.style, w.exStyle);
    RECT r = w.rect;
    InflateRect(&r, -f, -f);
    r.bottom = r.top + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    return r;
}

RECT sysMenuButtonRect(const Window& w) {
    RECT c = captionRect(w);
    if (!(w.style & WS_SYSMENU))
        return RECT{c.left, c.top, c.left, c.bottom};
    return RECT{c.left, c.top, c.left + GetSystemMetrics(SM_CXSIZE), c.bottom};
}

RECT maxButtonRect(const Window& w) {
    RECT c = captionRect(w);
    if (!(w.style & WS_MAXIMIZEBOX))
        return RECT{c.right, c.top, c.right, c.bottom};
    return RECT{c.right - GetSystemMetrics(SM_CXSIZE), c.top, c.right, c.bottom};
}

RECT minButtonRect(const Window& w) {
    // Measured from the maximize box: when that is absent its empty rectangle lies at the
    // caption's right end, and the minimize box moves into the corner.
    RECT m = maxButtonRect(w);
    if (!(w.style & WS_MINIMIZEBOX))
        return RECT{m.left, m.top, m.left, m.bottom};
    return RECT{m.left - GetSystemMetrics(SM_CXSIZE), m.top, m.left, m.bottom};
}

// The first match wins, so the order of tests matters: icon, client area, sizing frame, caption,
// then menu and scroll bars, with HTBORDER for what remains.
LRESULT nonClientHitTest(Window& w, POINT pt) {
    if (!PtInRect(&w.rect, pt))
        return HTNOWHERE;
    if (w.style & WS_MINIMIZE)
        return HTCAPTION;
    if (PtInRect(&w.client, pt))
        return HTCLIENT;
    int f = frameWidth(w.style, w.exStyle);
    // A maximized window's frame gives no sizing codes; its points fall through to the later
    // tests.
    if (hasThickFrame(w.style) && !(w.style & WS_MAXIMIZE)) {
        RECT inner = w.rect;
        InflateRect(&inner, -f, -f);
        if (!PtInRect(&inner, pt)) {
            // Corners reach one caption-button width along each edge.
            int corner = GetSystemMetrics(SM_CXSIZE) + f;
            // With a corner of 18 + 4 = 22, a window 200 wide counts x below 22 as left and from
            // 178 on as right. On a window too narrow for both, left is tested first and wins.
            bool left = pt.x < w.rect.left + corner, right = pt.x >= w.rect.right - corner;
            bool top = pt.y < w.rect.top + corner, bottom = pt.y >= w.rect.bottom - corner;
            if (pt.y < inner.top)
                return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
            if (pt.y >= inner.bottom)
                return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
            if (pt.x < inner.left)
                return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
            // The point is outside the inner rectangle and the other three sides are ruled out, so
            // this is the right side.
            return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
        }
    }
    if (hasCaption(w.style)) {
        RECT cap = captionRect(w);
        if (PtInRect(&cap, pt)) {
            RECT sys = sysMenuButtonRect(w), mn = minButtonRect(w), mx = maxButtonRect(w);
            if (PtInRect(&sys, pt))
                return HTSYSMENU;
            if (PtInRect(&mx, pt))
                return HTMAXBUTTON;
            if (PtInRect(&mn, pt))
                return HTMINBUTTON;
            return HTCAPTION;
        }
    }
    if (w.menu && !(w.style & WS_CHILD)) {
        RECT cap = captionRect(w);
        if (pt.y >= cap.bottom && pt.y < w.client.top)
            return HTMENU;
    }
    // Where both bars meet, the corner counts as the vertical bar because it is tested first.
    if ((w.style & WS_VSCROLL) && pt.x >= w.client.right)
        return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && pt.y >= w.client.bottom)
        return HTHSCROLL;
    return HTBORDER;
}

namespace {

void blitSystemBitmap(HDC dc, int id, int srcX, int x, int y, int cx, int cy, DWORD rop) {
    HBITMAP bm = LoadBitmap(0, MAKEINTRESOURCE(id));
    // If the bitmap cannot be loaded nothing is drawn, and the caller goes on with the rest of the
    // caption.
    if (!bm)
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(dc, x, y, cx, cy, mem, srcX, 0, rop);
    // The old bitmap goes back first: GDI does not delete a bitmap that is still selected into a
    // DC.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

void fill(HDC dc, RECT r, int color) {
    FillRect(dc, &r, gdi::sysColorBrush(color));
}

} // namespace

// An icon has no frame: it is all client area (iconpaint.cpp paints it).
void paintNonClient(Window& w, bool active) {
    if (w.style & WS_MINIMIZE)
        return;
    // This DC's origin is the window's upper left corner, not the client area's, so all drawing
    // below starts from (0, 0).
    HDC dc = GetWindowDC(w.hwnd);
    if (!dc)
        return;
    int W = w.rect.right - w.rect.left, H = w.rect.bottom - w.rect.top;
    int f = frameWidth(w.style, w.exStyle);
    RECT all{0, 0, W, H};
    HBRUSH frameBrush = gdi::sysColorBrush(COLOR_WINDOWFRAME);
    if (hasThickFrame(w.style)) {
        fill(dc, RECT{0, 0, W, f}, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        fill(dc, RECT{0, H - f, W, H}, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        fill(dc, RECT{0, 0, f, H}, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        fill(dc, RECT{W - f, 0, W, H}, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        FrameRect(dc, &all, frameBrush);
        // With f at 4 this line runs on row and column 3, the last of the frame before the inside.
        RECT inner{f - 1, f - 1, W - f + 1, H - f + 1};
        FrameRect(dc, &inner, frameBrush);
        // The sizing marks that divide the frame into its corners.
        int c = GetSystemMetrics(SM_CXSIZE) + f;
        for (int x : {c, W - c - 1}) {
            fill(dc, RECT{x, 0, x + 1, f}, COLOR_WINDOWFRAME);
            fill(dc, RECT{x, H - f, x + 1, H}, COLOR_WINDOWFRAME);
        }
        for (int y : {c, H - c - 1}) {
            fill(dc, RECT{0, y, f, y + 1}, COLOR_WINDOWFRAME);
            fill(dc, RECT{W - f, y, W, y + 1}, COLOR_WINDOWFRAME);
        }
    } else if (hasDlgFrame(w.style, w.exStyle)) {
        // The four bands of the frame only: the client area is the
        // window's own to paint, and is not repainted with the frame.
        int band = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
        fill(dc, RECT{0, 0, W, f}, band);
        fill(dc, RECT{0, H - f, W, H}, band);
        fill(dc, RECT{0, 0, f, H}, band);
        fill(dc, RECT{W - f, 0, W, H}, band);
        FrameRect(dc, &all, frameBrush);
        RECT inner{f - 1, f - 1, W - f + 1, H - f + 1};
        FrameRect(dc, &inner, frameBrush);
    } else if (f > 0) {
        FrameRect(dc, &all, frameBrush);
    }

    if (hasCaption(w.style)) {
        // The caption's rows: the bar, then the line that parts it from the
        // client area (the caption's last row, not the client's first).
        RECT cap = captionRect(w);
        // captionRect answers in screen coordinates; the DC needs them relative to the window.
        OffsetRect(&cap, -w.rect.left, -w.rect.top);
        // Leaves 18 rows for the bar, as high as the buttons are wide.
        cap.bottom -= 1;
        fill(dc, cap, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        fill(dc, RECT{cap.left, cap.bottom, cap.right, cap.bottom + 1}, COLOR_WINDOWFRAME);
        RECT text = cap;
        int sysW = (w.style & WS_SYSMENU) ? GetSystemMetrics(SM_CXSIZE) : 0;
        if (sysW) {
            // The system-menu box: the left half of OBM_CLOSE for a
            // top-level window, the right half for a child window.
            blitSystemBitmap(dc, OBM_CLOSE, (w.style & WS_CHILD) ? 18 : 0, cap.left, cap.top, 18,
                             cap.bottom - cap.top, SRCCOPY);
            // A one-pixel line parts the box from the title, which therefore starts 19 pixels in.
            fill(dc, RECT{cap.left + sysW, cap.top, cap.left + sysW + 1, cap.bottom},
                 COLOR_WINDOWFRAME);
            text.left += sysW + 1;
        }
        int right = cap.right;
        if (w.style & WS_MAXIMIZEBOX) {
            // Each button present moves the edge 18 pixels left, the same steps as maxButtonRect
            // and minButtonRect, so clicks land on what is drawn.
            right -= GetSystemMetrics(SM_CXSIZE);
            blitSystemBitmap(dc, (w.style & WS_MAXIMIZE) ? OBM_RESTORE : OBM_ZOOM, 0, right,
                             cap.top, 18, cap.bottom - cap.top, SRCCOPY);
            fill(dc, RECT{right - 1, cap.top, right, cap.bottom}, COLOR_WINDOWFRAME);
        }
        if (w.style & WS_MINIMIZEBOX) {
            right -= GetSystemMetrics(SM_CXSIZE);
            blitSystemBitmap(dc, OBM_REDUCE, 0, right, cap.top, 18, cap.bottom - cap.top, SRCCOPY);
            fill(dc, RECT{right - 1, cap.top, right, cap.bottom}, COLOR_WINDOWFRAME);
        }
        text.right = right - 1;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, gdi::sysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // DT_NOPREFIX shows an ampersand in a title as it is.
        DrawText(dc, w.text.c_str(), int(w.text.size()), &text,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (w.menu && !(w.style & WS_CHILD))
        paintMenuBar(w, dc);
    if (w.style & (WS_VSCROLL | WS_HSCROLL))
        paintScrollBars(w.hwnd, dc);
    ReleaseDC(w.hwnd, dc);
}

} // namespace win16::user

extern "C" {

void WINAPI AdjustWindowRect(RECT FAR* lprc, DWORD dwStyle, BOOL fMenu) {
    AdjustWindowRectEx(lprc, dwStyle, fMenu, 0);
}

// Measures the trimmings on a probe rectangle and grows the caller's client rectangle by them.
// With caption and sizing frame the probe's client area is (4, 23) to (996, 996), so (0, 0, 100,
// 50) becomes (-4, -23, 104, 54).
void WINAPI AdjustWindowRectEx(RECT FAR* lprc, DWORD dwStyle, BOOL fMenu, DWORD dwExStyle) {
    if (!lprc)
        return;
    // Large enough that the clamping to an empty client area cannot distort the margins.
    RECT probe{0, 0, 1000, 1000};
    // WS_MINIMIZE is masked out because an icon's client area is its whole rectangle, which would
    // make every margin 0.
    RECT c = win16::user::clientFromWindowRect(probe, dwStyle & ~WS_MINIMIZE, dwExStyle, fMenu);
    lprc->left -= c.left - probe.left;
    lprc->top -= c.top - probe.top;
    lprc->right += probe.right - c.right;
    lprc->bottom += probe.bottom - c.bottom;
}

} // extern "C"
