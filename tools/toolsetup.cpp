/*
 * toolsetup.cpp - the Tool Setup dialog: the name, program, parameters and
 * run-minimized flag of tool currentTool. OK stores the tool and writes
 * it to WIN.INI; Cancel changes nothing.
 */
#include <windows.h>
#include <commdlg.h>
#include <string.h>
#include "orvo.h"

/* Splits setupCommand at its first blank: the program's path stays, the
 * parameters go to setupParams. A path therefore holds no blank. Stored
 * parameters longer than the field (69 characters) keep their first 69;
 * Tool Setup itself never stores more. */
void SplitToolCommand(void) {
    SplitAtBlank(setupCommand, setupParams, SETUP_PARAMS_SIZE);
}

/* The Filename button: choose the program with the Open dialog, starting
 * in the current program's directory (or the Windows directory). */
static void ChooseToolFile(HWND hDlg) {
    OPENFILENAME ofn;
    char szFilter[FILTER_SIZE];
    char szTitle[PATH_SIZE];
    char szDir[PATH_SIZE];

    memset(&ofn, 0, sizeof(ofn));

    // Zero-filled first, so the list always ends in its double NUL.
    memset(szFilter, 0, sizeof(szFilter));
    LoadString(appInstance, IDS_PROGRAMFILTER, szFilter, FILTER_SIZE);
    SplitFilterText(szFilter);

    if (setupCommand[0] == '\0') {
        setupFileBuffer[0] = '\0';
        GetWindowsDirectory(szDir, PATH_SIZE - 1);
    } else {
        // The program's directory: its path less the last "\" and what
        // follows; D:\EDIT.EXE gives D:. A path without one starts in the
        // Windows directory, with the program's name offered.
        lstrcpyn(szDir, setupCommand, PATH_SIZE);
        if (!CutAtLastBackslash(szDir))
            GetWindowsDirectory(szDir, PATH_SIZE - 1);
        if (GetFileTitle(setupCommand, setupFileBuffer, FILETITLE_SIZE) != 0)
            setupFileBuffer[0] = '\0';
    }

    ofn.lStructSize = OPENFILENAME_SIZE;
    ofn.hwndOwner = hDlg;
    ofn.hInstance = 0;
    ofn.lpstrFilter = szFilter;
    ofn.lpstrCustomFilter = NULL;
    ofn.nMaxCustFilter = 0;
    ofn.nFilterIndex = 1; // "Programs"
    ofn.lpstrFile = setupFileBuffer;
    ofn.nMaxFile = OPENFILE_SIZE;
    ofn.lpstrFileTitle = szTitle;
    ofn.nMaxFileTitle = PATH_SIZE - 1;
    ofn.lpstrInitialDir = szDir;
    ofn.lpstrTitle = "Tool Filename";
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    if (!GetOpenFileName(&ofn))
        return;

    // The Open dialog may return a path of up to 254 characters. One that
    // does not fit the tool's command line with its blank is refused:
    // cutting it would name another file. The working program and the
    // button then stay as they were, as after a cancelled Open dialog.
    if (!ToolPathFits(setupFileBuffer, TOOL_COMMAND_SIZE))
        return;
    lstrcpy(setupCommand, setupFileBuffer);
    SetDlgItemText(hDlg, IDD_TOOLFILE, szTitle);
}

/* OK: reads the fields, makes a name from the program when none was
 * given, composes the command line and stores and writes the tools. */
static void SaveTool(HWND hDlg) {
    GetDlgItemText(hDlg, IDD_TOOLNAME, setupName, TOOL_NAME_SIZE);
    GetDlgItemText(hDlg, IDD_TOOLPARAMS, setupParams, SETUP_PARAMS_SIZE);
    toolMinimized[currentTool] = (WORD)IsDlgButtonChecked(hDlg, IDD_TOOLMINIMIZED);

    // No name: the program's file title without its extension, EDIT for
    // D:\APPS\EDIT.EXE. Without a program the name stays empty.
    if (setupName[0] == '\0') {
        if (GetFileTitle(setupCommand, setupName, FILETITLE_SIZE) == 0)
            CutAtChar(setupName, '.');
        else
            setupName[0] = '\0';
    }

    // The path, always one blank, and the parameters. A path read from
    // WIN.INI may leave too little room for all of them: the command line
    // is then cut at its 199th character rather than overrun.
    ComposeToolCommand(setupCommand, TOOL_COMMAND_SIZE, setupParams);

    lstrcpy(toolNames[currentTool], setupName);
    lstrcpy(toolCommands[currentTool], setupCommand);
    WriteTool(currentTool);
}

/****************************************************************************
 * ToolSetupMsgProc (exported as TOOLSETUPMSGPROC)
 *
 * TRUE for WM_INITDIALOG, WM_COMMAND and WM_CLOSE, FALSE for the rest.
 ****************************************************************************/
BOOL FAR PASCAL ToolSetupMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    char szTitle[FILETITLE_SIZE];

    UNREFERENCED_PARAMETER(lParam);

    switch (message) {
        case WM_INITDIALOG:
            // The working copy of the tool, its name as fitted to its button.
            lstrcpy(setupCommand, toolCommands[currentTool]);
            lstrcpy(setupName, toolNames[currentTool]);
            setupMinimized = toolMinimized[currentTool];
            SplitToolCommand();

            SetDlgItemText(hDlg, IDD_TOOLNAME, setupName);
            SetDlgItemText(hDlg, IDD_TOOLPARAMS, setupParams);
            SendDlgItemMessage(hDlg, IDD_TOOLPARAMS, EM_LIMITTEXT, SETUP_PARAMS_SIZE - 1, 0L);
            if (GetFileTitle(setupCommand, szTitle, FILETITLE_SIZE) == 0)
                SetDlgItemText(hDlg, IDD_TOOLFILE, szTitle);
            else
                SetDlgItemText(hDlg, IDD_TOOLFILE, "");
            CheckDlgButton(hDlg, IDD_TOOLMINIMIZED, setupMinimized);
            CenterOverParent(hDlg);
            return TRUE;

        case WM_COMMAND:
            switch (wParam) {
                case IDD_TOOLFILE: ChooseToolFile(hDlg); break;
                case IDOK:
                    SaveTool(hDlg);
                    EndDialog(hDlg, 1);
                    break;
                case IDCANCEL:
                    // Nothing is stored, also when a file was chosen.
                    EndDialog(hDlg, 0);
                    break;
            }
            return TRUE;

        case WM_CLOSE: PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0L); return TRUE;
    }
    return FALSE;
}
