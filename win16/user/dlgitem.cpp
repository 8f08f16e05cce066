// Dialog items: the calls that reach a dialog's controls by id.
#include <cstdio>
#include <cstdlib>

#include "system.h"
#include "user/dialog.h"
#include "user/internal.h"
#include "user/message.h"

using namespace win16;
using namespace win16::user;

extern "C" {

// Reaches a dialog's controls by id. GetDlgItem walks the direct children in list order and
// returns the first whose id equals the low 16 bits of the number asked for; the text, integer,
// button and message calls all find their control through it. SendDlgItemMessage gives 0 for an id
// that matches nothing, and the check calls are built on that.
HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl) {
    Window* d = window(hwndDlg);
    if (!d)
        return 0;
    for (HWND c : d->children)
        if (Window* cw = window(c); cw && cw->id == WORD(idControl))
            return c;
    return 0;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = window(hwnd);
    // The id counts only for a WS_CHILD window; for other windows the answer is 0.
    return (w && (w->style & WS_CHILD)) ? int(w->id) : 0;
}

void WINAPI SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz) {
    SetWindowText(GetDlgItem(hwndDlg, idControl), lpsz);
}

int WINAPI GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax) {
    HWND c = GetDlgItem(hwndDlg, idControl);
    if (!c) {
        // With no such control the caller still gets an empty string, which GetDlgItemInt relies
        // on: its buffer is not set beforehand.
        if (lpsz && cbMax > 0)
            lpsz[0] = 0;
        return 0;
    }
    return GetWindowText(c, lpsz, cbMax);
}

void WINAPI SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned) {
    char buf[16];
    // The value is read as 16 bits: 65535 is written as "-1" when signed and as "65535" when not.
    if (fSigned)
        std::snprintf(buf, sizeof buf, "%d", int(short(uValue)));
    else
        std::snprintf(buf, sizeof buf, "%u", unsigned(uValue));
    SetDlgItemText(hwndDlg, idControl, buf);
}

UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idControl, BOOL FAR* lpfTranslated, BOOL fSigned) {
    char buf[32];
    GetDlgItemText(hwndDlg, idControl, buf, sizeof buf);
    char* p = buf;
    while (*p == ' ')
        ++p;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // At least one digit is needed, and the number must end at the end of the text or at a space:
    // "12 kg" gives 12, "12kg" fails.
    bool ok = end != p && (*end == 0 || *end == ' ');
    // The result must fit 16 bits, so "40000" fails as signed but passes as unsigned, and "-1" the
    // other way round.
    if (ok && fSigned && (v < -32768 || v > 32767))
        ok = false;
    if (ok && !fSigned && (v < 0 || v > 65535))
        ok = false;
    if (lpfTranslated)
        *lpfTranslated = ok;
    // A failure also returns 0, so only lpfTranslated tells it from a real zero.
    return ok ? UINT(v) : 0;
}

LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam,
                                  LPARAM lParam) {
    HWND c = GetDlgItem(hwndDlg, idDlgItem);
    return c ? sendMessage(c, uMsg, wParam, lParam) : 0;
}

void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck) {
    SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, uCheck, 0);
}

void WINAPI CheckRadioButton(HWND hwndDlg, int idFirstButton, int idLastButton, int idCheckButton) {
    // Both ends are included. An idCheckButton outside the range leaves every button in it
    // cleared.
    for (int id = idFirstButton; id <= idLastButton; ++id)
        SendDlgItemMessage(hwndDlg, id, BM_SETCHECK, id == idCheckButton, 0);
}

UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton) {
    return UINT(SendDlgItemMessage(hwndDlg, idButton, BM_GETCHECK, 0, 0));
}

// Dialog base units on VGA: 8 pixels across, 16 down.
DWORD WINAPI GetDialogBaseUnits(void) {
    return DWORD(MAKELONG(8, 16));
}

void WINAPI MapDialogRect(HWND hwndDlg, RECT FAR* lprc) {
    DialogInfo* d = dialogInfo(hwndDlg);
    if (!lprc)
        return;
    int bx = d ? d->baseX : 8, by = d ? d->baseY : 16;
    // Multiplied before dividing to keep precision: 10 units at a base of 8 give 80 / 4 = 20,
    // where 10 / 4 first would give 16.
    lprc->left = lprc->left * bx / 4;
    lprc->right = lprc->right * bx / 4;
    lprc->top = lprc->top * by / 8;
    lprc->bottom = lprc->bottom * by / 8;
}

} // extern "C"
