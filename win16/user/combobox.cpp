// The COMBOBOX class: a selection field with a list. CBS_DROPDOWNLIST
// shows the selected item and drops its list down from the OBM_COMBO
// button; CBS_DROPDOWN has an edit field instead of the shown item;
// CBS_SIMPLE an edit field over a list that is always there.
//
// The dropped list is a popup window of the desktop owned by the combo
// box's top-level window; it takes the mouse while it is down and never the
// focus, which stays with the combo box (or its edit field).
//
// Windows 3.1 rules kept here:
//  - The height a combo box is created with includes its dropped list; the
//    box itself becomes one line high (the font's height and 8 pixels).
//  - The dropped list keeps that height whatever the number of items.
//  - Choosing an item with the mouse sends CBN_SELENDOK, CBN_SELCHANGE and,
//    as the list closes, CBN_CLOSEUP; a click elsewhere CBN_SELENDCANCEL and
//    CBN_CLOSEUP, and the selection stays what it was. The arrow keys change
//    the selection at once, with CBN_SELCHANGE, whether the list is down or
//    not; Enter closes the list with CBN_SELENDOK, Esc with CBN_SELENDCANCEL.
//  - Alt+Down, Alt+Up and F4 drop the list and close it again.
#include <algorithm>
#include <array>
#include <string>

#include "gdi/gdi.h"
#include "user/controls.h"
#include "user/ctlsupport.h"
#include "user/draw3d.h"
#include "user/internal.h"
#include "user/listbox.h"
#include "user/message.h"

namespace win16::user {

namespace {

// Builds a combo box out of separate windows: a list box that holds the items and the selection,
// an optional edit field, and a box that draws the rest itself. comboProc receives each message,
// wraps the window and its ComboState in a short-lived Combo and lets that do the work; most CB_
// messages become the matching LB_ message to the list. The parts report back through WM_COMMAND,
// which fromList and fromEdit turn into CBN_ codes for the parent. The state is attached at
// WM_NCCREATE and the parts are made at WM_CREATE, so that order matters. The parent can destroy
// the window inside a notification, so code that goes on after one looks the handle up again
// first.
constexpr WORD kListId = 1000;
constexpr WORD kEditId = 1001;
// The box is the font's height and this much.
constexpr int kFieldExtra = 8;
// The space between a CBS_DROPDOWN's edit field and its button.
constexpr int kButtonGap = 2;

enum class Kind { Simple, DropDown, DropDownList };

// What each combo type (the low two bits of its style) is.
struct ComboKind {
    // False makes create fail, and with it WM_CREATE.
    bool valid;
    Kind kind;
    bool hasEdit;
    bool dropsDown;
};

// Indexed by the low two style bits, so the rows must stay in the order of the CBS_ values: style
// 3 picks the last row, CBS_DROPDOWNLIST.
constexpr std::array<ComboKind, 4> kKinds = {{
    {false, Kind::Simple, false, false},     // 0: not a combo type
    {true, Kind::Simple, true, false},       // CBS_SIMPLE
    {true, Kind::DropDown, true, true},      // CBS_DROPDOWN
    {true, Kind::DropDownList, false, true}, // CBS_DROPDOWNLIST
}};
static_assert(kKinds.size() == CBS_DROPDOWNLIST + 1, "one row per combo type");

// Lives as long as the window, which owns it through Window::control. The two heights are only
// placeholders until create works them out from the font and the height asked for.
struct ComboState : ControlState {
    // 0 before create and again after WM_DESTROY; Combo::list then answers CB_ERR instead of
    // sending.
    HWND list = 0;
    HWND edit = 0;
    int fieldHeight = 24; // the box, closed
    int listHeight = 100; // the dropped list
    bool dropped = false;
    // Set while the combo box as a whole has the focus, its edit field included, so that
    // CBN_SETFOCUS and CBN_KILLFOCUS go out once for each change.
    bool focus = false;
    bool buttonDown = false; // the arrow button drawn pressed
    // The selection to go back to when a click elsewhere cancels the list; drop records it and
    // userSelect moves it along.
    int selWhenDropped = -1;
    // While set, fromEdit ignores EN_CHANGE and EN_UPDATE, so text put in by the program or by a
    // selection is not reported as typing.
    bool settingText = false; // our own changes to the edit field
    DWORD listScrollBars = 0; // WS_VSCROLL as the combo box was made with it
};

// A view built for one message; it holds references to the window and its state, so it must not be
// kept beyond that message.
struct Combo {
    HWND hwnd;
    Window& w;
    ComboState& st;

