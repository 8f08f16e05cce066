// VadavIruze (the Run Program dialog) and Desktop Management end to end:
// a program chosen with the Open dialog and started with its parameters,
// the system commands posted to the tasks, the Control Panel's settings,
// and the ways back to the task list.
#include <gtest/gtest.h>

#include "commdlg/opendlg.h"
#include "orvo.h"
#include "orvoids.h"
#include "program_support.h"
#include "support/sandbox.h"
#include "user/internal.h"

using namespace orvotest;

namespace {

// The Open dialog's controls.
using win16::commdlg::kNameEdit;
using win16::commdlg::kPathLabel;
using win16::commdlg::kReadOnly;
using win16::commdlg::kTypeBox;

// A Desk whose drive holds the program these tests choose and start. By default it has two tasks
// and an installed Control Panel; `shows` gives the tasks' show states from the bottom window up.
struct LaunchDesk : Desk {
    // `files` has to be static: it is called to build the argument of the base class, before there
    // is a constructed Desk to call a member on.
    explicit LaunchDesk(int tasks = 2, const std::vector<int>& shows = {}, bool controlPanel = true)
        : Desk(Setup{tasks, shows, files(controlPanel), ""}) {}
    // Without CONTROL.EXE the start of the Control Panel fails, which is the case of the settings
    // commands that find no window.
    static std::vector<std::string> files(bool controlPanel) {
        std::vector<std::string> out = {"c/APPS/EDIT.EXE", "c/APPS/NOTES.TXT"};
        if (controlPanel)
            out.push_back("c/WINDOWS/CONTROL.EXE");
        return out;
    }
};

// Only queues the click; it is carried out inside runProgram. The task list must be the topmost
// dialog when the step's turn comes, so a step that opened another dialog has to be followed by
// one that closes it.
void openRun(Desk& d) {
    d.then([] { clickOn(item(topDialog(), IDD_VADAVIRUZE)); });
}

// Like openRun, relies on the task list being on top when the step runs.
void openDesktop(Desk& d) {
    d.then([] { clickOn(item(topDialog(), IDD_DESKTOP)); });
}

// The Open dialog from the Filename button, and a path typed into its
// File Name box and chosen with Enter.
void chooseFile(Desk& d, const std::string& path) {
    // The path must name an existing file: for another one the Open dialog puts up a message box
    // and stays, and the steps queued after this would meet the wrong dialog.
    d.chooseFile("Run Program", IDD_RUNFILE, "Choose Filename", path);
}

// The dialog is centred over the task list's client area.
void expectCentredOverTheList(HWND dlg) {
    // For a popup dialog GetParent gives its owner, here the task list.
    HWND list = GetParent(dlg);
    RECT c, r;
    GetClientRect(list, &c);
    // The centre is taken in client coordinates and turned into screen coordinates, since
    // GetWindowRect answers in those. A client area of 300 by 200 with its corner at (50, 40) has
    // its centre at (200, 140), so a dialog of 120 by 80 must start at (140, 100).
    POINT centre{(c.right - c.left) / 2, (c.bottom - c.top) / 2};
    ClientToScreen(list, &centre);
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, centre.x - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, centre.y - (r.bottom - r.top) / 2);
}

} // namespace

