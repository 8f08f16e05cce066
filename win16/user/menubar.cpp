// Menu bars: GetMenu, SetMenu, DrawMenuBar, the bar's layout and drawing,
// and its tracking, in which each item's popup menu drops down below it.
//
// The bar is one line: items are set from the left, each with an average
// character's space on both sides; an item with MF_HELP and those after
// it are set against the right end. Items that do not fit are cut off.
// Moving from a drop-down onto an item of the bar that has no menu of its
// own ends the menu mode.
#include "user/menubar.h"

#include <algorithm>
#include <cctype>

#include "gdi/gdi.h"
#include "system.h"
#include "user/hooks.h"
#include "user/internal.h"
#include "user/menu.h"
#include "user/menutrack.h"
#include "user/menuwindow.h"
#include "user/message.h"

namespace win16::user {

// Works out where a window's menu bar and its items stand, paints them, and runs the menu mode
// that a click or a typed character starts. No geometry is stored: painting, hit testing and
// tracking lay the bar out anew in screen coordinates, so they follow the window and its menu as
// these change. Both ways in lead to one loop, which highlights an item, lets a tracker run its
// drop-down and goes on with the item the tracker names. Messages sent on the way can change or
// destroy the window, so the loop looks it up again by handle.
RECT menuBarRect(const Window& w) {
    if ((w.style & (WS_CHILD | WS_MINIMIZE)) || !menu(w.menu))
        return RECT{0, 0, 0, 0};
    int border = GetSystemMetrics(SM_CYBORDER);
    // The band ends one border above the client area, which leaves room for the line. With
    // client.top 42, SM_CYMENU 18 and a border of 1 it runs from 23 to 41; a caption ending at 30
    // would push its top down to 31.
    int top = w.client.top - GetSystemMetrics(SM_CYMENU) - border;
    if (hasCaption(w.style))
        top = std::max(top, int(captionRect(w).bottom) + border);
    // The frame's width is measured on the left and used on both sides, so the bar's right end
    // does not depend on client.right.
    int inset = w.client.left - w.rect.left;
    return RECT{w.rect.left + inset, top, w.rect.right - inset, w.client.top - border};
}

// Returns one rectangle for each item, in item order, so an index into the result is also an index
// into the menu's items; the result is empty when there is no bar.
std::vector<RECT> layoutMenuBar(const Window& w) {
    std::vector<RECT> rects;
    Menu* m = menu(w.menu);
    RECT bar = menuBarRect(w);
    if (!m || IsRectEmpty(&bar))
        return rects;
    HDC dc = GetDC(0);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int pad = std::max(1, int(tm.tmAveCharWidth));
    std::vector<int> widths;
    for (const MenuItem& item : m->items) {
        int width = 0;
        if (isSeparator(item)) {
            width = 0;
        } else if (item.flags & MF_BITMAP) {
            width = menuBitmapSize(item.bitmap).cx + 2 * pad;
        } else if (item.flags & MF_OWNERDRAW) {
            // An owner-drawn item's measured width is taken as it is, without the padding that
            // bitmaps and texts get.
            width = measureOwnerDrawnItem(w.hwnd, item).cx;
        } else {
            width = menuTextWidth(dc, splitMenuText(item.text).label) + 2 * pad;
        }
        widths.push_back(width);
    }
    ReleaseDC(0, dc);
    // Without an MF_HELP item this stays at the item count, and the right-hand group is empty.
    size_t help = m->items.size();
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].flags & MF_HELP) {
            help = i;
            break;
        }
    int x = bar.left;
    for (size_t i = 0; i < help; ++i) {
        rects.push_back(RECT{x, bar.top, x + widths[i], bar.bottom});
        x += widths[i];
    }
    int right = bar.right;
    for (size_t i = help; i < m->items.size(); ++i)
        right -= widths[i];
    // The right group never overlaps the left one. On a bar from 0 to 300 with a 50 wide help
    // item, left items ending at 120 put it at 250; left items ending at 280 put it at 280, and
    // its part past 300 is cut off.
    right = std::max(right, x);
    for (size_t i = help; i < m->items.size(); ++i) {
        rects.push_back(RECT{right, bar.top, right + widths[i], bar.bottom});
        right += widths[i];
    }
    return rects;
}

int menuBarItemAt(const Window& w, POINT pt) {
    std::vector<RECT> rects = layoutMenuBar(w);
    RECT bar = menuBarRect(w);
    Menu* m = menu(w.menu);
    // The test against the bar itself keeps the cut-off part of an item from being hit.
    for (size_t i = 0; m && i < rects.size(); ++i)
        if (PtInRect(&rects[i], pt) && PtInRect(&bar, pt) && !isSeparator(m->items[i]))
            return int(i);
    return -1;
}

