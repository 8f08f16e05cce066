/*
 * tasklist.cpp - the task list dialog: six rows of TaskTable beside a
 * scroll bar, the buttons that switch to or close a task, and the way to
 * the other dialogs and out of Windows. The system-menu boxes beside the
 * rows are in sysmenu.cpp.
 */
#include <windows.h>
#include <time.h>
#include "orvo.h"

/* Places the list, hides the rows without a task, fits the titles, and
 * sets the caption, the scroll bar and the row labels. */
static void InitTaskList(HWND hDlg) {
    RECT rc;
    HWND hScroll;
    short w;
    short h;
    short cxDesktop = 0;
    short cyDesktop = 0;
    short cyCaption = 0;
    short x;
    short y;
    short i;

    // At the command-line point, or centred on the desktop; the size
    // stays as the template made it.
    GetWindowRect(hDlg, &rc);
    w = (short)(rc.right - rc.left);
    h = (short)(rc.bottom - rc.top);
    if (startX == 0) {
        GetWindowRect(GetDesktopWindow(), &rc);
        cxDesktop = (short)(rc.right - rc.left);
        cyDesktop = (short)(rc.bottom - rc.top);
    } else {
        cyCaption = (short)GetSystemMetrics(SM_CYCAPTION);
    }
    PlaceTaskList(startX, startY, w, h, cxDesktop, cyDesktop, cyCaption, &x, &y);
    MoveWindow(hDlg, x, y, w, h, TRUE);

    // The first row button stays, even for an empty table.
    for (i = TASK_ROWS - 1; i >= 1 && i >= taskCount; i--)
        ShowWindow(GetDlgItem(hDlg, IDD_TASKROW0 + i), SW_HIDE);

    // The titles themselves are shortened: scrolling shows them so.
    FitButtonLabels(GetDlgItem(hDlg, IDD_TASKROW0), TaskTable[0].title, taskCount,
                    sizeof(TaskEntry));

    SetStatusCaption(hDlg);

    // With six tasks or fewer the range is empty or inverted; the scroll
    // bar is then disabled by FillTaskButtons.
    hScroll = GetDlgItem(hDlg, IDD_TASKSCROLL);
    SetScrollRange(hScroll, SB_CTL, 0, taskCount - TASK_ROWS, FALSE);
    SetScrollPos(hScroll, SB_CTL, 0, TRUE);

    topRow = 0;
    FillTaskButtons(hDlg);
}

/* Sets the caption to the free resources, the free memory and the local
 * date and time, once, when the list comes up. */
void SetStatusCaption(HWND hDlg) {
    char szCaption[CAPTION_SIZE];
    UINT uResources;
    DWORD dwFree;
    time_t tNow;

    uResources = GetFreeSystemResources(GFSR_SYSTEMRESOURCES);
    dwFree = GetFreeSpace(0);
    time(&tNow);
    // localtime gives null when the time cannot be had: the caption then
    // ends after the memory.
    FormatStatusCaption(szCaption, CAPTION_SIZE, uResources, dwFree, localtime(&tNow));
    SetWindowText(hDlg, szCaption);
}

/* Puts the titles of the visible rows on the row buttons and enables the
 * scroll bar when there is more than one page. Buttons of rows without a
 * task keep their text; they are hidden, but for the first. */
void FillTaskButtons(HWND hDlg) {
    short i;

    // A full page from topRow, or, with fewer than six tasks (topRow is
    // then 0), as many rows as there are: never a row past the table.
    for (i = 0; i < TASK_ROWS && topRow + i < taskCount; i++)
        SetDlgItemText(hDlg, IDD_TASKROW0 + i, TaskTable[topRow + i].title);

    EnableWindow(GetDlgItem(hDlg, IDD_TASKSCROLL), taskCount > TASK_ROWS);
}

/* WM_VSCROLL: the line and page codes move the list; the thumb does not.
 * Returns FALSE for the codes it leaves to the dialog manager. */
static BOOL ScrollTaskList(HWND hDlg, UINT uCode) {
    BOOL fApplied;

    if (!ScrollTopRow(uCode, taskCount, &topRow, &fApplied))
        return FALSE;
    if (fApplied)
        FillTaskButtons(hDlg);
    SetScrollPos(GetDlgItem(hDlg, IDD_TASKSCROLL), SB_CTL, topRow, TRUE);
    return TRUE;
}

