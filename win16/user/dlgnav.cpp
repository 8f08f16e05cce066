// The dialog manager's keyboard interface: IsDialogMessage, tab stops,
// groups, mnemonics, Enter and Esc.
#include <cctype>
#include <cstring>

#include "system.h"
#include "user/dialog.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

// Turns keystrokes into focus moves, check marks and WM_COMMAND messages. IsDialogMessage asks the
// control a key is meant for, by WM_GETDLGCODE, what it wants to keep, acts on the dialog's own
// keys, and translates and dispatches the rest. Tab order and groups follow the order of the
// dialog's child list, marked out by WS_TABSTOP and WS_GROUP. setDialogFocus keeps the remembered
// focus and the look of the default button in step, while clickButton changes auto buttons and
// reports the click to the dialog.
bool usable(HWND hwnd) {
    Window* w = window(hwnd);
    return w && reallyVisible(*w) && !(w->style & WS_DISABLED);
}

DWORD styleOf(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->style : 0;
}

// The key and message let a control answer for that one keystroke; without them the question is
// about the control in general.
UINT dlgCode(HWND hwnd, WPARAM key = 0, const MSG* msg = nullptr) {
    return UINT(sendMessage(hwnd, WM_GETDLGCODE, key, pointerParam(msg)));
}

// The child of the dialog that contains `hwnd` (a control may have
// children of its own, as a combo box has).
HWND dialogChildOf(HWND dlg, HWND hwnd) {
    Window* w = window(hwnd);
    // Climbs until the parent is the dialog. The dialog itself, or a window outside it, runs out
    // of parents and gives 0.
    while (w && w->parent && w->parent != dlg)
        w = window(w->parent);
    return (w && w->parent == dlg) ? w->hwnd : 0;
}

} // namespace