// One run leads the dialog through its states: no file, a file chosen, the choice cancelled,
// chosen again, then closed and reopened. What a click or key brings about is looked at in the
// following step, after the program has handled it.
TEST(RunProgram, RunIsUsableOnlyOnceAFileIsChosen) {
    LaunchDesk d;
    openRun(d);
    d.then([] {
        HWND dlg = dialogCaptioned("Run Program");
        EXPECT_FALSE(IsWindowEnabled(item(dlg, IDOK)));
        EXPECT_EQ(itemText(IDD_RUNFILE), "");
        EXPECT_EQ(itemText(IDD_RUNPARAMS), "");
        EXPECT_FALSE(IsDlgButtonChecked(dlg, IDD_RUNMINIMIZED));
        EXPECT_EQ(GetFocus(), item(dlg, IDD_RUNFILE));
        expectCentredOverTheList(dlg);
        clickOn(item(dlg, IDD_RUNFILE));
    });
    d.then([] {
        HWND open = dialogCaptioned("Choose Filename");
        // The dialog starts in the Windows directory, so a file in APPS has to be typed with its
        // full path.
        EXPECT_EQ(windowText(item(open, kPathLabel)), "c:\\windows");
        EXPECT_EQ(SendMessage(item(open, kTypeBox), CB_GETCURSEL, 0, 0), 0) << "Programs";
        EXPECT_EQ(SendMessage(item(open, kTypeBox), CB_GETCOUNT, 0, 0), 2);
        EXPECT_FALSE(IsWindowVisible(item(open, kReadOnly)));
        // No click comes first: the text reaches the File Name box because that box has the focus
        // when the dialog opens.
        typeText("C:\\APPS\\EDIT.EXE");
        key(VK_RETURN);
    });
    d.then([] {
        HWND dlg = dialogCaptioned("Run Program");
        EXPECT_TRUE(IsWindowEnabled(item(dlg, IDOK))) << "a file was chosen";
        // The button shows the name without its directory, while the command that is started later
        // has the full path.
        EXPECT_EQ(itemText(IDD_RUNFILE), "EDIT.EXE");
        clickOn(item(dlg, IDD_RUNFILE));
    });
    d.then([] {
        dialogCaptioned("Choose Filename");
        key(VK_ESCAPE);
    });
    d.then([] {
        HWND dlg = dialogCaptioned("Run Program");
        // Cancelling does not keep the earlier choice: EDIT.EXE is forgotten and Run is disabled
        // again.
        EXPECT_FALSE(IsWindowEnabled(item(dlg, IDOK))) << "the Open dialog was cancelled";
        EXPECT_EQ(itemText(IDD_RUNFILE), "");
        // Enter while Run is disabled starts nothing.
        clickOn(item(dlg, IDD_RUNPARAMS));
        // From the Parameters field Enter goes to the dialog's default button. With the focus
        // still on the Filename button it would press that one and bring up the Open dialog
        // instead.
        key(VK_RETURN);
    });
    d.then([] {
        HWND dlg = dialogCaptioned("Run Program");
        EXPECT_FALSE(IsWindowEnabled(item(dlg, IDOK)));
        clickOn(item(dlg, IDD_RUNFILE));
    });
    d.then([] {
        // Chosen again so that there is something to forget when the dialog is cancelled and
        // reopened.
        typeText("C:\\APPS\\EDIT.EXE");
        key(VK_RETURN);
    });
    d.then([] { clickOn(item(dialogCaptioned("Run Program"), IDCANCEL)); });
    // A new opening starts over, whatever was chosen before.
    openRun(d);
    d.then([] {
        HWND dlg = dialogCaptioned("Run Program");
        EXPECT_FALSE(IsWindowEnabled(item(dlg, IDOK)));
        EXPECT_EQ(itemText(IDD_RUNFILE), "");
        key(VK_ESCAPE);
    });
    // The Escape before this closed the Run Program dialog; this one closes the task list and so
    // ends the program.
    d.then([] { key(VK_ESCAPE); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
    // The expectations stand inside the queued steps, so a step that never ran would fail nothing
    // by itself. No step left over shows that they were all carried out.
    EXPECT_EQ(d.s.frontEnd.remaining(), 0u);
    EXPECT_TRUE(d.watch.execs().empty());
}

// Two ways not to exist: a missing file in a directory that is there, and a missing directory. In
// both, the refusal leaves the Open dialog up and Run disabled.
TEST(RunProgram, TheOpenDialogRefusesWhatDoesNotExist) {
    for (const char* typed : {"C:\\APPS\\NONE.EXE", "C:\\NOWHERE\\EDIT.EXE"}) {
        LaunchDesk d;
        openRun(d);
        d.then([] { clickOn(item(dialogCaptioned("Run Program"), IDD_RUNFILE)); });
        d.then([typed] {
            typeText(typed);
            key(VK_RETURN);
        });
        d.then([typed] {
            // A message box over the Open dialog, with the dialog's title.
            HWND box = topDialog();
            // The box and the Open dialog have the same caption, so the caption alone cannot tell
            // them apart; the lack of a File Name box does.
            EXPECT_EQ(windowText(box), "Choose Filename") << typed;
            EXPECT_EQ(item(box, kNameEdit), 0) << typed << ": not the Open dialog itself";
            key(VK_RETURN);
        });
        d.then([typed] {
            // Closing the message box leads back to the Open dialog, where another name could be
            // typed. Three Escapes then close the Open dialog, the Run Program dialog and the
            // list.
            HWND open = dialogCaptioned("Choose Filename");
            EXPECT_NE(item(open, kNameEdit), 0) << typed;
            key(VK_ESCAPE);
        });
        d.then([typed] {
            HWND dlg = dialogCaptioned("Run Program");
            EXPECT_FALSE(IsWindowEnabled(item(dlg, IDOK))) << typed;
            EXPECT_EQ(itemText(IDD_RUNFILE), "") << typed;
            key(VK_ESCAPE);
        });
        d.then([] { key(VK_ESCAPE); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << typed;
        EXPECT_TRUE(d.watch.execs().empty()) << typed;
    }
}

// Follows what is typed to the field and on to the command: put in lower case, cut to 49
// characters, and joined to the path with one blank unless it is empty.
TEST(RunProgram, RunStartsThePathWithItsParameters) {
    // Holds 62 characters: 26 letters, 10 digits and 26 letters again. The first 49 end 13 letters
    // into the second alphabet, at its "m".
    const std::string fifty = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz";
    struct Case {
        std::string typed;
        bool minimized;
        std::string shown; // in the Parameters field
        std::string command;
        const char* proves;
    } cases[] = {
        {"", false, "", "C:\\APPS\\EDIT.EXE", "no parameters: the path alone, no blank"},
        {"NOTES.TXT", false, "notes.txt", "C:\\APPS\\EDIT.EXE notes.txt",
         "one blank, in lower case"},
        {"a  b", true, "a  b", "C:\\APPS\\EDIT.EXE a  b", "minimized; the parameters as typed"},
        {fifty, false, fifty.substr(0, 49), "C:\\APPS\\EDIT.EXE " + fifty.substr(0, 49),
         "at most 49 characters"},
    };
    for (const Case& c : cases) {
        LaunchDesk d;
        openRun(d);
        chooseFile(d, "C:\\APPS\\EDIT.EXE");
        // The steps hold `c` and `d` by reference, which works because runProgram carries them out
        // before this pass of the loop ends.
        d.then([&] {
            HWND dlg = dialogCaptioned("Run Program");
            clickOn(item(dlg, IDD_RUNPARAMS));
            typeText(c.typed);
            if (c.minimized)
                clickOn(item(dlg, IDD_RUNMINIMIZED));
        });
        d.then([&] {
            HWND dlg = dialogCaptioned("Run Program");
            EXPECT_EQ(bool(IsDlgButtonChecked(dlg, IDD_RUNMINIMIZED)), c.minimized);
            // Already the field shows the lower case and the cut, so the user sees what will be
            // passed on.
            EXPECT_EQ(itemText(IDD_RUNPARAMS), c.shown) << c.proves;
            clickOn(item(dlg, IDOK));
        });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << c.proves;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u);
        auto execs = d.watch.execs();
        // Has to stop the test when it fails, since execs[0] is read next.
        ASSERT_EQ(execs.size(), 1u) << c.proves;
        EXPECT_EQ(execs[0].event.text, c.command) << c.proves;
        EXPECT_EQ(execs[0].event.wParam, WPARAM(c.minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL))
            << c.proves;
        EXPECT_FALSE(execs[0].programUp) << "the program ends before the program starts";
        EXPECT_TRUE(programDialogs().empty());
    }
}

// The values serve as labels for the three ways out and are distinct: 2, 27 and 16. The casts give
// the list one element type.
TEST(RunProgram, CancelAndCloseReturnToTheTaskList) {
    for (WORD how : {WORD(IDCANCEL), WORD(VK_ESCAPE), WORD(WM_CLOSE)}) {
        LaunchDesk d;
        std::string caption;
        d.then([&] {
            caption = windowText(topDialog());
            clickOn(item(topDialog(), IDD_VADAVIRUZE));
        });
        // With a file chosen Run is enabled, so a way out that started the program by mistake
        // would show up in the execs below.
        chooseFile(d, "C:\\APPS\\EDIT.EXE");
        d.then([&] {
            HWND dlg = dialogCaptioned("Run Program");
            if (how == IDCANCEL)
                clickOn(item(dlg, IDCANCEL));
            else if (how == VK_ESCAPE)
                key(VK_ESCAPE);
            else
                PostMessage(dlg, WM_CLOSE, 0, 0);
        });
        d.then([&] {
            EXPECT_EQ(windowText(topDialog()), caption) << how;
            // Counting the dialogs also catches a Run Program dialog left behind under the list.
            EXPECT_EQ(programDialogs().size(), 1u) << how;
            key(VK_ESCAPE);
        });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u) << how;
        EXPECT_TRUE(d.watch.execs().empty()) << how;
    }
}

// Checks the order twice: as tabOrder works it out from the dialog, and as the focus really moves
// when Tab is pressed.
TEST(RunProgram, TabVisitsTheControlsInTemplateOrder) {
    LaunchDesk d;
    openRun(d);
    // Run is skipped while it is disabled.
    std::vector<int> before = {IDD_RUNFILE, IDD_RUNPARAMS, IDD_RUNMINIMIZED, IDCANCEL};
    std::vector<int> after = {IDD_RUNFILE, IDD_RUNPARAMS, IDD_RUNMINIMIZED, IDOK, IDCANCEL};
    d.then([&] { EXPECT_EQ(tabOrder(dialogCaptioned("Run Program")), before); });
    chooseFile(d, "C:\\APPS\\EDIT.EXE");
    std::vector<int> visited;
    d.then([&] {
        EXPECT_EQ(tabOrder(dialogCaptioned("Run Program")), after);
        visited.push_back(GetDlgCtrlID(GetFocus()));
        key(VK_TAB);
    });
    // The first visit is recorded above, so five more make six: the five controls and the first
    // again. The Tab of the last step moves the focus once more, unrecorded.
    for (size_t i = 1; i <= after.size(); ++i)
        d.then([&] {
            visited.push_back(GetDlgCtrlID(GetFocus()));
            key(VK_TAB);
        });
    d.then([] { key(VK_ESCAPE); });
    d.then([] { key(VK_ESCAPE); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(d.s.frontEnd.remaining(), 0u);
    // From the Filename button (which had the focus when the Open dialog
    // was chosen) all the way round to it again.
    std::vector<int> expected = after;
    expected.push_back(IDD_RUNFILE);
    EXPECT_EQ(visited, expected);
}

TEST(DesktopManagement, MinimizeAndRestoreAllPostToTheRightTasksInOrder) {
    // Bottom to top: A0 normal, A1 iconic, A2 maximized, A3 normal, A4
    // iconic; TaskTable rows 0 to 4 are A4 to A0.
    const std::vector<int> shows = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED,
                                    SW_SHOWNORMAL, SW_SHOWMINIMIZED};
    // Minimize All goes from row 4 to row 0: A0, A1 (an icon, passed over), A2, A3, A4 (passed
    // over), which gives 0, 2, 3. Restore All goes from row 0 down and takes only the icons, A4
    // and then A1.
    struct Case {
        int id;
        UINT command;
        std::vector<int> order; // the windows posted to, A<n>
        const char* proves;
    } cases[] = {
        {IDD_MINIMIZEALL, SC_MINIMIZE, {0, 2, 3}, "the last row first, icons passed over"},
        {IDD_RESTOREALL, SC_RESTORE, {4, 1}, "the first row first, only icons"},
    };
    for (const Case& c : cases) {
        LaunchDesk d(5, shows);
        openDesktop(d);
        d.then([&] { clickOn(item(dialogCaptioned("Desktop Management"), c.id)); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << c.proves;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u);
        auto posts = d.watch.postsTo(d.windows);
        // The counts must agree before the two lists are compared by index.
        ASSERT_EQ(posts.size(), c.order.size()) << c.proves;
        for (size_t i = 0; i < posts.size(); ++i) {
            EXPECT_EQ(posts[i].event.to, d.windows[size_t(c.order[i])]) << c.proves << " " << i;
            EXPECT_EQ(posts[i].event.msg, UINT(WM_SYSCOMMAND));
            EXPECT_EQ(posts[i].event.wParam, WPARAM(c.command));
            EXPECT_EQ(posts[i].event.lParam, 0);
            EXPECT_FALSE(posts[i].programUp) << "posted once the program's windows were gone";
        }
        // The commands were only posted so far; settling lets the tasks act on them. After
        // Minimize All each window is an icon, after Restore All none is, the maximized A2
        // included, though nothing was posted to it.
        d.s.settle();
        for (HWND w : d.windows)
            EXPECT_EQ(bool(IsIconic(w)), c.command == SC_MINIMIZE) << windowText(w);
    }
}

// The program ends after an action even when that action found nothing to do.
TEST(DesktopManagement, EveryActionEndsTheProgram) {
    struct Case {
        int id;
        int tasks;
        const char* proves;
    } cases[] = {
        {IDD_ARRANGEICONS, 2, "Arrange Icons"},
        {IDD_MINIMIZEALL, 0, "Minimize All with no task"},
        {IDD_RESTOREALL, 0, "Restore All with no task"},
        {IDD_RESTOREALL, 2, "Restore All with no icon"},
        {IDD_SETUPCOLORS, 2, "Setup Colors"},
        {IDD_SETUPDESKTOP, 0, "Setup Desktop"},
    };
    for (const Case& c : cases) {
        LaunchDesk d(c.tasks);
        openDesktop(d);
        d.then([&] { clickOn(item(dialogCaptioned("Desktop Management"), c.id)); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << c.proves;
        EXPECT_EQ(r.exitCode, 0) << c.proves;
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u) << c.proves;
        EXPECT_TRUE(programDialogs().empty()) << c.proves;
        // No case here has a window to post to: there is no task, or no icon to restore, or the
        // action is not one that posts to the tasks.
        EXPECT_TRUE(d.watch.postsTo(d.windows).empty()) << c.proves;
    }
}

// The Control Panel is started hidden, and its window is then found by caption and shown. Where
// the start fails there is no window to find, and the program must still end.
TEST(DesktopManagement, TheSettingsCommandsShowTheControlPanelsWindow) {
    struct Case {
        int id;
        const char* command;
        const char* caption;
        bool installed; // CONTROL.EXE in the Windows directory
    } cases[] = {
        {IDD_SETUPCOLORS, "control.exe color", "Color", true},
        {IDD_SETUPDESKTOP, "control.exe desktop", "Desktop", true},
        {IDD_SETUPCOLORS, "control.exe color", "Color", false},
    };
    for (const Case& c : cases) {
        LaunchDesk d(2, {}, c.installed);
        openDesktop(d);
        d.then([&] { clickOn(item(dialogCaptioned("Desktop Management"), c.id)); });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended) << c.command;
        auto execs = d.watch.execs();
        // The start is attempted once even when CONTROL.EXE is missing; only its result differs.
        ASSERT_EQ(execs.size(), 1u) << c.command;
        EXPECT_EQ(execs[0].event.text, c.command);
        EXPECT_EQ(execs[0].event.wParam, WPARAM(SW_HIDE)) << "started hidden";
        EXPECT_FALSE(execs[0].programUp);
        // lParam holds the result of the start. By the Win16 convention a value above 32 means
        // success, and 32 or less is an error code.
        EXPECT_EQ(execs[0].event.lParam > 32, c.installed) << c.command;
        HWND settings = FindWindow(nullptr, c.caption);
        if (c.installed) {
            ASSERT_NE(settings, 0) << c.caption;
            EXPECT_TRUE(IsWindowVisible(settings)) << "shown once found";
            EXPECT_FALSE(IsIconic(settings));
        } else {
            EXPECT_EQ(settings, 0);
        }
    }
}

TEST(DesktopManagement, ArrangeIconsMovesTheIconsBackToTheirRow) {
    LaunchDesk d(2, {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED});
    // A1's icon dragged to the middle of the screen.
    SetWindowPos(d.windows[1], 0, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    d.s.settle();
    RECT before;
    GetWindowRect(d.windows[1], &before);
    // Makes sure that the icon really left its row; otherwise the test would pass with Arrange
    // Icons doing nothing.
    ASSERT_EQ(before.top, 200);
    openDesktop(d);
    d.then([] { clickOn(item(dialogCaptioned("Desktop Management"), IDD_ARRANGEICONS)); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
    RECT a0, a1;
    GetWindowRect(d.windows[0], &a0);
    GetWindowRect(d.windows[1], &a1);
    EXPECT_EQ(a1.top, a0.top) << "both icons in the bottom row";
    // Equal tops alone would also hold if both icons had moved to some other row, so the row must
    // lie low on the screen. Different left edges show that the icons are not stacked.
    EXPECT_GT(a1.top, 400);
    EXPECT_NE(a1.left, a0.left);
}

// Nine tasks are more than the six rows, so the list can be scrolled before the dialog opens. The
// scroll position, the caption and the row texts must be the same after the return.
TEST(DesktopManagement, ExitReturnsToTheListUnchanged) {
    for (WORD how : {WORD(IDCANCEL), WORD(VK_ESCAPE), WORD(WM_CLOSE)}) {
        LaunchDesk d(9);
        std::string caption;
        std::vector<std::string> rows;
        // Reads whichever dialog is topmost, so it may be called only while the list is on top:
        // before the click on Desktop Management and after the return.
        auto rowTexts = [] {
            std::vector<std::string> out;
            for (int i = 0; i < 6; ++i)
                out.push_back(windowText(item(topDialog(), IDD_TASKROW0 + i)));
            return out;
        };
        d.then([&] {
            HWND list = topDialog();
            // In Win16 the high word of lParam carries the scroll bar's window handle. The message
            // is sent, not posted, so the list has already scrolled when the caption and rows are
            // read below.
            SendMessage(list, WM_VSCROLL, SB_LINEDOWN, MAKELONG(0, item(list, IDD_TASKSCROLL)));
            caption = windowText(list);
            rows = rowTexts();
            clickOn(item(list, IDD_DESKTOP));
        });
        d.then([&] {
            HWND dlg = dialogCaptioned("Desktop Management");
            expectCentredOverTheList(dlg);
            EXPECT_EQ(GetFocus(), item(dlg, IDD_ARRANGEICONS));
            if (how == IDCANCEL)
                clickOn(item(dlg, IDCANCEL));
            else if (how == VK_ESCAPE)
                key(VK_ESCAPE);
            else
                PostMessage(dlg, WM_CLOSE, 0, 0);
        });
        d.then([&] {
            EXPECT_EQ(programDialogs().size(), 1u) << how;
            EXPECT_EQ(windowText(topDialog()), caption);
            EXPECT_EQ(rowTexts(), rows);
            // One line down from the top is row 1; a list built afresh would be back at 0.
            EXPECT_EQ(topRow, 1);
            key(VK_ESCAPE);
        });
        auto r = d.s.runProgram();
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(d.s.frontEnd.remaining(), 0u) << how;
        EXPECT_TRUE(d.watch.postsTo(d.windows).empty()) << how;
        EXPECT_TRUE(d.watch.execs().empty()) << how;
    }
}

// As for the Run Program dialog, the order worked out by tabOrder is compared with the path the
// focus takes.
TEST(DesktopManagement, TabVisitsTheButtonsInTemplateOrder) {
    LaunchDesk d;
    openDesktop(d);
    const std::vector<int> order = {IDD_ARRANGEICONS, IDD_MINIMIZEALL, IDD_SETUPCOLORS,
                                    IDD_SETUPDESKTOP, IDCANCEL,        IDD_RESTOREALL};
    std::vector<int> visited;
    d.then([&] { EXPECT_EQ(tabOrder(dialogCaptioned("Desktop Management")), order); });
    // Runs seven times for six buttons, so the last visit shows the focus coming round to Arrange
    // Icons. Each step reads the focus before pressing Tab, because the key takes effect only
    // after the step.
    for (size_t i = 0; i <= order.size(); ++i)
        d.then([&] {
            visited.push_back(GetDlgCtrlID(GetFocus()));
            key(VK_TAB);
        });
    d.then([] { key(VK_ESCAPE); });
    d.then([] { key(VK_ESCAPE); });
    auto r = d.s.runProgram();
    EXPECT_TRUE(r.ended);
    std::vector<int> expected = order;
    expected.push_back(IDD_ARRANGEICONS);
    EXPECT_EQ(visited, expected);
}
