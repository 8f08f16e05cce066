/*
 * cmdline.cpp - the start point on Orvo's command line.
 *
 * No window calls: only lstr* and sscanf.
 */
#include <windows.h>
#include <stdio.h>
#include "helpers.h"

void ScanCommandLine(LPCSTR lpszCmdLine, LPSTR lpszCopy, int cbCopy, WORD FAR* pwX, WORD FAR* pwY) {
    LPCSTR lpszScan;
    // sscanf's %u stores an unsigned int: 16 bits on the 16-bit compiler,
    // wider elsewhere. The numbers go through these and are then kept as
    // 16-bit words, so a number above 65535 wraps as it would with 16
    // bits. Each starts from the caller's value, because a conversion
    // that fails stores nothing.
    unsigned int uX = *pwX;
    unsigned int uY = *pwY;

    if (lpszCmdLine == NULL)
        lpszCmdLine = "";

    // The copy takes at most cbCopy - 1 characters; nothing is written
    // past it. A command line that fits is scanned from the copy. One that
    // was cut is scanned from the whole original instead, so that a number
    // is never read from a cut-off text: long command lines (padding,
    // trailing words) still give the point their leading numbers name.
    lstrcpyn(lpszCopy, lpszCmdLine, cbCopy);
    if (lpszCopy[0] == '\0')
        return;
    lpszScan = lstrlen(lpszCmdLine) < cbCopy ? (LPCSTR)lpszCopy : lpszCmdLine;

    // The count of converted fields is not needed: a missing or malformed
    // number simply leaves its value alone.
    sscanf(lpszScan, "%u %u", &uX, &uY);
    *pwX = (WORD)uX;
    *pwY = (WORD)uY;
}
