/*
 * sysmenu.cpp - the system-menu boxes left of the task list's rows: a
 * click opens the task's own system menu, a chosen command goes to the
 * task, a double-click closes it.
 */
/* The system bitmaps (OBM_CLOSE) are declared only on request. */
#define OEMRESOURCE
#include <windows.h>
#include "orvo.h"

/* Which window-state items of a task's system menu are usable, by the
 * state of the task window itself; applied in this order. */
#define STATE_ICONIC 0
#define STATE_ZOOMED 1
#define STATE_NORMAL 2

typedef struct tagMENUITEMSTATE {
    UINT idItem;
    UINT uFlags[3]; /* by STATE_ICONIC, STATE_ZOOMED, STATE_NORMAL */
} MENUITEMSTATE;

static const MENUITEMSTATE taskMenuStates[] = {
    {SC_RESTORE, {MF_ENABLED, MF_ENABLED, MF_GRAYED}},
    {SC_MOVE, {MF_GRAYED, MF_GRAYED, MF_ENABLED}},
    {SC_SIZE, {MF_GRAYED, MF_GRAYED, MF_ENABLED}},
    {SC_MINIMIZE, {MF_GRAYED, MF_ENABLED, MF_ENABLED}},
    {SC_MAXIMIZE, {MF_ENABLED, MF_GRAYED, MF_ENABLED}},
};

#define TASK_MENU_STATES (sizeof(taskMenuStates) / sizeof(taskMenuStates[0]))

/* The row of the box under a mouse message's point that has a task, or
 * -1. The row on the screen is compared with taskCount: a scrolled list
 * always shows six tasks. */
static short TaskBoxAt(LPARAM lParam) {
    short nRow;

    nRow = HitTestMenuBox((short)LOWORD(lParam), (short)HIWORD(lParam));
    if (nRow < 0 || nRow >= taskCount)
        return -1;
    return nRow;
}

/* WM_PAINT: a box for each of the first min(6, taskCount) rows, whatever
 * topRow is, copied from the system bitmap OBM_CLOSE. The bitmap is
 * loaded and released on every paint. */
void PaintMenuBoxes(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc;
    HDC hdcMem;
    HBITMAP hbm;
    HGDIOBJ hOld;
    short i;

    hdc = BeginPaint(hDlg, &ps);
    SetMapMode(hdc, MM_TEXT);

    hbm = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
    hdcMem = CreateCompatibleDC(hdc);
    hOld = SelectObject(hdcMem, hbm);
    for (i = 0; i < TASK_ROWS && i < taskCount; i++) {
        BitBlt(hdc, MENUBOX_X, MENUBOX_Y0 + MENUBOX_STEP * i, MENUBOX_SIZE, MENUBOX_SIZE, hdcMem,
               MENUBOX_BITMAPX, 0, SRCCOPY);
    }
    SelectObject(hdcMem, hOld);
    DeleteObject(hbm);
    DeleteDC(hdcMem);

    EndPaint(hDlg, &ps);
}

/* A command chosen from the task's system menu, passed on to the task
 * window itself, any identifier but IDCANCEL, which is the list's own
 * Cancel. */
static void PassMenuCommand(HWND hDlg, WPARAM wCommand) {
    HWND hTask;

    HideAndQuit(hDlg);

    // Without a task no menu can have been opened: nothing to pass on.
    if (menuTaskIndex >= taskCount)
        return;
    hTask = TaskTable[menuTaskIndex].window;
    RaiseTaskPopup(hTask);
    PostMessage(hTask, WM_SYSCOMMAND, wCommand, 0L);
}

/* WM_LBUTTONDOWN: opens the system menu of the task whose box was hit,
 * with its window-state items set to the task's state and "Switch To"
 * grayed while the menu is open. The dialog owns the menu, so the chosen
 * command comes back to it, posted as WM_COMMAND (id, 0) before
 * TrackPopupMenu returns. It is taken from the queue here: the dialog
 * manager's IDOK for Enter comes with lParam 0 too, and must not be taken
 * for a command. */
void OpenTaskMenu(HWND hDlg, LPARAM lParam) {
    MSG msg;
    POINT pt;
    HWND hTask;
    short nRow;
    short nState;
    UINT i;

    nRow = TaskBoxAt(lParam);
    if (nRow < 0)
        return;

    menuTaskIndex = (short)(topRow + nRow);
    hTask = TaskTable[menuTaskIndex].window;
    menuHandle = GetSystemMenu(hTask, FALSE);
    EnableMenuItem(menuHandle, SC_TASKLIST, MF_BYCOMMAND | MF_GRAYED);

    if (IsIconic(hTask))
        nState = STATE_ICONIC;
    else if (IsZoomed(hTask))
        nState = STATE_ZOOMED;
    else
        nState = STATE_NORMAL;
    for (i = 0; i < TASK_MENU_STATES; i++) {
        EnableMenuItem(menuHandle, taskMenuStates[i].idItem,
                       MF_BYCOMMAND | taskMenuStates[i].uFlags[nState]);
    }

    GetMenuBoxPoint(nRow, &pt);
    ClientToScreen(hDlg, &pt);
    TrackPopupMenu(menuHandle, 0, pt.x, pt.y, 0, hDlg, NULL);

    // Nothing is posted when the menu was dismissed. Identifier 2 (a
    // task's own item, or Cancel posted by WM_CLOSE meanwhile) stays the
    // list's own Cancel, and goes to the dialog as any WM_COMMAND does.
    if (!PeekMessage(&msg, hDlg, WM_COMMAND, WM_COMMAND, PM_REMOVE | PM_NOYIELD))
        return;
    if (msg.lParam == 0 && msg.wParam != IDCANCEL)
        PassMenuCommand(hDlg, msg.wParam);
    else
        DispatchMessage(&msg);
}

/* WM_MENUSELECT: flags 0xFFFF with no menu mean the menu has closed,
 * chosen or not; "Switch To" is usable again. */
void TaskMenuClosed(LPARAM lParam) {
    if (LOWORD(lParam) == 0xFFFF && HIWORD(lParam) == 0)
        EnableMenuItem(menuHandle, SC_TASKLIST, MF_BYCOMMAND | MF_ENABLED);
}

/* WM_LBUTTONDBLCLK: closes the task whose box was double-clicked. */
void CloseTaskFromBox(HWND hDlg, LPARAM lParam) {
    HWND hTask;
    short nRow;

    nRow = TaskBoxAt(lParam);
    if (nRow < 0)
        return;

    menuTaskIndex = (short)(topRow + nRow);
    HideAndQuit(hDlg);
    hTask = TaskTable[menuTaskIndex].window;
    RaiseTaskPopup(hTask);
    PostMessage(hTask, WM_CLOSE, 0, 0L);
}