    const ComboKind& kind() const { return kKinds[w.style & 3]; }
    bool dropsDown() const { return kind().dropsDown; }
    bool ownerDraw() const { return w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
    // An owner-drawn list without CBS_HASSTRINGS holds only item data, so there is no text to show
    // or search.
    bool hasStrings() const { return !ownerDraw() || (w.style & CBS_HASSTRINGS); }

    LRESULT list(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return st.list ? sendMessage(st.list, msg, wParam, lParam) : LRESULT(CB_ERR);
    }
    // The cast to short turns a 16-bit LB_ERR into -1, which callers test as "nothing selected".
    int current() const { return short(list(LB_GETCURSEL)); }
    int count() const { return int(list(LB_GETCOUNT)); }

    void notify(WORD code) { notifyParent(hwnd, code); }

    std::string itemText(int i) const {
        int n = int(list(LB_GETTEXTLEN, WPARAM(i)));
        // Besides a bad index, this stops items without strings: LB_GETTEXT would copy their data
        // value, not text.
        if (n < 0 || !hasStrings())
            return {};
        // One byte more than the length, for the terminating zero that LB_GETTEXT writes; the
        // resize below drops it again.
        std::string s(size_t(n) + 1, '\0');
        list(LB_GETTEXT, WPARAM(i), pointerParam(s.data()));
        s.resize(size_t(n));
        return s;
    }

    static std::string textOf(HWND h) {
        std::string s(size_t(GetWindowTextLength(h)) + 1, '\0');
        // GetWindowText returns the characters copied without the zero, so the string ends up
        // exactly as long as the text.
        s.resize(size_t(GetWindowText(h, s.data(), int(s.size()))));
        return s;
    }

    // The arrow button in client coordinates: as wide as a vertical scroll bar, at the right edge,
    // over the full height. Painting, hit testing and layout all take it from here, so they agree.
    RECT button() const {
        RECT c = clientRectOf(hwnd);
        return RECT{c.right - GetSystemMetrics(SM_CXVSCROLL), c.top, c.right, c.bottom};
    }

    // ---- drawing

    void paint(HDC dc) {
        // With a client area of 100 by 24 and a button 16 wide, the button starts at 84, the field
        // is (1,1)-(83 inclusive) across and the highlighted inner part runs from 2 up to 83.
        RECT c = clientRectOf(hwnd);
        if (!dropsDown())
            return; // the edit field and the list draw themselves
        bool enabled = !(w.style & WS_DISABLED);
        RECT b = button();
        if (kind().kind == Kind::DropDown) {
            // The edit field draws itself; the gap shows the parent's colour.
            HBRUSH bg = controlColors(hwnd, dc, CTLCOLOR_BTN);
            draw3d::fillBrush(dc, RECT{b.left - kButtonGap, c.top, b.left, c.bottom}, bg);
        } else {
            HBRUSH bg = controlColors(hwnd, dc, CTLCOLOR_EDIT);
            draw3d::frameColor(dc, c, COLOR_WINDOWFRAME);
            RECT field{c.left + 1, c.top + 1, b.left, c.bottom - 1};
            draw3d::fillBrush(dc, field, bg);
            RECT inner = field;
            InflateRect(&inner, -1, -1);
            int sel = current();
            if (ownerDraw()) {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_COMBOBOX;
                dis.CtlID = w.id;
                // With nothing selected this is -1 as an unsigned number, and itemData is 0; the
                // parent still gets the message so that it can draw an empty field.
                dis.itemID = UINT(sel);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState =
                    (st.focus ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
                dis.hwndItem = hwnd;
                dis.hDC = dc;
                dis.rcItem = inner;
                dis.itemData = sel >= 0 ? DWORD(list(LB_GETITEMDATA, WPARAM(sel))) : 0;
                if (w.parent)
                    sendMessage(w.parent, WM_DRAWITEM, w.id, pointerParam(&dis));
            } else {
                std::string text = sel >= 0 ? itemText(sel) : std::string();
                // The selected item is highlighted only while the combo box has the focus, and not
                // when it is disabled.
                bool highlight = st.focus && enabled;
                if (highlight) {
                    draw3d::fillColor(dc, inner, COLOR_HIGHLIGHT);
                    SetTextColor(dc, gdi::sysColor(COLOR_HIGHLIGHTTEXT));
                }
                RECT t = inner;
                t.left += 1;
                draw3d::text(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                             enabled);
                if (highlight)
                    DrawFocusRect(dc, &inner);
            }
        }
        draw3d::glyphButton(dc, b, OBM_COMBO, st.buttonDown);
    }

    // Draws at once instead of invalidating, so a pressed button or a new selection is seen
    // without waiting for WM_PAINT.
    void repaint() {
        if (!showing(hwnd))
            return;
        ControlDC dc(hwnd);
        paint(dc);
    }

    // ---- the shown selection

    // The field shows the list's selection: the edit field's text, or the
    // item drawn in the box; the combo box's own text follows it.
    void selectionShown() {
        // Reads the selection back from the list, so callers must change the list first and call
        // this afterwards. With no selection the text becomes empty.
        int sel = current();
        std::string text = sel >= 0 ? itemText(sel) : std::string();
        if (st.edit) {
            st.settingText = true;
            SetWindowText(st.edit, text.c_str());
            // Start 0 and end -1 select the whole text, so the next key typed replaces it.
            sendMessage(st.edit, EM_SETSEL, 0, MAKELONG(0, -1));
            st.settingText = false;
        }
        // The messages to the edit field have run other code, so the window is looked up again
        // before its text is written.
        if (Window* again = window(hwnd))
            again->text = text;
        repaint();
    }

    // The user moved the selection to `i`.
    void userSelect(int i) {
        if (count() == 0)
            return;
        // Clamping lets callers pass an index past either end: with 5 items and item 4 current,
        // Down asks for 5, gets 4 and so stops at the test below without a CBN_SELCHANGE.
        i = std::clamp(i, 0, count() - 1);
        if (i == current())
            return;
        list(LB_SETCURSEL, WPARAM(i));
        // A choice made by key is final at once: a later click outside the dropped list goes back
        // to this item, not to the one from before the drop.
        st.selWhenDropped = i;
        selectionShown();
        notify(CBN_SELCHANGE);
    }

    // ---- dropping down

    RECT droppedRect() const {
        // In screen coordinates, as the list is a popup. It goes above the box only if it would
        // pass the bottom of the screen and fits above: on a screen 480 high, a box from 440 to
        // 464 with a list of 100 would end at 564, so the list starts at 340. If neither side fits
        // it stays below.
        RECT r = w.rect;
        int h = st.listHeight;
        int top = r.bottom;
        if (top + h > userState().screenHeight && r.top - h >= 0)
            top = r.top - h;
        return RECT{r.left, top, r.right, top + h};
    }

    // `buttonDown` is true when a mouse press opened the list: the arrow is then drawn pressed
    // until the list reports kListPressEnded. The keyboard and CB_SHOWDROPDOWN pass false.
    void drop(bool buttonDown) {
        if (!dropsDown() || st.dropped || !st.list)
            return;
        // Sent before anything is measured or shown, so the parent can fill the list now; the
        // selection is read only afterwards and includes what the parent changed.
        notify(CBN_DROPDOWN);
        if (!window(hwnd))
            return;
        st.dropped = true;
        st.selWhenDropped = current();
        RECT r = droppedRect();
        // SWP_NOACTIVATE keeps activation, and with it the focus, where it was.
        setWindowPos(st.list, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        if (st.selWhenDropped >= 0)
            list(LB_SETCURSEL, WPARAM(st.selWhenDropped)); // and in sight
        UpdateWindow(st.list);
        st.buttonDown = buttonDown;
        repaint();
        trackDroppedList(st.list, buttonDown);
    }

    // Closes the list: `ok` when the user accepted what it shows.
    void closeUp(bool ok) {
        // Makes closing harmless when nothing is down, so the focus and enable handlers call this
        // without asking first.
        if (!st.dropped)
            return;
        // Cleared before the list is released and hidden, so a notification that comes back
        // meanwhile finds the list closed and does not close it twice.
        st.dropped = false;
        st.buttonDown = false;
        stopDroppedList(st.list);
        setWindowPos(st.list, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        repaint();
        // The list's selection is left as it is in both cases; putting an old one back is up to
        // listChose.
        notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
        if (window(hwnd))
            notify(CBN_CLOSEUP);
    }

    // The dropped list reports a click.
    void listChose(bool chosen) {
        if (!st.dropped)
            return;
        // Taken before any message is sent, as the selection to restore on a cancel.
        int was = st.selWhenDropped;
        if (!chosen) {
            // The selection stays what it was before the list came down.
            if (current() != was)
                list(LB_SETCURSEL, WPARAM(was));
            closeUp(false);
            return;
        }
        // Closes by hand instead of through closeUp, because CBN_SELCHANGE has to come between
        // CBN_SELENDOK and CBN_CLOSEUP. It is sent even when the item clicked was already
        // selected.
        st.dropped = false;
        st.buttonDown = false;
        stopDroppedList(st.list);
        setWindowPos(st.list, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        notify(CBN_SELENDOK);
        if (!window(hwnd))
            return;
        selectionShown();
        notify(CBN_SELCHANGE);
        if (window(hwnd))
            notify(CBN_CLOSEUP);
    }

    // ---- the keyboard

    bool keyDown(WPARAM vk) {
        // The sign bit of GetKeyState is set while the key is down. The result of this method says
        // whether the key was used; on false, WM_KEYDOWN passes it to the default handler.
        bool alt = GetKeyState(VK_MENU) < 0;
        // One item less than fits, so a page keeps a line in common: a list 100 high with items of
        // 16 holds 6 and moves by 5. The inner max guards the division against a height of 0 or
        // CB_ERR, the outer one makes a page at least 1.
        int page = std::max(1, st.listHeight / std::max(1, int(list(LB_GETITEMHEIGHT))) - 1);
        int cur = current();
        switch (vk) {
            case VK_F4:
                if (!dropsDown())
                    return false;
                if (st.dropped)
                    closeUp(true);
                else
                    drop(false);
                return true;
            case VK_UP:
            case VK_DOWN:
                if (alt && dropsDown()) {
                    if (st.dropped)
                        closeUp(true);
                    else
                        drop(false);
                    return true;
                }
                // With nothing selected, the first arrow key in either direction picks item 0.
                userSelect(cur < 0 ? 0 : cur + (vk == VK_UP ? -1 : 1));
                return true;
            case VK_LEFT:
            case VK_RIGHT:
                if (st.edit)
                    return false; // the edit field moves its caret
                userSelect(cur < 0 ? 0 : cur + (vk == VK_LEFT ? -1 : 1));
                return true;
            case VK_PRIOR: userSelect(cur < 0 ? 0 : cur - page); return true;
            case VK_NEXT: userSelect(cur < 0 ? 0 : cur + page); return true;
            case VK_HOME:
                if (st.edit)
                    return false;
                userSelect(0);
                return true;
            case VK_END:
                if (st.edit)
                    return false;
                userSelect(count() - 1);
                return true;
            case VK_RETURN:
                // Unused while the list is up, so Enter can still do its usual work elsewhere; Esc
                // below is treated alike.
                if (!st.dropped)
                    return false;
                closeUp(true);
                return true;
            case VK_ESCAPE:
                if (!st.dropped)
                    return false;
                closeUp(false);
                return true;
            default: return false;
        }
    }

    // A letter in a CBS_DROPDOWNLIST: the next item that starts with it.
    void character(BYTE ch) {
        // Control characters and the space are skipped, as is a box with an edit field, where
        // typing belongs to the field.
        if (st.edit || ch <= ' ' || !hasStrings() || count() == 0)
            return;
        char key[2] = {char(ch), 0};
        int from = current();
        // The search begins after the current item and wraps round, so pressing the same letter
        // again steps through the items that start with it. From -1 it begins at the top.
        int i = short(list(LB_FINDSTRING, WPARAM(from), pointerParam(key)));
        if (i >= 0)
            userSelect(i);
    }

    // ---- sizes

    void layout() {
        // The list answers CB_ERR when it does not exist, so the font's line height stands in for
        // it.
        int line = int(list(LB_GETITEMHEIGHT));
        if (line <= 0)
            line = controlLineHeight(hwnd);
        RECT c = clientRectOf(hwnd);
        if (st.edit) {
            // A CBS_DROPDOWN's field stops short of the button by the gap that paint fills; a
            // CBS_SIMPLE's takes the full width.
            int right = kind().kind == Kind::DropDown ? button().left - kButtonGap : c.right;
            setWindowPos(st.edit, 0, 0, 0, right, st.fieldHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The list fills what is left under the field, but keeps at least one line and its two
        // border pixels, so a very low box does not give it a negative height.
        if (kind().kind == Kind::Simple && st.list)
            setWindowPos(st.list, 0, 0, st.fieldHeight, c.right,
                         std::max(line + 2, int(c.bottom) - st.fieldHeight),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void fitClosedHeight() {
        if (!dropsDown())
            return;
        int h = w.rect.bottom - w.rect.top;
        // Resizing sends WM_SIZE and so another layout; the test avoids that when the height is
        // right already.
        if (h != st.fieldHeight)
            SetWindowPos(hwnd, 0, 0, 0, w.rect.right - w.rect.left, st.fieldHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void fontChanged() {
        // WM_SETFONT has stored the new font before calling this. The parts get it before layout
        // runs, since layout asks the list for its item height.
        int line = controlLineHeight(hwnd);
        st.fieldHeight = line + kFieldExtra;
        if (st.edit)
            sendMessage(st.edit, WM_SETFONT, w.font, FALSE);
        if (st.list)
            sendMessage(st.list, WM_SETFONT, w.font, FALSE);
        fitClosedHeight();
        layout();
    }

    bool create(const CREATESTRUCT& cs) {
        if (!kind().valid)
            return false;
        // The list passes its notifications on only with LBS_NOTIFY, and fromList depends on them.
        // Of the scroll bars asked for, only the vertical one is handed on.
        DWORD listStyle = LBS_NOTIFY | WS_BORDER | (st.listScrollBars & WS_VSCROLL);
        if (w.style & CBS_SORT)
            listStyle |= LBS_SORT;
        if (w.style & CBS_HASSTRINGS)
            listStyle |= LBS_HASSTRINGS;
        if (w.style & CBS_OWNERDRAWFIXED)
            listStyle |= LBS_OWNERDRAWFIXED;
        if (w.style & CBS_OWNERDRAWVARIABLE)
            listStyle |= LBS_OWNERDRAWVARIABLE;
        st.fieldHeight = controlLineHeight(hwnd) + kFieldExtra;
        // With a line of 16 the box is 24 high, so a requested height of 124 leaves 100 for the
        // list. A request of 20 would leave -4 and gets 18 instead, one line and its borders.
        st.listHeight = std::max(cs.cy - st.fieldHeight, controlLineHeight(hwnd) + 2);
        if (dropsDown()) {
            // A popup, so it can reach outside the box and its parent. It starts hidden, and
            // LBS_NOINTEGRALHEIGHT stops the list from trimming its height to whole items.
            st.list = createWindow(0, "ComboLBox", "", WS_POPUP | listStyle | LBS_NOINTEGRALHEIGHT,
                                   0, 0, cs.cx, st.listHeight, hwnd, 0, w.instance, nullptr);
        } else {
            st.list = createWindow(0, "ComboLBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0,
                                   st.fieldHeight, cs.cx, cs.cy - st.fieldHeight, hwnd,
                                   HMENU(kListId), w.instance, nullptr);
        }
        if (!st.list)
            return false;
        attachListToCombo(st.list, hwnd);
        if (kind().hasEdit) {
            DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT;
            if (w.style & CBS_AUTOHSCROLL)
                editStyle |= ES_AUTOHSCROLL;
            st.edit = createWindow(0, "EDIT", "", editStyle, 0, 0, cs.cx, st.fieldHeight, hwnd,
                                   HMENU(kEditId), w.instance, nullptr);
            if (!st.edit)
                return false;
        }
        // Runs once the parts exist, so that the layout can place them; a box that drops down
        // shrinks here from the height asked for to its closed height.
        fitClosedHeight();
        layout();
        return true;
    }

    // The list's notifications.
    void fromList(WORD code) {
        switch (code) {
            case LBN_SELCHANGE:
                // With the list down, a change of selection is the user's click and closes it. For
                // a CBS_SIMPLE it is an ordinary change, and for a closed list it is ignored.
                if (st.dropped) {
                    listChose(true);
                } else if (kind().kind == Kind::Simple) {
                    selectionShown();
                    notify(CBN_SELCHANGE);
                }
                break;
            case LBN_SELCANCEL: listChose(false); break;
            case LBN_DBLCLK:
                if (kind().kind == Kind::Simple)
                    notify(CBN_DBLCLK);
                break;
            case WORD(LBN_ERRSPACE): notify(WORD(CBN_ERRSPACE)); break;
            // The mouse button that opened the list has been let go, so only the arrow's drawing
            // changes; the list stays down.
            case kListPressEnded:
                st.buttonDown = false;
                repaint();
                break;
            default: break;
        }
    }

    // The edit field's notifications.
    void fromEdit(WORD code) {
        switch (code) {
            case EN_SETFOCUS:
                if (!st.focus) {
                    st.focus = true;
                    notify(CBN_SETFOCUS);
                }
                break;
            case EN_KILLFOCUS:
                // Focus moving to the combo box itself or to one of its children does not count as
                // leaving it. Only a real loss closes the list, as a cancel, and tells the parent.
                if (st.focus && !IsChild(hwnd, GetFocus()) && GetFocus() != hwnd) {
                    st.focus = false;
                    closeUp(false);
                    notify(CBN_KILLFOCUS);
                }
                break;
            case EN_CHANGE:
                if (!st.settingText) {
                    // The list follows what is typed: the first item that
                    // starts with it, or none.
                    std::string typed = textOf(st.edit);
                    int found =
                        typed.empty()
                            ? -1
                            : short(list(LB_FINDSTRING, WPARAM(-1), pointerParam(typed.c_str())));
                    // An index of -1 clears the list's selection, so text that matches no item
                    // leaves none selected. The edit field's text is not touched, so typing is not
                    // completed.
                    list(LB_SETCURSEL, WPARAM(found));
                    w.text = typed;
                    notify(CBN_EDITCHANGE);
                }
                break;
            case EN_UPDATE:
                if (!st.settingText)
                    notify(CBN_EDITUPDATE);
                break;
            case EN_MAXTEXT: break;
            default: break;
        }
    }
};

LRESULT CALLBACK comboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    // The state does not exist before this message, so it is handled ahead of the state lookup;
    // any message that finds no state goes to the default handler.
    if (msg == WM_NCCREATE) {
        auto st = std::make_unique<ComboState>();
        // Scroll bars are the list's; the box has none, and draws its own
        // frame in place of a border.
        st->listScrollBars = w->style & (WS_VSCROLL | WS_HSCROLL);
        w->style &= ~DWORD(WS_VSCROLL | WS_HSCROLL | WS_BORDER);
        w->control = std::move(st);
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* st = controlState<ComboState>(hwnd);
    if (!st)
        return defWindowProc(hwnd, msg, wParam, lParam);
    Combo c{hwnd, *w, *st};
    switch (msg) {
        case WM_CREATE: {
            auto* cs = paramPointer<CREATESTRUCT>(lParam);
            // -1 makes the creation of the window fail, for a style of type 0 or when a part could
            // not be made.
            return (cs && c.create(*cs)) ? 0 : -1;
        }
        case WM_DESTROY:
            // Tracking has to end while the list window still exists, so this comes before its
            // destruction.
            if (st->dropped)
                stopDroppedList(st->list);
            // The dropped list is a window of its own, not a child.
            if (c.dropsDown() && IsWindow(st->list))
                DestroyWindow(st->list);
            st->list = 0;
            return 0;
        case WM_GETDLGCODE: {
            UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            // Claims Enter and Esc while the list is down, so that a dialog does not take them for
            // its default button or Cancel; with the list up the dialog gets them.
            if (st->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        // Reports the background as erased, which avoids a flash before paint and the parts fill
        // their areas.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            ControlPaint p(hwnd);
            c.paint(p);
            return 0;
        }
        case WM_SIZE: c.layout(); return 0;
        case WM_SETFONT:
            w->font = HFONT(wParam);
            c.fontChanged();
            if (lParam)
                InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return w->font;
        case WM_ENABLE:
            // A disabled box must not keep a dropped list, so it is closed as a cancel before the
            // parts are disabled.
            if (!wParam)
                c.closeUp(false);
            if (st->edit)
                EnableWindow(st->edit, BOOL(wParam));
            if (st->list)
                EnableWindow(st->list, BOOL(wParam));
            c.repaint();
            return 0;
        case WM_SETFOCUS:
            // The edit field takes the focus on, and its EN_SETFOCUS then sets the flag and sends
            // CBN_SETFOCUS, so neither happens here.
            if (st->edit) {
                SetFocus(st->edit);
                sendMessage(st->edit, EM_SETSEL, 0, MAKELONG(0, -1));
                return 0;
            }
            st->focus = true;
            c.repaint();
            c.notify(CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (st->edit)
                return 0; // the edit field reports its own
            c.closeUp(false);
            st->focus = false;
            c.repaint();
            c.notify(CBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        // CS_DBLCLKS turns the second of two quick presses into this message; handling it alike
        // lets quick clicks open and close the list.
        case WM_LBUTTONDBLCLK: {
            if (!c.dropsDown())
                return 0;
            POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
            RECT b = c.button();
            bool onButton = PtInRect(&b, pt);
            // With an edit field only the button drops the list; a CBS_DROPDOWNLIST opens from a
            // press anywhere in the box.
            if (st->edit && !onButton)
                return 0;
            if (st->edit)
                SetFocus(st->edit);
            else
                focusFromClick(hwnd);
            // Moving the focus sends messages to other windows, whose code may have destroyed this
            // one.
            if (!window(hwnd))
                return 0;
            if (st->dropped)
                c.closeUp(true);
            else
                c.drop(true);
            return 0;
        }
        case WM_COMMAND:
            // The sender's handle is in the low word and the code in the high word. Testing for 0
            // first keeps a message without a sender from matching a part that does not exist.
            if (HWND from = HWND(LOWORD(lParam)); from && from == st->list)
                c.fromList(HIWORD(lParam));
            else if (from && from == st->edit)
                c.fromEdit(HIWORD(lParam));
            return 0;
        case WM_KEYDOWN:
            if (c.keyDown(wParam))
                return 0;
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_SYSKEYDOWN:
            // With Alt held the arrows arrive here and not as WM_KEYDOWN; other system keys stay
            // with the default handler, which menus need.
            if ((wParam == VK_DOWN || wParam == VK_UP) && c.dropsDown()) {
                c.keyDown(wParam);
                return 0;
            }
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_CHAR: c.character(BYTE(wParam)); return 0;
        case WM_CTLCOLOR:
            // The parts ask the combo box's parent.
            return LRESULT(
                controlColorsFrom(w->parent, HWND(LOWORD(lParam)), HDC(wParam), HIWORD(lParam)));
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        // The parent does the owner drawing, so the list's requests go up unchanged and its answer
        // comes back to the list.
        case WM_DELETEITEM: return w->parent ? sendMessage(w->parent, msg, wParam, lParam) : 0;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            if (st->edit)
                return sendMessage(st->edit, msg, wParam, lParam);
            // The text is refreshed from the selection first, because the list may have changed
            // since it was last stored.
            w->text = c.current() >= 0 ? c.itemText(c.current()) : std::string();
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_SETTEXT: {
            const char* s = paramPointer<const char>(lParam);
            if (st->edit) {
                st->settingText = true;
                SetWindowText(st->edit, s ? s : "");
                st->settingText = false;
                w->text = s ? s : "";
                return TRUE;
            }
            // The shown item can only be one of the list's.
            int i = short(c.list(LB_FINDSTRINGEXACT, WPARAM(-1), lParam));
            if (i < 0)
                return CB_ERR;
            c.list(LB_SETCURSEL, WPARAM(i));
            c.selectionShown();
            return TRUE;
        }
        case CB_ADDSTRING: return c.list(LB_ADDSTRING, 0, lParam);
        case CB_INSERTSTRING: return c.list(LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: {
            // Compared before the deletion, since afterwards the indexes have moved and the
            // selection may be gone.
            bool wasShown = short(wParam) == c.current();
            LRESULT r = c.list(LB_DELETESTRING, wParam, lParam);
            if (wasShown)
                c.selectionShown();
            return r;
        }
        case CB_RESETCONTENT:
            c.list(LB_RESETCONTENT);
            c.selectionShown();
            return CB_OKAY;
        case CB_GETCOUNT: return c.list(LB_GETCOUNT);
        case CB_GETCURSEL: return c.list(LB_GETCURSEL);
        case CB_SETCURSEL: {
            LRESULT r = c.list(LB_SETCURSEL, wParam);
            // A selection set by the program updates the field without a CBN_SELCHANGE; that is
            // sent only for the user's changes.
            c.selectionShown();
            return r;
        }
        case CB_GETLBTEXT: return c.list(LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN: return c.list(LB_GETTEXTLEN, wParam);
        case CB_FINDSTRING: return c.list(LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT: return c.list(LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_SELECTSTRING: {
            LRESULT r = c.list(LB_SELECTSTRING, wParam, lParam);
            // A failed search leaves both the selection and the field's text as they were.
            if (short(r) >= 0)
                c.selectionShown();
            return r;
        }
        case CB_GETITEMDATA: return c.list(LB_GETITEMDATA, wParam);
        case CB_SETITEMDATA: return c.list(LB_SETITEMDATA, wParam, lParam);
        case CB_DIR: return c.list(LB_DIR, wParam, lParam);
        case CB_SHOWDROPDOWN:
            if (wParam)
                c.drop(false);
            else
                c.closeUp(false);
            return TRUE;
        case CB_GETDROPPEDSTATE: return st->dropped;
        case CB_GETDROPPEDCONTROLRECT:
            if (RECT* r = paramPointer<RECT>(lParam))
                *r = c.dropsDown() ? c.droppedRect() : w->rect;
            return CB_OKAY;
        case CB_SETITEMHEIGHT: {
            int h = short(LOWORD(lParam));
            // Index -1 means the field and not a list item. The height given is without the extra
            // 8 pixels, so 20 makes a box of 28, and CB_GETITEMHEIGHT takes them off again.
            if (short(wParam) == -1) {
                if (h <= 0 || h > 255)
                    return CB_ERR;
                st->fieldHeight = h + kFieldExtra;
                c.fitClosedHeight();
                c.layout();
                return CB_OKAY;
            }
            return c.list(LB_SETITEMHEIGHT, wParam, lParam);
        }
        case CB_GETITEMHEIGHT:
            if (short(wParam) == -1)
                return st->fieldHeight - kFieldExtra;
            return c.list(LB_GETITEMHEIGHT, wParam);
        case CB_LIMITTEXT:
            if (!st->edit)
                return CB_ERR;
            sendMessage(st->edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_GETEDITSEL:
            if (!st->edit)
                return CB_ERR;
            return sendMessage(st->edit, EM_GETSEL, 0, 0);
        case CB_SETEDITSEL:
            if (!st->edit)
                return CB_ERR;
            // The start and end are already packed in lParam as EM_SETSEL expects them, so it is
            // passed through.
            sendMessage(st->edit, EM_SETSEL, 0, lParam);
            return TRUE;
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerComboBoxClass() {
    WNDCLASS wc{};
    // Needed for the WM_LBUTTONDBLCLK case in comboProc. No background brush is set, since the box
    // paints itself. Registering the name a second time is refused by registerClass and changes
    // nothing.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = comboProc;
    wc.lpszClassName = "COMBOBOX";
    registerSystemClass(wc);
}

} // namespace win16::user
