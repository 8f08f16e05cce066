// The dialog manager: creating a dialog from its template, the modal loop
// of DialogBox, and EndDialog, in the order Windows 3.1 does them.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "kernel/resources.h"
#include "kernel/task.h"
#include "system.h"
#include "user/dialog.h"
#include "user/internal.h"
#include "user/message.h"

namespace win16::user {

// Gives null both for a handle without a window and for a window that isn't a dialog. The Window
// owns the result, so fetch it again after any call that can destroy the dialog.
DialogInfo* dialogInfo(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->dialog.get() : nullptr;
}

namespace {

// Follows the instance to its task, module and resources. Null means that there is no task or
// module, and the callers then treat the template as not found.
const kernel::ResourceScript* resourcesOf(HINSTANCE instance) {
    kernel::Task* t = kernel::taskOfInstance(instance);
    if (!t || !t->module)
        return nullptr;
    return t->module->resources;
}

// The dialog base units of a font: the average width of "A".."Z" and
// "a".."z", rounded, and the font's height.
void baseUnitsOf(HFONT font, int* x, int* y) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Adding 26, half of 52, before dividing rounds to the nearest unit: an extent of 390 gives
    // 416 / 52 = 8.
    DWORD ext = GetTextExtent(dc, letters, 52);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back before the DC is released, so the measured font isn't left selected
    // and can be deleted later.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    *x = (LOWORD(ext) + 26) / 52;
    *y = tm.tmHeight;
}

LPCSTR controlClass(const std::string& name) {
    return name.c_str();
}

} // namespace

