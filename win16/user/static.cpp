// The STATIC class: text (word-wrapped, unwrapped or simple), icons,
// filled rectangles and frames. A static control never takes the mouse: it
// lets clicks through to the window beneath (HTTRANSPARENT), as the task
// list's system-menu boxes under a frame need.
#include <array>
#include <cstdlib>

#include "gdi/gdi.h"
#include "user/controls.h"
#include "user/ctlsupport.h"
#include "user/draw3d.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

struct StaticState : ControlState {
    HICON icon = 0;
};

enum class Look { Text, Simple, Icon, Rect, Frame };

// What each static type (the low four bits of its style) is.
struct StaticKind {
    bool valid;  // a type Windows 3.1 defines
    Look look;   // how it is drawn
    UINT format; // DrawText format of the text types
    int color;   // the system colour of rectangles and frames
};

constexpr UINT kWrapped = DT_WORDBREAK | DT_EXPANDTABS;

constexpr std::array<StaticKind, SS_LEFTNOWORDWRAP + 1> kKinds = {{
    {true, Look::Text, DT_LEFT | kWrapped, 0},        // SS_LEFT
    {true, Look::Text, DT_CENTER | kWrapped, 0},      // SS_CENTER
    {true, Look::Text, DT_RIGHT | kWrapped, 0},       // SS_RIGHT
    {true, Look::Icon, 0, 0},                         // SS_ICON
    {true, Look::Rect, 0, COLOR_WINDOWFRAME},         // SS_BLACKRECT: the frames' colour
    {true, Look::Rect, 0, COLOR_BACKGROUND},          // SS_GRAYRECT: the desktop's
    {true, Look::Rect, 0, COLOR_WINDOW},              // SS_WHITERECT: windows'
    {true, Look::Frame, 0, COLOR_WINDOWFRAME},        // SS_BLACKFRAME
    {true, Look::Frame, 0, COLOR_BACKGROUND},         // SS_GRAYFRAME
    {true, Look::Frame, 0, COLOR_WINDOW},             // SS_WHITEFRAME
    {false, Look::Frame, 0, 0},                       // 0x0A: not a static type
    {true, Look::Simple, DT_LEFT | DT_SINGLELINE, 0}, // SS_SIMPLE: one line, unclipped
    {true, Look::Text, DT_LEFT | DT_EXPANDTABS, 0},   // SS_LEFTNOWORDWRAP: clipped lines
}};
static_assert(kKinds.size() == 13, "one row per static type, SS_LEFT to SS_LEFTNOWORDWRAP");

const StaticKind& kindOf(const Window& w) {
    DWORD t = w.style & 0x0F;
    return t < kKinds.size() ? kKinds[t] : kKinds[0x0A];
}

// The icon an SS_ICON control's text names: the module's own, else one of
// the system's ("#32515" and the like).
HICON loadNamedIcon(const Window& w) {
    if (w.text.empty())
        return 0;
    LPCSTR name = w.text.c_str();
    if (w.text[0] == '#') {
        int id = std::atoi(name + 1);
        if (HICON i = LoadIcon(w.instance, MAKEINTRESOURCE(id)))
            return i;
        return LoadIcon(0, MAKEINTRESOURCE(id));
    }
    return LoadIcon(w.instance, name);
}

void paint(HWND hwnd, HDC dc) {
    Window* w = window(hwnd);
    StaticState* st = controlState<StaticState>(hwnd);
    if (!w || !st || !dc)
        return;
    const StaticKind& k = kindOf(*w);
    RECT r = clientRectOf(hwnd);
    switch (k.look) {
        case Look::Text:
        case Look::Simple: {
            HBRUSH bg = controlColors(hwnd, dc, CTLCOLOR_STATIC);
            draw3d::fillBrush(dc, r, bg);
            UINT format = k.format | ((w->style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
            if (k.look == Look::Simple)
                format |= DT_NOCLIP;
            draw3d::text(dc, w->text, r, format, !(w->style & WS_DISABLED));
            break;
        }
        case Look::Icon: {
            HBRUSH bg = controlColors(hwnd, dc, CTLCOLOR_STATIC);
            draw3d::fillBrush(dc, r, bg);
            if (st->icon)
                DrawIcon(dc, 0, 0, st->icon);
            break;
        }
        case Look::Rect: draw3d::fillColor(dc, r, k.color); break;
        // Only the frame: the inside shows what lies beneath.
        case Look::Frame: draw3d::frameColor(dc, r, k.color); break;
    }
}

void repaint(HWND hwnd) {
    if (!showing(hwnd))
        return;
    ControlDC dc(hwnd);
    paint(hwnd, dc);
}

// An icon control takes the icon's size.
void fitIcon(HWND hwnd) {
    SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (msg == WM_NCCREATE) {
        w->control = std::make_unique<StaticState>();
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    StaticState* st = controlState<StaticState>(hwnd);
    if (!st)
        return defWindowProc(hwnd, msg, wParam, lParam);
    const StaticKind& k = kindOf(*w);
    switch (msg) {
        case WM_CREATE:
            if (!k.valid)
                return -1;
            if (k.look == Look::Icon) {
                st->icon = loadNamedIcon(*w);
                fitIcon(hwnd);
            }
            return 0;
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_ERASEBKGND: return 1; // WM_PAINT draws what a static shows
        case WM_PAINT: {
            ControlPaint p(hwnd);
            paint(hwnd, p);
            return 0;
        }
        case WM_SETTEXT: {
            LRESULT r = defWindowProc(hwnd, msg, wParam, lParam);
            if (k.look == Look::Icon) {
                st->icon = loadNamedIcon(*w);
                fitIcon(hwnd);
            }
            if (k.look != Look::Rect && k.look != Look::Frame)
                repaint(hwnd);
            return r;
        }
        case WM_ENABLE: repaint(hwnd); return 0;
        case WM_SETFONT:
            w->font = HFONT(wParam);
            if (lParam)
                repaint(hwnd);
            return 0;
        case WM_GETFONT: return w->font;
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerStaticClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = staticProc;
    wc.lpszClassName = "STATIC";
    registerSystemClass(wc);
}

} // namespace win16::user
