/*
 * scroll.cpp - how the task list's scroll codes move its first row.
 *
 * No window calls.
 */
#include <windows.h>
#include "helpers.h"

BOOL ScrollTopRow(UINT uCode, short nTasks, short FAR* pTopRow, BOOL FAR* pfApplied) {
    short nTop = *pTopRow;
    short nLast = (short)(nTasks - TASK_ROWS); // the last full page starts here

    *pfApplied = FALSE;
    if (uCode != SB_LINEUP && uCode != SB_LINEDOWN && uCode != SB_PAGEUP && uCode != SB_PAGEDOWN)
        return FALSE;

    // With six tasks or fewer everything is on the first page and the
    // scroll bar is disabled. A request that arrives all the same leaves
    // the list where it is: the page-down rule below would otherwise move
    // the first row before the table's start.
    if (nTasks <= TASK_ROWS)
        return TRUE;

    // Each code applies the first of its rules whose condition holds.
    switch (uCode) {
        case SB_LINEUP:
            if (nTop > 0) {
                *pTopRow = (short)(nTop - 1);
                *pfApplied = TRUE;
            }
            break;
        case SB_LINEDOWN:
            if (nTop < nLast) {
                *pTopRow = (short)(nTop + 1);
                *pfApplied = TRUE;
            }
            break;
        case SB_PAGEUP:
            if (nTop >= 2 * TASK_ROWS) {
                *pTopRow = (short)(nTop - TASK_ROWS);
                *pfApplied = TRUE;
            } else if (nTop > 0) {
                *pTopRow = 0;
                *pfApplied = TRUE;
            }
            break;
        case SB_PAGEDOWN:
            if (nTop + 2 * TASK_ROWS <= nTasks) {
                *pTopRow = (short)(nTop + TASK_ROWS);
                *pfApplied = TRUE;
            } else if (nTop < nTasks) {
                *pTopRow = nLast;
                *pfApplied = TRUE;
            }
            break;
    }
    return TRUE;
}
