// Window state, Z-order and activation as Windows 3.1 has them.
#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "user/internal.h"
#include "user/message.h"

using namespace orvotest;

namespace {

struct Heard {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Heard> heard;
bool refuseOpen = false;

LRESULT CALLBACK listenProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ACTIVATEAPP || m == WM_QUERYOPEN || m == WM_ACTIVATE)
        heard.push_back(Heard{h, m, w, l});
    if (m == WM_QUERYOPEN && refuseOpen)
        return FALSE;
    return DefWindowProc(h, m, w, l);
}

HWND make(Sandbox& box, const std::string& task, const char* title, int show = SW_SHOWNORMAL,
          HWND owner = 0) {
    HTASK t = box.appTask(task);
    win16::kernel::TaskScope scope(t);
    WNDCLASS wc{};
    // A background, so that every pixel of the window is its own (the
    // fresh-repaint check at the end of every sandbox test).
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpfnWndProc = listenProc;
    wc.hInstance = win16::kernel::task(t)->instance;
    wc.lpszClassName = "Listen";
    RegisterClass(&wc);
    DWORD style = owner ? (WS_POPUP | WS_CAPTION | WS_SYSMENU) : WS_OVERLAPPEDWINDOW;
    HWND h =
        CreateWindow("Listen", title, style, 20, 20, 200, 150, owner, 0, wc.hInstance, nullptr);
    if (show != SW_HIDE)
        ShowWindow(h, show);
    box.settle();
    return h;
}

} // namespace

TEST(WindowState, ShowWindowOnIconicAndMaximizedWindows) {
    Sandbox box;
    box.boot();
    heard.clear();
    HWND w = make(box, "a", "A");
    RECT normal;
    GetWindowRect(w, &normal);

    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    // SW_SHOW shows and activates an icon but leaves it an icon.
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(IsIconic(w));
    // SW_RESTORE asks first; a refusal keeps the icon.
    refuseOpen = true;
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsIconic(w));
    refuseOpen = false;
    heard.clear();
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().msg, UINT(WM_QUERYOPEN));
    RECT back;
    GetWindowRect(w, &back);
    EXPECT_TRUE(EqualRect(&back, &normal));

    // Maximized, then minimized: restoring brings it back maximized.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, &back);
    EXPECT_TRUE(EqualRect(&back, &normal));
}

TEST(WindowState, RaisingActivatesAndKeepsOwnedPopupsAbove) {
    Sandbox box;
    box.boot();
    HWND a = make(box, "a", "A");
    HWND popup = make(box, "a", "A's dialog", SW_SHOWNORMAL, a);
    HWND b = make(box, "b", "B");
    EXPECT_EQ(GetActiveWindow(), b);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_EQ(GetActiveWindow(), a);
    auto z = win16::user::topLevelWindows();
    ASSERT_GE(z.size(), 3u);
    EXPECT_EQ(z[0], popup);
    EXPECT_EQ(z[1], a);
    EXPECT_EQ(z[2], b);

    // The popup was the last active one of its owner until it went away.
    SetActiveWindow(popup);
    EXPECT_EQ(GetLastActivePopup(a), popup);
    EXPECT_EQ(GetParent(popup), a);
    DestroyWindow(popup);
    EXPECT_EQ(GetLastActivePopup(a), a);
}

TEST(Activation, ActivateAppReachesEveryWindowOfBothTasks) {
    Sandbox box;
    box.boot();
    HWND a1 = make(box, "a", "A1");
    HWND a2 = make(box, "a", "A2", SW_HIDE);
    HWND b = make(box, "b", "B");
    SetActiveWindow(a1);
    heard.clear();
    SetActiveWindow(b);
    HTASK ta = GetWindowTask(a1), tb = GetWindowTask(b);
    std::vector<std::pair<HWND, WPARAM>> apps;
    for (const Heard& h : heard)
        if (h.msg == WM_ACTIVATEAPP) {
            apps.push_back({h.hwnd, h.wParam});
            EXPECT_EQ(LOWORD(h.lParam), h.wParam ? ta : tb);
        }
    // A's windows (the hidden one too) lose, then B's gain.
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[2].first, b);
    EXPECT_EQ(apps[2].second, WPARAM(TRUE));
    EXPECT_EQ(apps[0].second, WPARAM(FALSE));
    EXPECT_EQ(apps[1].second, WPARAM(FALSE));
    EXPECT_TRUE((apps[0].first == a1 && apps[1].first == a2) ||
                (apps[0].first == a2 && apps[1].first == a1));
    // Within one task nothing of the kind is sent.
    heard.clear();
    HWND b2 = make(box, "b", "B2");
    SetActiveWindow(b2);
    for (const Heard& h : heard)
        EXPECT_NE(h.msg, UINT(WM_ACTIVATEAPP));
}

TEST(Windows, EnumWindowsWalksTopDownWithHiddenWindows) {
    Sandbox box;
    box.boot();
    HWND a = make(box, "a", "A");
    HWND hidden = make(box, "b", "Hidden", SW_HIDE);
    HWND c = make(box, "c", "C");
    std::vector<HWND> seen;
    auto proc = [](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(win16::user::paramPointerRaw(l))->push_back(h);
        return TRUE;
    };
    EnumWindows(reinterpret_cast<WNDENUMPROC>(reinterpret_cast<void (*)()>(+proc)),
                win16::user::pointerParam(&seen));
    auto pos = [&](HWND h) { return std::find(seen.begin(), seen.end(), h) - seen.begin(); };
    EXPECT_LT(pos(c), pos(a));
    EXPECT_LT(pos(hidden), long(seen.size()));
}

// A window whose update region lies wholly in the part that sizing cuts
// away waits for nothing afterwards: the tasks' loop ends (it ran forever
// when the window stayed on its task's list of windows to paint).
TEST(Painting, AnUpdateRegionCutAwayBySizingLeavesNothingWaiting) {
    Sandbox box;
    box.boot();
    HWND w = make(box, "a", "A"); // 200 x 150
    RECT part{150, 100, 180, 120};
    InvalidateRect(w, &part, TRUE);
    SetWindowPos(w, 0, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    int steps = 0;
    while (win16::user::runOtherTasks(0) && ++steps < 100) {
    }
    EXPECT_LT(steps, 100);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    // SWP_NOREDRAW left what the window uncovered as it was: painted
    // again, for the check at the end of the test.
    RedrawWindow(0, nullptr, 0, RDW_INVALIDATE | RDW_ERASE);
    RedrawWindow(w, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    box.settle();
}
