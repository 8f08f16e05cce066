/*
 * rundlg.cpp - the Run Program dialog (VadavIruze): any program chosen
 * with the Open dialog, started with parameters, normally or minimized.
 */
#include <windows.h>
#include <commdlg.h>
#include <string.h>
#include "orvo.h"

/* The Filename button: each press starts over from an empty spawnCommand,
 * and its outcome alone decides whether Run is usable. */
static void ChooseRunFile(HWND hDlg) {
    OPENFILENAME ofn;
    char szFilter[FILTER_SIZE];
    char szWinDir[PATH_SIZE];
    char szTitle[PATH_SIZE];

    memset(&ofn, 0, sizeof(ofn));

    // Zero-filled first, so the list always ends in its double NUL.
    memset(szFilter, 0, sizeof(szFilter));
    LoadString(appInstance, IDS_PROGRAMFILTER, szFilter, FILTER_SIZE);
    SplitFilterText(szFilter);

    GetWindowsDirectory(szWinDir, PATH_SIZE - 1);
    spawnCommand[0] = '\0';

    ofn.lStructSize = OPENFILENAME_SIZE;
    ofn.hwndOwner = hDlg;
    ofn.hInstance = 0;
    ofn.lpstrFilter = szFilter;
    ofn.lpstrCustomFilter = NULL;
    ofn.nMaxCustFilter = 0;
    ofn.nFilterIndex = 1; // "Programs"
    ofn.lpstrFile = spawnCommand;
    ofn.nMaxFile = OPENFILE_SIZE;
    ofn.lpstrFileTitle = szTitle;
    ofn.nMaxFileTitle = PATH_SIZE - 1;
    ofn.lpstrInitialDir = szWinDir;
    ofn.lpstrTitle = "Choose Filename";
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    if (GetOpenFileName(&ofn)) {
        EnableWindow(GetDlgItem(hDlg, IDOK), TRUE);
        SetDlgItemText(hDlg, IDD_RUNFILE, szTitle); // spawnCommand holds the full path
    } else {
        EnableWindow(GetDlgItem(hDlg, IDOK), FALSE);
        SetDlgItemText(hDlg, IDD_RUNFILE, "");
    }
}

/* Run: ends the program, then starts the chosen program with the
 * parameters. */
static void RunChosenFile(HWND hDlg) {
    char szParams[RUN_PARAMS_SIZE];
    UINT uShow;

    // Run is usable only once a file has been chosen. The Enter key can
    // still send IDOK while it is disabled (the dialog has no default
    // button); spawnCommand may then be empty or an earlier opening's
    // path, and is not run.
    if (!IsWindowEnabled(GetDlgItem(hDlg, IDOK)))
        return;

    GetDlgItemText(hDlg, IDD_RUNPARAMS, szParams, RUN_PARAMS_SIZE);
    JoinRunCommand(spawnCommand, SPAWN_COMMAND_SIZE, szParams);

    // The check box is read before HideAndQuit, which destroys the dialog
    // and its controls with the main window.
    uShow = IsDlgButtonChecked(hDlg, IDD_RUNMINIMIZED) != 0 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;

    HideAndQuit(hDlg);
    WinExec(spawnCommand, uShow);
    EndDialog(hDlg, 1);
}

/****************************************************************************
 * RunMsgProc (exported as RUNMSGPROC)
 *
 * TRUE for WM_INITDIALOG, WM_COMMAND and WM_CLOSE, FALSE for the rest.
 ****************************************************************************/
BOOL FAR PASCAL RunMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    UNREFERENCED_PARAMETER(lParam);

    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessage(hDlg, IDD_RUNPARAMS, EM_LIMITTEXT, RUN_PARAMS_SIZE - 1, 0L);
            CenterOverParent(hDlg);
            return TRUE; // the focus goes to the Filename button

        case WM_COMMAND:
            switch (wParam) {
                case IDD_RUNFILE: ChooseRunFile(hDlg); break;
                case IDOK: RunChosenFile(hDlg); break;
                case IDCANCEL:
                    EndDialog(hDlg, 0); // spawnCommand is left as it is
                    break;
            }
            return TRUE;

        case WM_CLOSE: PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0L); return TRUE;
    }
    return FALSE;
}
