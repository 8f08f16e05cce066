// The titles under icons. As in Windows 3.1, each is a small window of its
// own (class #32772), owned by its icon and lying directly beneath it in
// the Z-order, so that it is painted, covered and uncovered like any
// window and stacks with its icon: an icon over a maximized window shows
// its title too. A title is made when its window is first minimized and
// kept, hidden while the window is not an icon. Title windows belong to
// the system's own task, as the desktop does; they take no activation (a
// click on one is a click on its icon) and are not switched to.
//
// The text is the icon's window text in the icon-title font (WIN.INI
// [desktop] IconTitleFaceName, default MS Sans Serif, the system's regular
// sans serif here; IconTitleSize points, default 8), centred under the
// icon. With IconTitleWrap=1 (the default) it wraps at spaces onto as many
// lines as fit below the icon within its cell of the icon spacing, a word
// too long for a line being broken between characters; with 0 it is one
// line. Either way it is no wider than the horizontal icon spacing less a
// gap, so that the titles of neighbouring cells never meet. The active
// icon's title is drawn in the active caption's colours, the others in the
// window-text colour on the desktop's background.
#include <algorithm>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "kernel/task.h"
#include "system.h"
#include "user/controls.h"
#include "user/internal.h"

namespace win16::user {

namespace {

constexpr const char* kTitleClass = "#32772";
// Pixels between the icon and its title, between neighbouring titles, and
// around the text inside the title.
constexpr int kBelowIcon = 1;
constexpr int kBetween = 4;
constexpr int kMargin = 2;

// The icon-title font, made on first use from WIN.INI, with its line
// height and whether titles wrap.
void ensureTitleFont() {
    UserState& u = userState();
    if (u.iconTitleFont)
        return;
    char face[LF_FACESIZE] = {};
    GetProfileString("desktop", "IconTitleFaceName", "MS Sans Serif", face, sizeof face);
    int points = std::clamp(int(GetProfileInt("desktop", "IconTitleSize", 8)), 1, 72);
    u.iconTitleWrap = GetProfileInt("desktop", "IconTitleWrap", 1) != 0;
    // The size in points at 96 dots to the inch, as the character height
    // (a negative height in LOGFONT terms).
    int height = (points * 96 + 36) / 72;
    u.iconTitleFont = CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                 VARIABLE_PITCH | FF_SWISS, face);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, u.iconTitleFont);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    u.iconTitleLineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
}

int widthOf(HDC dc, const std::string& s) {
    return LOWORD(GetTextExtent(dc, s.c_str(), int(s.size())));
}

// The title's first `most` lines: wrapped at spaces within `width`, a word
// wider than that broken between characters. (What lies beyond them is
// never shown, and a title may be as long as a window text can be.)
std::vector<std::string> wrapTitle(HDC dc, const std::string& text, int width, bool wrap,
                                   size_t most) {
    std::vector<std::string> lines;
    if (!wrap) {
        lines.push_back(text);
        return lines;
    }
    std::string line;
    size_t i = 0;
    while (i < text.size() && lines.size() < most) {
        // Words are parted by spaces; a wrap drops the spaces at it.
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(i, end - i);
        std::string tried = line.empty() ? word : line + " " + word;
        if (widthOf(dc, tried) <= width) {
            line = tried;
            i = end;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
            continue;
        }
        // A word alone wider than a line: as much of it as fits.
        size_t n = 1;
        while (n < word.size() && widthOf(dc, word.substr(0, n + 1)) <= width)
            ++n;
        lines.push_back(word.substr(0, n));
        i += n;
    }
    if (!line.empty() && lines.size() < most)
        lines.push_back(line);
    return lines;
}

struct Layout {
    RECT rect{};                    // screen coordinates
    std::vector<std::string> lines; // as many as are shown
};

Layout layoutTitle(const Window& icon) {
    Layout l;
    if (icon.text.empty())
        return l;
    UserState& u = userState();
    int spacingX = GetSystemMetrics(SM_CXICONSPACING),
        spacingY = GetSystemMetrics(SM_CYICONSPACING);
    int iconHeight = icon.rect.bottom - icon.rect.top;
    int textWidth = spacingX - kBetween - 2 * kMargin;
    ensureTitleFont();
    HFONT font = u.iconTitleFont;
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    // As many lines as fit between the icon and the bottom of its cell (the
    // cell's top lies kIconTop above the icon, see arrange.cpp), one at
    // least.
    int room = spacingY - kIconTop - iconHeight - kBelowIcon;
    size_t most = size_t(std::max(1, room / u.iconTitleLineHeight));
    l.lines = wrapTitle(dc, icon.text, textWidth, u.iconTitleWrap, most);
    int widest = 0;
    for (const std::string& line : l.lines)
        widest = std::max(widest, widthOf(dc, line));
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    int width = std::min(widest, textWidth) + 2 * kMargin;
    int height = int(l.lines.size()) * u.iconTitleLineHeight;
    int centre = (icon.rect.left + icon.rect.right) / 2;
    int left = centre - width / 2;
    // Kept on the screen, as an icon near its edge would push it off.
    left = std::max(0, std::min(left, u.screenWidth - width));
    int top = icon.rect.bottom + kBelowIcon;
    l.rect = RECT{left, top, left + width, top + height};
    return l;
}

