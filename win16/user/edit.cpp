// The EDIT class: a single-line edit control as Windows 3.1 has it —
// typing, the caret and the selection with the mouse and the keyboard, the
// text limit, case conversion, password fields, read-only fields,
// scrolling with ES_AUTOHSCROLL (without it typing stops when the text
// would no longer fit), one level of undo, the EM_ messages with their
// Win16 packing, and the EN_ notifications.
//
// Choices where Windows 3.1 leaves room, kept throughout:
//  - The line is centred vertically in the client area and kept two pixels
//    from its sides when the control has a border.
//  - The caret is the system's (user/caret.h): a solid line one pixel wide
//    and a line of the font high, made when the control takes the focus
//    and destroyed when it loses it, so it blinks only while the control
//    has the focus.
//  - The stand-in has no clipboard: WM_CUT, WM_COPY and WM_PASTE (and the
//    keys Shift+Delete, Ctrl+Insert, Shift+Insert) do nothing.
//  - ES_MULTILINE controls behave as single-line ones.
//  - An EM_LIMITTEXT of 0 sets the largest limit, 65535.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "user/controls.h"
#include "user/ctlsupport.h"
#include "user/draw3d.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kLargestLimit = 65535;
constexpr int kBorderMargin = 2;

struct EditState : ControlState {
    int anchor = 0; // the fixed end of the selection
    int caret = 0;  // the moving end, where the caret is
    int limit = kDefaultLimit;
    bool modified = false;
    int scrollX = 0; // pixels of the text scrolled off the left
    bool focus = false;
    bool mouseDown = false;
    char passwordChar = '*';
    // A rectangle set with EM_SETRECT, or none.
    bool customRect = false;
    RECT formatRect{};
    // One level of undo: the text and selection before the last change.
    bool canUndo = false;
    bool typing = false; // the last change was typing that goes on at the caret
    std::string undoText;
    int undoAnchor = 0, undoCaret = 0;
    // Where each character starts, for the text as it is shown; empty when
    // it has to be measured again.
    std::vector<int> starts;
};

struct Edit {
    HWND hwnd;
    Window& w;
    EditState& st;

    int length() const { return int(w.text.size()); }
    int selStart() const { return std::min(st.anchor, st.caret); }
    int selEnd() const { return std::max(st.anchor, st.caret); }
    bool hasSelection() const { return st.anchor != st.caret; }
    bool readOnly() const { return w.style & ES_READONLY; }
    bool password() const { return (w.style & ES_PASSWORD) && st.passwordChar; }

    // The text as it is drawn: the password character in place of each one.
    std::string shown() const {
        return password() ? std::string(w.text.size(), st.passwordChar) : w.text;
    }

    RECT formatRect() const {
        if (st.customRect)
            return st.formatRect;
        RECT r = clientRectOf(hwnd);
        if (w.style & WS_BORDER)
            InflateRect(&r, -kBorderMargin, 0);
        int line = controlLineHeight(hwnd);
        int room = (r.bottom - r.top) - line;
        if (room > 0)
            r.top += room / 2;
        r.bottom = r.top + line;
        return r;
    }

    const std::vector<int>& starts() {
        if (st.starts.size() == w.text.size() + 1)
            return st.starts;
        st.starts.assign(1, 0);
        std::string s = shown();
        ControlDC dc(hwnd);
        int x = 0;
        for (char c : s) {
            x += LOWORD(GetTextExtent(dc, &c, 1));
            st.starts.push_back(x);
        }
        return st.starts;
    }
    int textWidth() { return starts().back(); }
    void remeasure() { st.starts.clear(); }

    // The character boundary nearest a client x.
    int indexAt(int x) {
        RECT f = formatRect();
        int at = x - f.left + st.scrollX;
        const auto& s = starts();
        for (int i = 0; i < length(); ++i)
            if (at < (s[size_t(i)] + s[size_t(i) + 1] + 1) / 2)
                return i;
        return length();
    }

