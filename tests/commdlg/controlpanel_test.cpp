// The Control Panel: "control color" and "control desktop" make their
// settings windows before WinExec returns (hidden with SW_HIDE, found by
// caption), the windows can be closed with the mouse and the keyboard,
// and the task ends with its last window.
#include <algorithm>
#include <cstdlib>

#include "fixture.h"
#include "gdi/gdi.h"
#include "kernel/task.h"
#include "support/files.h"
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
        registerTestClass("Other");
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

// The Color applet's OK applies the chosen scheme and keeps it; Cancel
// does neither. A CONTROL.INI of two schemes: "Test" in colours a VGA
// shows solid (green captions, yellow button faces, a teal desktop) and a
// line that is no scheme, which the list leaves out.
class ColorSchemes : public ControlPanel {
  protected:
    void SetUp() override {
        file("c/WINDOWS/CONTROL.INI",
             "[current]\r\ncolor schemes=Windows Default\r\n\r\n"
             "[color schemes]\r\n"
             "Test=808000,FFFFFF,FFFFFF,0,FFFFFF,0,8000,C0C0C0,FFFFFF,C0C0C0,C0C0C0,0,C0C0C0,"
             "FFFF,808080,0,808080,8000,FFFFFF,0,FFFFFF\r\n"
             "Broken=1,2,3\r\n");
        ControlPanel::SetUp();
        // Another application's window with a push button, beside the
        // applet's place in the middle of the screen.
        win16::kernel::Task& other = win16::kernel::createAppTask("OTHER");
        win16::kernel::TaskScope scope(other);
        registerTestClass("Other");
        otherWindow = CreateWindow("Other", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 150, 120, 0, 0,
                                   other.instance, nullptr);
        button = CreateWindow("BUTTON", "Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80,
                              30, otherWindow, HMENU(1), other.instance, nullptr);
        ShowWindow(otherWindow, SW_SHOWNORMAL);
        settle();
    }

    // The applet open with "Test" chosen, from the keyboard.
    HWND chooseTest() {
        WinExec("control color", SW_SHOWNORMAL);
        HWND w = FindWindow(nullptr, "Color");
        EXPECT_NE(w, 0);
        settle();
        EXPECT_EQ(comboItems(GetDlgItem(w, 100)),
                  (std::vector<std::string>{"Windows Default", "Test"}));
        key(VK_DOWN);
        pump();
        EXPECT_EQ(SendMessage(GetDlgItem(w, 100), CB_GETCURSEL, 0, 0), 1);
        return w;
    }

    static uint32_t at(POINT p) { return win16::gdi::screen().at(p.x, p.y); }
    // A point of the other window's caption, and of its button's face.
    POINT captionPoint() const {
        RECT c = win16::user::captionRect(*win16::user::window(otherWindow));
        return POINT{c.left + 30, (c.top + c.bottom) / 2};
    }
    POINT facePoint() const {
        RECT r;
        GetWindowRect(button, &r);
        return POINT{r.left + 6, r.bottom - 6};
    }
    std::string fileText(const std::string& relative) {
        return testfiles::readFile(root_ / relative);
    }

    HWND otherWindow = 0;
    HWND button = 0;
};

TEST_F(ColorSchemes, OkAppliesTheSchemeAndWritesIt) {
    HWND w = chooseTest();
    POINT sample{18, 70}; // inside the sample's frame, in the applet's client area
    ClientToScreen(w, &sample);
    EXPECT_EQ(at(sample), 0x008080u) << "the sample's desktop";
    std::string winIniBefore = fileText("c/WINDOWS/WIN.INI");
    recorder_.profileWrites.clear();

    clickOn(GetDlgItem(w, IDOK));
    pump();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 128, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(255, 255, 0));
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(0, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 128, 0));

    // Written: every [colors] key, then the scheme's name.
    ASSERT_EQ(recorder_.profileWrites.size(), 22u);
    EXPECT_EQ(recorder_.profileWrites[0], "WIN.INI [colors] Background=0 128 128");
    EXPECT_EQ(recorder_.profileWrites[6], "WIN.INI [colors] ActiveTitle=0 128 0");
    EXPECT_EQ(recorder_.profileWrites[13], "WIN.INI [colors] ButtonFace=255 255 0");
    EXPECT_EQ(recorder_.profileWrites[20], "WIN.INI [colors] ButtonHilight=255 255 255");
    EXPECT_EQ(recorder_.profileWrites[21], "CONTROL.INI [current] color schemes=Test");
    std::string winIni = fileText("c/WINDOWS/WIN.INI");
    EXPECT_NE(winIni.find("[colors]\r\nBackground=0 128 128\r\n"), std::string::npos) << winIni;
    EXPECT_NE(winIni.find("Wallpaper=c:\\windows\\winlogo.bmp"), std::string::npos)
        << "the rest stays";
    EXPECT_NE(fileText("c/WINDOWS/CONTROL.INI").find("color schemes=Test"), std::string::npos);

    // Everything is repainted in the new colours: the other window, active
    // again, has a green caption and a yellow button; the desktop is teal.
    SetActiveWindow(otherWindow);
    settle();
    EXPECT_EQ(at(captionPoint()), 0x008000u);
    EXPECT_EQ(at(facePoint()), 0xFFFF00u);
    EXPECT_EQ(at(POINT{600, 400}), 0x008080u);
    if (const char* shot = std::getenv("ORVO_COLOR_SHOT"))
        win16::gdi::writePng(win16::gdi::screen(), shot, nullptr);

    // The next Windows on these drives starts in the scheme.
    scope_.reset();
    {
        win16::System next(config_);
        win16::SystemScope nextScope(next);
        EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 128, 0));
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(255, 255, 0));
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    }
    scope_ = std::make_unique<win16::SystemScope>(*system_);
}

TEST_F(ColorSchemes, CancelChangesNothing) {
    HWND w = chooseTest();
    uint32_t caption = at(captionPoint()), face = at(facePoint());
    std::string winIni = fileText("c/WINDOWS/WIN.INI");
    recorder_.profileWrites.clear();
    clickOn(GetDlgItem(w, IDCANCEL));
    pump();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_TRUE(recorder_.profileWrites.empty());
    EXPECT_EQ(fileText("c/WINDOWS/WIN.INI"), winIni);
    SetActiveWindow(otherWindow);
    settle();
    EXPECT_EQ(at(facePoint()), face);
    EXPECT_EQ(at(captionPoint()), 0x000080u);
    (void)caption;
}

// Without [color schemes] in CONTROL.INI the list has the schemes of
// Windows 3.1's Setup, and the one [current] names is chosen.
TEST_F(ControlPanel, TheColorListHasSetupsSchemes) {
    file("c/WINDOWS/CONTROL.INI", "[current]\r\ncolor schemes=Hotdog Stand\r\n");
    WinExec("control color", SW_SHOWNORMAL);
    HWND w = FindWindow(nullptr, "Color");
    ASSERT_NE(w, 0);
    std::vector<std::string> schemes = comboItems(GetDlgItem(w, 100));
    ASSERT_EQ(schemes.size(), 23u);
    EXPECT_EQ(schemes[0], "Windows Default");
    EXPECT_EQ(schemes[1], "Arizona");
    EXPECT_EQ(schemes[22], "Wingtips");
    LRESULT chosen = SendMessage(GetDlgItem(w, 100), CB_GETCURSEL, 0, 0);
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(schemes[size_t(chosen)], "Hotdog Stand");
}

} // namespace cdtest
