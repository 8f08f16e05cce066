/*
 * fitlabel.cpp - shortens stored button labels until they fit their
 * button: the task titles and the tool names.
 */
#include <windows.h>
#include "orvo.h"

#define LABEL_MARGIN 20    /* pixels a label leaves free of its button's width */
#define LABEL_WORK_SIZE 64 /* holds a task title or a tool name */

/* Shortens nLabels labels, stored cbLabel bytes apart from lpLabels on, in
 * place: each loses characters from its end, with no mark added, until
 * its text extent in the button's display context is no wider than the
 * button less LABEL_MARGIN pixels. Nothing is selected into that context,
 * so its default font measures. */
void FitButtonLabels(HWND hButton, LPSTR lpLabels, short nLabels, UINT cbLabel) {
    char szWork[LABEL_WORK_SIZE];
    RECT rc;
    HDC hdc;
    LPSTR lpLabel;
    short cxAllowed;
    short i;
    int n;

    GetWindowRect(hButton, &rc);
    cxAllowed = (short)(rc.right - rc.left - LABEL_MARGIN);

    hdc = GetDC(hButton);
    for (i = 0; i < nLabels; i++) {
        lpLabel = lpLabels + (UINT)i * cbLabel;
        lstrcpyn(szWork, lpLabel, LABEL_WORK_SIZE);
        n = lstrlen(szWork);
        // The empty text always fits; stopping there also ends the loop
        // for a button narrower than the margin. The width is compared as
        // a long, so that neither a wide text nor a negative allowance
        // changes sign on the way.
        while (n > 0 && (LONG)LOWORD(GetTextExtent(hdc, szWork, n)) > (LONG)cxAllowed) {
            n--;
            szWork[n] = '\0';
        }
        lstrcpy(lpLabel, szWork);
    }
    ReleaseDC(hButton, hdc);
}
