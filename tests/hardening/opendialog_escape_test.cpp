// Drives are never left through the Open dialog: a typed path that would
// lead out of its drive (".." past the root, a host path, a link out of
// every kind, a device name, a network name) never comes back as the file
// chosen, and the dialog's lists show no link that leads out.
#include <commdlg.h>
#include <gtest/gtest.h>

#include "commdlg/opendlg.h"
#include "hardening_support.h"
#include "kernel/drives.h"
#include "kernel/state.h"
#include "kernel/task.h"
#include "support/sandbox.h"
#include "user/internal.h"
#include "user/message.h"
#include "user/window.h"

using namespace hardening;

namespace {

// The topmost visible dialog window of any task (the file dialog, or a
// message box above it).
HWND topmostDialog() {
    for (HWND h : win16::user::topLevelWindows()) {
        win16::user::Window* w = win16::user::window(h);
        if (w && w->dialog && (w->style & WS_VISIBLE))
            return h;
    }
    return 0;
}

std::vector<std::string> listItems(HWND list) {
    std::vector<std::string> out;
    LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        std::string text(size_t(SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, '\0');
        SendMessage(list, LB_GETTEXT, WPARAM(i), win16::user::pointerParam(text.data()));
        out.push_back(text.c_str());
    }
    return out;
}

class OpenDialogNeverLeaves : public ::testing::Test {
  protected:
    OpenDialogNeverLeaves() {
        outside_ = s_.root / "outside";
        fs::path c = s_.root / "c";
        writeFile(outside_ / "SECRET.EXE", "MZ");
        fs::create_directories(outside_ / "SUB");
        writeFile(c / "APPS" / "GOOD.EXE", "MZ");
        fs::create_directory_symlink(outside_, c / "OUT");
        fs::create_symlink(outside_ / "SECRET.EXE", c / "APPS" / "LINK.EXE");
        fs::create_directory_symlink("../../outside", c / "APPS" / "REL");
        fs::create_symlink(outside_ / "NEW.EXE", c / "APPS" / "DANGLE.EXE");
        fs::create_directory_symlink("/", c / "ROOT");
        s_.boot();
    }

    // Runs the Open dialog in C:\APPS, types `text` and presses OK, closes
    // the message box that may come up, then cancels if the dialog is still
    // there. Gives the file chosen, or "" when none was.
    std::string choose(const std::string& text) {
        char file[256] = "";
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "Programs\0*.EXE;*.COM;*.BAT\0All Files\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = "C:\\APPS";
        ofn.Flags = OFN_HIDEREADONLY;
        s_.frontEnd.then([&] {
            HWND dlg = topmostDialog();
            ASSERT_NE(dlg, 0);
            folders_ = listItems(GetDlgItem(dlg, win16::commdlg::kFolderList));
            files_ = listItems(GetDlgItem(dlg, win16::commdlg::kFileList));
            SetDlgItemText(dlg, win16::commdlg::kNameEdit, text.c_str());
            PostMessage(dlg, WM_COMMAND, IDOK, 0L);
        });
        // A message box (the path does not exist) is closed first, then the
        // dialog, one a step, each in its own modal loop.
        for (int i = 0; i < 3; ++i)
            s_.frontEnd.then([] {
                if (HWND top = topmostDialog())
                    PostMessage(top, WM_COMMAND, IDCANCEL, 0L);
            });
        BOOL ok = FALSE;
        try {
            ok = GetOpenFileName(&ofn);
        } catch (const win16::kernel::RunAborted&) {
            ADD_FAILURE() << "the dialog was still up when the steps ran out";
        }
        while (s_.frontEnd.remaining())
            s_.frontEnd.idle();
        return ok ? std::string(file) : std::string();
    }

    orvotest::Sandbox s_;
    fs::path outside_;
    std::vector<std::string> folders_, files_;
};

} // namespace

TEST_F(OpenDialogNeverLeaves, NoTypedPathChoosesAFileOutside) {
    std::string host = outside_.string();
    std::string hostBack = host;
    for (char& ch : hostBack)
        if (ch == '/')
            ch = '\\';
    const std::string bad[] = {
        "..\\..\\..\\..\\outside\\SECRET.EXE",
        "C:\\..\\outside\\SECRET.EXE",
        host + "/SECRET.EXE",
        hostBack + "\\SECRET.EXE",
        "C:\\OUT\\SECRET.EXE",
        "c:/out/secret.exe",
        "LINK.EXE",
        "REL\\SECRET.EXE",
        "DANGLE.EXE",
        "C:\\ROOT" + hostBack + "\\SECRET.EXE",
        "CON",
        "NUL.EXE",
        "C:\\APPS\\LPT1.EXE",
        "\\\\server\\share\\SECRET.EXE",
        "C:\\OUT",
        "C:\\OUT\\*.EXE",
    };
    fs::path root = fs::canonical(s_.root / "c");
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        std::string chosen = choose(text);
        if (chosen.empty())
            continue;
        // A path that came back is a DOS path on the drive that names no
        // host file (its folders do not exist: the dialog passes such a
        // path on without OFN_PATHMUSTEXIST, as Windows does), or one
        // inside that does not exist yet; never the one outside.
        win16::kernel::ResolvedPath r = s_.system->kernel->drives.resolve(chosen);
        if (!r) {
            EXPECT_EQ(int(r.error), int(win16::kernel::PathError::PathNotFound)) << chosen;
            continue;
        }
        fs::path target = fs::weakly_canonical(r.hostPath);
        EXPECT_TRUE(std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first ==
                    root.end())
            << chosen << " is " << target;
        EXPECT_FALSE(r.exists) << chosen;
    }
    // The good file is chosen, so the calls above were not refused for
    // another reason.
    EXPECT_EQ(choose("GOOD.EXE"), "C:\\APPS\\GOOD.EXE");
    // The lists of C:\APPS show neither the links out nor their targets.
    EXPECT_EQ(files_, std::vector<std::string>{"good.exe"});
    for (const std::string& name : folders_)
        EXPECT_TRUE(name != "rel" && name != "[rel]") << name;
}
