// What the combo box needs of the list box it drops down (user/combobox.cpp):
// the list speaks for the combo box (owner-drawing, colours and the
// notifications go through it) and follows the mouse while it is dropped.
// And the filling of LB_DIR.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

namespace win16::user {

// Makes `list` the list of `combo`: WM_MEASUREITEM, WM_DRAWITEM,
// WM_COMPAREITEM and WM_DELETEITEM go to the combo box's parent as
// ODT_COMBOBOX items of the combo box, and the list's notifications to the
// combo box itself. An owner-drawn list of fixed height asks its item
// height then.
void attachListToCombo(HWND list, HWND combo);

// What the dropped list tells its combo box beyond the LBN_ codes: the
// press that dropped it came up (the combo box's button shows raised again).
constexpr WORD kListPressEnded = 0x7F01;

// The dropped list takes the mouse (it captures it) until the user chooses
// an item or clicks elsewhere; it then tells the combo box with WM_COMMAND:
// LBN_SELCHANGE when an item was chosen, LBN_SELCANCEL when the click was
// outside the list. `buttonDown`: the press that dropped the list is still
// held, so its release over the list chooses and elsewhere keeps the list
// open.
void trackDroppedList(HWND list, bool buttonDown);
// The list stops following the mouse (it was closed).
void stopDroppedList(HWND list);

// LB_DIR: adds the files of the directory of a path that match its pattern,
// and with DDL_DIRECTORY and DDL_DRIVES the subdirectories and the drives
// (user/listdir.cpp). Returns the index of the last item added, LB_ERR for
// a path that names no directory (or when nothing was added), LB_ERRSPACE
// when the list is full.
// A directory path with a pattern ("C:\\WINDOWS\\*.TXT", "*.*", "SYSTEM"),
// as LB_DIR and DlgDirList take it: the directory in full (the current one
// when the path names none) and the pattern; nullopt when the directory
// does not exist or holds wildcards.
struct DirectoryPath {
    std::string directory;
    std::string pattern;
};
std::optional<DirectoryPath> splitDirectoryPath(const char* path);

int listDirectory(HWND list, UINT type, const char* path);

} // namespace win16::user