char mnemonicOf(const char* text) {
    if (!text)
        return 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '&')
            continue;
        // "&&" stands for a literal ampersand, so both characters are skipped: "Save && E&xit"
        // gives 'X'.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        // After a lone '&' at the end this reads the terminating zero and so returns 0, no
        // mnemonic.
        return char(std::toupper(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

void setDialogFocus(HWND dlg, HWND control) {
    DialogInfo* d = dialogInfo(dlg);
    HWND old = GetFocus();
    // Remembered first: while the dialog is hidden or inactive the focus
    // cannot move yet, and the dialog gives it to this control when it
    // becomes active.
    if (d)
        d->savedFocus = control;
    SetFocus(control);
    // The whole text is selected (0 to -1), but only when the focus really moved.
    if (GetFocus() == control && (dlgCode(control) & DLGC_HASSETSEL))
        sendMessage(control, EM_SETSEL, 0, MAKELONG(0, -1));
    if (!d)
        return;
    // A push button with the focus looks like the default one; the
    // dialog's own default gets its look back when the focus leaves the
    // buttons.
    bool newIsPush = dlgCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    // The button losing the focus drops the default look it had borrowed, unless it is the
    // dialog's own default.
    if (old && old != control && IsChild(dlg, old) && (dlgCode(old) & DLGC_DEFPUSHBUTTON) &&
        GetDlgCtrlID(old) != d->defId)
        sendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    HWND def = d->defId ? GetDlgItem(dlg, d->defId) : 0;
    // Only one button should look like the default: a focused push button takes the look from the
    // dialog's own, and any other control lets the dialog's own have it.
    if (newIsPush) {
        if (def && def != control)
            sendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        sendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (def) {
        sendMessage(def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

// Changes the state of an auto button first and then sends BN_CLICKED, so the dialog already finds
// the new state when it handles the command.
void clickButton(HWND dlg, HWND button) {
    // The low four bits of the style hold the button type.
    DWORD type = styleOf(button) & 0x0F;
    switch (type) {
        case BS_AUTOCHECKBOX:
            sendMessage(button, BM_SETCHECK, sendMessage(button, BM_GETCHECK, 0, 0) ? 0 : 1, 0);
            break;
        case BS_AUTO3STATE:
            // Steps through the three states: 0, 1, 2 and back to 0.
            sendMessage(button, BM_SETCHECK, (sendMessage(button, BM_GETCHECK, 0, 0) + 1) % 3, 0);
            break;
        case BS_AUTORADIOBUTTON: {
            // Checked, and the other auto radio buttons of its group (from
            // one WS_GROUP control to the next) cleared.
            Window* p = window(GetParent(button));
            if (p) {
                auto& kids = p->children;
                size_t pos = 0;
                for (size_t i = 0; i < kids.size(); ++i)
                    if (kids[i] == button)
                        pos = i;
                size_t first = pos;
                // Stops at the group's first control, or at the first child when none before it
                // has WS_GROUP.
                while (first > 0 && !(styleOf(kids[first]) & WS_GROUP))
                    --first;
                for (size_t i = first; i < kids.size(); ++i) {
                    // The first control is left out of this test, since its own WS_GROUP would end
                    // the loop at once.
                    if (i > first && (styleOf(kids[i]) & WS_GROUP))
                        break;
                    if (kids[i] != button && (styleOf(kids[i]) & 0x0F) == BS_AUTORADIOBUTTON)
                        sendMessage(kids[i], BM_SETCHECK, 0, 0);
                }
            }
            sendMessage(button, BM_SETCHECK, 1, 0);
            break;
        }
        case BS_GROUPBOX: return;
        default: break;
    }
    // The messages above run window procedures, which may have destroyed the button.
    if (IsWindow(button))
        sendMessage(dlg, WM_COMMAND, WPARAM(GetDlgCtrlID(button)), MAKELONG(button, BN_CLICKED));
}

namespace {

// Looks for the control whose mnemonic is `ch`, from the focus on, and
// acts on it. True when one was found.
bool mnemonic(HWND dlg, BYTE ch) {
    Window* d = window(dlg);
    if (!d || d->children.empty())
        return false;
    char key = char(std::toupper(ch));
    auto& kids = d->children;
    size_t n = kids.size(), start = 0;
    // When the focus is not in the dialog, start stays 0 and the search begins at the first child.
    HWND focusChild = dialogChildOf(dlg, GetFocus());
    for (size_t i = 0; i < n; ++i)
        if (kids[i] == focusChild)
            start = i;
    for (size_t k = 0; k < n; ++k) {
        // Wraps round, so each child is tried once. With five children and the focus on number 3
        // the order is 3, 4, 0, 1, 2.
        HWND c = kids[(start + k) % n];
        if (!usable(c))
            continue;
        UINT code = dlgCode(c);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
            continue;
        // With SS_NOPREFIX an ampersand in a static is plain text, not a mnemonic.
        if ((code & DLGC_STATIC) && (styleOf(c) & SS_NOPREFIX) && !(code & DLGC_BUTTON))
            continue;
        Window* cw = window(c);
        if (mnemonicOf(cw->text.c_str()) != key)
            continue;
        if ((code & DLGC_STATIC) || (styleOf(c) & 0x0F) == BS_GROUPBOX) {
            // A label: the focus goes to the control after it.
            HWND next = GetNextDlgTabItem(dlg, c, FALSE);
            if (next)
                setDialogFocus(dlg, next);
            return true;
        }
        DWORD type = styleOf(c) & 0x0F;
        // Push buttons are clicked where they are, leaving the focus alone; check boxes and radio
        // buttons take it first.
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW)
            setDialogFocus(dlg, c);
        clickButton(dlg, c);
        return true;
    }
    return false;
}

// Tries three in turn: the focused push button if it has the default look, the id the dialog names
// through DM_GETDEFID, and finally IDOK.
void pressDefault(HWND dlg, HWND focus) {
    if (focus && IsChild(dlg, focus) && (dlgCode(focus) & DLGC_DEFPUSHBUTTON)) {
        // A disabled button swallows the key; the next choice is not tried.
        if (IsWindowEnabled(focus))
            sendMessage(dlg, WM_COMMAND, WPARAM(GetDlgCtrlID(focus)), MAKELONG(focus, BN_CLICKED));
        return;
    }
    DWORD def = DWORD(sendMessage(dlg, DM_GETDEFID, 0, 0));
    if (HIWORD(def) == DC_HASDEFID) {
        HWND b = GetDlgItem(dlg, LOWORD(def));
        // An id without a control still sends its command, with a window handle of 0; only a
        // disabled button holds it back.
        if (!b || IsWindowEnabled(b))
            sendMessage(dlg, WM_COMMAND, LOWORD(def), MAKELONG(b, BN_CLICKED));
        return;
    }
    sendMessage(dlg, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dlg, IDOK), BN_CLICKED));
}

} // namespace

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// TRUE means the message has been dealt with, dispatching included, so the caller must not
// dispatch it again.
BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG FAR* lpmsg) {
    if (!lpmsg || !IsWindow(hwndDlg))
        return FALSE;
    if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd))
        return FALSE;
    HWND focus = GetFocus();
    switch (lpmsg->message) {
        case WM_KEYDOWN: {
            UINT code = dlgCode(lpmsg->hwnd, lpmsg->wParam, lpmsg);
            // Leaving the switch leads to TranslateMessage and DispatchMessage below, which is how
            // a control gets the keys it asked for.
            if (code & DLGC_WANTMESSAGE)
                break;
            switch (lpmsg->wParam) {
                case VK_TAB:
                    if (code & DLGC_WANTTAB)
                        break;
                    // wParam is the direction, backwards while Shift is down (a negative key
                    // state), and an lParam of 0 makes the move relative.
                    sendMessage(hwndDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
                    return TRUE;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN: {
                    if (code & DLGC_WANTARROWS)
                        break;
                    bool prev = lpmsg->wParam == VK_LEFT || lpmsg->wParam == VK_UP;
                    HWND from = dialogChildOf(hwndDlg, focus);
                    HWND target = GetNextDlgGroupItem(hwndDlg, from, prev);
                    // With nowhere else to go in the group the key is used up without effect.
                    if (!target || target == from)
                        return TRUE;
                    if (dlgCode(target) & DLGC_RADIOBUTTON) {
                        setDialogFocus(hwndDlg, target);
                        // A button already checked is not clicked again, so the dialog gets no
                        // needless BN_CLICKED.
                        if ((styleOf(target) & 0x0F) == BS_AUTORADIOBUTTON &&
                            !sendMessage(target, BM_GETCHECK, 0, 0))
                            clickButton(hwndDlg, target);
                    } else {
                        // The TRUE in lParam says that wParam is the window to go to, not a
                        // direction.
                        sendMessage(hwndDlg, WM_NEXTDLGCTL, target, TRUE);
                    }
                    return TRUE;
                }
                case VK_RETURN:
                case VK_EXECUTE: pressDefault(hwndDlg, focus); return TRUE;
                case VK_ESCAPE:
                case VK_CANCEL:
                    // IDCANCEL is sent even when the dialog has no such button; the handle is then
                    // 0.
                    sendMessage(hwndDlg, WM_COMMAND, IDCANCEL,
                                MAKELONG(GetDlgItem(hwndDlg, IDCANCEL), BN_CLICKED));
                    return TRUE;
                default: break;
            }
            break;
        }
        case WM_CHAR: {
            UINT code = dlgCode(lpmsg->hwnd, lpmsg->wParam, lpmsg);
            if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
                break;
            if (lpmsg->wParam == '\t' && (code & DLGC_WANTTAB))
                break;
            // Space and control characters are left to the control. A plain letter works as a
            // mnemonic only where the control does not want characters.
            if (lpmsg->wParam > ' ' && mnemonic(hwndDlg, BYTE(lpmsg->wParam)))
                return TRUE;
            break;
        }
        case WM_SYSCHAR:
            // Alt with a letter skips the WM_GETDLGCODE question, so mnemonics work even from a
            // control that takes all characters.
            if (mnemonic(hwndDlg, BYTE(lpmsg->wParam)))
                return TRUE;
            break;
        default: break;
    }
    TranslateMessage(lpmsg);
    DispatchMessage(lpmsg);
    return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    Window* d = window(hwndDlg);
    if (!d || d->children.empty())
        return 0;
    auto& kids = d->children;
    size_t n = kids.size();
    auto isStop = [](HWND h) { return usable(h) && (styleOf(h) & WS_TABSTOP); };
    HWND from = hwndCtrl ? dialogChildOf(hwndDlg, hwndCtrl) : 0;
    if (!from) {
        // Without a starting control the search takes the last stop going backwards and the first
        // going forwards.
        if (fPrevious) {
            for (size_t k = n; k-- > 0;)
                if (isStop(kids[k]))
                    return kids[k];
            return 0;
        }
        for (HWND h : kids)
            if (isStop(h))
                return h;
        return 0;
    }
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i)
        if (kids[i] == from)
            pos = i;
    for (size_t k = 1; k <= n; ++k) {
        // Adding n first keeps the unsigned index from going below zero: from 0 of 5, one step
        // back is (0 + 5 - 1) % 5 = 4. The last step, k = n, comes back to the starting control
        // itself.
        size_t i = fPrevious ? (pos + n - k) % n : (pos + k) % n;
        if (isStop(kids[i]))
            return kids[i];
    }
    // With no tab stop in the dialog the caller gets its own control back.
    return hwndCtrl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    Window* d = window(hwndDlg);
    if (!d || d->children.empty())
        return 0;
    auto& kids = d->children;
    size_t n = kids.size();
    HWND from = hwndCtrl ? dialogChildOf(hwndDlg, hwndCtrl) : kids.front();
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i)
        if (kids[i] == from)
            pos = i;
    // The group: from the nearest WS_GROUP at or before the control to the
    // control before the next WS_GROUP.
    size_t first = pos;
    // As in clickButton, the group is bounded by WS_GROUP or by the ends of the child list, so it
    // holds at least the control itself.
    while (first > 0 && !(styleOf(kids[first]) & WS_GROUP))
        --first;
    size_t last = pos;
    while (last + 1 < n && !(styleOf(kids[last + 1]) & WS_GROUP))
        ++last;
    size_t size = last - first + 1;
    for (size_t k = 1; k <= size; ++k) {
        size_t off = pos - first;
        // Steps inside the group and wraps at its ends: for children 3 to 5, going on from 5 gives
        // 3 + (2 + 1) % 3 = 3. Hidden and disabled controls are passed over, and WS_TABSTOP plays
        // no part.
        size_t i = first + (fPrevious ? (off + size - k) % size : (off + k) % size);
        if (usable(kids[i]))
            return kids[i];
    }
    return hwndCtrl;
}

} // extern "C"
