/*
 * tasktable.cpp - collects the switchable windows into TaskTable, once,
 * at start-up, and brings a task of the table to the top.
 */
#include <windows.h>
#include "orvo.h"

/* A word of the system's own window data, outside the documented
 * indexes (0xFFCA as a 16-bit index). It is read as it is; a window for
 * which it is non-zero is not switchable and is left out. */
#define GWW_NOSWITCH (-54)

void BuildTaskTable(void) {
    FARPROC lpEnum;

    lpEnum = MakeProcInstance(PROCADDR(GetWndMsgProc), appInstance);
    EnumWindows(lpEnum, 0L);
    FreeProcInstance(lpEnum);
}

/****************************************************************************
 * GetWndMsgProc (exported as GETWNDMSGPROC)
 *
 * Called by EnumWindows for each top-level window, topmost first. The
 * tests run in this order, and the first one that decides ends the call;
 * the title is asked for only of a window that passed the others.
 * Returns non-zero to go on, 0 to end the enumeration.
 ****************************************************************************/
BOOL FAR PASCAL GetWndMsgProc(HWND hWnd, LPARAM lParam) {
    char szTitle[TASK_TITLE_SIZE];
    short i;

    UNREFERENCED_PARAMETER(lParam);

    if (hWnd == 0)
        return FALSE;
    if (!IsWindowVisible(hWnd))
        return TRUE;
    if (GetWindowWord(hWnd, GWW_NOSWITCH) != 0)
        return TRUE;
    if (GetParent(hWnd) != 0)
        return TRUE;
    for (i = 0; i < taskCount; i++) {
        if (TaskTable[i].window == hWnd)
            return TRUE;
    }

    // At most 60 characters and the NUL.
    szTitle[0] = '\0';
    GetWindowText(hWnd, szTitle, TASK_TITLE_SIZE - 1);
    if (szTitle[0] == '\0')
        return TRUE;

    // The enumeration ends as soon as the table is full (below), so it
    // holds the first MAX_TASKS qualifying windows; should it be called
    // once more all the same, nothing is written past the last row.
    if (taskCount >= MAX_TASKS)
        return FALSE;
    lstrcpy(TaskTable[taskCount].title, szTitle);
    TaskTable[taskCount].window = hWnd;
    taskCount++;
    return taskCount < MAX_TASKS;
}

/* Brings a task's last active popup, or the task window itself, to the
 * top of the Z-order and shows it, leaving its position and size alone. */
HWND RaiseTaskPopup(HWND hTask) {
    HWND hPopup;

    hPopup = GetLastActivePopup(hTask);
    SetWindowPos(hPopup, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    return hPopup;
}
