// The LISTBOX class (and "ComboLBox", the list a combo box drops down): a
// column of items, strings or owner-drawn, with one selected item or
// several, its vertical scroll bar, the mouse and the keyboard, every LB_
// message of <windows.h> and the LBN_ notifications.
//
// Windows 3.1 rules kept here:
//  - LBS_SORT orders strings as lstrcmpi does; an equal string goes after
//    its equals. Owner-drawn items without strings are ordered by the
//    owner's WM_COMPAREITEM.
//  - LBN_SELCHANGE and LBN_DBLCLK (and LBN_SETFOCUS, LBN_KILLFOCUS) reach
//    the parent only with LBS_NOTIFY, and only for what the user does; the
//    LB_ messages change the selection silently.
//  - Without LBS_NOINTEGRALHEIGHT the list makes itself a whole number of
//    items high.
//  - The scroll bar of a WS_VSCROLL list shows only when the items do not
//    fit (with LBS_DISABLENOSCROLL it stays, without a thumb).
//  - One column: LBS_MULTICOLUMN lists are laid out as one column, and the
//    horizontal extent is kept but not scrolled.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "user/controls.h"
#include "user/ctlsupport.h"
#include "user/draw3d.h"
#include "user/hooks.h"
#include "user/internal.h"
#include "user/listbox.h"
#include "user/message.h"
#include "user/scrollbar.h"

namespace win16::user {

namespace {

// Indexes come in as signed 16-bit values (short(wParam) in listMessage), so at this many items
// the highest one, 32766, still reads as positive and cannot be taken for -1. insert() refuses the
// next item with LBN_ERRSPACE.
constexpr int kMaxItems = 32767;
// measure() cuts the owner's answer to this, while LB_SETITEMHEIGHT refuses a greater height with
// LB_ERR.
constexpr int kMaxItemHeight = 255;
constexpr int kTextIndent = 2;
// Tab stops without LB_SETTABSTOPS: every 32 dialog units.
constexpr int kDefaultTabStop = 32;

// In a list without strings `text` stays empty and `data` is the value the owner passed to
// LB_ADDSTRING. In a list with strings `data` is 0 until LB_SETITEMDATA sets it.
struct Item {
    std::string text;
    DWORD data = 0;
    // Drawing, counting and LB_GETSEL go by this flag. A single-selection list also keeps
    // ListBoxState::selected, and selectOnly() sets both so that they agree.
    bool selected = false;
    int height = 0; // LBS_OWNERDRAWVARIABLE only
};

// Made at WM_NCCREATE and owned by the window's `control`. The index fields use -1 for none and
// point into `items`, so code that inserts or erases items must move them too, as insert() and
// remove() do.
struct ListBoxState : ControlState {
    std::vector<Item> items;
    int top = 0;       // the first item shown
    int caret = -1;    // the item with the focus rectangle
    int selected = -1; // single selection: the selected item
    int anchor = -1;   // extended selection: where a Shift range starts
    int itemHeight = 16;
    bool focus = false;
    bool mouseDown = false;
    bool redraw = true; // WM_SETREDRAW
    // Set while fitHeight() resizes the window, so that the WM_SIZE this brings does not make it
    // resize again.
    bool sizing = false;
    bool scrollBar = false;    // made with WS_VSCROLL: the bar comes and goes
    std::vector<int> tabStops; // dialog units; empty: every kDefaultTabStop
    int horizontalExtent = 0;
    int columnWidth = 0;
    // The combo box this list belongs to, and its dropped-down tracking.
    HWND combo = 0;
    // While set, mouse messages go to droppedMouse() instead of the ordinary press, drag and
    // release handling.
    bool tracking = false;
    // A button press is still under way: the one that dropped the list, or one made inside it
    // since.
    bool trackButtonDown = false;
};

// A view of one list box, built afresh for each message, that owns nothing. `w` and `st` are
// references into the window, so after a call that can run other code, such as a notification or a
// focus change, the window must be looked up again before they are used.
struct List {
    HWND hwnd;
    Window& w;
    ListBoxState& st;

