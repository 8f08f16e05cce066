// The dialog class and DefDlgProc: what a dialog does with the messages its
// dialog procedure leaves to the system.
#include "gdi/gdi.h"
#include "system.h"
#include "user/controls.h"
#include "user/dialog.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

namespace {

// Messages whose answer is the dialog procedure's return value itself
// rather than DWL_MSGRESULT.
bool returnsDirectly(UINT msg) {
    switch (msg) {
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG: return true;
        default: return false;
    }
}

// Asks the control itself instead of checking its class. DM_SETDEFID relies on this to send
// BM_SETSTYLE only to push buttons, even if another kind of control has the id.
bool isPushButton(HWND hwnd) {
    return sendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

void restoreFocus(HWND dlg, DialogInfo& d) {
    HWND f = d.savedFocus;
    // The saved control may have been destroyed, disabled or hidden since it was noted; the first
    // tab item then stands in. If there is none either, the focus stays where it is.
    if (!IsWindow(f) || !IsChild(dlg, f) || !IsWindowEnabled(f) || !IsWindowVisible(f))
        f = GetNextDlgTabItem(dlg, 0, FALSE);
    if (f)
        setDialogFocus(dlg, f);
}

LRESULT defaultDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(dlg);
    DialogInfo* d = w ? w->dialog.get() : nullptr;
    switch (msg) {
        case WM_ERASEBKGND: {
            HDC dc = HDC(wParam);
            // Sent to the dialog itself, so it passes through dialogClassProc and the dialog
            // procedure can choose the brush.
            HBRUSH b = HBRUSH(sendMessage(dlg, WM_CTLCOLOR, wParam, MAKELONG(dlg, CTLCOLOR_DLG)));
            if (!b)
                b = gdi::sysColorBrush(COLOR_WINDOW);
            RECT r;
            GetClientRect(dlg, &r);
            FillRect(dc, &r, b);
            return 1;
        }
        case WM_ACTIVATE:
            if (!d)
                break;
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND f = GetFocus();
                // Noted only while the focus is inside the dialog, so an earlier saved control is
                // not overwritten by an outside window.
                if (f && IsChild(dlg, f))
                    d->savedFocus = f;
            } else {
                restoreFocus(dlg, *d);
            }
            return 0;
        case WM_SETFOCUS:
            if (d)
                restoreFocus(dlg, *d);
            return 0;
        case WM_SHOWWINDOW:
            if (d && !wParam) {
                HWND f = GetFocus();
                if (f && IsChild(dlg, f))
                    d->savedFocus = f;
            }
            break;
        case DM_GETDEFID:
            // With default id 1 the answer has 1 in the low word and DC_HASDEFID in the high word;
            // 0 means there is no default.
            if (d && d->defId)
                return MAKELONG(d->defId, DC_HASDEFID);
            return 0;
        case DM_SETDEFID:
            if (d) {
                // The old button must lose its default look before defId changes, because defId is
                // how it is found.
                if (HWND old = GetDlgItem(dlg, d->defId); old && isPushButton(old))
                    sendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
                d->defId = WORD(wParam);
                if (HWND now = GetDlgItem(dlg, d->defId); now && isPushButton(now))
                    sendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            }
            return TRUE;
        case WM_NEXTDLGCTL: {
            HWND target;
            // A nonzero low word of lParam means wParam is the window to focus. Otherwise wParam
            // gives the direction from the current focus: 0 for the next tab item, nonzero for the
            // previous one.
            if (LOWORD(lParam))
                target = HWND(wParam);
            else
                target = GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
            if (target)
                setDialogFocus(dlg, target);
            return 0;
        }
        case WM_CLOSE: {
            // Closing a dialog is its Cancel, when Cancel can be pressed.
            HWND cancel = GetDlgItem(dlg, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return 0;
            }
            // Posted, so WM_CLOSE returns before the command is handled. It goes out even when the
            // dialog has no Cancel button, with 0 as the handle.
            postMessage(dlg, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
            return 0;
        }
        case WM_NCDESTROY:
            // The dialog owns this font. Clearing the field keeps a later WM_GETFONT from
            // returning a deleted handle.
            if (d && d->font) {
                DeleteObject(d->font);
                d->font = 0;
            }
            break;
        case WM_GETFONT: return d ? d->font : 0;
        default: break;
    }
    return defWindowProc(dlg, msg, wParam, lParam);
}

LRESULT CALLBACK dialogClassProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(dlg);
    if (w && w->dialog && w->dialog->proc) {
        // Cleared before the call, so a result left by an earlier message is not returned for this
        // one.
        SetWindowLong(dlg, DWL_MSGRESULT, 0);
        BOOL handled = w->dialog->proc(dlg, msg, wParam, lParam);
        // The procedure may have destroyed the dialog; `w` and the window's extra bytes must not
        // be touched after that.
        if (!window(dlg))
            return handled;
        if (handled)
            return returnsDirectly(msg) ? handled : GetWindowLong(dlg, DWL_MSGRESULT);
    }
    return defaultDialog(dlg, msg, wParam, lParam);
}

} // namespace

void registerDialogClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = dialogClassProc;
    wc.cbWndExtra = kDialogExtra;
    wc.lpszClassName = "#32770";
    // A class background given as a system colour is its index plus one, since 0 means no brush.
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    registerSystemClass(wc);
}

} // namespace win16::user

// Enters at defaultDialog, not dialogClassProc, so the dialog procedure is not called again for
// the same message.
extern "C" LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return win16::user::defaultDialog(hwndDlg, uMsg, wParam, lParam);
}
