/*
 * textutil.cpp - bounded work on NUL-terminated byte strings.
 *
 * No window calls: only the lstr* functions.
 */
#include <windows.h>
#include "helpers.h"

int FindChar(LPCSTR lpsz, char ch) {
    int i;

    for (i = 0; lpsz[i] != '\0'; i++) {
        if (lpsz[i] == ch)
            return i;
    }
    return -1;
}

BOOL AppendText(LPSTR lpszDest, int cbDest, LPCSTR lpszSrc) {
    int cchDest = lstrlen(lpszDest);
    int cchSrc = lstrlen(lpszSrc);
    int cchRoom = cbDest - 1 - cchDest;

    if (cchRoom <= 0)
        return cchSrc == 0;
    // lstrcpyn copies at most cchRoom characters and always ends the text.
    lstrcpyn(lpszDest + cchDest, lpszSrc, cchRoom + 1);
    return cchSrc <= cchRoom;
}

void CutAtChar(LPSTR lpsz, char ch) {
    int i = FindChar(lpsz, ch);

    if (i >= 0)
        lpsz[i] = '\0';
}

BOOL CutAtLastBackslash(LPSTR lpszPath) {
    int i = lstrlen(lpszPath);

    while (i > 0) {
        i--;
        if (lpszPath[i] == '\\') {
            lpszPath[i] = '\0';
            return TRUE;
        }
    }
    return FALSE;
}

void SplitFilterText(LPSTR lpszFilter) {
    // Each "|" becomes the NUL that ends a description or a pattern. The
    // walk only looks ahead of what it has changed, so it still stops at
    // the text's own NUL, which then ends the list as its second NUL.
    for (; *lpszFilter != '\0'; lpszFilter++) {
        if (*lpszFilter == '|')
            *lpszFilter = '\0';
    }
}
