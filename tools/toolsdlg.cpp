/*
 * toolsdlg.cpp - the RuvirEdids dialog: ten tool buttons that start their
 * tool (Use mode) or open Tool Setup for it (Setup mode).
 */
#include <windows.h>
#include "orvo.h"

/* Fits all ten names, empty ones included, to the tool buttons; they all
 * have the size of the first. The names in ToolTable are shortened
 * themselves; a save writes only its own tool, so WIN.INI keeps the
 * other names as they were stored. */
static void FitToolNames(HWND hDlg) {
    FitButtonLabels(GetDlgItem(hDlg, IDD_TOOL0), toolNames[0], MAX_TOOLS, TOOL_NAME_SIZE);
}

/* Enables the buttons of the tools with a name (Use mode), or all ten
 * (Setup mode), so that an empty tool can be set up. */
static void EnableToolButtons(HWND hDlg, BOOL fAll) {
    WORD i;

    for (i = 0; i < MAX_TOOLS; i++)
        EnableWindow(GetDlgItem(hDlg, IDD_TOOL0 + i), fAll || toolNames[i][0] != '\0');
}

/* A tool button. Use mode ends the program and starts the tool; Setup mode
 * edits the tool and shows its name as it now stands. */
static void ToolChosen(HWND hDlg, WORD wTool) {
    if (IsDlgButtonChecked(hDlg, IDD_USETOOLS) != 0) {
        HideAndQuit(hDlg);
        WinExec(toolCommands[wTool], toolMinimized[wTool] != 0 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
        return;
    }

    currentTool = wTool;
    RunModalDialog(hDlg, TEMPLATE_TOOLSETUP, PROCADDR(ToolSetupMsgProc));
    FitToolNames(hDlg);
    SetDlgItemText(hDlg, IDD_TOOL0 + currentTool, toolNames[currentTool]);
}

/****************************************************************************
 * ToolsMsgProc (exported as TOOLSMSGPROC)
 *
 * TRUE for WM_INITDIALOG, WM_COMMAND and WM_CLOSE, FALSE for the rest.
 * OK and Cancel save nothing: only Tool Setup writes the tools.
 ****************************************************************************/
BOOL FAR PASCAL ToolsMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    WORD i;

    UNREFERENCED_PARAMETER(lParam);

    switch (message) {
        case WM_INITDIALOG:
            // Every opening starts from what WIN.INI holds now.
            ReadTools();
            FitToolNames(hDlg);
            CheckDlgButton(hDlg, IDD_USETOOLS, 1);
            for (i = 0; i < MAX_TOOLS; i++) {
                if (toolNames[i][0] != '\0')
                    SetDlgItemText(hDlg, IDD_TOOL0 + i, toolNames[i]);
                else
                    EnableWindow(GetDlgItem(hDlg, IDD_TOOL0 + i), FALSE);
            }
            CenterOverParent(hDlg);
            return TRUE;

        case WM_COMMAND:
            switch (wParam) {
                case IDOK: EndDialog(hDlg, 1); break;
                case IDCANCEL: EndDialog(hDlg, 0); break;
                case IDD_USETOOLS: EnableToolButtons(hDlg, FALSE); break;
                case IDD_SETUPTOOLS: EnableToolButtons(hDlg, TRUE); break;
                default:
                    if (wParam >= IDD_TOOL0 && wParam < IDD_TOOL0 + MAX_TOOLS)
                        ToolChosen(hDlg, (WORD)(wParam - IDD_TOOL0));
                    break;
            }
            return TRUE;

        case WM_CLOSE: PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0L); return TRUE;
    }
    return FALSE;
}