// Builds the dialog hidden: font and base units first, then position, frame, controls and
// WM_INITDIALOG. The result is 0 if creation fails or the dialog is destroyed on the way. A modal
// dialog is returned still hidden, for dialogBoxIndirect to show.
HWND createDialog(const kernel::DialogTemplate& t, HINSTANCE instance, HWND owner,
                  DLGPROC_TYPED proc, LPARAM param, bool modal) {
    UserState& u = userState();
    HFONT font = 0;
    int bx = LOWORD(GetDialogBaseUnits()), by = HIWORD(GetDialogBaseUnits());
    if ((t.style & DS_SETFONT) && t.pointSize > 0) {
        // Converts points to pixels at 96 per inch, rounded: 8 points give (768 + 36) / 72 = 11.
        // The minus sign asks CreateFont for a character height instead of a cell height.
        int height = -((t.pointSize * 96 + 36) / 72);
        font = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                          t.faceName.c_str());
        // If no font can be made, the dialog keeps the system's font and base units.
        if (font) {
            int fx, fy;
            baseUnitsOf(font, &fx, &fy);
            // The system font gives the system's own base units.
            if (fx > 0 && fy > 0 && !(strcasecmp(t.faceName.c_str(), "System") == 0)) {
                bx = fx;
                by = fy;
            }
        }
    }
    // The owner of a dialog is always a top-level window.
    if (Window* o = topLevel(window(owner)))
        owner = o->hwnd;
    else
        owner = 0;

    // Horizontal dialog units are quarters of the base width, vertical ones eighths of the base
    // height: with a base of 8 by 16, a size of 160 by 100 becomes 320 by 200 pixels. This is the
    // client area, which the next call widens by the frame.
    RECT r{0, 0, t.cx * bx / 4, t.cy * by / 8};
    DWORD style = t.style;
    DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    AdjustWindowRectEx(&r, style & ~WS_VISIBLE, !t.menu.empty(), exStyle);
    int x = t.x * bx / 4, y = t.y * by / 8;
    // Without DS_ABSALIGN the template's position counts from the corner of the owner's client
    // area.
    if (!(style & DS_ABSALIGN) && owner) {
        POINT p{x, y};
        ClientToScreen(owner, &p);
        x = p.x;
        y = p.y;
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    // The frame has made r.left and r.top zero or negative, so adding them puts the client area,
    // not the frame, at the template's position.
    x += r.left;
    y += r.top;
    if (!(style & WS_CHILD)) {
        // Keep a top-level dialog on the screen.
        if (x + w + GetSystemMetrics(SM_CXDLGFRAME) > u.screenWidth)
            x = u.screenWidth - w - GetSystemMetrics(SM_CXDLGFRAME);
        if (y + h + GetSystemMetrics(SM_CYDLGFRAME) > u.screenHeight)
            y = u.screenHeight - h - GetSystemMetrics(SM_CYDLGFRAME);
        // This comes after the limits on the right and bottom, so a dialog larger than the screen
        // keeps its top left corner visible.
        x = std::max(x, 0);
        y = std::max(y, 0);
    }

    // A modal dialog disables its owner before it exists.
    bool ownerWasEnabled = false;
    // Only an owner that was enabled is disabled and remembered; one that was already disabled is
    // not enabled later by this dialog.
    if (modal && owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        ownerWasEnabled = true;
    }
    auto undoOwner = [&] {
        if (ownerWasEnabled && IsWindow(owner))
            EnableWindow(owner, TRUE);
    };

    const char* cls = t.className.empty() ? "#32770" : t.className.c_str();
    // WS_VISIBLE is held back so that the dialog doesn't appear before its controls exist and
    // WM_INITDIALOG has run.
    HWND dlg = createWindow(exStyle, cls, t.caption.c_str(), style & ~WS_VISIBLE, x, y, w, h, owner,
                            0, instance, nullptr);
    if (!dlg) {
        if (font)
            DeleteObject(font);
        undoOwner();
        return 0;
    }
    Window* dw = window(dlg);
    // Handling of the creation messages may already have attached the record, in which case that
    // one is kept.
    if (!dw->dialog)
        dw->dialog = std::make_unique<DialogInfo>();
    DialogInfo& d = *dw->dialog;
    d.proc = proc;
    d.font = font;
    d.baseX = bx;
    d.baseY = by;
    d.modal = modal;
    d.owner = owner;
    d.ownerWasEnabled = ownerWasEnabled;
    if (font)
        sendMessage(dlg, WM_SETFONT, font, 0);

    for (const kernel::DialogControl& c : t.controls) {
        // WS_CHILD is forced whatever the template says, and the control's id goes in the menu
        // argument, as is usual for child windows.
        HWND ctl = createWindow(0, controlClass(c.className), c.text.c_str(), c.style | WS_CHILD,
                                c.x * bx / 4, c.y * by / 8, c.cx * bx / 4, c.cy * by / 8, dlg,
                                HMENU(c.id), instance, nullptr);
        if (!ctl) {
            DestroyWindow(dlg);
            undoOwner();
            return 0;
        }
        if (font)
            sendMessage(ctl, WM_SETFONT, font, 0);
        // The control itself says whether it is a default push button. A defId of 0 means that
        // none has been found yet, so there is no earlier one to change.
        if (sendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            // The last default push button wins; earlier ones become plain.
            if (HWND old = GetDlgItem(dlg, d.defId); old && d.defId)
                sendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
            d.defId = c.id;
        }
    }
    // Messages sent to the controls can lead to the dialog's destruction, so the handle is tested
    // before WM_INITDIALOG.
    if (!IsWindow(dlg)) {
        undoOwner();
        return 0;
    }

    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    // A nonzero answer asks for the default focus; zero means that the dialog procedure has set
    // the focus itself. The tab item is looked up again because the procedure may have disabled or
    // hidden the first one.
    if (sendMessage(dlg, WM_INITDIALOG, first, param)) {
        HWND focus = GetNextDlgTabItem(dlg, 0, FALSE);
        if (focus && IsWindow(dlg))
            setDialogFocus(dlg, focus);
    }
    if (!IsWindow(dlg))
        return 0;
    if ((t.style & WS_VISIBLE) && !modal)
        ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

// Runs the modal loop until EndDialog marks the dialog, the window disappears or WM_QUIT arrives.
// Returns -1 if the dialog can't be created.
int dialogBoxIndirect(const kernel::DialogTemplate& t, HINSTANCE instance, HWND owner,
                      DLGPROC_TYPED proc, LPARAM param) {
    HWND dlg = createDialog(t, instance, owner, proc, param, true);
    if (!dlg)
        return -1;
    bool shown = false;
    bool idleSent = false;
    int result = 0;
    MSG msg;
    for (;;) {
        // The record is fetched afresh in each round because a dispatched message may have
        // destroyed the dialog. Testing ended before waiting also means that EndDialog called from
        // WM_INITDIALOG finishes without the dialog being shown.
        DialogInfo* d = dialogInfo(dlg);
        if (!d)
            break;
        if (d->ended) {
            result = d->result;
            break;
        }
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            // The dialog shows the first time its queue runs empty.
            if (!shown && IsWindow(dlg) && !dialogInfo(dlg)->ended) {
                shown = true;
                ShowWindow(dlg, SW_SHOWNORMAL);
                UpdateWindow(dlg);
                // Showing and painting can bring new messages or end the dialog, so the tests
                // start again before GetMessage may block.
                continue;
            }
            // The owner gets WM_ENTERIDLE once for each idle spell; idleSent is reset when the
            // queue holds a message again.
            if (!idleSent && owner && IsWindow(owner) && !(t.style & DS_NOIDLEMSG)) {
                idleSent = true;
                sendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELONG(dlg, 0));
                continue;
            }
        } else {
            idleSent = false;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT ends the dialog; the caller's loop must see it too.
            PostQuitMessage(int(msg.wParam));
            DialogInfo* info = dialogInfo(dlg);
            result = info ? (info->ended ? info->result : info->defId) : 0;
            break;
        }
        // GetMessage also delivers messages sent from elsewhere, and these may have destroyed the
        // dialog.
        if (!IsWindow(dlg))
            break;
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (!IsWindow(dlg))
            break;
    }
    if (IsWindow(dlg)) {
        // The window is destroyed here and not in EndDialog, so a dialog procedure that calls
        // EndDialog returns to a window that still exists.
        DestroyWindow(dlg);
        return result;
    }
    // The dialog went away without EndDialog finishing the loop.
    return 0;
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// A missing template gives -1, the same as a failed creation.
int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc,
                          LPARAM lParamInit) {
    const kernel::ResourceScript* res = resourcesOf(hinst);
    const kernel::DialogTemplate* t = res ? res->findDialog(lpszDlgTemp) : nullptr;
    if (!t)
        return -1;
    return dialogBoxIndirect(*t, hinst, hwndOwner, procAs<DLGPROC_TYPED>(dlgprc), lParamInit);
}

