/*
 * desktop.cpp - the Desktop Management dialog: arrange the icons,
 * minimize or restore every task, open the Control Panel's Color or
 * Desktop settings. Each action ends the program first.
 */
#include <windows.h>
#include "orvo.h"

/* Starts a Control Panel applet hidden and shows its settings window,
 * found by its caption, if it is there once WinExec returns. */
static void OpenControlPanel(LPCSTR lpszCommand, LPCSTR lpszCaption) {
    HWND hSettings;

    WinExec(lpszCommand, SW_HIDE);
    hSettings = FindWindow(NULL, lpszCaption);
    if (hSettings != 0)
        ShowWindow(hSettings, SW_SHOWNORMAL);
}

/****************************************************************************
 * DesktopMsgProc (DESKTOPMSGPROC, not exported)
 *
 * TRUE for WM_INITDIALOG, WM_COMMAND and WM_CLOSE, FALSE for the rest.
 * The tasks are those of TaskTable as collected at start-up; the system
 * commands are posted, so no task is waited for.
 ****************************************************************************/
BOOL FAR PASCAL DesktopMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    short i;

    UNREFERENCED_PARAMETER(lParam);

    switch (message) {
        case WM_INITDIALOG: CenterOverParent(hDlg); return TRUE; // the focus goes to Arrange Icons

        case WM_COMMAND:
            switch (wParam) {
                case IDD_ARRANGEICONS:
                    HideAndQuit(hDlg);
                    ArrangeIconicWindows(GetDesktopWindow());
                    break;
                case IDD_MINIMIZEALL:
                    // Bottom of the Z-order first, the topmost task last.
                    HideAndQuit(hDlg);
                    for (i = (short)(taskCount - 1); i >= 0; i--) {
                        if (!IsIconic(TaskTable[i].window))
                            PostMessage(TaskTable[i].window, WM_SYSCOMMAND, SC_MINIMIZE, 0L);
                    }
                    break;
                case IDD_RESTOREALL:
                    // Topmost task first.
                    HideAndQuit(hDlg);
                    for (i = 0; i < taskCount; i++) {
                        if (IsIconic(TaskTable[i].window))
                            PostMessage(TaskTable[i].window, WM_SYSCOMMAND, SC_RESTORE, 0L);
                    }
                    break;
                case IDD_SETUPCOLORS:
                    HideAndQuit(hDlg);
                    OpenControlPanel("control.exe color", "Color");
                    break;
                case IDD_SETUPDESKTOP:
                    HideAndQuit(hDlg);
                    OpenControlPanel("control.exe desktop", "Desktop");
                    break;
                case IDCANCEL:
                    // Exit, Esc and closing the dialog: back to the list.
                    EndDialog(hDlg, 0);
                    break;
            }
            return TRUE;

        case WM_CLOSE: PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0L); return TRUE;
    }
    return FALSE;
}
