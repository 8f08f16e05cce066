// The dialog manager's view of a dialog window.
#pragma once

#include <windows.h>

#include "kernel/resources.h"

namespace win16::user {

struct DialogInfo {
    DLGPROC_TYPED proc = nullptr;
    HFONT font = 0; // the template's DS_SETFONT font, owned by the dialog
    int baseX = 8;  // dialog base units of this dialog's font
    int baseY = 16;
    HWND savedFocus = 0; // the control that had the focus when the dialog lost it
    WORD defId = 0;      // the default push button (DM_GETDEFID)
    bool modal = false;
    bool ended = false;
    bool ownerWasEnabled = false;
    HWND owner = 0;
    int result = 0;
};

// The extra bytes of the dialog class; DWL_MSGRESULT is at offset 0.
inline constexpr int kDialogExtra = 30;

// Creates a dialog from a template; the stand-in's own dialogs (message
// boxes, the Open dialog, the Control Panel) come through here too.
HWND createDialog(const kernel::DialogTemplate& tmpl, HINSTANCE instance, HWND owner,
                  DLGPROC_TYPED proc, LPARAM param, bool modal);
// Runs a modal dialog to its end: DialogBox without the resource look-up.
int dialogBoxIndirect(const kernel::DialogTemplate& tmpl, HINSTANCE instance, HWND owner,
                      DLGPROC_TYPED proc, LPARAM param);

DialogInfo* dialogInfo(HWND hwnd);
// Gives a control the focus as the dialog manager does: selects an edit
// control's text and moves the default-button look.
void setDialogFocus(HWND dialog, HWND control);
// What a click on a button does, from the keyboard (mnemonics, arrows).
void clickButton(HWND dialog, HWND button);
// The mnemonic of a control's text: the character after the first single
// '&', upper-cased; 0 for none.
char mnemonicOf(const char* text);

} // namespace win16::user
