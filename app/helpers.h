/*
 * helpers.h - Orvo's pure helpers.
 *
 * Text and arithmetic that make no window calls: they use only the lstr*
 * functions and the C library, so tests call them directly. Each group
 * lives in a small file of its own, named beside its prototypes.
 */
#ifndef ORVO_HELPERS_H
#define ORVO_HELPERS_H

#include <windows.h>

struct tm;

/* ---- textutil.cpp: bounded string work ------------------------------- */

/* Index of the first ch in lpsz, or -1 when there is none. */
int FindChar(LPCSTR lpsz, char ch);
/* Appends lpszSrc to the NUL-terminated lpszDest, a buffer of cbDest
 * bytes, as far as it fits; TRUE when all of it fitted. */
BOOL AppendText(LPSTR lpszDest, int cbDest, LPCSTR lpszSrc);
/* Cuts lpsz at its first ch, the ch removed; unchanged without one. */
void CutAtChar(LPSTR lpsz, char ch);
/* Cuts a path at its last backslash, the backslash removed; FALSE (and
 * the path unchanged) when it holds none. */
BOOL CutAtLastBackslash(LPSTR lpszPath);
/* Turns every "|" of a filter text into NUL, giving the Open dialog's
 * list of description/pattern pairs. */
void SplitFilterText(LPSTR lpszFilter);

/* ---- cmdline.cpp: the start point on the command line ---------------- */

/* Copies the command line into lpszCopy (cbCopy bytes) and scans it for
 * "%u %u" into *pwX and *pwY, each left as it was when its number is
 * missing. */
void ScanCommandLine(LPCSTR lpszCmdLine, LPSTR lpszCopy, int cbCopy, WORD FAR* pwX, WORD FAR* pwY);

/* ---- place.cpp: where the task list goes ----------------------------- */

/* The top-left corner of a task list of w x h pixels: centred on the
 * desktop when wStartX is 0, otherwise centred horizontally on wStartX
 * with the middle of its caption bar on wStartY. Signed 16-bit
 * arithmetic, halving toward zero. */
void PlaceTaskList(WORD wStartX, WORD wStartY, short w, short h, short cxDesktop, short cyDesktop,
                   short cyCaption, short FAR* px, short FAR* py);

/* ---- caption.cpp: the task list's status caption --------------------- */

#define CAPTION_SIZE 64 /* holds the longest caption, 42 characters */

/* "72% - 14336k - Mon Jan 03 09:05:07": free resources in percent, free
 * memory in whole kilobytes, then the local date and time without the
 * year. ptm may be null when the time is not known: the date is then
 * left out. */
void FormatStatusCaption(LPSTR lpszCaption, int cbCaption, UINT uResources, DWORD dwFreeBytes,
                         const struct tm FAR* ptm);

/* ---- scroll.cpp: scrolling the task list ----------------------------- */

#define TASK_ROWS 6 /* row buttons of the task list */

/* Applies a scroll code to *pTopRow, the table row on the first row
 * button. Returns FALSE for codes the list does not scroll by (the thumb,
 * SB_TOP, SB_BOTTOM, SB_ENDSCROLL). For SB_LINEUP, SB_LINEDOWN,
 * SB_PAGEUP and SB_PAGEDOWN it returns TRUE and sets *pfApplied to
 * whether one of the code's rules applied, *pTopRow then holding the new
 * row. */
BOOL ScrollTopRow(UINT uCode, short nTasks, short FAR* pTopRow, BOOL FAR* pfApplied);

/* ---- menubox.cpp: the system-menu boxes beside the rows -------------- */

#define MENUBOX_X 2        /* left edge of every box, client pixels */
#define MENUBOX_SIZE 18    /* boxes are square */
#define MENUBOX_Y0 5       /* top of the box of row 0 */
#define MENUBOX_STEP 24    /* one row further down: 12 dialog units of 2 pixels */
#define MENUBOX_BITMAPX 18 /* the box's picture within OBM_CLOSE */

/* The row 0 to 5 whose box holds the client point (x, y), or -1. */
short HitTestMenuBox(short x, short y);
/* The client point at which the system menu of a row's box opens. */
void GetMenuBoxPoint(short nRow, POINT FAR* ppt);

/* ---- toolvalue.cpp: the tools' WIN.INI values and command lines ------ */

#define TOOL_KEY_SIZE 10 /* "Tool" and up to five digits */

/* "Tool" followed by the tool number in decimal. */
void MakeToolKey(LPSTR lpszKey, WORD wTool);
/* The WIN.INI value of a tool: Name[:],Command, or the empty text for a
 * tool without a name. */
void FormatToolValue(LPSTR lpszValue, int cbValue, LPCSTR lpszName, LPCSTR lpszCommand,
                     WORD wMinimized);
/* Splits a WIN.INI value back into name, command line and flag. */
void ParseToolValue(LPCSTR lpszValue, LPSTR lpszName, int cbName, LPSTR lpszCommand, int cbCommand,
                    WORD FAR* pwMinimized);
/* Splits a command line at its first blank: the text after it goes to
 * lpszParams (cut to cbParams), and lpszCommand keeps the text before. */
void SplitAtBlank(LPSTR lpszCommand, LPSTR lpszParams, int cbParams);
/* Appends one blank and the parameters to a program's path, cutting at
 * the end of the cbCommand-byte buffer. */
void ComposeToolCommand(LPSTR lpszCommand, int cbCommand, LPCSTR lpszParams);
/* Whether a chosen path fits a cbCommand-byte command line together with
 * the blank that always follows it. */
BOOL ToolPathFits(LPCSTR lpszPath, int cbCommand);

/* ---- runcmd.cpp: the Run Program command line ------------------------ */

/* Appends " " and the parameters to the chosen program's path, or
 * nothing when the parameters are empty; never past cbCommand bytes. */
void JoinRunCommand(LPSTR lpszCommand, int cbCommand, LPCSTR lpszParams);

#endif /* ORVO_HELPERS_H */