int WINAPI DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
    return DialogBoxParam(hinst, lpszDlgTemp, hwndOwner, dlgprc, 0);
}

HWND WINAPI CreateDialogParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc,
                              LPARAM lParamInit) {
    const kernel::ResourceScript* res = resourcesOf(hinst);
    const kernel::DialogTemplate* t = res ? res->findDialog(lpszDlgTemp) : nullptr;
    if (!t)
        return 0;
    return createDialog(*t, hinst, hwndOwner, procAs<DLGPROC_TYPED>(dlgprc), lParamInit, false);
}

HWND WINAPI CreateDialog(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
    return CreateDialogParam(hinst, lpszDlgTemp, hwndOwner, dlgprc, 0);
}

// For a modal dialog this stores the result, gives the owner back and hides the window; the loop
// in dialogBoxIndirect then destroys it.
void WINAPI EndDialog(HWND hwndDlg, int nResult) {
    DialogInfo* d = dialogInfo(hwndDlg);
    if (!d)
        return;
    // The result is cut to 16 signed bits, as an int of Windows 3.1: 65535 becomes -1.
    d->result = int(short(nResult));
    if (!d->modal) {
        // A modeless dialog is only hidden.
        ShowWindow(hwndDlg, SW_HIDE);
        return;
    }
    d->ended = true;
    HWND owner = d->owner;
    // The owner comes back before the dialog hides, so that activation can
    // return to it.
    if (d->ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    UserState& u = userState();
    // The focus leaves the control for the dialog itself before the window is hidden.
    if (u.focus == hwndDlg || isDescendant(hwndDlg, u.focus))
        setFocusWindow(hwndDlg);
    bool wasActive = u.active == hwndDlg;
    setWindowPos(hwndDlg, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Activation moves on only if the dialog had it before and still has it after hiding, so a
    // window activated meanwhile keeps it.
    if (wasActive && u.active == hwndDlg) {
        Window* o = window(owner);
        if (o && canActivate(*o))
            activateWindow(owner, WA_ACTIVE);
        else
            activateOtherWindow(hwndDlg);
    }
    // The empty message wakes a loop waiting in GetMessage, which then reaches its test of ended.
    PostMessage(hwndDlg, WM_NULL, 0, 0);
}

} // extern "C"
