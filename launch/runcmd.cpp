/*
 * runcmd.cpp - the command line that Run Program starts.
 *
 * No window calls: only lstr*.
 */
#include <windows.h>
#include "helpers.h"

void JoinRunCommand(LPSTR lpszCommand, int cbCommand, LPCSTR lpszParams) {
    // Without parameters the command line is the path alone, with no
    // blank behind it. spawnCommand is sized for the longest path and
    // parameters, so nothing is cut there; with a smaller buffer the join
    // stops at its end, and is left out when not even the blank and one
    // character of the parameters would fit.
    if (lpszParams[0] == '\0')
        return;
    if (lstrlen(lpszCommand) + 2 > cbCommand - 1)
        return;
    AppendText(lpszCommand, cbCommand, " ");
    AppendText(lpszCommand, cbCommand, lpszParams);
}
