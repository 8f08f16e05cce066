// The dialog manager's keyboard interface: Tab and Shift+Tab over the tab
// stops, arrows within a group, Enter, Esc and mnemonics.
#include <gtest/gtest.h>

#include "kernel/resources.h"
#include "support/sandbox.h"
#include "user/dialog.h"
#include "user/input.h"
#include "user/internal.h"

using namespace orvotest;
using win16::kernel::DialogControl;
using win16::kernel::DialogTemplate;

namespace {

// The wParam of each WM_COMMAND the dialog procedure gets, in order. The steps empty it before
// each input, so an exact comparison also catches a command too many.
std::vector<WPARAM> commands;

// Returns TRUE for WM_INITDIALOG so that the dialog manager sets the first focus itself.
// WM_COMMAND is recorded but answered FALSE and ends nothing, so the dialog outlives Enter and
// Esc.
BOOL CALLBACK keysProc(HWND, UINT m, WPARAM w, LPARAM) {
    if (m == WM_COMMAND)
        commands.push_back(w);
    return m == WM_INITDIALOG;
}

// `style` carries just the button or label kind and the group, tab and disabled bits. Rows are 12
// units high and the callers place them 14 apart.
DialogControl control(const char* cls, const char* text, WORD id, DWORD style, int y) {
    DialogControl c;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = 4;
    c.y = y;
    c.cx = 60;
    c.cy = 12;
    return c;
}

// 10 "&Alpha" push (group, tab), 11 "&Beta" push (tab), 12 "Gamma" push
// disabled (tab), 20 "&Left" auto radio (group, tab), 21 "Ri&ght" auto
// radio, 30 label "&Name:", 31 push "Field" (group, tab).
DialogTemplate keysDialog() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 80;
    t.cy = 120;
    t.caption = "Keys";
    // WS_GROUP starts a group that runs to the next WS_GROUP: 10 to 12, 20 to 21, then 30 and 31
    // alone. Arrows stay within these, so moving a flag changes the expected focus.
    t.controls = {
        control("BUTTON", "&Alpha", 10, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 2),
        control("BUTTON", "&Beta", 11, BS_PUSHBUTTON | WS_TABSTOP, 16),
        control("BUTTON", "Gamma", 12, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 30),
        control("BUTTON", "&Left", 20, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 44),
        control("BUTTON", "Ri&ght", 21, BS_AUTORADIOBUTTON, 58),
        control("STATIC", "&Name:", 30, SS_LEFT | WS_GROUP, 72),
        control("BUTTON", "Field", 31, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 86),
    };
    return t;
}

// Only queues the press and release; the dialog's loop handles them after the step has returned.
void key(WORD vk) {
    win16::user::queueKey(vk, true);
    win16::user::queueKey(vk, false);
}

} // namespace

TEST(DialogKeys, TabArrowsEnterEscAndMnemonics) {
    Sandbox box;
    box.boot();
    commands.clear();
    struct Step {
        const char* what;
        std::function<void()> input;
        int focusId;             // the control that has the focus after the input
        std::vector<WPARAM> cmd; // the commands it sent
    };
    HWND dlg = 0;
    auto focusId = [&] { return GetDlgCtrlID(GetFocus()); };
    // Order matters: each step starts from the focus and the checked button that the one before
    // left.
    std::vector<Step> steps = {
        {"initial focus on the first tab stop", [] {}, 10, {}},
        {"Tab to the next stop", [] { key(VK_TAB); }, 11, {}},
        {"Tab skips the disabled button", [] { key(VK_TAB); }, 20, {}},
        {"Tab to the label's control", [] { key(VK_TAB); }, 31, {}},
        {"Tab wraps to the first", [] { key(VK_TAB); }, 10, {}},
        {"Shift+Tab wraps back",
         [] {
             // Shift stays down around the whole Tab press, so the focus goes back from 10, past
             // the start, to 31.
             win16::user::queueKey(VK_SHIFT, true);
             key(VK_TAB);
             win16::user::queueKey(VK_SHIFT, false);
         },
         31,
         {}},
        {"Down within the push buttons' group skips the disabled one",
         [&] {
             // TRUE says that wParam is a window handle. From 11, Down passes the disabled 12 and
             // wraps within the group to 10.
             SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dlg, 11)), TRUE);
             key(VK_DOWN);
         },
         10,
         {}},
        {"Enter presses the focused push button", [] { key(VK_RETURN); }, 10, {10}},
        {"Esc sends IDCANCEL without a Cancel button", [] { key(VK_ESCAPE); }, 10, {IDCANCEL}},
        {"Alt+B clicks Beta",
         [] {
             // Focus stays on 10 although 11 sends the command.
             win16::user::queueKey(VK_MENU, true);
             key('B');
             win16::user::queueKey(VK_MENU, false);
         },
         10,
         {11}},
        {"a plain letter is a mnemonic when the focus takes no characters",
         [] { win16::user::queueTypedChar('g'); },
         21,
         {21}},
        {"arrow onto an auto radio button checks it", [] { key(VK_UP); }, 20, {20}},
        {"a label's mnemonic moves the focus past it",
         [] { win16::user::queueTypedChar('n'); },
         31,
         {}},
    };
    size_t i = 0;
    for (; i < steps.size(); ++i) {
        // `i` is copied because the loop changes it before the step runs; the rest is captured by
        // reference and lives until the dialog call returns.
        box.frontEnd.then([&, i] {
            // The dialog exists only once the call below is waiting, so the first step picks it
            // up.
            if (!dlg)
                dlg = GetActiveWindow();
            // Step i checks what input i - 1 did, by now handled; step 0 has nothing to check.
            if (i > 0) {
                const Step& prev = steps[i - 1];
                EXPECT_EQ(focusId(), prev.focusId) << prev.what;
                EXPECT_EQ(commands, prev.cmd) << prev.what;
            }
            commands.clear();
            steps[i].input();
        });
    }
    // The last input has no later step to check it, so this one does, then ends the dialog.
    box.frontEnd.then([&] {
        const Step& last = steps.back();
        EXPECT_EQ(focusId(), last.focusId) << last.what;
        EXPECT_EQ(commands, last.cmd) << last.what;
        // Up moved the check from 21 to 20, and the label's mnemonic left it there.
        EXPECT_EQ(SendDlgItemMessage(dlg, 20, BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(dlg, 21, BM_GETCHECK, 0, 0), 0);
        EndDialog(dlg, 0);
    });
    win16::user::dialogBoxIndirect(keysDialog(), 0, 0, keysProc, 0);
    // A dialog that ended early would leave steps unplayed and their checks silently skipped.
    EXPECT_EQ(box.frontEnd.remaining(), 0u);
}
