/*
 * winmain.cpp - Orvo's start-up: the command line, the one-copy check,
 * the main window's class, the task table, the hidden main window and
 * the message loop.
 */
#include <windows.h>
#include <string.h>
#include "orvo.h"

/* Shows a start-up failure: string-table text idString in a box with no
 * owner and the system's default title. */
static void ShowStartupError(UINT idString) {
    LoadString(appInstance, idString, messageBuffer, MESSAGE_SIZE);
    MessageBox(0, messageBuffer, NULL, MB_OK | MB_ICONEXCLAMATION);
}

/****************************************************************************
 * WinMain
 *
 * Shows the task list once and ends. Exit codes: 0 at a normal end and
 * for a second copy, -1 when the class cannot be registered, 2 when the
 * main window cannot be created.
 ****************************************************************************/
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    MSG msg;

    UNREFERENCED_PARAMETER(nCmdShow); // the main window is never shown

    // The optional point "x y"; classNameBuffer holds the command line
    // only until it has been scanned.
    ScanCommandLine(lpszCmdLine, classNameBuffer, CLASSNAME_SIZE, &startX, &startY);
    lstrcpy(classNameBuffer, MAIN_CLASS_NAME);
    appInstance = hInstance;

    // Another copy is showing its list: leave it alone.
    if (hPrevInstance != 0)
        return 0;

    if (RegisterMainClass() == -1) {
        ShowStartupError(IDS_NOREGISTER);
        return -1;
    }

    // Collected before any window of ours exists, so none of them is in it.
    BuildTaskTable();

    mainWindow = CreateWindow(classNameBuffer, NULL, WS_OVERLAPPEDWINDOW, 50, 50, 360, 280, 0, 0,
                              appInstance, NULL);
    if (mainWindow == 0) {
        ShowStartupError(IDS_NOWINDOW);
        return 2;
    }
    ShowWindow(mainWindow, SW_HIDE);

    // Every dialog is modal and runs its own loop: no dialog messages and
    // no accelerators to filter here.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    UnregisterMainClass();
    return (int)msg.wParam;
}

short RegisterMainClass(void) {
    WNDCLASS wc;

    memset(&wc, 0, sizeof(wc));
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = appInstance;
    wc.hIcon = LoadIcon(appInstance, "ORVO"); // there is no such icon: the class has none
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = classNameBuffer;

    return RegisterClass(&wc) != 0 ? 0 : -1;
}

void UnregisterMainClass(void) {
    WNDCLASS wc;

    // Zeroed first, so that a class that cannot be read back deletes no
    // brush but the null one.
    memset(&wc, 0, sizeof(wc));
    GetClassInfo(appInstance, classNameBuffer, &wc);
    DeleteObject(wc.hbrBackground); // the stock black brush: the system ignores this
    UnregisterClass(classNameBuffer, appInstance);
}
