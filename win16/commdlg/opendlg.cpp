// The Open and Save As dialogs: the Windows 3.1 layout, filled from the
// OPENFILENAME record, and what the user's actions do in it.
//
//  - A click on a file copies its name into the File Name box; a
//    double-click chooses it (as OK does).
//  - A double-click on a folder (or Enter while the folder list has the
//    focus) opens it: both lists, the path label and the drive follow.
//  - Choosing a drive opens that drive's current directory; choosing a
//    type lists that type's files and puts its patterns in the File Name
//    box.
//  - OK with wildcards in the name takes them as the new patterns (after
//    opening the directory part, if there is one); OK with a directory
//    opens it; OK with a file name checks it and, when it passes, ends the
//    dialog with the file chosen.
// Names are shown in lower case and compared without regard to case; the
// path returned is in upper case, as DOS gives its names. A typed path
// that would leave its drive (".." above the root, a link out of the
// drive's folder, a device name such as CON or LPT1) is refused as a path
// that does not exist, whatever the flags.
//
// The current directory of the system changes only when a file is chosen
// (to that file's directory, unless OFN_NOCHANGEDIR): browsing and
// cancelling leave it as it was.
//
// With OFN_ALLOWMULTISELECT several files can be chosen in the file list
// (its extended selection); they show in the File Name box one blank
// apart, and OK with several names there returns the directory followed
// by each name after a blank ("C:\WINDOWS WIN.INI SYSTEM.INI"), each name
// checked as a single one is. One name alone gives its full path as usual.
//
// With OFN_ENABLEHOOK the caller's hook sees each message first (and
// WM_INITDIALOG after the dialog has filled itself, with the record as
// lParam); a message the hook answers with TRUE is not handled further.
// The Help button does nothing of its own: it reaches the hook as a
// WM_COMMAND of pshHelp.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "commdlg/opendlg.h"
#include "kernel/drives.h"
#include "kernel/state.h"
#include "kernel/task.h"
#include "system.h"
#include "user/dialog.h"
#include "user/message.h"
#include "user/window.h"

