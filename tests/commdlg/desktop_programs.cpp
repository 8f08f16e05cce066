/*
 * Answers the desktop's requests to start a program: each one is logged, and unless it is refused
 * it gets a task of its own with one window, and the caller gets the task's instance. Logging
 * comes first, so refused names are in the list too. Destroying the window posts the quit message
 * to the task.
 */
#include "desktop_programs.h"

#include "desktop/programs.h"
#include "fixture.h"
#include "kernel/task.h"

namespace cdtest {

// The list lasts as long as the process, so entries carry over between tests until one clears it.
std::vector<DesktopStart>& desktopStarts() {
    static std::vector<DesktopStart> starts;
    return starts;
}

namespace {

LRESULT CALLBACK programProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

} // namespace cdtest

namespace win16::desktop {

UINT startDesktopProgram(const std::string& upperCaseFileName, const std::string& commandTail,
                         UINT show) {
    cdtest::desktopStarts().push_back({upperCaseFileName, commandTail, show});
    if (upperCaseFileName.rfind("BAD", 0) == 0)
        return 11;
    // The task is named without the extension: "NOTES.EXE" gives "NOTES". A name without a dot is
    // taken whole.
    kernel::Task& t =
        kernel::createAppTask(upperCaseFileName.substr(0, upperCaseFileName.find('.')));
    kernel::TaskScope scope(t);
    cdtest::registerTestClass("DesktopProgram", cdtest::programProc);
    HWND h = CreateWindow("DesktopProgram", upperCaseFileName.c_str(), WS_OVERLAPPEDWINDOW, 20, 20,
                          300, 200, 0, 0, t.instance, nullptr);
    if (show != SW_HIDE)
        ShowWindow(h, int(show));
    return t.instance;
}

} // namespace win16::desktop