    // With ES_AUTOHSCROLL the text scrolls to keep the caret in sight, a
    // quarter of the width at a time; without it, it never scrolls.
    void showCaret() {
        if (!(w.style & ES_AUTOHSCROLL)) {
            st.scrollX = 0;
            return;
        }
        RECT f = formatRect();
        int width = std::max(1, int(f.right - f.left));
        int x = starts()[size_t(st.caret)];
        if (x - st.scrollX >= width)
            st.scrollX = x - width + width / 4;
        if (x - st.scrollX < 0)
            st.scrollX = std::max(0, x - width / 4);
        st.scrollX = std::clamp(st.scrollX, 0, std::max(0, textWidth() - width + 1));
    }

    void paint(HDC dc) {
        RECT client = clientRectOf(hwnd);
        HBRUSH bg = controlColors(hwnd, dc, CTLCOLOR_EDIT);
        draw3d::fillBrush(dc, client, bg);
        RECT f = formatRect();
        SaveDC(dc);
        IntersectClipRect(dc, f.left, f.top, f.right, f.bottom);
        SetBkMode(dc, TRANSPARENT);
        bool enabled = !(w.style & WS_DISABLED);
        if (!enabled)
            SetTextColor(dc, gdi::sysColor(COLOR_GRAYTEXT));
        std::string s = shown();
        const auto& x = starts();
        int x0 = f.left - st.scrollX;
        bool showSel = hasSelection() && (st.focus || (w.style & ES_NOHIDESEL)) && enabled;
        int a = showSel ? selStart() : length(), b = showSel ? selEnd() : length();
        TextOut(dc, x0, f.top, s.c_str(), a);
        if (b < length())
            TextOut(dc, x0 + x[size_t(b)], f.top, s.c_str() + b, length() - b);
        if (showSel) {
            RECT sel{x0 + x[size_t(a)], f.top, x0 + x[size_t(b)], f.bottom};
            draw3d::fillColor(dc, sel, COLOR_HIGHLIGHT);
            COLORREF old = SetTextColor(dc, gdi::sysColor(COLOR_HIGHLIGHTTEXT));
            TextOut(dc, sel.left, f.top, s.c_str() + a, b - a);
            SetTextColor(dc, old);
        }
        RestoreDC(dc, -1);
    }

    // Where the caret goes: at the caret's character boundary, the line's
    // height, kept inside the format rectangle.
    RECT caretRect() {
        RECT f = formatRect();
        int cx = f.left - st.scrollX + starts()[size_t(st.caret)];
        cx = std::max(int(f.left), std::min(cx, int(f.right) - 1));
        return RECT{cx, f.top, cx + 1, f.bottom};
    }

    bool ownsCaret() const { return caretInfo().owner == hwnd; }

    // Puts the system caret where the text says, while the control has the
    // focus: called after the text is drawn, with the caret still hidden.
    void placeCaret() {
        if (!st.focus || !ownsCaret())
            return;
        RECT r = caretRect();
        CaretInfo c = caretInfo();
        if (c.width != r.right - r.left || c.height != r.bottom - r.top) {
            // A new font or size: a caret of the new line's height.
            CreateCaret(hwnd, 0, r.right - r.left, r.bottom - r.top);
            SetCaretPos(r.left, r.top);
            ShowCaret(hwnd);
            return;
        }
        SetCaretPos(r.left, r.top);
    }

    void repaint() {
        if (!showing(hwnd)) {
            placeCaret();
            return;
        }
        ControlDC dc(hwnd);
        paint(dc);
        placeCaret();
    }

    void takeFocus() {
        st.focus = true;
        RECT r = caretRect();
        CreateCaret(hwnd, 0, r.right - r.left, r.bottom - r.top);
        repaint();
        ShowCaret(hwnd);
    }

    void loseFocus() {
        st.focus = false;
        if (ownsCaret())
            DestroyCaret();
        repaint();
    }

    void notify(WORD code) { notifyParent(hwnd, code); }

    void select(int anchor, int caret, bool scroll = true) {
        st.typing = false;
        st.anchor = std::clamp(anchor, 0, length());
        st.caret = std::clamp(caret, 0, length());
        if (scroll)
            showCaret();
        repaint();
    }

    void saveUndo() {
        st.typing = false;
        st.canUndo = true;
        st.undoText = w.text;
        st.undoAnchor = st.anchor;
        st.undoCaret = st.caret;
    }