namespace win16::commdlg {

namespace {

using Hook = UINT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

kernel::DriveTable& drives() {
    return sys().kernel->drives;
}

class FileDialog;

// How a dialog window finds its FileDialog.
struct Link : user::ControlState {
    explicit Link(FileDialog* d) : dialog(d) {}
    FileDialog* dialog;
};

FileDialog* dialogOf(HWND hwnd) {
    user::Window* w = user::window(hwnd);
    Link* link = w ? dynamic_cast<Link*>(w->control.get()) : nullptr;
    return link ? link->dialog : nullptr;
}

std::string itemText(HWND list, UINT getLen, UINT getText, int index) {
    LRESULT n = SendMessage(list, getLen, WPARAM(index), 0);
    if (n < 0)
        return {};
    std::string text(size_t(n) + 1, '\0');
    SendMessage(list, getText, WPARAM(index), user::pointerParam(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string windowText(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    std::string text(size_t(std::max(n, 0)) + 1, '\0');
    GetWindowText(hwnd, text.data(), int(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool anyDevicePart(const std::string& path) {
    for (const std::string& part : pathParts(path))
        if (kernel::isDosDeviceName(part))
            return true;
    return false;
}

class FileDialog {
  public:
    FileDialog(OPENFILENAME& ofn, bool save);

    BOOL init(HWND dlg);
    BOOL command(WPARAM id, WORD code);

    Hook hook() const { return (ofn_.Flags & OFN_ENABLEHOOK) ? ofn_.lpfnHook : nullptr; }
    OPENFILENAME& record() { return ofn_; }

    DWORD error = 0;

  private:
    HWND item(WORD id) const { return GetDlgItem(dlg_, id); }
    bool flag(DWORD f) const { return (ofn_.Flags & f) != 0; }

    void fillTypes();
    void fillDrives();
    void setDirectory(const std::string& dosPath);
    void refreshFolders();
    void refreshFiles();
    void updatePathLabel();

    void fileClicked();
    void openFolder(int index);
    void chooseDrive();
    void chooseType();
    void ok();
    void okMany(const std::string& text);
    void finish(const std::string& path);
    void finishMany(const std::vector<std::string>& names);
    void finishRecord(const std::string& result, size_t offset, size_t extension,
                      const std::string& title, const std::string& directory);

    int comboSelection(WORD id) const { return int(SendMessage(item(id), CB_GETCURSEL, 0, 0)); }
    std::string driveDirectory(char drive) const { return drives().currentDirectory(drive); }
    std::optional<std::string> fullPath(std::string_view typed) const {
        return combinePath(directory_, typed, [this](char d) { return driveDirectory(d); });
    }

    void complain(const std::string& text);
    bool ask(const std::string& text, UINT icon);
    void pathNotFound(const std::string& typed) {
        complain(upperAscii(typed) +
                 "\nPath not found.\nPlease verify the correct path was given.");
    }
    void fileNotFound(const std::string& name) {
        complain(upperAscii(name) +
                 "\nFile not found.\nPlease verify the correct filename was given.");
    }
    void notValid(const std::string& typed) {
        complain(upperAscii(typed) + "\nThe filename is not valid.");
    }

    OPENFILENAME& ofn_;
    bool save_;
    HWND dlg_ = 0;
    std::string title_;
    std::vector<Filter> filters_; // the custom filter first, when there is one
    bool custom_ = false;
    int firstType_ = 0;
    std::string directory_; // full DOS path, upper case
    std::string patterns_;
    std::string initialText_;
    std::string typedPatterns_; // the last patterns the user typed, for the custom filter
};

FileDialog::FileDialog(OPENFILENAME& ofn, bool save) : ofn_(ofn), save_(save) {
    title_ = ofn.lpstrTitle ? ofn.lpstrTitle : (save ? "Save As" : "Open");

    // The custom filter ("description\0patterns\0") comes first, when it
    // has patterns; nFilterIndex 0 chooses it.
    if (ofn.lpstrCustomFilter && ofn.nMaxCustFilter > 2) {
        const char* c = ofn.lpstrCustomFilter;
        size_t max = ofn.nMaxCustFilter;
        const char* end = static_cast<const char*>(std::memchr(c, 0, max));
        if (end && size_t(end - c) + 1 < max) {
            const char* pattern = end + 1;
            const char* patternEnd =
                static_cast<const char*>(std::memchr(pattern, 0, max - size_t(pattern - c)));
            if (patternEnd && patternEnd > pattern) {
                Filter f{c, std::string(pattern, patternEnd)};
                if (f.description.empty())
                    f.description = f.patterns;
                filters_.push_back(f);
                custom_ = true;
            }
        }
    }
    for (Filter& f : parseFilters(ofn.lpstrFilter))
        filters_.push_back(std::move(f));
    int count = int(filters_.size()) - (custom_ ? 1 : 0);
    if (ofn.nFilterIndex == 0 || int(ofn.nFilterIndex) > count)
        firstType_ = (ofn.nFilterIndex == 0 && custom_) ? 0 : (custom_ ? 1 : 0);
    else
        firstType_ = int(ofn.nFilterIndex) - 1 + (custom_ ? 1 : 0);
    if (firstType_ >= int(filters_.size()))
        firstType_ = 0;
    patterns_ = filters_.empty() ? "*.*" : filters_[size_t(firstType_)].patterns;

    // The directory: lpstrInitialDir when it names one, else the current
    // directory.
    directory_ = upperAscii(drives().currentDirectory());
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir)
        if (auto dir = fullPath(ofn.lpstrInitialDir))
            if (kernel::ResolvedPath r = drives().resolve(*dir); r && r.isDirectory)
                directory_ = upperAscii(r.dosPath);

    // The File Name box: lpstrFile's name, or the patterns. A directory in
    // it is where the dialog starts; wildcards in it are the patterns.
    TypedName typed = splitTyped(trimmed(ofn.lpstrFile));
    if (!typed.directory.empty())
        if (auto dir = fullPath(typed.directory))
            if (kernel::ResolvedPath r = drives().resolve(*dir); r && r.isDirectory)
                directory_ = upperAscii(r.dosPath);
    if (hasWildcards(typed.name))
        patterns_ = typed.name;
    initialText_ = typed.name.empty() ? patterns_ : typed.name;
}

BOOL FileDialog::init(HWND dlg) {
    dlg_ = dlg;
    SetWindowText(dlg, title_.c_str());
    SendMessage(item(kNameEdit), EM_LIMITTEXT, WPARAM(kernel::maxDosPath), 0);
    if (flag(OFN_HIDEREADONLY))
        ShowWindow(item(kReadOnly), SW_HIDE);
    CheckDlgButton(dlg, kReadOnly, flag(OFN_READONLY) ? 1 : 0);
    if (!flag(OFN_SHOWHELP)) {
        ShowWindow(item(kHelpButton), SW_HIDE);
        EnableWindow(item(kHelpButton), FALSE);
    }
    fillTypes();
    fillDrives();
    setDirectory(directory_);
    SetDlgItemText(dlg, kNameEdit, initialText_.c_str());
    if (HWND edit = item(kNameEdit))
        user::setDialogFocus(dlg, edit);
    return FALSE; // the focus is set
}

void FileDialog::fillTypes() {
    HWND box = item(kTypeBox);
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (const Filter& f : filters_)
        SendMessage(box, CB_ADDSTRING, 0, user::pointerParam(f.description.c_str()));
    if (!filters_.empty())
        SendMessage(box, CB_SETCURSEL, WPARAM(firstType_), 0);
}

void FileDialog::fillDrives() {
    HWND box = item(kDriveBox);
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (char letter : drives().drives()) {
        char name[3] = {char(letter - 'A' + 'a'), ':', 0};
        SendMessage(box, CB_ADDSTRING, 0, user::pointerParam(name));
    }
}

void FileDialog::setDirectory(const std::string& dosPath) {
    directory_ = upperAscii(dosPath);
    refreshFolders();
    refreshFiles();
    updatePathLabel();
    std::vector<char> letters = drives().drives();
    auto it = std::find(letters.begin(), letters.end(), directory_[0]);
    if (it != letters.end())
        SendMessage(item(kDriveBox), CB_SETCURSEL, WPARAM(it - letters.begin()), 0);
}

// The folder list: the root and every directory down to the current one
// (open folders), then the current one's subdirectories (closed folders).
// The item data holds the level in its low word and 1 for a closed folder
// in its high word.
void FileDialog::refreshFolders() {
    HWND list = item(kFolderList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    auto add = [&](const std::string& name, int level, bool closed) {
        LRESULT i = SendMessage(list, LB_ADDSTRING, 0, user::pointerParam(name.c_str()));
        if (i >= 0)
            SendMessage(list, LB_SETITEMDATA, WPARAM(i), MAKELONG(level, closed ? 1 : 0));
    };
    std::vector<std::string> parts = pathParts(directory_);
    add(lowerAscii(directory_.substr(0, 3)), 0, false);
    for (size_t i = 0; i < parts.size(); ++i)
        add(lowerAscii(parts[i]), int(i) + 1, false);
    if (auto listing = drives().list(directory_, ""))
        for (const std::string& dir : listing->directories)
            add(lowerAscii(dir), int(parts.size()) + 1, true);
    SendMessage(list, LB_SETCURSEL, WPARAM(parts.size()), 0);
}

void FileDialog::refreshFiles() {
    HWND list = item(kFileList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    if (auto listing = drives().list(directory_, patterns_))
        for (const std::string& file : listing->files) {
            std::string name = lowerAscii(file);
            SendMessage(list, LB_ADDSTRING, 0, user::pointerParam(name.c_str()));
        }
}

void FileDialog::updatePathLabel() {
    HWND label = item(kPathLabel);
    if (!label)
        return;
    RECT r;
    GetClientRect(label, &r);
    HDC dc = GetDC(label);
    HGDIOBJ old = 0;
    if (HFONT font = HFONT(SendMessage(label, WM_GETFONT, 0, 0)))
        old = SelectObject(dc, font);
    auto fits = [&](const std::string& s) {
        return int(LOWORD(GetTextExtent(dc, s.c_str(), int(s.size())))) <= r.right - r.left;
    };
    std::string text = abbreviatePath(lowerAscii(directory_), fits);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowText(label, text.c_str());
}

void FileDialog::complain(const std::string& text) {
    MessageBox(dlg_, text.c_str(), title_.c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (HWND edit = item(kNameEdit); edit && IsWindow(dlg_))
        user::setDialogFocus(dlg_, edit);
}

bool FileDialog::ask(const std::string& text, UINT icon) {
    bool yes = MessageBox(dlg_, text.c_str(), title_.c_str(), MB_YESNO | icon) == IDYES;
    if (!yes)
        if (HWND edit = item(kNameEdit); edit && IsWindow(dlg_))
            user::setDialogFocus(dlg_, edit);
    return yes;
}

BOOL FileDialog::command(WPARAM id, WORD code) {
    switch (id) {
        case IDOK: ok(); return TRUE;
        case IDCANCEL: EndDialog(dlg_, FALSE); return TRUE;
        case kFileList:
            if (code == LBN_SELCHANGE)
                fileClicked();
            else if (code == LBN_DBLCLK) {
                fileClicked();
                ok();
            }
            return TRUE;
        case kFolderList:
            if (code == LBN_DBLCLK)
                openFolder(int(SendMessage(item(kFolderList), LB_GETCURSEL, 0, 0)));
            return TRUE;
        case kTypeBox:
            if (code == CBN_SELCHANGE)
                chooseType();
            return TRUE;
        case kDriveBox:
            if (code == CBN_SELCHANGE)
                chooseDrive();
            return TRUE;
        default: return FALSE;
    }
}

void FileDialog::fileClicked() {
    HWND list = item(kFileList);
    if (flag(OFN_ALLOWMULTISELECT)) {
        // Every chosen file, in the list's order, one blank between them.
        std::string names;
        LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0)
                names +=
                    (names.empty() ? "" : " ") + itemText(list, LB_GETTEXTLEN, LB_GETTEXT, int(i));
        if (!names.empty())
            SetDlgItemText(dlg_, kNameEdit, names.c_str());
        return;
    }
    int i = int(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (i < 0)
        return;
    SetDlgItemText(dlg_, kNameEdit, itemText(list, LB_GETTEXTLEN, LB_GETTEXT, i).c_str());
}

void FileDialog::openFolder(int index) {
    HWND list = item(kFolderList);
    if (index < 0)
        return;
    std::vector<std::string> parts = pathParts(directory_);
    std::string target = directory_.substr(0, 3);
    if (index <= int(parts.size())) {
        for (int i = 0; i < index; ++i)
            target = joinPath(target, parts[size_t(i)]);
    } else {
        target = joinPath(directory_, itemText(list, LB_GETTEXTLEN, LB_GETTEXT, index));
    }
    kernel::ResolvedPath r = drives().resolve(target);
    if (!r || !r.isDirectory) {
        // The folder has gone since the list was made.
        pathNotFound(lowerAscii(target));
        setDirectory(directory_);
        return;
    }
    setDirectory(r.dosPath);
    SetDlgItemText(dlg_, kNameEdit, patterns_.c_str());
}

void FileDialog::chooseDrive() {
    int i = comboSelection(kDriveBox);
    std::vector<char> letters = drives().drives();
    if (i < 0 || i >= int(letters.size()))
        return;
    char letter = letters[size_t(i)];
    if (letter == directory_[0])
        return;
    std::string target = driveDirectory(letter);
    if (!drives().isDirectory(target))
        target = std::string{letter, ':', '\\'};
    if (!drives().isDirectory(target)) {
        pathNotFound(target);
        setDirectory(directory_); // back to the drive it was on
        return;
    }
    setDirectory(target);
    SetDlgItemText(dlg_, kNameEdit, patterns_.c_str());
}

void FileDialog::chooseType() {
    int i = comboSelection(kTypeBox);
    if (i < 0 || i >= int(filters_.size()))
        return;
    patterns_ = filters_[size_t(i)].patterns;
    SetDlgItemText(dlg_, kNameEdit, patterns_.c_str());
    refreshFiles();
}

void FileDialog::ok() {
    // Enter in the folder list opens the folder chosen there.
    if (GetFocus() == item(kFolderList)) {
        openFolder(int(SendMessage(item(kFolderList), LB_GETCURSEL, 0, 0)));
        return;
    }
    std::string text = trimmed(windowText(item(kNameEdit)));
    if (text.empty()) {
        MessageBeep(0);
        return;
    }
    if (flag(OFN_ALLOWMULTISELECT) && text.find_first_of(" \t") != std::string::npos) {
        okMany(text);
        return;
    }
    TypedName typed = splitTyped(text);
    if (hasWildcards(typed.directory)) {
        notValid(text);
        return;
    }

    if (hasWildcards(typed.name)) {
        // New patterns, in the directory typed before them.
        if (!typed.directory.empty()) {
            auto dir = fullPath(typed.directory);
            kernel::ResolvedPath r;
            if (dir)
                r = drives().resolve(*dir);
            if (!dir || !r || !r.isDirectory) {
                pathNotFound(typed.directory);
                return;
            }
            setDirectory(r.dosPath);
        }
        patterns_ = typed.name;
        typedPatterns_ = typed.name;
        refreshFiles();
        SetDlgItemText(dlg_, kNameEdit, patterns_.c_str());
        user::setDialogFocus(dlg_, item(kNameEdit));
        return;
    }

    auto full = fullPath(text);
    if (!full || anyDevicePart(*full)) {
        pathNotFound(text);
        return;
    }
    kernel::ResolvedPath r = drives().resolve(*full);
    std::string path;
    switch (r.error) {
        case kernel::PathError::None: path = r.dosPath; break;
        case kernel::PathError::InvalidName:
            if (!flag(OFN_NOVALIDATE)) {
                notValid(text);
                return;
            }
            path = *full;
            break;
        case kernel::PathError::PathNotFound:
            if (flag(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) {
                pathNotFound(text);
                return;
            }
            path = *full;
            break;
        case kernel::PathError::InvalidDrive:
        case kernel::PathError::Refused: pathNotFound(text); return;
    }
    if (r && r.exists && r.isDirectory) {
        setDirectory(r.dosPath);
        SetDlgItemText(dlg_, kNameEdit, patterns_.c_str());
        user::setDialogFocus(dlg_, item(kNameEdit));
        return;
    }

    // A name without an extension gets the default one.
    std::string name = path.substr(path.find_last_of('\\') + 1);
    if (ofn_.lpstrDefExt && *ofn_.lpstrDefExt && name.find('.') == std::string::npos &&
        typed.name.find('.') == std::string::npos) {
        std::string withExtension = path + "." + std::string(ofn_.lpstrDefExt).substr(0, 3);
        kernel::ResolvedPath again = drives().resolve(withExtension);
        if (again) {
            r = again;
            path = again.dosPath;
        } else {
            path = withExtension;
        }
        name = path.substr(path.find_last_of('\\') + 1);
    }
    bool exists = r && r.exists && !r.isDirectory;

    if (!exists) {
        if (flag(OFN_FILEMUSTEXIST)) {
            fileNotFound(name);
            return;
        }
        if (flag(OFN_CREATEPROMPT) &&
            !ask(upperAscii(name) + "\nThis file does not exist.\nCreate the file?",
                 MB_ICONQUESTION))
            return;
    } else {
        if (save_ && flag(OFN_OVERWRITEPROMPT) &&
            !ask(upperAscii(path) + " already exists.\nDo you want to replace it?",
                 MB_ICONEXCLAMATION))
            return;
        if (flag(OFN_NOREADONLYRETURN) && ::access(r.hostPath.c_str(), W_OK) != 0) {
            complain(upperAscii(name) +
                     "\nThis file exists as a read-only file.\nPlease use a different filename.");
            return;
        }
    }
    finish(upperAscii(path));
}

// Several names, with OFN_ALLOWMULTISELECT: files of the current
// directory, each checked as a single name is.
void FileDialog::okMany(const std::string& text) {
    std::vector<std::string> names;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find_first_of(" \t", pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            names.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    for (const std::string& name : names) {
        if (hasWildcards(name) || !splitTyped(name).directory.empty()) {
            notValid(name);
            return;
        }
        std::string full = joinPath(directory_, name);
        if (anyDevicePart(full)) {
            pathNotFound(name);
            return;
        }
        kernel::ResolvedPath r = drives().resolve(full);
        if (r.error == kernel::PathError::InvalidName && !flag(OFN_NOVALIDATE)) {
            notValid(name);
            return;
        }
        if (r.error != kernel::PathError::None && r.error != kernel::PathError::InvalidName) {
            pathNotFound(name);
            return;
        }
        bool exists = r && r.exists && !r.isDirectory;
        if (!exists && flag(OFN_FILEMUSTEXIST)) {
            fileNotFound(name);
            return;
        }
        if (!exists && flag(OFN_CREATEPROMPT) &&
            !ask(upperAscii(name) + "\nThis file does not exist.\nCreate the file?",
                 MB_ICONQUESTION))
            return;
    }
    finishMany(names);
}

void FileDialog::finish(const std::string& path) {
    size_t offset = path.find_last_of('\\') + 1;
    std::string title = path.substr(offset);
    size_t dot = title.rfind('.');
    finishRecord(path, offset, dot == std::string::npos ? 0 : offset + dot + 1, title,
                 parentOf(path));
}

// Several names of the current directory: the directory, then each name
// after a blank ("C:\WINDOWS WIN.INI SYSTEM.INI"); nFileOffset is the first
// name's place, nFileExtension 0.
void FileDialog::finishMany(const std::vector<std::string>& names) {
    std::string result = directory_;
    for (const std::string& name : names)
        result += " " + upperAscii(name);
    finishRecord(result, directory_.size() + 1, 0, upperAscii(names.front()), directory_);
}

void FileDialog::finishRecord(const std::string& result, size_t offset, size_t extension,
                              const std::string& title, const std::string& directory) {
    size_t needed = result.size() + 1;
    if (needed > ofn_.nMaxFile) {
        // The first word of the buffer tells the size it needs.
        error = FNERR_BUFFERTOOSMALL;
        if (ofn_.nMaxFile >= 2) {
            ofn_.lpstrFile[0] = char(LOBYTE(WORD(needed)));
            ofn_.lpstrFile[1] = char(HIBYTE(WORD(needed)));
        }
        EndDialog(dlg_, FALSE);
        return;
    }
    std::memcpy(ofn_.lpstrFile, result.c_str(), needed);
    ofn_.nFileOffset = UINT(offset);
    ofn_.nFileExtension = UINT(extension);
    if (ofn_.lpstrFileTitle && ofn_.nMaxFileTitle > 0) {
        size_t n = std::min<size_t>(title.size(), ofn_.nMaxFileTitle - 1);
        std::memcpy(ofn_.lpstrFileTitle, title.data(), n);
        ofn_.lpstrFileTitle[n] = '\0';
    }

    if (IsDlgButtonChecked(dlg_, kReadOnly))
        ofn_.Flags |= OFN_READONLY;
    else
        ofn_.Flags &= ~OFN_READONLY;
    size_t dot = title.rfind('.');
    std::string ext = dot == std::string::npos ? "" : title.substr(dot + 1);
    if (ofn_.lpstrDefExt && !equalsIgnoreCase(ext, ofn_.lpstrDefExt))
        ofn_.Flags |= OFN_EXTENSIONDIFFERENT;
    else
        ofn_.Flags &= ~OFN_EXTENSIONDIFFERENT;

    int type = comboSelection(kTypeBox);
    if (type >= 0 && !filters_.empty())
        ofn_.nFilterIndex = (custom_ && type == 0) ? 0 : DWORD(type - (custom_ ? 1 : 0) + 1);
    if (ofn_.lpstrCustomFilter && !typedPatterns_.empty()) {
        // The patterns the user typed go into the custom filter, after its
        // description, when they fit.
        size_t used = std::strlen(ofn_.lpstrCustomFilter) + 1;
        if (used + typedPatterns_.size() + 2 <= ofn_.nMaxCustFilter) {
            std::memcpy(ofn_.lpstrCustomFilter + used, typedPatterns_.c_str(),
                        typedPatterns_.size() + 1);
            ofn_.lpstrCustomFilter[used + typedPatterns_.size() + 1] = '\0';
        }
    }

    if (!flag(OFN_NOCHANGEDIR))
        drives().setCurrentDirectory(directory);
    EndDialog(dlg_, TRUE);
}

BOOL CALLBACK fileDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MEASUREITEM) {
        // Asked while the controls are made, before WM_INITDIALOG.
        auto* m = user::paramPointer<MEASUREITEMSTRUCT>(lParam);
        if (m && m->CtlID == kFolderList) {
            m->itemHeight = kFolderItemHeight;
            return TRUE;
        }
    }
    FileDialog* d = dialogOf(dlg);
    if (msg == WM_INITDIALOG) {
        d = user::paramPointer<FileDialog>(lParam);
        if (!d)
            return FALSE;
        if (user::Window* w = user::window(dlg))
            w->control = std::make_unique<Link>(d);
        BOOL r = d->init(dlg);
        if (Hook hook = d->hook())
            hook(dlg, WM_INITDIALOG, wParam, user::pointerParam(&d->record()));
        return r;
    }
    if (!d)
        return FALSE;
    if (Hook hook = d->hook(); hook && hook(dlg, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
        case WM_COMMAND: return d->command(wParam, HIWORD(lParam));
        case WM_DRAWITEM:
            if (auto* dis = user::paramPointer<DRAWITEMSTRUCT>(lParam);
                dis && dis->CtlID == kFolderList) {
                drawFolderItem(*dis);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

} // namespace

kernel::DialogTemplate fileDialogTemplate(bool save, bool many) {
    kernel::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 36;
    t.y = 24;
    t.cx = 264;
    t.cy = 134;
    t.caption = save ? "Save As" : "Open";
    struct Item {
        const char* cls;
        const char* text;
        WORD id;
        DWORD style;
        int x, y, cx, cy;
    };
    constexpr DWORD kList = WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_DISABLENOSCROLL;
    constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD files = kList | LBS_SORT | LBS_HASSTRINGS | (many ? DWORD(LBS_EXTENDEDSEL) : 0);
    const Item items[] = {
        {"STATIC", "File &Name:", kNameLabel, SS_LEFT, 6, 6, 76, 9},
        {"EDIT", "", kNameEdit, ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | WS_TABSTOP, 6, 16, 90,
         12},
        {"LISTBOX", "", kFileList, files, 6, 32, 90, 68},
        {"STATIC", "&Directories:", WORD(-1), SS_LEFT, 110, 6, 92, 9},
        {"STATIC", "", kPathLabel, SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9},
        {"LISTBOX", "", kFolderList, kList | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 110, 32, 92, 68},
        {"STATIC", save ? "Save File as &Type:" : "List Files of &Type:", kTypeLabel, SS_LEFT, 6,
         104, 90, 9},
        {"COMBOBOX", "", kTypeBox, kCombo, 6, 114, 90, 36},
        {"STATIC", "Dri&ves:", kDriveLabel, SS_LEFT, 110, 104, 92, 9},
        {"COMBOBOX", "", kDriveBox, kCombo, 110, 114, 92, 68},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 208, 6, 50, 14},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 208, 24, 50, 14},
        {"BUTTON", "&Help", kHelpButton, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 208, 46, 50, 14},
        {"BUTTON", "&Read Only", kReadOnly, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 208, 68, 50,
         12},
    };
    for (const Item& i : items) {
        kernel::DialogControl c;
        c.className = i.cls;
        c.text = i.text;
        c.id = i.id;
        c.style = i.style | WS_CHILD | WS_VISIBLE;
        c.x = i.x;
        c.y = i.y;
        c.cx = i.cx;
        c.cy = i.cy;
        t.controls.push_back(c);
    }
    return t;
}

BOOL runFileDialog(OPENFILENAME& ofn, bool save, const kernel::DialogTemplate& tmpl, DWORD& error) {
    FileDialog dialog(ofn, save);
    HINSTANCE instance =
        (ofn.Flags & OFN_ENABLETEMPLATE) ? ofn.hInstance : kernel::currentTask().instance;
    int result = user::dialogBoxIndirect(tmpl, instance, ofn.hwndOwner, fileDialogProc,
                                         user::pointerParam(&dialog));
    error = dialog.error;
    if (result < 0) {
        error = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    return result > 0 ? TRUE : FALSE;
}

} // namespace win16::commdlg
