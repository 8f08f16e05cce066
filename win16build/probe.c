/*
 * probe.c - PROBE.EXE, the Wine test's eyes inside Windows: it writes
 * every top-level window and its controls to a file, and ends.
 *
 * Command line: OUTFILE
 *
 * One line a window, fields separated by tabs, the text last so that it
 * may hold anything but a line break. Top-level windows come in the
 * order EnumWindows gives them, topmost first; each is followed by its
 * child windows.
 *
 *   top   HWND VISIBLE ICONIC  HASPARENT LEFT TOP RIGHT BOTTOM CLASS TITLE
 *   child ID   VISIBLE ENABLED CHECKED   LEFT TOP RIGHT BOTTOM CLASS TEXT
 *
 * Rectangles are in screen coordinates; CHECKED is a button's check
 * state and 0 for other controls. The probe creates no window, so
 * running it changes neither the active window nor the Z-order.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#define PATH_SIZE 128
#define TEXT_SIZE 128
#define CLASS_SIZE 64
#define LINE_SIZE (TEXT_SIZE + CLASS_SIZE + 96)

static HFILE outFile = HFILE_ERROR;

static void WriteWindowLine(const char* kind, UINT number, int first, int second, int third,
                            HWND hWnd, const char* className) {
    char text[TEXT_SIZE];
    char line[LINE_SIZE];
    RECT rc;
    int n;

    text[0] = '\0';
    GetWindowText(hWnd, text, TEXT_SIZE);
    GetWindowRect(hWnd, &rc);
    n = sprintf(line, "%s\t%u\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%s\r\n", kind, number, first, second,
                third, rc.left, rc.top, rc.right, rc.bottom, className, text);
    _lwrite(outFile, line, (UINT)n);
}

BOOL FAR PASCAL ProbeChildProc(HWND hWnd, LPARAM lParam) {
    char className[CLASS_SIZE];
    int checked = 0;

    (void)lParam;
    className[0] = '\0';
    GetClassName(hWnd, className, CLASS_SIZE);
    if (lstrcmpi(className, "Button") == 0)
        checked = (int)SendMessage(hWnd, BM_GETCHECK, 0, 0L);
    WriteWindowLine("child", (UINT)GetWindowWord(hWnd, GWW_ID), IsWindowVisible(hWnd) != 0,
                    IsWindowEnabled(hWnd) != 0, checked, hWnd, className);
    return TRUE;
}

BOOL FAR PASCAL ProbeTopProc(HWND hWnd, LPARAM lParam) {
    char className[CLASS_SIZE];

    className[0] = '\0';
    GetClassName(hWnd, className, CLASS_SIZE);
    WriteWindowLine("top", (UINT)hWnd, IsWindowVisible(hWnd) != 0, IsIconic(hWnd) != 0,
                    GetParent(hWnd) != 0, hWnd, className);
    EnumChildWindows(hWnd, (WNDENUMPROC)lParam, 0L);
    return TRUE;
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    char outPath[PATH_SIZE];
    char tempPath[PATH_SIZE];
    FARPROC lpTop;
    FARPROC lpChild;
    OFSTRUCT of;

    (void)hPrevInstance;
    (void)nCmdShow;
    lstrcpyn(outPath, lpszCmdLine, PATH_SIZE - 4);
    if (outPath[0] == '\0')
        return 1;

    /* Written under another name and renamed when complete, so a reader
     * never sees half a list. */
    strcpy(tempPath, outPath);
    strcat(tempPath, "$");
    outFile = _lcreat(tempPath, 0);
    if (outFile == HFILE_ERROR)
        return 2;

    lpTop = MakeProcInstance((FARPROC)ProbeTopProc, hInstance);
    lpChild = MakeProcInstance((FARPROC)ProbeChildProc, hInstance);
    EnumWindows((WNDENUMPROC)lpTop, (LPARAM)lpChild);
    FreeProcInstance(lpChild);
    FreeProcInstance(lpTop);
    _lclose(outFile);

    OpenFile(outPath, &of, OF_DELETE);
    return rename(tempPath, outPath) == 0 ? 0 : 3;
}
