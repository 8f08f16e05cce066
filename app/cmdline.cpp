/*
 * cmdline.cpp - the start point on Orvo's command line.
 *
 * No window calls: only lstr* and sscanf.
 */
#include <windows.h>
#include <stdio.h>
#include "helpers.h"

/* A Windows 3.1 program's command line is a DOS command tail: at most 127
 * characters. */
#define CMDLINE_SCAN_SIZE 128

void ScanCommandLine(LPCSTR lpszCmdLine, LPSTR lpszCopy, int cbCopy, WORD FAR* pwX, WORD FAR* pwY) {
    // sscanf reads near text with the small data models, so it scans a
    // local copy, as it would scan a copy in the data segment.
    char szScan[CMDLINE_SCAN_SIZE];
    // %u stores an unsigned int: 16 bits on the 16-bit compiler, wider
    // elsewhere. The numbers go through these and are then kept as 16-bit
    // words, so a number above 65535 wraps as it would with 16 bits. Each
    // starts from the caller's value, because a conversion that fails
    // stores nothing.
    unsigned int uX = *pwX;
    unsigned int uY = *pwY;

    if (lpszCmdLine == NULL)
        lpszCmdLine = "";

    // The caller's copy takes at most cbCopy - 1 characters; nothing is
    // written past it. The scan reads up to CMDLINE_SCAN_SIZE - 1
    // characters, the whole of any command line Windows can give, so a
    // line too long for the caller's copy (padding, trailing words) still
    // gives the point that its leading numbers name: a number is never
    // read from a text cut short at cbCopy. For a line that fits, both
    // copies are the same text.
    lstrcpyn(lpszCopy, lpszCmdLine, cbCopy);
    if (lpszCopy[0] == '\0')
        return;
    lstrcpyn(szScan, lpszCmdLine, CMDLINE_SCAN_SIZE);

    // The count of converted fields is not needed: a missing or malformed
    // number simply leaves its value alone.
    sscanf(szScan, "%u %u", &uX, &uY);
    *pwX = (WORD)uX;
    *pwY = (WORD)uY;
}