void paintMenuBar(Window& w, HDC dc) {
    RECT bar = menuBarRect(w);
    Menu* m = menu(w.menu);
    if (!m || IsRectEmpty(&bar))
        return;
    std::vector<RECT> rects = layoutMenuBar(w);
    // The DC's origin is the window's top left corner, while the layout is in screen coordinates,
    // so each rectangle is shifted before it is drawn.
    POINT origin{w.rect.left, w.rect.top};
    OffsetRect(&bar, -origin.x, -origin.y);
    int saved = SaveDC(dc);
    // One row more than the band, so that the line below it is drawn too; items that run past the
    // right end are clipped here.
    IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom + 1);
    FillRect(dc, &bar, gdi::sysColorBrush(COLOR_MENU));
    RECT line{bar.left, bar.bottom, bar.right, bar.bottom + 1};
    FillRect(dc, &line, gdi::sysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& item = m->items[i];
        RECT r = rects[i];
        OffsetRect(&r, -origin.x, -origin.y);
        if (isSeparator(item) || IsRectEmpty(&r))
            continue;
        bool selected = item.flags & MF_HILITE;
        if (item.flags & MF_OWNERDRAW) {
            drawOwnerDrawnItem(w.hwnd, w.menu, item, dc, r, selected);
            continue;
        }
        FillRect(dc, &r, gdi::sysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
        if (item.flags & MF_BITMAP) {
            SIZE s = menuBitmapSize(item.bitmap);
            drawMenuBitmap(dc, item.bitmap, r.left + (r.right - r.left - s.cx) / 2,
                           r.top + (r.bottom - r.top - s.cy) / 2, selected);
            continue;
        }
        // Gray wins over the highlight's text colour. An item with MF_DISABLED alone looks like an
        // enabled one.
        SetTextColor(dc, gdi::sysColor((item.flags & MF_GRAYED) ? COLOR_GRAYTEXT
                                       : selected               ? COLOR_HIGHLIGHTTEXT
                                                                : COLOR_MENUTEXT));
        std::string label = splitMenuText(item.text).label;
        DrawText(dc, label.c_str(), int(label.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    RestoreDC(dc, saved);
}

namespace {

void redrawBar(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w || !reallyVisible(*w))
        return;
    HDC dc = GetWindowDC(hwnd);
    paintMenuBar(*w, dc);
    ReleaseDC(hwnd, dc);
}

// Takes handles and checks the index again, because the menu may have changed or gone while a
// message was handled or a drop-down was open.
void setBarHighlight(HWND hwnd, HMENU bar, int index, bool on) {
    Menu* m = menu(bar);
    if (!m || index < 0 || size_t(index) >= m->items.size())
        return;
    if (on)
        m->items[size_t(index)].flags |= MF_HILITE;
    else
        m->items[size_t(index)].flags &= ~MF_HILITE;
    redrawBar(hwnd);
}

// The menu mode of a bar, from the item `index` on: each drop-down is
// tracked in turn as the user moves along the bar.
void runMenuBar(HWND hwnd, int index, bool byKeyboard) {
    Window* w = window(hwnd);
    HMENU bar = w ? w->menu : 0;
    if (!menu(bar))
        return;
    sendMessage(hwnd, WM_INITMENU, bar, 0);
    bool first = true;
    // The application may answer any message sent here by destroying the window or giving it
    // another menu; either ends the menu mode.
    while ((w = window(hwnd)) && w->menu == bar) {
        Menu* m = menu(bar);
        if (!m || index < 0 || size_t(index) >= m->items.size())
            break;
        // A copy, since handlers and the tracker can change the item list while it is still needed
        // below.
        MenuItem item = m->items[size_t(index)];
        std::vector<RECT> rects = layoutMenuBar(*w);
        RECT itemRect = rects[size_t(index)];
        setBarHighlight(hwnd, bar, index, true);
        // The copy was made before the item was highlighted, so MF_HILITE is added by hand.
        UINT flags = (item.flags & (kMenuTypeBits | kMenuStateBits)) | MF_HILITE;
        if (!byKeyboard)
            flags |= MF_MOUSESELECT;
        WPARAM id = (item.flags & MF_POPUP) ? WPARAM(item.popup) : WPARAM(item.id);
        sendMessage(hwnd, WM_MENUSELECT, id, MAKELONG(flags, bar));
        if (!window(hwnd))
            return;
        // A grayed or disabled popup, or one whose submenu no longer exists, does not drop down;
        // it takes the branch below, which ends the menu mode without a command.
        bool dropDown = (item.flags & MF_POPUP) && isChoosable(item) && menu(item.popup);
        if (!dropDown) {
            setBarHighlight(hwnd, bar, index, false);
            sendMessage(hwnd, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
            // A command on the bar itself is chosen by clicking it or
            // typing its mnemonic; arriving on it from a drop-down only
            // ends the menu mode.
            if (first && isChoosable(item) && !(item.flags & MF_POPUP))
                postMessage(hwnd, WM_COMMAND, item.id, 0);
            return;
        }
        MenuTrackRequest request;
        request.menu = item.popup;
        request.owner = hwnd;
        request.keyboard = byKeyboard;
        request.place.at = POINT{itemRect.left, itemRect.bottom};
        MenuTrackRequest::Bar info;
        info.menu = bar;
        info.item = index;
        info.items = int(m->items.size());
        // Captures the handle rather than the window pointer, as the window may be destroyed while
        // the drop-down is open.
        info.itemAt = [hwnd](POINT pt) {
            Window* bw = window(hwnd);
            return bw ? menuBarItemAt(*bw, pt) : -1;
        };
        info.first = false;
        request.bar = info;
        int next;
        {
            // The block ends the tracker's life before the highlight is removed and before the
            // next round makes another one.
            MenuTracker tracker(request);
            tracker.run();
            next = tracker.switchTo();
        }
        setBarHighlight(hwnd, bar, index, false);
        if (next < 0)
            return;
        // From here on `first` is false: moving from item 0 to a plain command at 2 ends the mode
        // without WM_COMMAND, whereas clicking item 2 directly posts it.
        index = next;
        first = false;
    }
}

} // namespace

void trackMenuBar(HWND hwnd, POINT pt) {
    Window* w = window(hwnd);
    // Only one menu mode runs at a time; a click that arrives during another is ignored.
    if (!w || currentMenuTracker())
        return;
    int index = menuBarItemAt(*w, pt);
    if (index >= 0)
        runMenuBar(hwnd, index, false);
}

void trackMenuBarKey(HWND hwnd, BYTE ch) {
    Window* w = window(hwnd);
    // A zero character must stop here: menuMnemonic returns 0 for a text without a mnemonic, so it
    // would match such an item.
    if (!w || !ch || currentMenuTracker())
        return;
    // A child window's menu slot holds its id, which must not be looked up as a menu.
    Menu* m = menu((w->style & WS_CHILD) ? 0 : w->menu);
    if (!m) {
        MessageBeep(0);
        return;
    }
    char key = char(std::toupper(ch));
    // The first match wins when two items share a mnemonic. Bitmap and owner-drawn items have no
    // text to search and are left to WM_MENUCHAR.
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!isSeparator(m->items[i]) && !(m->items[i].flags & (MF_BITMAP | MF_OWNERDRAW)) &&
            menuMnemonic(m->items[i].text) == key) {
            runMenuBar(hwnd, int(i), true);
            return;
        }
    LRESULT r = sendMessage(hwnd, WM_MENUCHAR, ch, MAKELONG(0, w->menu));
    // The high word of the answer says what to do: 2 opens the item whose position is in the low
    // word, 0 beeps, and other values do nothing. A position out of range is caught by runMenuBar.
    if (HIWORD(r) == 2)
        runMenuBar(hwnd, LOWORD(r), true);
    else if (HIWORD(r) == 0)
        MessageBeep(0);
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// The menu bar of a top-level window (a child window's slot holds its id).
HMENU WINAPI GetMenu(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w || (w->style & WS_CHILD))
        return 0;
    // A handle whose menu has been destroyed is reported as no menu.
    return menu(w->menu) ? w->menu : 0;
}

// Gives a top-level window a menu bar (or none); the client area shrinks
// or grows by the bar. The previous menu is not destroyed.
BOOL WINAPI SetMenu(HWND hwnd, HMENU hmenu) {
    Window* w = window(hwnd);
    if (!w || (w->style & WS_CHILD) || (hmenu && !menu(hmenu)))
        return FALSE;
    w->menu = hmenu;
    // The old client rectangle has to be copied before recalcClient overwrites it; both the
    // children's shift and the size check need it.
    RECT old = w->client;
    recalcClient(*w);
    // Children are moved along with the client area's corner to keep their place in it: a new bar
    // that lowers client.top from 23 to 42 moves them down by 19.
    int dx = w->client.left - old.left, dy = w->client.top - old.top;
    if (dx || dy)
        for (HWND c : w->children)
            if (Window* cw = window(c))
                offsetWindowTree(*cw, dx, dy);
    setWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The window is looked up again, as it may have gone during setWindowPos. Swapping one menu
    // for another leaves the client size alone, so no WM_SIZE is sent then.
    if ((w = window(hwnd)) && (old.right - old.left != w->client.right - w->client.left ||
                               old.bottom - old.top != w->client.bottom - w->client.top))
        sendMessage(hwnd, WM_SIZE, (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELONG(w->client.right - w->client.left, w->client.bottom - w->client.top));
    return TRUE;
}

// Needed after items of a bar change, since AppendMenu and its kin notify an open tracker but do
// not repaint the bar. Nothing is drawn for a window that is not visible.
void WINAPI DrawMenuBar(HWND hwnd) {
    redrawBar(hwnd);
}

} // extern "C"
