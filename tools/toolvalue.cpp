/*
 * toolvalue.cpp - a tool's WIN.INI value, its key, and the composition of
 * its command line.
 *
 * No window calls: only lstr* and sprintf.
 */
#include <windows.h>
#include <stdio.h>
#include "helpers.h"

#define TOOL_KEY_PREFIX "Tool"
#define MINIMIZED_MARK ':' /* directly before the first comma: run minimized */
#define COMMAND_MARK ','   /* the first comma ends the name part */

void MakeToolKey(LPSTR lpszKey, WORD wTool) {
    // At most five digits: "Tool65535" and its NUL fill TOOL_KEY_SIZE.
    // Formatted near, as sprintf needs with the small data models.
    char szKey[TOOL_KEY_SIZE];

    sprintf(szKey, TOOL_KEY_PREFIX "%u", (unsigned int)wTool);
    lstrcpy(lpszKey, szKey);
}

// format: Name[:],Command
//   Name     the tool's name, the label of its button
//   :        present when the tool runs minimized
//   Command  the command line, to the end of the value; it may hold
//            commas and colons of its own
// A tool without a name is written as the empty value; its command line
// and flag are not stored.
void FormatToolValue(LPSTR lpszValue, int cbValue, LPCSTR lpszName, LPCSTR lpszCommand,
                     WORD wMinimized) {
    static const char szMinimizedMark[] = {MINIMIZED_MARK, '\0'};
    static const char szCommandMark[] = {COMMAND_MARK, '\0'};

    lpszValue[0] = '\0';
    if (lpszName[0] == '\0')
        return;
    AppendText(lpszValue, cbValue, lpszName);
    if (wMinimized != 0)
        AppendText(lpszValue, cbValue, szMinimizedMark);
    AppendText(lpszValue, cbValue, szCommandMark);
    AppendText(lpszValue, cbValue, lpszCommand);
}

void ParseToolValue(LPCSTR lpszValue, LPSTR lpszName, int cbName, LPSTR lpszCommand, int cbCommand,
                    WORD FAR* pwMinimized) {
    int nComma;
    int cchName; // characters of the name part, the marker included

    if (lpszValue[0] == '\0') {
        // An empty value (also a missing key): an empty tool. The flag is
        // left as it was.
        lpszName[0] = '\0';
        lpszCommand[0] = '\0';
        return;
    }

    // A value without a comma comes only from editing WIN.INI by hand. It
    // is read as a name part alone, with an empty command line, so the
    // name is kept; the next write stores it in the usual form.
    nComma = FindChar(lpszValue, COMMAND_MARK);
    cchName = nComma >= 0 ? nComma : lstrlen(lpszValue);

    if (cchName > 0 && lpszValue[cchName - 1] == MINIMIZED_MARK) {
        *pwMinimized = 1;
        cchName--;
    } else {
        *pwMinimized = 0;
    }

    // Both parts are cut at their fields' width: a name part over
    // cbName - 1 characters or a command part over cbCommand - 1
    // characters keeps its beginning.
    if (cchName > cbName - 1)
        cchName = cbName - 1;
    lstrcpyn(lpszName, lpszValue, cchName + 1);
    if (nComma >= 0)
        lstrcpyn(lpszCommand, lpszValue + nComma + 1, cbCommand);
    else
        lpszCommand[0] = '\0';
}

void SplitAtBlank(LPSTR lpszCommand, LPSTR lpszParams, int cbParams) {
    int nBlank = FindChar(lpszCommand, ' ');

    if (nBlank < 0) {
        lpszParams[0] = '\0';
        return;
    }
    // Everything after the first blank, further blanks included, is the
    // parameters; what does not fit their field is cut off the end.
    lstrcpyn(lpszParams, lpszCommand + nBlank + 1, cbParams);
    lpszCommand[nBlank] = '\0';
}

void ComposeToolCommand(LPSTR lpszCommand, int cbCommand, LPCSTR lpszParams) {
    // The blank is always there, also without parameters. What would run
    // past the buffer is cut from the end: the parameters' tail, and in
    // the extreme case of a path that fills the buffer, the blank too.
    AppendText(lpszCommand, cbCommand, " ");
    AppendText(lpszCommand, cbCommand, lpszParams);
}

BOOL ToolPathFits(LPCSTR lpszPath, int cbCommand) {
    // The path, its blank and the NUL.
    return lstrlen(lpszPath) <= cbCommand - 2;
}
