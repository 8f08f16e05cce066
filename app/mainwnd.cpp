/*
 * mainwnd.cpp - the hidden main window: it owns the task list, opens it
 * once, and ends the program when the list is done or another
 * application becomes active.
 */
#include <windows.h>
#include "orvo.h"

/****************************************************************************
 * WndProc (exported as WNDPROC)
 ****************************************************************************/
LONG FAR PASCAL WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PAINTSTRUCT ps;

    switch (message) {
        case WM_CREATE:
            // Posted: the list opens from the message loop, once creation
            // has finished and the window has been hidden.
            PostMessage(hWnd, WM_COMMAND, CMD_SHOWTASKS, 0L);
            return 0;

        case WM_PAINT:
            BeginPaint(hWnd, &ps);
            EndPaint(hWnd, &ps);
            return 0;

        case WM_CLOSE:
            // Destroying the main window destroys every dialog it owns.
            DestroyWindow(hWnd);
            if (hWnd == mainWindow)
                PostQuitMessage(0);
            return 0;

        case WM_ACTIVATEAPP:
            // Another application is becoming active: the list's moment
            // is over.
            if (wParam == 0)
                PostMessage(hWnd, WM_CLOSE, 0, 0L);
            return 0;

        case WM_COMMAND:
            if (wParam != CMD_SHOWTASKS)
                break;
            RunModalDialog(hWnd, TEMPLATE_TASKS, PROCADDR(TasksMsgProc));
            // The window may already be gone (an action closed it while
            // the list was up); the post then fails without harm.
            PostMessage(hWnd, WM_CLOSE, 0, 0L);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
