// The Open and Save As dialogs of COMMDLG: one dialog, run by
// GetOpenFileName and GetSaveFileName.
#pragma once

#include <commdlg.h>
#include <string>
#include <vector>

#include "commdlg/filenames.h"
#include "kernel/resources.h"

namespace win16::commdlg {

// The control ids of the Windows 3.1 file dialogs (COMMDLG's standard
// ones, which dialog templates of the caller's own use too).
enum : WORD {
    kHelpButton = 0x040E, // pshHelp
    kReadOnly = 0x0410,   // chx1
    kPathLabel = 0x0440,  // stc1: the current directory
    kTypeLabel = 0x0441,  // stc2
    kNameLabel = 0x0442,  // stc3
    kDriveLabel = 0x0443, // stc4
    kFileList = 0x0460,   // lst1
    kFolderList = 0x0461, // lst2
    kTypeBox = 0x0470,    // cmb1
    kDriveBox = 0x0471,   // cmb2
    kNameEdit = 0x0480,   // edt1
};

// The folder list's items, and what its WM_MEASUREITEM answers. The item
// data holds the level in its low word and 1 for a closed folder in its
// high word.
inline constexpr int kFolderItemHeight = 16;
void drawFolderItem(const DRAWITEMSTRUCT& dis);

// The dialog's own template: the Windows 3.1 layout, in the system font;
// with `many` (OFN_ALLOWMULTISELECT) several files can be chosen in its
// file list.
kernel::DialogTemplate fileDialogTemplate(bool save, bool many);

// Runs the dialog for a checked record; the caller has made sure that the
// record's buffers can be used. Returns TRUE when a file was chosen; the
// error code (CommDlgExtendedError) is in `error`.
BOOL runFileDialog(OPENFILENAME& ofn, bool save, const kernel::DialogTemplate& tmpl, DWORD& error);

} // namespace win16::commdlg