/* A row button: switch to the row's task, or close it when Control is
 * held. The program ends first. */
static void TaskRowChosen(HWND hDlg, short nRow) {
    HWND hTask;
    HWND hPopup;
    short nKeyState;

    HideAndQuit(hDlg);

    // The first button of an empty table holds no task: ending the
    // program is all it does.
    if (topRow + nRow >= taskCount)
        return;
    hTask = TaskTable[topRow + nRow].window;

    // Down, whatever the toggle state: -128 or -127 as a 16-bit value.
    nKeyState = (short)GetKeyState(VK_CONTROL);
    if (nKeyState == -128 || nKeyState == -127) {
        RaiseTaskPopup(hTask);
        PostMessage(hTask, WM_CLOSE, 0, 0L);
        return;
    }

    if (topRow == 0 && nRow == 0) {
        // The task that was topmost when the table was built: it keeps its
        // place in the Z-order, and is only brought back from an icon.
        hPopup = GetLastActivePopup(hTask);
        if (IsIconic(hPopup)) {
            ShowWindow(hPopup, SW_RESTORE);
            ShowWindow(hPopup, SW_SHOW);
        }
        return;
    }

    hPopup = RaiseTaskPopup(hTask);
    if (IsIconic(hPopup))
        ShowWindow(hPopup, SW_RESTORE);
}

/* WM_COMMAND from the dialog's buttons (and Cancel from WM_CLOSE). Any
 * notification counts as a click. */
static void TaskListCommand(HWND hDlg, WPARAM wId) {
    switch (wId) {
        case IDCANCEL:
            EndDialog(hDlg, 0); // the main window then closes itself
            break;
        case IDD_RUVIREDID: RunModalDialog(hDlg, TEMPLATE_TOOLS, PROCADDR(ToolsMsgProc)); break;
        case IDD_DESKTOP: RunModalDialog(hDlg, TEMPLATE_DESKTOP, PROCADDR(DesktopMsgProc)); break;
        case IDD_VADAVIRUZE: RunModalDialog(hDlg, TEMPLATE_RUN, PROCADDR(RunMsgProc)); break;
        case IDD_EXITWINDOWS:
            HideAndQuit(hDlg);
            ExitWindows(0, 0);
            break;
        case IDD_RESTARTWINDOWS:
            HideAndQuit(hDlg);
            ExitWindows(EW_RESTARTWINDOWS, 0);
            break;
        default:
            if (wId >= IDD_TASKROW0 && wId < IDD_TASKROW0 + TASK_ROWS)
                TaskRowChosen(hDlg, (short)(wId - IDD_TASKROW0));
            break;
    }
}

/****************************************************************************
 * TasksMsgProc (exported as TASKSMSGPROC)
 *
 * The task list dialog. Returns TRUE for the messages it handles and
 * FALSE for the rest, also for the scroll codes it does not use.
 ****************************************************************************/
BOOL FAR PASCAL TasksMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: InitTaskList(hDlg); return TRUE; // the dialog manager sets the focus

        case WM_VSCROLL: return ScrollTaskList(hDlg, wParam);

        case WM_COMMAND:
            // The buttons, Cancel from WM_CLOSE, and Enter with no push
            // button focused (IDOK, which does nothing). A command chosen
            // from a task's system menu comes with lParam 0 too, as Enter's
            // IDOK does; OpenTaskMenu takes it from the queue itself, so
            // none comes here.
            TaskListCommand(hDlg, wParam);
            return TRUE;

        case WM_CLOSE: PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0L); return TRUE;

        case WM_PAINT: PaintMenuBoxes(hDlg); return TRUE;

        case WM_LBUTTONDOWN: OpenTaskMenu(hDlg, lParam); return TRUE;

        case WM_LBUTTONDBLCLK: CloseTaskFromBox(hDlg, lParam); return TRUE;

        case WM_MENUSELECT: TaskMenuClosed(lParam); return TRUE;
    }
    return FALSE;
}