    int count() const { return int(st.items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    // Either style makes a list multiple; extended() tells the two kinds apart. Where both bits
    // are set, the list behaves as extended.
    bool multi() const { return w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
    bool extended() const { return w.style & LBS_EXTENDEDSEL; }
    bool ownerDraw() const { return w.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
    bool variable() const { return w.style & LBS_OWNERDRAWVARIABLE; }
    // A list that draws its own items has strings whatever LBS_HASSTRINGS says; the style matters
    // only for owner-drawn ones.
    bool hasStrings() const { return !ownerDraw() || (w.style & LBS_HASSTRINGS); }
    bool enabled() const { return !(w.style & WS_DISABLED); }

    // Who hears of the items: the combo box's parent for a combo's list.
    HWND owner() const {
        if (st.combo)
            if (Window* c = window(st.combo))
                return c->parent;
        return w.parent;
    }
    // The owner of a combo's items is told the combo's handle, type and id, not those of the list
    // inside it.
    HWND itemWindow() const { return st.combo ? st.combo : hwnd; }
    UINT ctlType() const { return st.combo ? ODT_COMBOBOX : ODT_LISTBOX; }
    WORD ctlId() const {
        if (st.combo)
            if (Window* c = window(st.combo))
                return c->id;
        return w.id;
    }

    // A combo box hears each code whatever the list's style, since it drives the dropped list by
    // them. A plain list needs LBS_NOTIFY, except that running out of space is reported
    // regardless.
    void notify(WORD code) {
        if (st.combo) {
            notifyWindow(st.combo, hwnd, code);
            return;
        }
        if ((w.style & LBS_NOTIFY) || code == WORD(LBN_ERRSPACE))
            notifyParent(hwnd, code);
    }

    // At least 1, so that a row not measured yet still takes up room. An index without an item
    // gets the common height, which paint() uses for the focus line of an empty list.
    int heightOf(int i) const {
        if (variable() && valid(i))
            return std::max(1, st.items[size_t(i)].height);
        return std::max(1, st.itemHeight);
    }
    int clientHeight() const { return int(w.client.bottom - w.client.top); }

    // How many items fit from `from` on (at least one).
    int fitFrom(int from) const {
        int h = clientHeight(), n = 0, y = 0;
        for (int i = from; i < count(); ++i) {
            y += heightOf(i);
            if (y > h)
                break;
            ++n;
        }
        // With one common height the answer is a division and does not depend on how many items
        // are left: 100 pixels at 16 each give 6, even for a list of two. The loop's count serves
        // variable heights.
        if (!variable())
            n = std::max(1, h / std::max(1, st.itemHeight));
        return std::max(1, n);
    }
    // The last top at which the list is still full.
    int maxTop() const {
        // Twenty items of which 6 fit give 14, so the last page shows items 14 to 19. A list that
        // fits whole gives 0.
        if (!variable())
            return std::max(0, count() - fitFrom(0));
        int h = clientHeight(), y = 0, i = count();
        // Walks back from the end while whole items still fit. With heights 10, 20, 30, 40 and a
        // client height of 75, items 3 and 2 use 70 and item 1 would make 90, so the last top is
        // 2.
        while (i > 0 && y + heightOf(i - 1) <= h) {
            y += heightOf(i - 1);
            --i;
        }
        // When even the last item is taller than the client area, the walk takes no step and `i`
        // is still count(); the last item then becomes the top. An empty list gives 0, so the
        // clamps against maxTop() have a proper range.
        return std::min(i, std::max(0, count() - 1));
    }

    RECT itemRect(int i) const {
        int y = 0;
        // Positions are measured from the top item, so items scrolled off above get negative ones.
        // With top 3 and height 16, item 5 lies at 32 to 48 and item 1 at -32 to -16.
        if (i >= st.top)
            for (int k = st.top; k < i; ++k)
                y += heightOf(k);
        else
            for (int k = i; k < st.top; ++k)
                y -= heightOf(k);
        RECT c = clientRectOf(hwnd);
        return RECT{c.left, y, c.right, y + heightOf(i)};
    }

    // The item at a client y, or -1 below the last one.
    int itemAt(int y) const {
        if (y < 0)
            return -1;
        int top = 0;
        // The client's bottom edge is not tested, so a y below it can still name an item that does
        // not show. The dragging and dropped-list code checks the client area first for this
        // reason.
        for (int i = st.top; i < count(); ++i) {
            int h = heightOf(i);
            if (y < top + h)
                return i;
            top += h;
        }
        return -1;
    }

    // ---- drawing

    HBRUSH background(HDC dc) {
        // The list in a combo takes its colours from the combo's parent, the window that owns the
        // items, and not from the combo itself.
        if (st.combo)
            if (Window* c = window(st.combo))
                return controlColorsFrom(c->parent, hwnd, dc, CTLCOLOR_LISTBOX);
        return controlColors(hwnd, dc, CTLCOLOR_LISTBOX);
    }

    void drawText(HDC dc, const std::string& s, RECT r, bool selected) {
        // Filled only when the text colour is changed below. The restore at the end tests the same
        // condition; if the two came to differ, this 0 would be set as the colour or the change
        // would leak into later drawing.
        COLORREF old = 0;
        if (selected)
            old = SetTextColor(dc, gdi::sysColor(COLOR_HIGHLIGHTTEXT));
        else if (!enabled())
            old = SetTextColor(dc, gdi::sysColor(COLOR_GRAYTEXT));
        int oldMode = SetBkMode(dc, TRANSPARENT);
        int x = r.left + kTextIndent;
        if (w.style & LBS_USETABSTOPS) {
            // Each tab goes on to the next stop beyond the text so far.
            size_t from = 0, stop = 0;
            int pos = 0;
            for (;;) {
                // Draws the text one piece at a time between tabs, with `pos` as the width used so
                // far. The last piece, which no tab follows, ends the loop.
                size_t tab = s.find('\t', from);
                size_t n = (tab == std::string::npos ? s.size() : tab) - from;
                TextOut(dc, x + pos, r.top, s.c_str() + from, int(n));
                pos += LOWORD(GetTextExtent(dc, s.c_str() + from, int(n)));
                if (tab == std::string::npos)
                    break;
                // `stop` only moves forward. With a base width of 8 the default stops lie at 64,
                // 128 and so on, so a tab after 70 pixels of text goes to 128. The bound on `stop`
                // ends the search when the given stops are zero or negative and would never pass
                // `pos`.
                while (tabStop(stop) <= pos && stop < s.size() + st.tabStops.size())
                    ++stop;
                // Keeps the text from stepping back when the search gave up at its bound.
                pos = std::max(pos, tabStop(stop));
                from = tab + 1;
            }
        } else {
            TextOut(dc, x, r.top, s.c_str(), int(s.size()));
        }
        SetBkMode(dc, oldMode);
        if (selected || !enabled())
            SetTextColor(dc, old);
    }

    // Where tab stop k (from 0) is, in pixels from the start of the text:
    // LB_SETTABSTOPS gives them in dialog units; one stop repeats; beyond
    // the last one given, and without any, they come every 32 units.
    int tabStop(size_t k) const {
        // A dialog unit is a quarter of the base width. For stops 20 and 50, stop 3 is 50 + 32 * 2
        // = 114 units, which at a base width of 8 is 114 * 8 / 4 = 228 pixels.
        int bx = LOWORD(GetDialogBaseUnits());
        int du;
        if (st.tabStops.empty())
            du = kDefaultTabStop * int(k + 1);
        else if (st.tabStops.size() == 1)
            du = st.tabStops[0] * int(k + 1);
        else if (k < st.tabStops.size())
            du = st.tabStops[k];
        else
            du = st.tabStops.back() + kDefaultTabStop * int(k + 1 - st.tabStops.size());
        return du * bx / 4;
    }

    UINT itemState(int i) const {
        const Item& it = st.items[size_t(i)];
        return (it.selected ? ODS_SELECTED : 0) | (st.focus && st.caret == i ? ODS_FOCUS : 0) |
               (enabled() ? 0 : ODS_DISABLED);
    }

    void ownerDrawItem(HDC dc, int i, RECT r, UINT action) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ctlType();
        dis.CtlID = ctlId();
        dis.itemID = UINT(i);
        dis.itemAction = action;
        // `i` is -1 when an empty list shows its focus: the owner then gets an item id of all
        // ones, no data and at most the focus state.
        dis.itemState = valid(i) ? itemState(i) : (st.focus ? ODS_FOCUS : 0);
        dis.hwndItem = itemWindow();
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = valid(i) ? st.items[size_t(i)].data : 0;
        if (HWND o = owner())
            sendMessage(o, WM_DRAWITEM, ctlId(), pointerParam(&dis));
    }

    void drawItem(HDC dc, int i, HBRUSH bg) {
        RECT r = itemRect(i);
        if (ownerDraw()) {
            ownerDrawItem(dc, i, r, ODA_DRAWENTIRE);
            return;
        }
        const Item& it = st.items[size_t(i)];
        // A disabled list keeps its selection but does not highlight it; the text comes out grey
        // instead.
        bool sel = it.selected && enabled();
        if (sel)
            draw3d::fillColor(dc, r, COLOR_HIGHLIGHT);
        else
            draw3d::fillBrush(dc, r, bg);
        drawText(dc, it.text, r, sel);
        if (st.focus && st.caret == i)
            DrawFocusRect(dc, &r);
    }

    void paint(HDC dc) {
        RECT c = clientRectOf(hwnd);
        HBRUSH bg = background(dc);
        // The whole client area is filled first, because WM_ERASEBKGND does nothing here and the
        // items may not reach the bottom.
        draw3d::fillBrush(dc, c, bg);
        int y = 0;
        for (int i = st.top; i < count() && y < c.bottom; ++i) {
            drawItem(dc, i, bg);
            y += heightOf(i);
        }
        if (count() == 0 && st.focus) {
            // An empty list with the focus shows it on its first line.
            RECT r{c.left, 0, c.right, heightOf(0)};
            if (ownerDraw())
                ownerDrawItem(dc, -1, r, ODA_FOCUS);
            else
                DrawFocusRect(dc, &r);
        }
    }

    // Draws at once instead of invalidating, so that a selection follows the mouse or key
    // directly. Nothing is drawn with redraw off or while the window does not show; WM_SETREDRAW
    // later invalidates the whole list.
    void repaint() {
        if (!st.redraw || !showing(hwnd))
            return;
        ControlDC dc(hwnd);
        paint(dc);
    }

    // ---- the scroll bar and the top item

    void updateScrollBar() {
        if (!st.scrollBar)
            return;
        // The range ends at the last useful top, not at the last item, so the thumb reaches the
        // end just when the last page shows. A range of 0 to 0 makes SetScrollRange hide the bar,
        // which the branch for LBS_DISABLENOSCROLL avoids.
        int max = maxTop();
        if (w.style & LBS_DISABLENOSCROLL)
            setScrollRangeKeepShown(hwnd, SB_VERT, 0, max, false);
        else
            SetScrollRange(hwnd, SB_VERT, 0, max, FALSE);
        // The range was set without drawing, so this one call draws the bar for both changes.
        SetScrollPos(hwnd, SB_VERT, st.top, st.redraw);
    }

    void setTop(int top) {
        // Callers may pass a top out of range: line and page scrolling subtract and add without
        // checking, and rely on this clamp. A top that comes out unchanged causes no drawing.
        top = std::clamp(top, 0, maxTop());
        if (top == st.top)
            return;
        st.top = top;
        if (windowHasScrollBar(hwnd, SB_VERT))
            SetScrollPos(hwnd, SB_VERT, st.top, st.redraw);
        repaint();
    }

    // Scrolls just enough to show an item whole.
    void show(int i) {
        if (!valid(i))
            return;
        if (i < st.top) {
            setTop(i);
            return;
        }
        int h = clientHeight(), y = 0;
        // Adds up the heights from the top item through `i`, then drops items at the top until the
        // rest fits. With 48 pixels, height 16 and top 0, showing item 5 needs 96, so three items
        // are dropped and the top becomes 3.
        for (int k = st.top; k <= i; ++k)
            y += heightOf(k);
        int top = st.top;
        // Stopping at `i` puts an item taller than the client area at the top instead of scrolling
        // past it.
        while (y > h && top < i) {
            y -= heightOf(top);
            ++top;
        }
        setTop(top);
    }

    // Items came or went: the list is drawn again when it next paints, as
    // a list filled item by item should not be drawn for each one.
    void changedItems() {
        // Comes before the scroll bar is updated: after items were removed the old top can lie
        // beyond the new last one, and the bar is set from it.
        st.top = std::clamp(st.top, 0, maxTop());
        updateScrollBar();
        if (st.redraw)
            InvalidateRect(hwnd, nullptr, TRUE);
    }

    // ---- the selection

    bool isSelected(int i) const { return valid(i) && st.items[size_t(i)].selected; }

    // Single selection: `i` becomes the selected item (-1: none).
    // Returns whether the selection changed.
    bool selectOnly(int i) {
        // Works from the flags and not from the old index, so it also clears selections set in
        // some other way. An index without an item clears them all and leaves the caret where it
        // was.
        bool changed = false;
        for (int k = 0; k < count(); ++k) {
            bool want = k == i;
            if (st.items[size_t(k)].selected != want) {
                st.items[size_t(k)].selected = want;
                changed = true;
            }
        }
        st.selected = valid(i) ? i : -1;
        if (valid(i))
            st.caret = i;
        return changed;
    }

    bool selectRange(int a, int b, bool select, bool clearOthers) {
        // The ends may come in either order and both count, since a Shift range can run upwards
        // from its anchor: anchor 5 and item 2 give 2 to 5. The caret and the anchor are left to
        // the caller.
        if (a > b)
            std::swap(a, b);
        bool changed = false;
        for (int k = 0; k < count(); ++k) {
            bool inRange = k >= a && k <= b;
            bool want = inRange ? select : (clearOthers ? false : st.items[size_t(k)].selected);
            if (st.items[size_t(k)].selected != want) {
                st.items[size_t(k)].selected = want;
                changed = true;
            }
        }
        return changed;
    }

    int selectedCount() const {
        int n = 0;
        for (const Item& it : st.items)
            n += it.selected;
        return n;
    }

    // The user moved to item `i`: with the mouse (`ctrl`, `shift` as held),
    // or the keyboard. Returns whether the selection changed.
    bool userSelect(int i, bool shift, bool ctrl, bool toggle) {
        if (!valid(i))
            return false;
        bool changed = false;
        if (!multi()) {
            // One item is selected whatever Shift, Ctrl and `toggle` say.
            changed = selectOnly(i);
        } else if (!extended()) {
            // LBS_MULTIPLESEL: a click or the space bar turns an item over;
            // the arrows only move the focus.
            if (toggle) {
                st.items[size_t(i)].selected = !st.items[size_t(i)].selected;
                changed = true;
            }
        } else if (shift && valid(st.anchor)) {
            // The anchor does not move, so further Shift moves grow or shrink the range around the
            // same item: from anchor 4, going to 7 and then to 5 leaves 4 and 5 selected. With
            // Ctrl held, items outside the range keep their state.
            changed = selectRange(st.anchor, i, true, !ctrl);
        } else if (ctrl) {
            // A Ctrl click turns the item over. Ctrl with an arrow key comes here without
            // `toggle`, so it moves the caret and the anchor and selects nothing.
            if (toggle) {
                st.items[size_t(i)].selected = !st.items[size_t(i)].selected;
                changed = true;
            }
            st.anchor = i;
        } else {
            changed = selectRange(i, i, true, true);
            st.anchor = i;
        }
        st.caret = i;
        // show() draws only if it has to scroll, so the repaint after it is needed for the new
        // highlight and focus rectangle.
        show(i);
        repaint();
        return changed;
    }

    // ---- items

    // Where LB_ADDSTRING puts an item: sorted, or at the end.
    int sortedPlace(const Item& it) {
        if (!(w.style & LBS_SORT))
            return count();
        // Stops at the first item that the new one sorts strictly before. Adding "b" to "a", "b",
        // "b", "c" therefore gives 3, after its equals. LB_INSERTSTRING does not come here and can
        // break the order.
        for (int i = 0; i < count(); ++i) {
            int c;
            if (hasStrings()) {
                c = lstrcmpi(it.text.c_str(), st.items[size_t(i)].text.c_str());
            } else {
                COMPAREITEMSTRUCT ci{};
                ci.CtlType = ctlType();
                ci.CtlID = ctlId();
                ci.hwndItem = itemWindow();
                // The new item has no index yet, so the owner must tell it by its data.
                ci.itemID1 = UINT(-1);
                ci.itemData1 = it.data;
                ci.itemID2 = UINT(i);
                ci.itemData2 = st.items[size_t(i)].data;
                HWND o = owner();
                // The answer is read as a signed 16-bit number, so that a 0xFFFF in the low word
                // counts as -1, "sorts before". Without an owner the comparison gives 1 and the
                // item goes to the end.
                c = o ? short(LOWORD(sendMessage(o, WM_COMPAREITEM, ctlId(), pointerParam(&ci))))
                      : 1;
            }
            if (c < 0)
                return i;
        }
        return count();
    }

    Item itemFrom(LPARAM lParam) const {
        Item it;
        if (hasStrings()) {
            const char* s = paramPointer<const char>(lParam);
            it.text = s ? s : "";
        } else {
            it.data = DWORD(lParam); // the owner's value itself
        }
        return it;
    }

    void measure(int i) {
        MEASUREITEMSTRUCT mi{};
        mi.CtlType = ctlType();
        mi.CtlID = ctlId();
        mi.itemID = UINT(i);
        mi.itemWidth = UINT(clientRectOf(hwnd).right);
        // Filled in beforehand, so an owner that does not answer leaves the present height in
        // force.
        mi.itemHeight = UINT(st.itemHeight);
        mi.itemData = valid(i) ? st.items[size_t(i)].data : 0;
        if (HWND o = owner())
            sendMessage(o, WM_MEASUREITEM, ctlId(), pointerParam(&mi));
        int h = std::clamp(int(mi.itemHeight), 1, kMaxItemHeight);
        // With variable heights the answer belongs to this item alone; otherwise it becomes the
        // height of the whole list.
        if (valid(i) && variable())
            st.items[size_t(i)].height = h;
        else
            st.itemHeight = h;
    }

    // `at` must lie from 0 to count(); LB_INSERTSTRING checks it and sortedPlace() returns nothing
    // else.
    int insert(int at, Item it) {
        if (count() >= kMaxItems) {
            notify(WORD(LBN_ERRSPACE));
            return LB_ERRSPACE;
        }
        // The item goes in before measure(), which finds its data by index.
        st.items.insert(st.items.begin() + at, std::move(it));
        // Keeps the indexes on the items they named: with item 3 selected, inserting at 3 makes it
        // 4. An index of -1 is below any `at` and stays none.
        auto shift = [&](int& index) {
            if (index >= at)
                ++index;
        };
        shift(st.selected);
        shift(st.caret);
        shift(st.anchor);
        if (variable())
            measure(at);
        changedItems();
        return at;
    }

    // Must run while the item is still in the list, since the owner gets its data from there,
    // often to free what it points to.
    void sendDelete(int i) {
        if (!ownerDraw())
            return;
        DELETEITEMSTRUCT di{};
        di.CtlType = ctlType();
        di.CtlID = ctlId();
        di.itemID = UINT(i);
        di.hwndItem = itemWindow();
        di.itemData = st.items[size_t(i)].data;
        if (HWND o = owner())
            sendMessage(o, WM_DELETEITEM, ctlId(), pointerParam(&di));
    }

    int remove(int i) {
        if (!valid(i))
            return LB_ERR;
        sendDelete(i);
        st.items.erase(st.items.begin() + i);
        // A selection or anchor on the removed item becomes none; later ones move down by one to
        // stay on their items.
        auto fix = [&](int& index) {
            if (index == i)
                index = -1;
            else if (index > i)
                --index;
        };
        fix(st.selected);
        fix(st.anchor);
        // The caret does not vanish with its item: it stays at the same place, now on the item
        // that followed, or goes to the new last one. Removing the only item gives count() - 1,
        // which is -1.
        if (st.caret >= count())
            st.caret = count() - 1;
        else if (st.caret > i)
            --st.caret;
        changedItems();
        return count();
    }

    void reset() {
        // The owner hears of each item before the list is emptied, while the data is still there.
        for (int i = 0; i < count(); ++i)
            sendDelete(i);
        st.items.clear();
        st.top = 0;
        st.caret = st.selected = st.anchor = -1;
        changedItems();
    }

    // LB_FINDSTRING and its kin: from the item after `start`, wrapping.
    int find(int start, LPARAM lParam, bool exact) const {
        if (count() == 0)
            return LB_ERR;
        // An index without an item, such as -1, starts at the top. Otherwise the item at `start`
        // comes last: with five items and start 3 the order is 4, 0, 1, 2, 3, so repeating a
        // search with the last result moves on to the next match.
        int from = valid(start) ? start + 1 : 0;
        std::string key;
        DWORD data = 0;
        if (hasStrings()) {
            const char* s = paramPointer<const char>(lParam);
            key = s ? s : "";
        } else {
            data = DWORD(lParam);
        }
        for (int k = 0; k < count(); ++k) {
            int i = (from + k) % count();
            const Item& it = st.items[size_t(i)];
            if (!hasStrings()) {
                if (it.data == data)
                    return i;
                continue;
            }
            // Cutting the item's text to the key's length turns the comparison into one of
            // prefixes, without regard to case. An empty key therefore matches the first item
            // tried, unless the search is exact.
            std::string probe = exact ? it.text : it.text.substr(0, key.size());
            if (lstrcmpi(probe.c_str(), key.c_str()) == 0)
                return i;
        }
        return LB_ERR;
    }

    // A letter typed: the next item whose text starts with it.
    int findLetter(char ch) const {
        char key[2] = {ch, 0};
        // Begins after the caret and ends on the caret's own item, so typing a letter again steps
        // through the items that start with it and stays put when there is just one. Without a
        // caret it begins at item 0.
        for (int k = 1; k <= count(); ++k) {
            int i = ((st.caret < 0 ? -1 : st.caret) + k) % count();
            const std::string& t = st.items[size_t(i)].text;
            if (!t.empty() && lstrcmpi(t.substr(0, 1).c_str(), key) == 0)
                return i;
        }
        return -1;
    }

    // ---- the item height and the list's own height

    void fitHeight() {
        // Variable heights have no common unit to round to, and a combo's list keeps the height it
        // was given.
        if ((w.style & LBS_NOINTEGRALHEIGHT) || variable() || st.sizing || st.combo)
            return;
        int h = clientHeight(), ih = std::max(1, st.itemHeight);
        // Rounds down to whole items, but never below one: at 16 per item a height of 100 becomes
        // 96, and 10 becomes 16.
        int want = std::max(ih, h / ih * ih);
        if (want == h)
            return;
        st.sizing = true;
        // The window changes by as much as the client area should, which leaves the frame's share
        // as it is.
        int wh = (w.rect.bottom - w.rect.top) + (want - h);
        SetWindowPos(hwnd, 0, 0, 0, w.rect.right - w.rect.left, wh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        st.sizing = false;
    }

    void fontChanged() {
        // An owner-drawn list keeps the height its owner gave, whatever the font.
        if (!ownerDraw())
            st.itemHeight = controlLineHeight(hwnd);
    }

    // ---- the keyboard

    int keyTarget(WPARAM vk) const {
        // Without a caret, single selection moves from the selected item. If that is missing too,
        // `c` is -1 and the arrows go to item 0.
        int c = st.caret < 0 ? (multi() ? 0 : st.selected) : st.caret;
        // A page is one item less than fits, so one item of the old page stays in view: with 6
        // fitting, VK_NEXT takes the caret from 7 to 12. It is at least 1, so a tiny list still
        // moves.
        int page = std::max(1, fitFrom(st.top) - 1);
        switch (vk) {
            case VK_UP:
            case VK_LEFT: return c < 0 ? 0 : std::max(0, c - 1);
            case VK_DOWN:
            case VK_RIGHT: return c < 0 ? 0 : std::min(count() - 1, c + 1);
            case VK_PRIOR: return std::max(0, (c < 0 ? 0 : c) - page);
            case VK_NEXT: return std::min(count() - 1, (c < 0 ? 0 : c) + page);
            case VK_HOME: return 0;
            case VK_END: return count() - 1;
            // Marks a key that does not move the caret, and keyDown() then does nothing.
            default: return -2;
        }
    }

    void keyDown(WPARAM vk) {
        if (count() == 0)
            return;
        int target = -2;
        if (w.style & LBS_WANTKEYBOARDINPUT) {
            HWND o = owner();
            // The owner may answer -2 for "handled, do nothing", -1 for the usual action, or the
            // index to go to. No owner counts as -1. An index beyond the end is cut to the last
            // item.
            LRESULT r =
                o ? sendMessage(o, WM_VKEYTOITEM, vk, MAKELONG(itemWindow(), st.caret)) : -1;
            if (short(r) == -2)
                return;
            if (short(r) >= 0)
                target = std::min(int(short(r)), count() - 1);
        }
        if (target == -2)
            target = keyTarget(vk);
        if (target < 0)
            return;
        bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        // `toggle` is false, so in an LBS_MULTIPLESEL list the arrows report no change and no
        // notification goes out.
        if (userSelect(target, shift, ctrl && extended(), false))
            notify(LBN_SELCHANGE);
    }

    void character(BYTE ch) {
        if (count() == 0)
            return;
        int target = -1;
        // In an LBS_MULTIPLESEL list the space bar acts on the caret's item and ends here, so the
        // owner is not asked about it.
        if (multi() && !extended() && ch == ' ') {
            if (valid(st.caret) && userSelect(st.caret, false, false, true))
                notify(LBN_SELCHANGE);
            return;
        }
        // Without strings there is no text to search, so only the owner can say which item a
        // character means, and a negative answer leaves things as they are.
        if (!hasStrings()) {
            if (!(w.style & LBS_WANTKEYBOARDINPUT) || !owner())
                return;
            LRESULT r = sendMessage(owner(), WM_CHARTOITEM, ch, MAKELONG(itemWindow(), st.caret));
            if (short(r) < 0)
                return;
            target = std::min(int(short(r)), count() - 1);
        } else {
            if (w.style & LBS_WANTKEYBOARDINPUT) {
                LRESULT r = owner() ? sendMessage(owner(), WM_CHARTOITEM, ch,
                                                  MAKELONG(itemWindow(), st.caret))
                                    : -1;
                if (short(r) == -2)
                    return;
                if (short(r) >= 0)
                    target = std::min(int(short(r)), count() - 1);
            }
            // Used when the owner named no item. Control characters and the space are left out,
            // since WM_CHAR also brings Enter, Tab and Esc here.
            if (target < 0 && ch > ' ')
                target = findLetter(char(ch));
        }
        if (target >= 0 && userSelect(target, false, false, false))
            notify(LBN_SELCHANGE);
    }

    // ---- the mouse

    void mouseDown(LPARAM lParam, WPARAM keys) {
        int y = short(HIWORD(lParam));
        int i = itemAt(y);
        // The capture is taken even for a press below the last item, so that dragging from there
        // onto the items selects them. It also comes before the notification, whose handler may
        // want to change it.
        st.mouseDown = true;
        SetCapture(hwnd);
        if (i < 0)
            return;
        if (userSelect(i, keys & MK_SHIFT, keys & MK_CONTROL, true))
            notify(LBN_SELCHANGE);
    }

    // Dragging: the selection follows the mouse (not for LBS_MULTIPLESEL),
    // and above or below the list it scrolls one item at a time.
    void mouseDrag(LPARAM lParam) {
        int y = short(HIWORD(lParam));
        if (multi() && !extended())
            return;
        int i;
        if (y < 0) {
            // Each mouse message moves by one item, and userSelect() scrolls to show it.
            i = std::max(0, st.top - 1);
        } else if (y >= clientHeight()) {
            // The first item beyond those that fit: with top 4 and 6 fitting, items 4 to 9 show
            // and this gives 10.
            i = std::min(count() - 1, st.top + fitFrom(st.top));
        } else {
            i = itemAt(y);
            if (i < 0)
                i = count() - 1;
        }
        // Without this test each small movement over the same item would draw the list again.
        if (!valid(i) || (i == st.caret && isSelected(i)))
            return;
        // In an extended list a drag counts as if Shift were held, so the range runs from the
        // anchor that the press set. In a single-selection list the argument has no effect.
        if (userSelect(i, extended(), false, false))
            notify(LBN_SELCHANGE);
    }

    void mouseUp() {
        // WM_KILLFOCUS and WM_CANCELMODE call this too, with or without a press under way, so it
        // must do nothing when there was none. The capture is released only if this window still
        // has it.
        if (!st.mouseDown)
            return;
        st.mouseDown = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }

    // ---- the dropped list of a combo box

    bool insideClient(POINT screen) const { return PtInRect(&w.client, screen); }

    void droppedMouse(UINT msg, LPARAM lParam, WPARAM keys) {
        POINT pt = screenPointOf(hwnd, lParam);
        int y = short(HIWORD(lParam));
        switch (msg) {
            case WM_MOUSEMOVE:
                if (insideClient(pt) && (st.trackButtonDown || (keys & MK_LBUTTON))) {
                    int i = itemAt(y);
                    // The highlight follows the mouse silently; the combo box hears of the choice
                    // when the button is released.
                    if (valid(i) && i != st.selected) {
                        selectOnly(i);
                        repaint();
                    }
                }
                return;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                if (insideClient(pt)) {
                    st.trackButtonDown = true;
                    int i = itemAt(y);
                    if (valid(i) && i != st.selected) {
                        selectOnly(i);
                        repaint();
                    }
                    return;
                }
                // The list has the capture, so presses on its own scroll bar arrive as client
                // messages and have to be recognised here.
                if (PtInRect(&w.rect, pt) && windowHasScrollBar(hwnd, SB_VERT)) {
                    // The list's own scroll bar: followed as any window's.
                    RECT bar = windowScrollBarRect(hwnd, SB_VERT);
                    // The bar's rectangle is relative to the window, while `pt` is in screen
                    // coordinates.
                    OffsetRect(&bar, w.rect.left, w.rect.top);
                    if (PtInRect(&bar, pt)) {
                        trackScrollBar(hwnd, SB_VERT, pt);
                        // Following the thumb ends with the capture given up. It is taken again so
                        // that a later click outside still comes here and closes the list, unless
                        // the window or the tracking ended meanwhile.
                        if (window(hwnd) && st.tracking)
                            SetCapture(hwnd);
                        return;
                    }
                }
                // A click elsewhere closes the list.
                finishTracking(false);
                return;
            case WM_LBUTTONUP:
                // A release over an item chooses it; the release of the
                // press that dropped the list, elsewhere, leaves the list
                // open for a click.
                if (st.trackButtonDown) {
                    st.trackButtonDown = false;
                    notify(kListPressEnded);
                }
                // `tracking` is tested after the notification above, because the combo box may
                // have closed the list while handling it.
                if (st.tracking && insideClient(pt) && valid(itemAt(y)))
                    finishTracking(true);
                return;
            default: return;
        }
    }

    void finishTracking(bool chosen) {
        // The flags are cleared before the capture is released and the combo box is told, so
        // whatever those calls send back finds the tracking already over.
        st.tracking = false;
        st.trackButtonDown = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        notify(chosen ? WORD(LBN_SELCHANGE) : WORD(LBN_SELCANCEL));
    }

    // ---- LB_SETTABSTOPS

    BOOL setTabStops(WPARAM n, LPARAM lParam) {
        // The old stops go first: a count of 0 brings back the default ones, and so does a null
        // pointer, which also returns FALSE. Stops are stored without LBS_USETABSTOPS too, but
        // drawText() ignores them then, and FALSE says so.
        st.tabStops.clear();
        if (n > 0) {
            const int* stops = paramPointer<const int>(lParam);
            if (!stops)
                return FALSE;
            st.tabStops.assign(stops, stops + n);
        }
        repaint();
        return (w.style & LBS_USETABSTOPS) ? TRUE : FALSE;
    }
};

// Carries out the LB_ messages. Changes of selection are drawn but send no LBN_SELCHANGE, in
// contrast to userSelect() and its callers.
LRESULT listMessage(List& l, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListBoxState& st = l.st;
    // Read as signed 16 bits, so a wParam of 0xFFFF is -1. Messages that use wParam as a count or
    // a flag take it directly instead.
    int index = short(wParam);
    switch (msg) {
        case LB_ADDSTRING: {
            Item it = l.itemFrom(lParam);
            int at = l.sortedPlace(it);
            return l.insert(at, std::move(it));
        }
        case LB_INSERTSTRING: {
            if (index < -1 || index > l.count())
                return LB_ERR;
            // Index -1 appends, whatever LBS_SORT says.
            return l.insert(index == -1 ? l.count() : index, l.itemFrom(lParam));
        }
        case LB_DELETESTRING: return l.remove(index);
        case LB_RESETCONTENT: l.reset(); return 0;
        case LB_GETCOUNT: return l.count();
        case LB_GETTEXT: {
            if (!l.valid(index))
                return LB_ERR;
            const Item& it = st.items[size_t(index)];
            char* buf = paramPointer<char>(lParam);
            if (!l.hasStrings()) {
                // Without strings the "text" is the item's 32-bit value; LB_GETTEXTLEN gives the
                // matching size.
                if (buf)
                    std::memcpy(buf, &it.data, sizeof it.data);
                return sizeof it.data;
            }
            if (buf) {
                // The terminating zero is copied as well but not counted in the result, so the
                // caller's buffer needs one byte more than LB_GETTEXTLEN says.
                std::memcpy(buf, it.text.c_str(), it.text.size() + 1);
            }
            return LRESULT(it.text.size());
        }
        case LB_GETTEXTLEN:
            if (!l.valid(index))
                return LB_ERR;
            return l.hasStrings() ? LRESULT(st.items[size_t(index)].text.size())
                                  : LRESULT(sizeof(DWORD));
        case LB_SETCURSEL:
            if (l.multi())
                return LB_ERR;
            // Clearing the selection returns LB_ERR although it worked; callers cannot tell it
            // from a bad index.
            if (index == -1) {
                l.selectOnly(-1);
                l.repaint();
                return LB_ERR;
            }
            if (!l.valid(index))
                return LB_ERR;
            l.selectOnly(index);
            l.show(index);
            l.repaint();
            return index;
        case LB_GETCURSEL:
            // With multiple selection there is no one selected item, so the caret's index is
            // given, or 0 without one.
            if (l.multi())
                return l.valid(st.caret) ? st.caret : 0;
            return l.valid(st.selected) ? st.selected : LB_ERR;
        case LB_SETSEL: {
            if (!l.multi())
                return LB_ERR;
            // Here the index is in lParam and wParam says whether to select; -1 stands for all
            // items and leaves the caret alone.
            int i = short(LOWORD(lParam));
            if (i == -1) {
                l.selectRange(0, l.count() - 1, wParam != 0, false);
            } else {
                if (!l.valid(i))
                    return LB_ERR;
                st.items[size_t(i)].selected = wParam != 0;
                st.caret = i;
            }
            l.repaint();
            return 0;
        }
        case LB_GETSEL:
            if (!l.valid(index))
                return LB_ERR;
            return l.isSelected(index) ? 1 : 0;
        case LB_GETSELCOUNT: return l.multi() ? l.selectedCount() : LB_ERR;
        case LB_GETSELITEMS: {
            if (!l.multi())
                return LB_ERR;
            int* out = paramPointer<int>(lParam);
            int n = 0;
            // Stops when the caller's array, wParam entries long, is full; the result is the
            // number of indexes found up to then.
            for (int i = 0; i < l.count() && n < int(wParam); ++i)
                if (st.items[size_t(i)].selected) {
                    if (out)
                        out[n] = i;
                    ++n;
                }
            return n;
        }
        case LB_SELITEMRANGE: {
            if (!l.multi())
                return LB_ERR;
            int a = LOWORD(lParam), b = HIWORD(lParam);
            // Returns before the clamps, which need an upper bound that is not below the lower
            // one.
            if (l.count() == 0)
                return 0;
            // The range is cut to the items there are: 3 to 50 in a list of ten selects 3 to 9.
            a = std::clamp(a, 0, l.count() - 1);
            b = std::clamp(b, 0, l.count() - 1);
            l.selectRange(a, b, wParam != 0, false);
            l.repaint();
            return 0;
        }
        case LB_SETCARETINDEX:
            if (!l.valid(index))
                return LB_ERR;
            st.caret = index;
            l.show(index);
            l.repaint();
            return 0;
        case LB_GETCARETINDEX: return st.caret < 0 ? 0 : st.caret;
        case LB_SELECTSTRING: {
            int i = l.find(index, lParam, false);
            if (i < 0)
                return LB_ERR;
            // With multiple selection the match joins the items already selected; with single
            // selection it replaces the old one.
            if (l.multi()) {
                st.items[size_t(i)].selected = true;
                st.caret = i;
            } else {
                l.selectOnly(i);
            }
            l.show(i);
            l.repaint();
            return i;
        }
        case LB_FINDSTRING: return l.find(index, lParam, false);
        case LB_FINDSTRINGEXACT: return l.find(index, lParam, true);
        case LB_DIR:
            if (!l.hasStrings())
                return LB_ERR;
            return listDirectory(l.hwnd, UINT(wParam), paramPointer<const char>(lParam));
        case LB_GETTOPINDEX: return st.top;
        case LB_SETTOPINDEX:
            // An empty list accepts 0, its present top. A valid index may still not become the
            // top, since setTop() keeps the last page full: with 20 items and 6 fitting, 18 gives
            // 14.
            if (!l.valid(index) && !(index == 0 && l.count() == 0))
                return LB_ERR;
            l.setTop(index);
            return 0;
        case LB_GETITEMDATA:
            if (!l.valid(index))
                return LB_ERR;
            return LRESULT(st.items[size_t(index)].data);
        case LB_SETITEMDATA:
            if (!l.valid(index))
                return LB_ERR;
            st.items[size_t(index)].data = DWORD(lParam);
            return 0;
        case LB_GETITEMRECT: {
            RECT* r = paramPointer<RECT>(lParam);
            // Item 0 of an empty list has a rectangle too: the line where the focus shows.
            if (!r || (!l.valid(index) && !(index == 0 && l.count() == 0)))
                return LB_ERR;
            *r = l.itemRect(index);
            return 0;
        }
        case LB_SETITEMHEIGHT: {
            int h = short(LOWORD(lParam));
            if (h <= 0 || h > kMaxItemHeight)
                return LB_ERR;
            // With one common height the index is ignored and the list fits its own height to the
            // new unit.
            if (l.variable()) {
                if (!l.valid(index))
                    return LB_ERR;
                st.items[size_t(index)].height = h;
            } else {
                st.itemHeight = h;
                l.fitHeight();
            }
            l.changedItems();
            return 0;
        }
        case LB_GETITEMHEIGHT:
            if (l.variable() && !l.valid(index))
                return LB_ERR;
            return l.heightOf(index);
        case LB_SETTABSTOPS: return l.setTabStops(wParam, lParam);
        case LB_GETHORIZONTALEXTENT: return st.horizontalExtent;
        case LB_SETHORIZONTALEXTENT: st.horizontalExtent = int(wParam); return 0;
        case LB_SETCOLUMNWIDTH: st.columnWidth = int(wParam); return 0;
        default: return defWindowProc(l.hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (msg == WM_NCCREATE) {
        // The state is made here because it must exist before WM_CREATE and the LB_ messages use
        // it; until then messages go to the default procedure.
        w->control = std::make_unique<ListBoxState>();
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* st = controlState<ListBoxState>(hwnd);
    if (!st)
        return defWindowProc(hwnd, msg, wParam, lParam);
    List l{hwnd, *w, *st};
    if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT)
        return listMessage(l, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            // Noted once at creation, as the window can gain and lose its visible bar later on.
            st->scrollBar = w->style & WS_VSCROLL;
            // The order matters: the item height comes first, from the font or from the owner,
            // then the list's height is rounded to it, and the scroll range follows from both.
            l.fontChanged();
            if (l.ownerDraw() && !l.variable())
                l.measure(0);
            l.fitHeight();
            l.updateScrollBar();
            return 0;
        case WM_NCDESTROY:
            // The owner hears of the items still in the list, as with LB_RESETCONTENT, so it can
            // free what it attached to them.
            for (int i = 0; i < l.count(); ++i)
                l.sendDelete(i);
            st->items.clear();
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_MOUSEACTIVATE:
            // The dropped list of a combo box never becomes active.
            if (st->combo)
                return MA_NOACTIVATE;
            return defWindowProc(hwnd, msg, wParam, lParam);
        // paint() fills the background itself; erasing it first would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            ControlPaint p(hwnd);
            if (st->redraw)
                l.paint(p);
            return 0;
        }
        case WM_SIZE:
            // The height is settled before changedItems() works out the last top and the scroll
            // range from it.
            l.fitHeight();
            l.changedItems();
            return 0;
        case WM_SETFONT:
            w->font = HFONT(wParam);
            l.fontChanged();
            l.fitHeight();
            l.changedItems();
            return 0;
        case WM_GETFONT: return w->font;
        case WM_SETREDRAW:
            st->redraw = wParam != 0;
            if (st->redraw) {
                // While redraw was off, items and scrolling changed without being drawn, so the
                // bar and the whole client area are brought up to date together.
                l.updateScrollBar();
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_ENABLE: l.repaint(); return 0;
        case WM_SETFOCUS:
            st->focus = true;
            // The focus rectangle needs an item to sit on: the selected one if there is one,
            // otherwise the first. This selects nothing.
            if (st->caret < 0 && l.count() > 0)
                st->caret = l.valid(st->selected) ? st->selected : 0;
            l.repaint();
            l.notify(LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            st->focus = false;
            l.mouseUp();
            l.repaint();
            l.notify(LBN_KILLFOCUS);
            return 0;
        case WM_VSCROLL: {
            int page = std::max(1, l.fitFrom(st->top) - 1);
            switch (wParam) {
                case SB_LINEUP: l.setTop(st->top - 1); break;
                case SB_LINEDOWN: l.setTop(st->top + 1); break;
                case SB_PAGEUP: l.setTop(st->top - page); break;
                case SB_PAGEDOWN: l.setTop(st->top + page); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: l.setTop(short(LOWORD(lParam))); break;
                case SB_TOP: l.setTop(0); break;
                case SB_BOTTOM: l.setTop(l.maxTop()); break;
                default: break;
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (st->tracking) {
                l.droppedMouse(msg, lParam, wParam);
                return 0;
            }
            // The list of a combo box does not take the focus, which would otherwise leave the
            // combo while its list is open.
            if (!st->combo)
                focusFromClick(hwnd);
            // Changing the focus runs other windows' code, which may destroy this one; `l` would
            // then refer to a window that is gone.
            if (!window(hwnd))
                return 0;
            l.mouseDown(lParam, wParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (st->tracking) {
                l.droppedMouse(msg, lParam, wParam);
                return 0;
            }
            if (!st->combo)
                focusFromClick(hwnd);
            if (!window(hwnd))
                return 0;
            // The second press of a double-click selects and takes the capture like a first one.
            // LBN_DBLCLK follows only if the window outlived the notification and an item lies
            // under the mouse.
            l.mouseDown(lParam, wParam);
            if (window(hwnd) && l.valid(l.itemAt(short(HIWORD(lParam)))))
                l.notify(LBN_DBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            // While tracking, the mouse is followed whether or not a press began here. Otherwise a
            // move counts as a drag only after a press in the list and while it still has the
            // capture.
            if (st->tracking)
                l.droppedMouse(msg, lParam, wParam);
            else if (st->mouseDown && GetCapture() == hwnd)
                l.mouseDrag(lParam);
            return 0;
        case WM_LBUTTONUP:
            if (st->tracking)
                l.droppedMouse(msg, lParam, wParam);
            else
                l.mouseUp();
            return 0;
        case WM_CANCELMODE:
            // A dropped list closes as if the user had cancelled, and a drag in a plain list ends
            // without a notification.
            if (st->tracking)
                l.finishTracking(false);
            l.mouseUp();
            return 0;
        case WM_KEYDOWN: l.keyDown(wParam); return 0;
        case WM_CHAR: l.character(BYTE(wParam)); return 0;
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void attachListToCombo(HWND list, HWND combo) {
    Window* w = window(list);
    auto* st = controlState<ListBoxState>(list);
    if (!w || !st)
        return;
    // Set before measuring, since owner(), ctlType() and ctlId() depend on it. At WM_CREATE the
    // height was asked for as a plain list box's; the combo's parent now answers for the combo.
    st->combo = combo;
    List l{list, *w, *st};
    if (l.ownerDraw() && !l.variable())
        l.measure(0);
}

// `buttonDown` tells whether the press that dropped the list is still held. If so, moving over the
// list highlights items, and the release ends that press. The capture brings clicks outside here
// as well, so that they can close the list.
void trackDroppedList(HWND list, bool buttonDown) {
    auto* st = controlState<ListBoxState>(list);
    if (!st)
        return;
    st->tracking = true;
    st->trackButtonDown = buttonDown;
    SetCapture(list);
}

// Ends the tracking as finishTracking() does but sends no notification, so the combo box can close
// the list itself without being called back.
void stopDroppedList(HWND list) {
    auto* st = controlState<ListBoxState>(list);
    if (!st)
        return;
    st->tracking = false;
    st->trackButtonDown = false;
    if (GetCapture() == list)
        ReleaseCapture();
}

void registerListBoxClass() {
    WNDCLASS wc{};
    // Without CS_DBLCLKS a quick second press in the client area comes as another WM_LBUTTONDOWN,
    // and LBN_DBLCLK would never be sent.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = listBoxProc;
    wc.lpszClassName = "LISTBOX";
    registerSystemClass(wc);
    // The list that a combo box drops down.
    wc.lpszClassName = "ComboLBox";
    // Both classes share one procedure; what sets a dropped list apart is its `combo` field, not
    // its class. CS_SAVEBITS lets the picture beneath the list be put back when it closes, without
    // a repaint by the windows there.
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    registerSystemClass(wc);
}

} // namespace win16::user
