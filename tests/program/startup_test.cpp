// The two ways start-up can fail, each with its message box and exit code.
#include <gtest/gtest.h>

#include "orvo.h"
#include "support/sandbox.h"
#include "user/input.h"
#include "user/internal.h"

using namespace orvotest;

namespace {

// The text of the static control of the active message box.
std::string messageText(HWND box) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[16];
        GetClassName(c, cls, sizeof cls);
        if (std::string(cls) == "STATIC")
            return windowText(c);
    }
    return {};
}

} // namespace

TEST(Startup, AClassThatCannotBeRegisteredEndsWithMinusOneAndItsMessage) {
    Sandbox s;
    s.boot();
    // Use up the class atoms, so that the main window class is refused.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    std::vector<std::string> names;
    for (int i = 0;; ++i) {
        names.push_back("Filler" + std::to_string(i));
        wc.lpszClassName = names.back().c_str();
        if (!RegisterClass(&wc))
            break;
        ASSERT_LT(i, 20000);
    }
    std::string text, caption;
    s.frontEnd.then([&] {
        HWND box = GetActiveWindow();
        text = messageText(box);
        caption = windowText(box);
        win16::user::queueKey(VK_RETURN, true);
        win16::user::queueKey(VK_RETURN, false);
    });
    auto r = s.runProgram();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(text, "Could not register window class!");
    // A box without a caption shows the system's default title.
    EXPECT_EQ(caption, "Error");
    // No task table was built and no window was made.
    EXPECT_EQ(taskCount, 0);
    EXPECT_EQ(mainWindow, 0);
}

TEST(Startup, AMainWindowThatCannotBeCreatedEndsWithTwo) {
    Sandbox s;
    s.boot();
    AppWindow w;
    w.title = "Notepad";
    s.addWindow("notepad", w);
    // Leave just the handles the new task and its instance take: the main
    // window (and the message box) cannot be made.
    std::vector<WORD> taken;
    for (WORD h; (h = s.system->handles.allocate(win16::HandleKind::Global)) != 0;)
        taken.push_back(h);
    s.system->handles.release(taken.back());
    taken.pop_back();
    s.system->handles.release(taken.back());
    taken.pop_back();
    auto r = s.runProgram();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 2);
    // The table was built before the window was tried.
    EXPECT_EQ(taskCount, 1);
    for (WORD h : taken)
        s.system->handles.release(h);
}
