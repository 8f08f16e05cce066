/*
 * dialogs.cpp - what every dialog of Orvo shares: opening a nested modal
 * dialog, placing it over its parent, and ending the program before an
 * action.
 */
#include <windows.h>
#include "orvo.h"

/* Runs the modal dialog lpszTemplate owned by hOwner, through a procedure
 * instance of lpfnDialog that lives only as long as the dialog. Returns
 * DialogBox's result, which no caller needs. */
int RunModalDialog(HWND hOwner, LPCSTR lpszTemplate, FARPROC lpfnDialog) {
    FARPROC lpProc;
    int nResult;

    lpProc = MakeProcInstance(lpfnDialog, appInstance);
    nResult = DialogBox(appInstance, lpszTemplate, hOwner, lpProc);
    FreeProcInstance(lpProc);
    return nResult;
}

/* Called by a dialog before it carries out an action that leaves the
 * program. The message is sent, not posted: when it returns the main
 * window is destroyed, and with it every dialog, and the quit message is
 * waiting. The caller's action then runs with the program's windows gone,
 * so it must not read the dialog's controls any more. */
void HideAndQuit(HWND hDlg) {
    ShowWindow(hDlg, SW_HIDE);
    SendMessage(mainWindow, WM_CLOSE, 0, 0L);
}

/* Centres a nested dialog over its parent's client area, during
 * WM_INITDIALOG. Signed 16-bit arithmetic, halving toward zero; the
 * dialog is not kept on the screen. */
void CenterOverParent(HWND hDlg) {
    RECT rcDlg;
    RECT rcParent;
    POINT ptCentre;
    HWND hParent;
    short w;
    short h;

    GetWindowRect(hDlg, &rcDlg);
    w = (short)(rcDlg.right - rcDlg.left);
    h = (short)(rcDlg.bottom - rcDlg.top);

    hParent = GetParent(hDlg);
    GetClientRect(hParent, &rcParent);
    ptCentre.x = (short)((short)(rcParent.right - rcParent.left) / 2);
    ptCentre.y = (short)((short)(rcParent.bottom - rcParent.top) / 2);
    ClientToScreen(hParent, &ptCentre);

    MoveWindow(hDlg, (short)(ptCentre.x - w / 2), (short)(ptCentre.y - h / 2), w, h, FALSE);
}
