// The Control Panel: "control color" and "control desktop" make their
// settings windows before WinExec returns (hidden with SW_HIDE, found by
// caption), the windows can be closed with the mouse and the keyboard,
// and the task ends with its last window.
#include <algorithm>

#include "fixture.h"
#include "gdi/gdi.h"
#include "kernel/task.h"
#include "user/internal.h"

namespace cdtest {

namespace {

class ControlPanel : public WindowsTest {
  protected:
    void SetUp() override {
        file("c/WINDOWS/CONTROL.EXE");
        file("c/WINDOWS/ARCADE.BMP");
        file("c/WINDOWS/WINLOGO.BMP");
        file("c/WINDOWS/WIN.INI", "[Desktop]\r\nWallpaper=c:\\windows\\winlogo.bmp\r\n");
        boot();
    }

    // The Control Panel task, if it runs.
    static win16::kernel::Task* controlTask() {
        for (win16::kernel::Task* t : win16::kernel::tasks())
            if (t->name == "CONTROL" && t->running)
                return t;
        return nullptr;
    }

    // The Control Panel window's icon cell of an applet, as a screen point.
    static POINT iconOf(HWND panel, int index) {
        POINT p{4 + (index % 6) * 92 + 46, 4 + (index / 6) * 66 + 20};
        ClientToScreen(panel, &p);
        return p;
    }
};

} // namespace

TEST_F(ControlPanel, SettingsWindowsExistHiddenAndAreFoundByCaption) {
    struct Case {
        const char* command;
        const char* caption;
        const char* proves;
    };
    const Case cases[] = {
        {"control.exe color", "Color", "the Color settings"},
        {"control.exe desktop", "Desktop", "the Desktop settings"},
        {"CONTROL COLOR", "Color", "the tail in any case"},
        {"control   desktop  ", "Desktop", "blanks around the tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proves);
        UINT result = WinExec(c.command, SW_HIDE);
        ASSERT_GT(result, 32u);
        HWND w = FindWindow(nullptr, c.caption);
        ASSERT_NE(w, 0) << "made before WinExec returned";
        EXPECT_FALSE(IsWindowVisible(w));
        win16::kernel::Task* t = controlTask();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(GetWindowTask(w), t->handle);
        EXPECT_EQ(t->instance, HINSTANCE(result));
        EXPECT_EQ(FindWindow(nullptr, "Control Panel"), 0) << "only the settings window";

        ShowWindow(w, SW_SHOWNORMAL);
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_EQ(GetActiveWindow(), w);
        settle();
        clickOn(GetDlgItem(w, IDCANCEL));
        pump();
        EXPECT_FALSE(IsWindow(w)) << "Cancel closes it";
        EXPECT_EQ(controlTask(), nullptr) << "the task ends with its last window";
    }
}

TEST_F(ControlPanel, TheSettingsShowTheirValues) {
    WinExec("control color", SW_SHOWNORMAL);
    HWND color = FindWindow(nullptr, "Color");
    ASSERT_NE(color, 0);
    std::vector<std::string> schemes = comboItems(GetDlgItem(color, 100));
    EXPECT_GT(schemes.size(), 20u);
    EXPECT_EQ(SendMessage(GetDlgItem(color, 100), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(schemes[0], "Windows Default");

    WinExec("control desktop", SW_SHOWNORMAL);
    HWND desktop = FindWindow(nullptr, "Desktop");
    ASSERT_NE(desktop, 0);
    EXPECT_EQ(comboItems(GetDlgItem(desktop, 230)),
              (std::vector<std::string>{"(None)", "arcade.bmp", "winlogo.bmp"}));
    EXPECT_EQ(SendMessage(GetDlgItem(desktop, 230), CB_GETCURSEL, 0, 0), 2)
        << "the wallpaper WIN.INI names";
    EXPECT_EQ(textOf(GetDlgItem(desktop, 240)), "75") << "the icon spacing";
    EXPECT_TRUE(IsDlgButtonChecked(desktop, 231)) << "centred, not tiled";
}

TEST_F(ControlPanel, TheKeyboardClosesTheSettings) {
    for (WORD vk : {WORD(VK_ESCAPE), WORD(VK_RETURN)}) {
        SCOPED_TRACE(vk == VK_ESCAPE ? "Esc is Cancel" : "Enter is OK");
        WinExec("control color", SW_SHOWNORMAL);
        HWND w = FindWindow(nullptr, "Color");
        ASSERT_NE(w, 0);
        settle();
        key(vk);
        pump();
        EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(controlTask(), nullptr);
    }
}

TEST_F(ControlPanel, TheSettingsStayDrawnWhenAnotherWindowIsActive) {
    WinExec("control desktop", SW_SHOWNORMAL);
    HWND d = FindWindow(nullptr, "Desktop");
    ASSERT_NE(d, 0);
    settle();
    // The client area, less the control with the focus, which shows that
    // it loses it.
    RECT focused{};
    GetWindowRect(GetFocus(), &focused);
    auto clientPixels = [&] {
        RECT c = win16::user::window(d)->client;
        std::vector<uint32_t> px;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                if (!PtInRect(&focused, POINT{x, y}))
                    px.push_back(win16::gdi::screen().at(x, y));
        return px;
    };
    std::vector<uint32_t> before = clientPixels();

    // Another application's window, clear of the settings, becomes active.
    win16::kernel::Task& other = win16::kernel::createAppTask("OTHER");
    {
        win16::kernel::TaskScope scope(other);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = other.instance;
        wc.lpszClassName = "Other";
        RegisterClass(&wc);
        RECT r = win16::user::window(d)->rect;
        HWND w = CreateWindow("Other", "Other", WS_OVERLAPPEDWINDOW, 0, r.bottom + 2, 200,
                              480 - r.bottom - 2, 0, 0, other.instance, nullptr);
        ShowWindow(w, SW_SHOWNORMAL);
        ASSERT_EQ(GetActiveWindow(), w);
    }
    settle();
    EXPECT_EQ(clientPixels(), before) << "the frame's repaint leaves the client as it was";
}

TEST_F(ControlPanel, TheIconWindowOpensItsApplets) {
    for (const char* tail : {"", "mouse"}) {
        SCOPED_TRACE(std::string("tail \"") + tail + "\"");
        UINT result = WinExec((std::string("control ") + tail).c_str(), SW_SHOWNORMAL);
        ASSERT_GT(result, 32u);
        HWND panel = FindWindow(nullptr, "Control Panel");
        ASSERT_NE(panel, 0);
        EXPECT_TRUE(IsWindowVisible(panel));
        settle();

        // The Fonts icon is not available: nothing opens.
        POINT fonts = iconOf(panel, 1);
        doubleClickAt(fonts.x, fonts.y);
        pump();
        EXPECT_EQ(GetActiveWindow(), panel);

        POINT color = iconOf(panel, 0);
        doubleClickAt(color.x, color.y);
        pump();
        HWND w = FindWindow(nullptr, "Color");
        ASSERT_NE(w, 0);
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_EQ(GetWindow(w, GW_OWNER), panel);

        // Enter opens the chosen icon: Desktop, four to the right.
        SetActiveWindow(panel);
        for (int i = 0; i < 4; ++i)
            key(VK_RIGHT);
        key(VK_RETURN);
        pump();
        HWND d = FindWindow(nullptr, "Desktop");
        ASSERT_NE(d, 0);
        EXPECT_EQ(GetWindow(d, GW_OWNER), panel);

        // Closing the Control Panel closes its applets and ends the task.
        SendMessage(panel, WM_CLOSE, 0, 0);
        settle();
        EXPECT_FALSE(IsWindow(w));
        EXPECT_FALSE(IsWindow(d));
        EXPECT_EQ(controlTask(), nullptr);
    }
}

} // namespace cdtest