bool titleActive(const Window& icon) {
    return icon.frameActive;
}

// An inactive icon's title is written straight on the desktop: in black, or
// in white where the desktop's colour is dark (its red, green and blue add
// up to less than three times half their range), so that it reads on any
// colour scheme (black titles were lost on the darker schemes' desktops).
// Whether Windows 3.1 itself draws the line there is not known for sure:
// this is the rule kept, everywhere.
COLORREF textOverDesktop() {
    COLORREF desk = gdi::sysColor(COLOR_BACKGROUND);
    int level = GetRValue(desk) + GetGValue(desk) + GetBValue(desk);
    return level < 3 * 0x7F ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);
}

void paintTitle(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Window* w = window(hwnd);
    Window* icon = w ? window(w->titleOf) : nullptr;
    if (dc && icon) {
        RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
        bool active = titleActive(*icon);
        if (active)
            FillRect(dc, &all, gdi::sysColorBrush(COLOR_ACTIVECAPTION));
        else
            PaintDesktop(dc);
        Layout l = layoutTitle(*icon);
        HGDIOBJ old = SelectObject(dc, userState().iconTitleFont);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, active ? gdi::sysColor(COLOR_CAPTIONTEXT) : textOverDesktop());
        int y = 0;
        for (const std::string& line : l.lines) {
            int width = widthOf(dc, line);
            int x = std::max(kMargin, (all.right - width) / 2);
            TextOut(dc, x, y, line.c_str(), int(line.size()));
            y += userState().iconTitleLineHeight;
        }
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK iconTitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    HWND icon = w ? w->titleOf : 0;
    switch (msg) {
        case WM_NCHITTEST: return HTCAPTION;
        case WM_MOUSEACTIVATE:
            // A click on the title is a click on its icon.
            if (Window* i = window(icon); i && canActivate(*i))
                activateWindow(icon, WA_CLICKACTIVE);
            return MA_NOACTIVATE;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCMOUSEMOVE: return icon ? sendMessage(icon, msg, wParam, lParam) : 0;
        case WM_ERASEBKGND: return 1; // the painting fills it all
        case WM_PAINT: paintTitle(hwnd); return 0;
        case WM_CLOSE: return 0;
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

HWND makeTitle(Window& icon) {
    kernel::TaskScope scope(desktop().task);
    HWND title = createWindow(0, kTitleClass, "", WS_POPUP | WS_CLIPSIBLINGS, 0, 0, 0, 0, icon.hwnd,
                              0, 0, nullptr);
    Window* t = window(title);
    Window* again = window(icon.hwnd);
    if (!t || !again)
        return 0;
    t->titleOf = icon.hwnd;
    again->iconTitle = title;
    return title;
}

bool shows(const Window& icon) {
    return (icon.style & WS_MINIMIZE) && (icon.style & WS_VISIBLE) && !icon.destroying;
}

} // namespace

void registerIconTitleClass() {
    WNDCLASS wc{};
    // A title's text is centred: sized, it is painted again whole.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = iconTitleProc;
    wc.lpszClassName = kTitleClass;
    registerSystemClass(wc);
}

bool isIconTitleWindow(HWND hwnd) {
    Window* w = window(hwnd);
    return w && w->titleOf;
}

void placeIconTitle(Window& icon) {
    if (icon.titleOf || !isTopLevel(icon))
        return;
    HWND iconHwnd = icon.hwnd;
    Layout l = shows(icon) ? layoutTitle(icon) : Layout{};
    bool wanted = !gdi::rectEmpty(l.rect);
    HWND title = icon.iconTitle;
    if (!wanted) {
        if (Window* t = window(title); t && (t->style & WS_VISIBLE)) {
            kernel::TaskScope scope(t->task);
            setWindowPos(title, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    if (!window(title) && !(title = makeTitle(icon)))
        return;
    Window* t = window(title);
    Window* i = window(iconHwnd);
    if (!t || !i)
        return;
    kernel::TaskScope scope(t->task);
    setWindowPos(title, iconHwnd, l.rect.left, l.rect.top, l.rect.right - l.rect.left,
                 l.rect.bottom - l.rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void iconTitleChanged(Window& icon) {
    HWND hwnd = icon.hwnd;
    placeIconTitle(icon);
    // Other words in the same place and size: painted again all the same.
    if (Window* i = window(hwnd))
        if (Window* t = window(i->iconTitle); t && (t->style & WS_VISIBLE))
            redrawWindow(*t, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void iconActivationChanged(Window& icon) {
    if (Window* t = window(icon.iconTitle); t && (t->style & WS_VISIBLE))
        redrawWindow(*t, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

RECT iconTitleRect(const Window& icon) {
    if (Window* t = window(icon.iconTitle); t && (t->style & WS_VISIBLE))
        return t->rect;
    return layoutTitle(icon).rect;
}

} // namespace win16::user
