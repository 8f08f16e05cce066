// Menu windows: the layout of a popup menu and its drawing.
//
// Metrics, for the system font of VGA (16 pixels high): an item is two
// pixels taller than the font (18, the height of a menu bar line); a
// separator is half an item high with a line across the middle; the text
// starts after room for the check mark (OBM_CHECK) and leaves as much
// room on the right for the arrow of a popup item (OBM_MNARROW). Text
// after a tab starts in a column of its own, two average characters
// after the widest label, as Windows 3.1 sets accelerators such as
// "Alt+F4" flush left in one column; text after a backspace is set
// against the right edge.
#include "user/menuwindow.h"

#include <algorithm>

#include "gdi/gdi.h"
#include "system.h"
#include "user/controls.h"
#include "user/internal.h"
#include "user/menu.h"
#include "user/menutrack.h"
#include "user/message.h"

namespace win16::user {

namespace {

// Loads the bitmap only to measure it, so the handle is freed at once. One that fails to load
// measures 0 wide and counts as 14 by 14, which keeps the margins in menuMetrics from shrinking to
// their 2 pixels of padding.
SIZE systemBitmapSize(int id) {
    HBITMAP bm = LoadBitmap(0, MAKEINTRESOURCE(id));
    SIZE s = menuBitmapSize(bm);
    if (bm)
        DeleteObject(bm);
    return s.cx ? s : SIZE{14, 14};
}

// Worked out afresh from the DC's font by layoutPopup and by each drawItem, not kept with the
// layout. Both must see the same font, or items would be drawn at offsets other than those
// measured.
struct Metrics {
    int itemHeight;
    int separatorHeight;
    int textLeft;    // from the item's left edge
    int rightMargin; // room on the right, for a popup item's arrow
    int columnGap;   // between the labels and the tab column
    SIZE check;
    SIZE arrow;
};

Metrics menuMetrics(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    Metrics m{};
    m.check = systemBitmapSize(OBM_CHECK);
    m.arrow = systemBitmapSize(OBM_MNARROW);
    // With a 16 pixel font and a check mark no taller, an item is 16 + 2 = 18 pixels high and a
    // separator 18 / 2 - 1 = 8. A taller check mark raises both.
    m.itemHeight = std::max<int>(tm.tmHeight, m.check.cy) + 2;
    m.separatorHeight = m.itemHeight / 2 - 1;
    m.textLeft = m.check.cx + 2;
    m.rightMargin = m.arrow.cx + 2;
    m.columnGap = 2 * std::max(1, int(tm.tmAveCharWidth));
    return m;
}

void drawAll(HDC dc, const PopupWindowState& st);

// Only paints, refuses activation and passes on a cancel. Choosing items is the work of the
// MenuTracker loop, which finds them with menuItemAt.
LRESULT CALLBACK menuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(HDC(wParam), &r, gdi::sysColorBrush(COLOR_MENU));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // The state is attached after createWindow returns, so a window without it draws
            // nothing. BeginPaint and EndPaint run all the same, because they validate the area;
            // without them WM_PAINT would keep coming back.
            if (PopupWindowState* st = menuWindowState(hwnd))
                drawAll(dc, *st);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // A press on the menu must not take the activation away from the window that was active.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_CANCELMODE:
            // cancel() only sets a flag, so the menu window is not destroyed inside its own
            // procedure. The tracker is null when no menu loop runs.
            if (MenuTracker* t = userState().menus->tracker)
                t->cancel();
            break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registers the class the first time and returns early afterwards, so createMenuWindow can call it
// for each window.
void ensureMenuClass() {
    if (findClass(kMenuWindowClass, 0))
        return;
    WNDCLASS wc{};
    // The system keeps what a menu covers and puts it back when the menu
    // closes; here the windows beneath repaint that area.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = menuWindowProc;
    // A class brush given as a colour index needs the + 1, so that colour 0 is not taken for a
    // null brush.
    wc.hbrBackground = HBRUSH(COLOR_MENU + 1);
    wc.lpszClassName = kMenuWindowClass;
    registerSystemClass(wc);
}

// The DC's colours are put back because drawItem goes on to use the same DC for text. The bitmap
// is selected out of the memory DC before it is deleted, since a selected bitmap cannot be freed.
void blitMonochrome(HDC dc, int id, int x, int y, COLORREF ink, COLORREF paper) {
    HBITMAP bm = LoadBitmap(0, MAKEINTRESOURCE(id));
    if (!bm)
        return;
    SIZE s = menuBitmapSize(bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    // A monochrome source takes the text colour for its 0 bits and the
    // background colour for its 1 bits.
    COLORREF oldText = SetTextColor(dc, ink), oldBk = SetBkColor(dc, paper);
    BitBlt(dc, x, y, s.cx, s.cy, mem, 0, 0, SRCCOPY);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

// The index is tested against both the menu and the layout, because items may have been added or
// removed since the layout was made.
void drawItem(HDC dc, const PopupWindowState& st, int index) {
    Menu* m = menu(st.menu);
    if (!m || index < 0 || size_t(index) >= m->items.size() ||
        size_t(index) >= st.layout.items.size())
        return;
    const MenuItem& item = m->items[size_t(index)];
    Metrics mt = menuMetrics(dc);
    RECT r = st.layout.items[size_t(index)];
    bool selected = index == st.selected && !isSeparator(item);
    bool grayed = item.flags & MF_GRAYED;

    // The owner paints the whole rectangle, background, check mark and highlight included, so this
    // comes before any drawing here.
    if (item.flags & MF_OWNERDRAW) {
        drawOwnerDrawnItem(st.owner, st.menu, item, dc, r, selected);
        return;
    }

    COLORREF paper = gdi::sysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    FillRect(dc, &r, gdi::sysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (isSeparator(item)) {
        // For a separator 8 pixels high with its top at 40, the line fills the single row 44.
        int y = r.top + (r.bottom - r.top) / 2;
        RECT line{r.left, y, r.right, y + 1};
        FillRect(dc, &line, gdi::sysColorBrush(COLOR_MENUTEXT));
        return;
    }
    // Gray wins over selected: a grayed item under the selection keeps its gray text on the
    // highlight bar.
    COLORREF ink = gdi::sysColor(grayed     ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_MENUTEXT);
    int midY = (r.top + r.bottom) / 2;
    // The margin is 2 pixels wider than the check mark, so the mark sits 1 pixel in from the
    // item's left edge.
    if (item.flags & MF_CHECKED)
        blitMonochrome(dc, OBM_CHECK, r.left + (mt.textLeft - mt.check.cx) / 2,
                       midY - mt.check.cy / 2, ink, paper);
    // An arrow 14 wide has a margin of 16, so it starts 15 pixels from the right edge and leaves 1
    // pixel free.
    if (item.flags & MF_POPUP)
        blitMonochrome(dc, OBM_MNARROW, r.right - mt.rightMargin + 1, midY - mt.arrow.cy / 2, ink,
                       paper);
    // Comes after the check mark and the arrow, so a bitmap item shows those too and skips only
    // the text.
    if (item.flags & MF_BITMAP) {
        drawMenuBitmap(dc, item.bitmap, r.left + mt.textLeft,
                       midY - menuBitmapSize(item.bitmap).cy / 2, selected);
        return;
    }
    MenuText text = splitMenuText(item.text);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldInk = SetTextColor(dc, ink);
    const UINT format = DT_SINGLELINE | DT_VCENTER;
    RECT label{r.left + mt.textLeft, r.top, r.right - mt.rightMargin, r.bottom};
    DrawText(dc, text.label.c_str(), int(text.label.size()), &label, format | DT_LEFT);
    if (!text.column.empty()) {
        // columnX counts from the item's left edge, not the window's; adding r.left makes it right
        // in the second and later columns of a menu as well.
        RECT column{r.left + st.layout.columnX[size_t(index)], r.top, r.right - mt.rightMargin,
                    r.bottom};
        DrawText(dc, text.column.c_str(), int(text.column.size()), &column, format | DT_LEFT);
    }
    if (!text.rightAlign.empty()) {
        RECT right{r.left + mt.textLeft, r.top, r.right - mt.rightMargin, r.bottom};
        DrawText(dc, text.rightAlign.c_str(), int(text.rightAlign.size()), &right,
                 format | DT_RIGHT);
    }
    SetTextColor(dc, oldInk);
    SetBkMode(dc, oldMode);
}

// The fill also covers the space under columns shorter than the tallest one, which no item
// rectangle reaches.
void drawAll(HDC dc, const PopupWindowState& st) {
    RECT all{0, 0, st.layout.width, st.layout.height};
    FillRect(dc, &all, gdi::sysColorBrush(COLOR_MENU));
    for (int x : st.layout.barBreaks) {
        RECT line{x, 0, x + 1, st.layout.height};
        FillRect(dc, &line, gdi::sysColorBrush(COLOR_MENUTEXT));
    }
    for (size_t i = 0; i < st.layout.items.size(); ++i)
        drawItem(dc, st, int(i));
}

} // namespace

// A null or unreadable bitmap gives 0 by 0, and callers take a zero width to mean that there is
// nothing to draw.
SIZE menuBitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// DT_CALCRECT measures without drawing. DrawText reads the "&" prefixes here just as it does when
// drawItem draws the label, so they add nothing to the width.
int menuTextWidth(HDC dc, const std::string& text) {
    if (text.empty())
        return 0;
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

// The structure can live on the stack because sendMessage returns only after the owner's procedure
// has filled it in. It starts zeroed, so without an owner, or with one that ignores the message,
// the item measures 0 by 0.
SIZE measureOwnerDrawnItem(HWND owner, const MenuItem& item) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = item.id;
    mis.itemData = item.itemData;
    if (owner)
        sendMessage(owner, WM_MEASUREITEM, 0, pointerParam(&mis));
    return SIZE{int(mis.itemWidth), int(mis.itemHeight)};
}

void drawOwnerDrawnItem(HWND owner, HMENU handle, const MenuItem& item, HDC dc, const RECT& r,
                        bool selected) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (selected ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                    ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
    // For a menu item this field carries the menu handle, hence the cast.
    dis.hwndItem = HWND(handle);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = item.itemData;
    if (owner)
        sendMessage(owner, WM_DRAWITEM, 0, pointerParam(&dis));
}

void drawMenuBitmap(HDC dc, HBITMAP bitmap, int x, int y, bool selected) {
    SIZE s = menuBitmapSize(bitmap);
    if (!s.cx)
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(dc, x, y, s.cx, s.cy, mem, 0, 0, selected ? NOTSRCCOPY : SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Works column by column in two passes: the first measures the items, the second places them,
// since no rectangle is known until the widest item is. An unknown menu gives an empty layout.
PopupLayout layoutPopup(HMENU handle, HWND owner) {
    PopupLayout layout;
    Menu* m = menu(handle);
    if (!m)
        return layout;
    // The screen's DC serves for measuring, as the window is created only later, from the size
    // found here.
    HDC dc = GetDC(0);
    Metrics mt = menuMetrics(dc);
    size_t n = m->items.size();
    layout.items.resize(n);
    layout.columnX.resize(n);

    // Columns: a new one starts at an item with MF_MENUBREAK or
    // MF_MENUBARBREAK.
    size_t first = 0;
    int x = 0;
    while (first < n) {
        // The column's first item is not tested for a break, so each column holds at least one
        // item and the loop moves on. A break flag on item 0 has no effect.
        size_t end = first + 1;
        while (end < n && !(m->items[end].flags & (MF_MENUBREAK | MF_MENUBARBREAK)))
            ++end;
        // The line takes a pixel of its own: after a first column 100 wide it stands at x = 100
        // and the next column starts at 101.
        if (first > 0 && (m->items[first].flags & MF_MENUBARBREAK)) {
            layout.barBreaks.push_back(x);
            x += 1;
        }
        // Each part keeps its own maximum, because the widest label and the widest accelerator may
        // belong to different items.
        int labelW = 0, columnW = 0, rightW = 0, otherW = 0;
        std::vector<int> heights(end - first);
        for (size_t i = first; i < end; ++i) {
            const MenuItem& item = m->items[i];
            int h = mt.itemHeight;
            if (isSeparator(item)) {
                h = mt.separatorHeight;
            } else if (item.flags & MF_OWNERDRAW) {
                SIZE s = measureOwnerDrawnItem(owner, item);
                otherW = std::max(otherW, int(s.cx));
                h = int(s.cy);
            } else if (item.flags & MF_BITMAP) {
                SIZE s = menuBitmapSize(item.bitmap);
                otherW = std::max(otherW, int(s.cx));
                h = std::max(h, int(s.cy) + 2);
            } else {
                MenuText t = splitMenuText(item.text);
                labelW = std::max(labelW, menuTextWidth(dc, t.label));
                columnW = std::max(columnW, menuTextWidth(dc, t.column));
                rightW = std::max(rightW, menuTextWidth(dc, t.rightAlign));
            }
            heights[i - first] = h;
        }
        // With labels up to 60 wide, accelerators up to 40 and a gap of 14, textW is 60 + 14 + 40
        // = 114. Margins of 16 on both sides then give a column of 146.
        int textW = labelW;
        if (columnW)
            textW += mt.columnGap + columnW;
        if (rightW)
            textW += mt.columnGap + rightW;
        int width = mt.textLeft + std::max(textW, otherW) + mt.rightMargin;
        int y = 0;
        for (size_t i = first; i < end; ++i) {
            // Each item gets the full column width, so the highlight bar and the mouse hit area do
            // not depend on its text.
            layout.items[i] = RECT{x, y, x + width, y + heights[i - first]};
            layout.columnX[i] = mt.textLeft + labelW + mt.columnGap;
            y += heights[i - first];
        }
        layout.height = std::max(layout.height, y);
        x += width;
        first = end;
    }
    layout.width = x;
    ReleaseDC(0, dc);
    return layout;
}

SIZE menuWindowSize(const PopupLayout& layout) {
    int b = GetSystemMetrics(SM_CXBORDER);
    return SIZE{layout.width + 2 * b, layout.height + 2 * b};
}

// Without WS_VISIBLE the window starts hidden, so its state is in place before it is shown. The
// window takes ownership of that state through w->control.
HWND createMenuWindow(HMENU handle, HWND owner, const PopupLayout& layout, int x, int y) {
    ensureMenuClass();
    SIZE s = menuWindowSize(layout);
    HWND hwnd = createWindow(0, kMenuWindowClass, "", WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, x, y,
                             s.cx, s.cy, 0, 0, 0, nullptr);
    Window* w = window(hwnd);
    if (!w)
        return 0;
    auto st = std::make_unique<PopupWindowState>();
    st->menu = handle;
    st->owner = owner;
    st->layout = layout;
    w->control = std::move(st);
    return hwnd;
}

PopupWindowState* menuWindowState(HWND hwnd) {
    return controlState<PopupWindowState>(hwnd);
}

// Goes by the attached state, not the class name.
bool isMenuWindow(HWND hwnd) {
    return menuWindowState(hwnd) != nullptr;
}

// Draws at once instead of invalidating. st->selected must already hold the new selection, and
// after a move both the old and the new item need a call.
void drawMenuItem(HWND hwnd, int index) {
    PopupWindowState* st = menuWindowState(hwnd);
    Window* w = window(hwnd);
    if (!st || !w || !reallyVisible(*w) || index < 0)
        return;
    HDC dc = GetDC(hwnd);
    drawItem(dc, *st, index);
    ReleaseDC(hwnd, dc);
}

void drawMenu(HWND hwnd) {
    PopupWindowState* st = menuWindowState(hwnd);
    Window* w = window(hwnd);
    if (!st || !w || !reallyVisible(*w))
        return;
    HDC dc = GetDC(hwnd);
    drawAll(dc, *st);
    ReleaseDC(hwnd, dc);
}

int menuItemAt(HWND hwnd, POINT pt) {
    PopupWindowState* st = menuWindowState(hwnd);
    Window* w = window(hwnd);
    if (!st || !w)
        return -1;
    // PtInRect leaves out the right and bottom edges, so a point on a shared border belongs to one
    // item only. A point on a bar-break line belongs to none.
    POINT c{pt.x - w->client.left, pt.y - w->client.top};
    for (size_t i = 0; i < st->layout.items.size(); ++i)
        if (PtInRect(&st->layout.items[i], c))
            return int(i);
    return -1;
}

RECT menuItemScreenRect(HWND hwnd, int index) {
    PopupWindowState* st = menuWindowState(hwnd);
    Window* w = window(hwnd);
    if (!st || !w || index < 0 || size_t(index) >= st->layout.items.size())
        return RECT{0, 0, 0, 0};
    RECT r = st->layout.items[size_t(index)];
    OffsetRect(&r, w->client.left, w->client.top);
    return r;
}

} // namespace win16::user