    std::string converted(std::string s) const {
        for (char& c : s) {
            if (w.style & ES_UPPERCASE)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            else if (w.style & ES_LOWERCASE)
                c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    }

    // Whether the text would still fit the field without ES_AUTOHSCROLL,
    // leaving a pixel for the caret.
    bool fits(const std::string& text) {
        RECT f = formatRect();
        std::string s = password() ? std::string(text.size(), st.passwordChar) : text;
        ControlDC dc(hwnd);
        return int(LOWORD(GetTextExtent(dc, s.c_str(), int(s.size())))) + 1 <=
               int(f.right - f.left);
    }

    // Puts `insert` in place of the selection, as typing and EM_REPLACESEL
    // do: within the text limit and, without ES_AUTOHSCROLL, the width.
    // False when nothing changed.
    bool replaceSelection(std::string insert, bool typed = false) {
        insert = converted(insert);
        // One line: whatever follows a line break is dropped.
        size_t nl = insert.find_first_of("\r\n");
        if (nl != std::string::npos)
            insert.resize(nl);
        int start = selStart(), end = selEnd();
        bool truncated = false;
        int room = st.limit - (length() - (end - start));
        if (int(insert.size()) > std::max(0, room)) {
            insert.resize(size_t(std::max(0, room)));
            truncated = true;
        }
        if (!(w.style & ES_AUTOHSCROLL)) {
            std::string rest = w.text.substr(0, size_t(start));
            std::string tail = w.text.substr(size_t(end));
            while (!insert.empty() && !fits(rest + insert + tail)) {
                insert.pop_back();
                truncated = true;
            }
        }
        if (truncated)
            notify(EN_MAXTEXT);
        if (insert.empty() && start == end)
            return false;
        if (!window(hwnd))
            return false;
        // A run of typing is undone as one change.
        if (!(typed && st.typing && start == end))
            saveUndo();
        st.typing = typed;
        w.text.replace(size_t(start), size_t(end - start), insert);
        remeasure();
        st.anchor = st.caret = start + int(insert.size());
        st.modified = true;
        changed();
        return true;
    }

    // The text changed: EN_UPDATE before it shows, EN_CHANGE after.
    void changed() {
        showCaret();
        notify(EN_UPDATE);
        if (!window(hwnd))
            return;
        repaint();
        notify(EN_CHANGE);
    }

    void deleteRange(int from, int to) {
        if (from == to)
            return;
        saveUndo();
        w.text.erase(size_t(from), size_t(to - from));
        remeasure();
        st.anchor = st.caret = from;
        st.modified = true;
        changed();
    }

    bool isDelimiter(int i) const { return w.text[size_t(i)] == ' ' || w.text[size_t(i)] == '\t'; }

    // The word (or run of spaces) around a character boundary.
    void selectWordAt(int i) {
        if (length() == 0)
            return;
        int at = std::min(i, length() - 1);
        bool delim = isDelimiter(at);
        int a = at, b = at;
        while (a > 0 && isDelimiter(a - 1) == delim)
            --a;
        while (b < length() && isDelimiter(b) == delim)
            ++b;
        select(a, b);
    }

    // Ctrl+Left and Ctrl+Right: to the start of the previous or next word.
    int wordLeft(int i) const {
        while (i > 0 && isDelimiter(i - 1))
            --i;
        while (i > 0 && !isDelimiter(i - 1))
            --i;
        return i;
    }
    int wordRight(int i) const {
        while (i < length() && !isDelimiter(i))
            ++i;
        while (i < length() && isDelimiter(i))
            ++i;
        return i;
    }

    void moveCaret(int to, bool extend) { select(extend ? st.anchor : to, to); }

    // The edit field of a combo box leaves the list's keys to the combo box.
    HWND combo() const {
        Window* p = window(w.parent);
        return p && strcasecmp(p->cls->name.c_str(), "COMBOBOX") == 0 ? p->hwnd : HWND(0);
    }
    bool comboKey(WPARAM vk) const {
        switch (vk) {
            case VK_UP:
            case VK_DOWN:
            case VK_PRIOR:
            case VK_NEXT:
            case VK_F4:
            case VK_RETURN:
            case VK_ESCAPE: return combo() != 0;
            default: return false;
        }
    }

    void keyDown(WPARAM vk) {
        if (comboKey(vk)) {
            sendMessage(combo(), WM_KEYDOWN, vk, 0);
            return;
        }
        bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        switch (vk) {
            case VK_LEFT:
            case VK_UP:
                moveCaret(ctrl ? wordLeft(st.caret) : std::max(0, st.caret - 1), shift);
                break;
            case VK_RIGHT:
            case VK_DOWN:
                moveCaret(ctrl ? wordRight(st.caret) : std::min(length(), st.caret + 1), shift);
                break;
            case VK_HOME: moveCaret(0, shift); break;
            case VK_END: moveCaret(length(), shift); break;
            case VK_DELETE:
                if (readOnly() || shift)
                    break; // Shift+Delete would cut to the clipboard
                if (hasSelection())
                    deleteRange(selStart(), selEnd());
                else if (st.caret < length())
                    deleteRange(st.caret, st.caret + 1);
                break;
            default: break;
        }
    }

    void character(BYTE ch) {
        if (readOnly())
            return;
        if (ch == '\b') {
            if (hasSelection())
                deleteRange(selStart(), selEnd());
            else if (st.caret > 0)
                deleteRange(st.caret - 1, st.caret);
            return;
        }
        if (ch < ' ')
            return; // control characters, Enter, Tab and Esc are not text here
        replaceSelection(std::string(1, char(ch)), true);
    }

    void setText(const char* text) {
        w.text = converted(text ? text : "");
        remeasure();
        st.anchor = st.caret = 0;
        st.scrollX = 0;
        st.modified = false;
        st.canUndo = st.typing = false;
        changed();
    }

    void undo() {
        if (!st.canUndo)
            return;
        st.typing = false;
        std::string text = w.text;
        int anchor = st.anchor, caret = st.caret;
        w.text = st.undoText;
        remeasure();
        st.anchor = std::clamp(st.undoAnchor, 0, length());
        st.caret = std::clamp(st.undoCaret, 0, length());
        // Undoing again brings the change back.
        st.undoText = text;
        st.undoAnchor = anchor;
        st.undoCaret = caret;
        st.modified = true;
        changed();
    }
};

// EM_SETSEL's packing: lParam MAKELONG(start, end); an end of -1 is the
// end of the text, a start of -1 takes the selection away.
void setSelection(Edit& e, LPARAM lParam, bool scroll) {
    int start = short(LOWORD(lParam)), end = short(HIWORD(lParam));
    if (end < 0 || end > e.length())
        end = e.length();
    if (start < 0) {
        e.select(e.st.caret, e.st.caret, scroll);
        return;
    }
    e.select(std::min(start, e.length()), end, scroll);
}

LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    if (msg == WM_NCCREATE) {
        w->control = std::make_unique<EditState>();
        // The text starts as the window's title, converted.
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* st = controlState<EditState>(hwnd);
    if (!st)
        return defWindowProc(hwnd, msg, wParam, lParam);
    Edit e{hwnd, *w, *st};
    switch (msg) {
        case WM_CREATE: w->text = e.converted(w->text); return 0;
        case WM_GETDLGCODE: {
            UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            // In a combo box, Enter and Esc belong to the dropped list.
            if (HWND cb = e.combo())
                code |= UINT(sendMessage(cb, WM_GETDLGCODE, wParam, lParam)) & DLGC_WANTMESSAGE;
            return code;
        }
        case WM_SYSKEYDOWN:
            if ((wParam == VK_DOWN || wParam == VK_UP) && e.combo()) {
                sendMessage(e.combo(), WM_SYSKEYDOWN, wParam, lParam);
                return 0;
            }
            return defWindowProc(hwnd, msg, wParam, lParam);
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            ControlPaint p(hwnd);
            e.paint(p);
            e.placeCaret();
            return 0;
        }
        case WM_SIZE:
            e.showCaret();
            e.repaint();
            return 0;
        case WM_SETFONT:
            w->font = HFONT(wParam);
            e.remeasure();
            e.showCaret();
            if (lParam)
                e.repaint();
            else
                e.placeCaret();
            return 0;
        case WM_GETFONT: return w->font;
        case WM_ENABLE: e.repaint(); return 0;
        case WM_SETTEXT: e.setText(paramPointer<const char>(lParam)); return TRUE;
        case WM_SETFOCUS:
            e.takeFocus();
            e.notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (st->mouseDown && GetCapture() == hwnd)
                ReleaseCapture();
            st->mouseDown = false;
            e.loseFocus();
            e.notify(EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            focusFromClick(hwnd);
            if (!window(hwnd) || GetFocus() != hwnd)
                return 0;
            int at = e.indexAt(short(LOWORD(lParam)));
            e.moveCaret(at, wParam & MK_SHIFT);
            st->mouseDown = true;
            SetCapture(hwnd);
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            focusFromClick(hwnd);
            if (!window(hwnd) || GetFocus() != hwnd)
                return 0;
            e.selectWordAt(e.indexAt(short(LOWORD(lParam))));
            return 0;
        case WM_MOUSEMOVE:
            if (st->mouseDown && GetCapture() == hwnd)
                e.moveCaret(e.indexAt(short(LOWORD(lParam))), true);
            return 0;
        case WM_LBUTTONUP:
            if (st->mouseDown) {
                st->mouseDown = false;
                if (GetCapture() == hwnd)
                    ReleaseCapture();
            }
            return 0;
        case WM_KEYDOWN: e.keyDown(wParam); return 0;
        case WM_CHAR: e.character(BYTE(wParam)); return 0;
        case WM_CLEAR:
            if (!e.readOnly())
                e.deleteRange(e.selStart(), e.selEnd());
            return 0;
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE: return 0; // no clipboard
        case WM_UNDO:
        case EM_UNDO:
            if (!st->canUndo)
                return FALSE;
            e.undo();
            return TRUE;
        case EM_CANUNDO: return st->canUndo;
        case EM_EMPTYUNDOBUFFER: st->canUndo = false; return 0;
        case EM_GETSEL: return MAKELONG(e.selStart(), e.selEnd());
        case EM_SETSEL: setSelection(e, lParam, wParam == 0); return TRUE;
        case EM_REPLACESEL: {
            const char* s = paramPointer<const char>(lParam);
            e.replaceSelection(s ? s : "");
            return 0;
        }
        case EM_GETMODIFY: return st->modified;
        case EM_SETMODIFY: st->modified = wParam != 0; return 0;
        case EM_LIMITTEXT: st->limit = wParam ? int(wParam) : kLargestLimit; return 0;
        case EM_GETLINECOUNT: return 1;
        case EM_LINEINDEX: return (short(wParam) == 0 || short(wParam) == -1) ? 0 : -1;
        case EM_LINELENGTH: return e.length();
        case EM_GETLINE: {
            // The buffer's first word holds its size; the line is copied
            // without a terminating zero.
            char* buf = paramPointer<char>(lParam);
            if (!buf || wParam != 0)
                return 0;
            WORD room;
            std::memcpy(&room, buf, sizeof room);
            int n = std::min<int>(room, e.length());
            std::memcpy(buf, w->text.data(), size_t(n));
            return n;
        }
        case EM_GETRECT:
            if (RECT* r = paramPointer<RECT>(lParam))
                *r = e.formatRect();
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP:
            if (RECT* r = paramPointer<RECT>(lParam)) {
                st->customRect = true;
                st->formatRect = *r;
                e.showCaret();
                if (msg == EM_SETRECT)
                    e.repaint();
            }
            return 0;
        case EM_LINESCROLL: return FALSE; // one line: nothing to scroll by lines
        case EM_SETPASSWORDCHAR:
            st->passwordChar = char(wParam);
            if (wParam)
                w->style |= ES_PASSWORD;
            else
                w->style &= ~DWORD(ES_PASSWORD);
            e.remeasure();
            e.showCaret();
            e.repaint();
            return 0;
        case EM_SETREADONLY:
            if (wParam)
                w->style |= ES_READONLY;
            else
                w->style &= ~DWORD(ES_READONLY);
            return TRUE;
        default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerEditClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = editProc;
    wc.lpszClassName = "EDIT";
    registerSystemClass(wc);
}

} // namespace win16::user
