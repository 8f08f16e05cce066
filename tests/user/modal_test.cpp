// The dialog manager's modal loop and what happens when windows go away
// under it: message order, owner enabling, results, nested dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/resources.h"
#include "support/sandbox.h"
#include "user/dialog.h"
#include "user/internal.h"

using namespace orvotest;
using win16::kernel::DialogTemplate;

namespace {

// What the windows of one test saw, one line each: "<name> <message>".
std::vector<std::string> seen;
std::map<HWND, std::string> names;

std::string msgName(UINT m) {
    switch (m) {
        case WM_INITDIALOG: return "WM_INITDIALOG";
        case WM_DESTROY: return "WM_DESTROY";
        case WM_NCDESTROY: return "WM_NCDESTROY";
        case WM_ENTERIDLE: return "WM_ENTERIDLE";
        case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
        case WM_ENABLE: return "WM_ENABLE";
        case WM_CLOSE: return "WM_CLOSE";
        case WM_COMMAND: return "WM_COMMAND";
        case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
        default: return "";
    }
}

void note(HWND h, UINT m) {
    std::string n = msgName(m);
    if (!n.empty())
        seen.push_back(names[h] + " " + n);
}

HWND ownerWindow = 0;
std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> onDialog;

LRESULT CALLBACK ownerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    note(h, m);
    if (m == WM_CLOSE) {
        DestroyWindow(h);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

BOOL CALLBACK dialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    note(h, m);
    if (onDialog)
        return onDialog(h, m, w, l);
    return m == WM_INITDIALOG;
}

// A second dialog procedure, for a dialog opened from the first one.
std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> onInner;

BOOL CALLBACK innerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    note(h, m);
    return onInner ? onInner(h, m, w, l) : BOOL(m == WM_INITDIALOG);
}

DialogTemplate plainDialog(const char* caption) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.x = 10;
    t.y = 10;
    t.cx = 100;
    t.cy = 50;
    t.caption = caption;
    return t;
}

class Modal : public ::testing::Test {
  protected:
    void SetUp() override {
        seen.clear();
        names.clear();
        onDialog = nullptr;
        box.boot();
        WNDCLASS wc{};
        // A background, so that every pixel of the window is its own (the
        // fresh-repaint check at the end of every sandbox test).
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "ModalOwner";
        RegisterClass(&wc);
        ownerWindow = CreateWindow("ModalOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                   300, 200, 0, 0, 0, nullptr);
        names[ownerWindow] = "owner";
        box.settle();
    }
    void TearDown() override {
        onDialog = nullptr;
        onInner = nullptr;
    }

    int run(const DialogTemplate& t, const char* name) {
        // Names the dialog as soon as it exists (WM_INITDIALOG is its first
        // message to the dialog procedure).
        auto inner = onDialog;
        onDialog = [=](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
            if (m == WM_INITDIALOG && names[h].empty()) {
                names[h] = name;
                seen.push_back(std::string(name) + " WM_INITDIALOG");
            }
            return inner ? inner(h, m, w, l) : BOOL(m == WM_INITDIALOG);
        };
        int r = win16::user::dialogBoxIndirect(t, 0, ownerWindow, dialogProc, 0);
        onDialog = inner;
        return r;
    }

    Sandbox box;
};

} // namespace

TEST_F(Modal, OwnerIsDisabledFirstAndTheDialogShowsWhenTheQueueRunsDry) {
    bool ownerEnabledAtInit = true, visibleAtInit = true;
    onDialog = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            ownerEnabledAtInit = IsWindowEnabled(ownerWindow);
            visibleAtInit = IsWindowVisible(h);
            return TRUE;
        }
        return FALSE;
    };
    HWND dialog = 0;
    box.frontEnd.then([&] {
        dialog = GetActiveWindow();
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_FALSE(IsWindowEnabled(ownerWindow));
        EndDialog(dialog, 42);
    });
    int r = run(plainDialog("Test"), "dlg");
    EXPECT_EQ(r, 42);
    EXPECT_FALSE(ownerEnabledAtInit);
    EXPECT_FALSE(visibleAtInit);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
    EXPECT_FALSE(IsWindow(dialog));
    // The owner heard WM_ENTERIDLE once the dialog was up and idle.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "owner WM_ENTERIDLE"), seen.end());
}

