// DlgDirList, DlgDirListComboBox and their Select companions: a list box
// or combo box of a directory's files, subdirectories and drives, as
// Windows 3.1 fills it.
//
// The path ("C:\WINDOWS\*.TXT", "*.*", "..", "D:") names a directory
// and a pattern; its directory becomes the current one, and the path is
// left holding only the pattern (where it has room for it). The list gets
// what LB_DIR (CB_DIR) adds for the pattern: the matching files, then with
// DDL_DIRECTORY the subdirectories as "[name]" (and "[..]" below the
// root), then with DDL_DRIVES the drives as "[-c-]" (user/listdir.cpp).
// Names are in lower case; the static control, if any, shows the current
// directory in lower case. The result is FALSE when the path names no
// valid directory (nothing changes then).
//
// DlgDirSelect copies the chosen item back as a name: "name" for a file
// ("name." for one without an extension), "name\" for a directory, "c:"
// for a drive; it returns TRUE for a directory or a drive.
#include <cstring>
#include <string>

#include "kernel/drives.h"
#include "kernel/state.h"
#include "system.h"
#include "user/internal.h"
#include "user/listbox.h"
#include "user/message.h"

namespace win16::user {

namespace {

struct ListMessages {
    UINT reset, dir, getCurSel, getTextLen, getText;
};
constexpr ListMessages kListBox{LB_RESETCONTENT, LB_DIR, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT};
constexpr ListMessages kComboBox{CB_RESETCONTENT, CB_DIR, CB_GETCURSEL, CB_GETLBTEXTLEN,
                                 CB_GETLBTEXT};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

int dirList(HWND dlg, LPSTR path, int idList, int idStatic, UINT type, const ListMessages& m) {
    kernel::DriveTable& drives = sys().kernel->drives;
    auto split = splitDirectoryPath(path);
    if (!split)
        return FALSE;
    const std::string& pattern = split->pattern;
    std::string full = upper(split->directory); // DOS keeps its directories in upper case
    if (drives.setCurrentDirectory(full) != kernel::PathError::None)
        return FALSE;
    full = drives.currentDirectory();
    // The path keeps the pattern where it has room for it.
    if (path && pattern.size() <= std::strlen(path))
        std::memcpy(path, pattern.c_str(), pattern.size() + 1);

    if (idStatic)
        SetDlgItemText(dlg, idStatic, lower(full).c_str());
    HWND list = idList ? GetDlgItem(dlg, idList) : 0;
    if (!list)
        return TRUE;
    // The list fills itself from the directory, now the current one.
    sendMessage(list, m.reset, 0, 0);
    sendMessage(list, m.dir, WPARAM(type), pointerParam(pattern.c_str()));
    return TRUE;
}

BOOL dirSelect(HWND dlg, LPSTR out, int idList, const ListMessages& m) {
    HWND list = GetDlgItem(dlg, idList);
    if (!list || !out)
        return FALSE;
    LRESULT i = sendMessage(list, m.getCurSel, 0, 0);
    if (i < 0)
        return FALSE;
    LRESULT n = sendMessage(list, m.getTextLen, WPARAM(i), 0);
    if (n < 0)
        return FALSE;
    std::string item(size_t(n) + 1, '\0');
    sendMessage(list, m.getText, WPARAM(i), pointerParam(item.data()));
    item.resize(std::strlen(item.c_str()));
    std::string result;
    BOOL directory = FALSE;
    if (item.size() == 5 && item.compare(0, 2, "[-") == 0 && item.compare(3, 2, "-]") == 0) {
        result = std::string(1, item[2]) + ":";
        directory = TRUE;
    } else if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
        result = item.substr(1, item.size() - 2) + "\\";
        directory = TRUE;
    } else {
        result = item;
        if (result.find('.') == std::string::npos)
            result += '.';
    }
    // The caller's buffer is the size Windows 3.1 documents for a path.
    std::strncpy(out, result.c_str(), 128);
    out[std::min<size_t>(result.size(), 127)] = '\0';
    return directory;
}

} // namespace

} // namespace win16::user

using namespace win16::user;

extern "C" {

int WINAPI DlgDirList(HWND hwndDlg, LPSTR lpszPath, int idListBox, int idStaticPath,
                      UINT uFileType) {
    return dirList(hwndDlg, lpszPath, idListBox, idStaticPath, uFileType, kListBox);
}

int WINAPI DlgDirListComboBox(HWND hwndDlg, LPSTR lpszPath, int idComboBox, int idStaticPath,
                              UINT uFileType) {
    return dirList(hwndDlg, lpszPath, idComboBox, idStaticPath, uFileType, kComboBox);
}

BOOL WINAPI DlgDirSelect(HWND hwndDlg, LPSTR lpszPath, int idListBox) {
    return dirSelect(hwndDlg, lpszPath, idListBox, kListBox);
}

BOOL WINAPI DlgDirSelectComboBox(HWND hwndDlg, LPSTR lpszPath, int idComboBox) {
    return dirSelect(hwndDlg, lpszPath, idComboBox, kComboBox);
}

} // extern "C"
