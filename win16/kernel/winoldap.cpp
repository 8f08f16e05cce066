// DOS sessions: what WinExec starts for a .COM, .BAT or .PIF file.
//
// Windows 3.1 hands a DOS program to WINOLDAP, which runs it in a DOS
// session, windowed or full screen, and WinExec returns the session's
// instance handle. The stand-in runs no DOS code: a session is one of its
// own applications, a task with one window of the class "tty" (WINOLDAP's
// window class) that shows the DOS prompt and the command as DOS would
// echo it. Closing the window ends the session and its task.
//
// The caption is the program's name without its extension ("EDIT" for
// EDIT.COM), and "MS-DOS Prompt" for COMMAND.COM and DOSPRMPT.PIF, the DOS
// prompt of the Main group.
#include <memory>
#include <string>

#include "kernel/task.h"
#include "kernel/winoldap.h"
#include "system.h"

namespace win16::kernel {

namespace {

constexpr char kClassName[] = "tty";

struct Session {
    std::string directory; // the program's directory, for the prompt
    std::string command;   // the program's file name and the tail
};

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

Session* sessionOf(HWND hwnd) {
    Task* t = task(GetWindowTask(hwnd));
    return t ? static_cast<Session*>(t->app.get()) : nullptr;
}

void paintSession(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    if (Session* s = sessionOf(hwnd)) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(192, 192, 192));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        int line = tm.tmHeight > 0 ? tm.tmHeight : 12;
        std::string prompt = s->directory + ">" + s->command;
        TextOut(dc, 0, 0, prompt.c_str(), int(prompt.size()));
        TextOut(dc, 0, 2 * line, s->directory.c_str(), int(s->directory.size()));
        TextOut(dc, int(s->directory.size()) * tm.tmAveCharWidth, 2 * line, ">_", 2);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK sessionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: paintSession(hwnd); return 0;
        case WM_ERASEBKGND: return 1; // WM_PAINT fills the whole client area
        case WM_DESTROY:
            // The session is over when its window goes.
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

UINT startDosProgram(const std::string& dosPath, const std::string& commandTail, UINT show) {
    size_t sep = dosPath.find_last_of('\\');
    std::string fileName = upperAscii(dosPath.substr(sep + 1));
    std::string base = fileName.substr(0, fileName.rfind('.'));
    std::string title =
        (fileName == "COMMAND.COM" || fileName == "DOSPRMPT.PIF") ? "MS-DOS Prompt" : base;

    Task& t = createAppTask(base);
    auto session = std::make_shared<Session>();
    session->directory = upperAscii(sep <= 2 ? dosPath.substr(0, 3) : dosPath.substr(0, sep));
    session->command = fileName + (commandTail.empty() ? "" : " " + commandTail);
    t.app = session;
    t.commandLine = commandTail;
    t.cmdShow = int(show);

    TaskScope scope(t);
    WNDCLASS wc{};
    wc.lpfnWndProc = sessionProc;
    wc.hInstance = t.instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
    HWND hwnd = CreateWindow(kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, 0, 0, t.instance, nullptr);
    if (!hwnd) {
        endTask(t, 0);
        return 0; // out of memory or system resources
    }
    if (show != SW_HIDE)
        ShowWindow(hwnd, int(show));
    return t.instance;
}

} // namespace win16::kernel