TEST_F(Modal, EndDialogInInitDialogNeverShowsTheDialog) {
    bool everShown = false;
    onDialog = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            EndDialog(h, 7);
            return TRUE;
        }
        if (m == WM_SHOWWINDOW)
            everShown = true;
        return FALSE;
    };
    EXPECT_EQ(run(plainDialog("Test"), "dlg"), 7);
    EXPECT_FALSE(everShown);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
}

TEST_F(Modal, ADialogDestroyedInItsLoopReturnsZeroAndLeavesItsOwnerDisabled) {
    box.frontEnd.then([&] { PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0); });
    onDialog = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_CLOSE) {
            EndDialog(h, 5);
            DestroyWindow(h);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    EXPECT_EQ(run(plainDialog("Test"), "dlg"), 0);
    // EndDialog came first here, so the owner is enabled again.
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));

    onDialog = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_CLOSE) {
            DestroyWindow(h);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    box.frontEnd.then([&] { PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(run(plainDialog("Again"), "dlg2"), 0);
    EXPECT_FALSE(IsWindowEnabled(ownerWindow));
}

TEST_F(Modal, DestroyingTheOwnerFromANestedDialogEndsEveryDialogBoxCall) {
    int innerResult = -99, outerResult = -99;
    onInner = [&](HWND hi, UINT mi, WPARAM wi, LPARAM) -> BOOL {
        if (mi == WM_COMMAND && wi == 200) {
            // As the program's HideAndQuit: hide, then close the owner of
            // everything synchronously.
            ShowWindow(hi, SW_HIDE);
            SendMessage(ownerWindow, WM_CLOSE, 0, 0);
            PostQuitMessage(0);
            return TRUE;
        }
        if (mi == WM_INITDIALOG) {
            names[hi] = "inner";
            return TRUE;
        }
        return FALSE;
    };
    onDialog = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_COMMAND && w == 100) {
            // The outer dialog opens the inner one, owned by itself.
            innerResult = win16::user::dialogBoxIndirect(plainDialog("Inner"), 0, h, innerProc, 0);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    box.frontEnd.then([&] { PostMessage(GetActiveWindow(), WM_COMMAND, 100, 0); });
    box.frontEnd.then([&] { PostMessage(GetActiveWindow(), WM_COMMAND, 200, 0); });
    outerResult = run(plainDialog("Outer"), "outer");
    EXPECT_EQ(innerResult, 0);
    EXPECT_EQ(outerResult, 0);
    EXPECT_FALSE(IsWindow(ownerWindow));
    // Owned windows go first, each completely, before their owner.
    std::vector<std::string> destroys;
    for (const std::string& s : seen)
        if (s.find("DESTROY") != std::string::npos)
            destroys.push_back(s);
    std::vector<std::string> expected{"inner WM_DESTROY", "inner WM_NCDESTROY",
                                      "outer WM_DESTROY", "outer WM_NCDESTROY",
                                      "owner WM_DESTROY", "owner WM_NCDESTROY"};
    EXPECT_EQ(destroys, expected);
    // The quit message is still there for the caller's own loop.
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
}

TEST_F(Modal, QuitDuringTheLoopEndsTheDialogAndIsSeenAgain) {
    box.frontEnd.then([&] { PostQuitMessage(3); });
    run(plainDialog("Test"), "dlg");
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(Messages, PostedMessagesComeBeforeTheQuitMessage) {
    Sandbox box;
    box.boot();
    WNDCLASS wc{};
    // A background, so that every pixel of the window is its own (the
    // fresh-repaint check at the end of every sandbox test).
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Plain";
    RegisterClass(&wc);
    HWND h = CreateWindow("Plain", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, 0, nullptr);
    PostMessage(h, WM_USER + 1, 0, 0);
    PostQuitMessage(9);
    PostMessage(h, WM_USER + 2, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_USER + 1));
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_USER + 2));
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 9u);
    // A stale handle is harmless.
    DestroyWindow(h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(GetLastActivePopup(h), 0);
}
