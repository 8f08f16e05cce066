/*
 * testapp.c - TESTAPP.EXE, a small Windows 3.1 application that stands
 * beside ORVO.EXE in the Wine test.
 *
 * Command line: LOGFILE X Y TITLE
 *
 * Opens one ordinary overlapped window titled TITLE at the screen point
 * X, Y and appends a line to LOGFILE for each message that tells what
 * another program did to it: it became active or inactive, it received a
 * system command, it was asked to close, it was minimized or restored.
 * The test reads the file to see what Orvo's actions reached.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#define LOGPATH_SIZE 128
#define TITLE_SIZE 80
#define LINE_SIZE 100

static char logPath[LOGPATH_SIZE];
static char windowTitle[TITLE_SIZE];

/* Appends one line to the log: opened, written and closed each time, so
 * the test sees every line at once and the file is whole whenever the
 * program ends. */
static void LogLine(const char* text) {
    OFSTRUCT of;
    HFILE file;

    file = OpenFile(logPath, &of, OF_WRITE | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        file = OpenFile(logPath, &of, OF_CREATE | OF_WRITE | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return;
    _llseek(file, 0L, 2);
    _lwrite(file, text, (UINT)strlen(text));
    _lwrite(file, "\r\n", 2);
    _lclose(file);
}

static void LogNumber(const char* name, WORD value) {
    char line[LINE_SIZE];

    sprintf(line, "%s %04X", name, (unsigned int)value);
    LogLine(line);
}

LONG FAR PASCAL TestAppWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATEAPP: LogNumber("activateapp", (WORD)(wParam != 0)); break;
        case WM_ACTIVATE: LogNumber("activate", (WORD)wParam); break;
        case WM_SYSCOMMAND: LogNumber("syscommand", (WORD)(wParam & 0xFFF0)); break;
        case WM_SIZE: LogNumber("size", (WORD)wParam); break;
        case WM_CLOSE:
            LogLine("close");
            DestroyWindow(hWnd);
            return 0;
        case WM_DESTROY:
            LogLine("destroy");
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    static const char className[] = "OrvoTestApp";
    char cmdLine[LOGPATH_SIZE + TITLE_SIZE + 16];
    WNDCLASS wc;
    MSG msg;
    HWND hWnd;
    int x = 0;
    int y = 0;
    int titleStart = 0;

    lstrcpyn(cmdLine, lpszCmdLine, sizeof(cmdLine));
    if (sscanf(cmdLine, "%127s %d %d %n", logPath, &x, &y, &titleStart) < 3 || titleStart == 0)
        return 1;
    lstrcpyn(windowTitle, cmdLine + titleStart, TITLE_SIZE);

    if (hPrevInstance == 0) {
        memset(&wc, 0, sizeof(wc));
        wc.lpfnWndProc = TestAppWndProc;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = className;
        if (!RegisterClass(&wc))
            return 1;
    }

    hWnd = CreateWindow(className, windowTitle, WS_OVERLAPPEDWINDOW, x, y, 240, 120, 0, 0,
                        hInstance, NULL);
    if (hWnd == 0)
        return 2;
    LogLine("start");
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
