// LB_DIR (and CB_DIR, which a combo box passes to its list): the files of a
// directory that match a pattern, its subdirectories and the drives, added
// to a list box as Windows 3.1 adds them.
//
// The path ("C:\WINDOWS\*.TXT", "*.*", "SYSTEM") names a directory and a
// pattern; unlike DlgDirList it changes no current directory. Names are in
// lower case, subdirectories as "[name]" (with "[..]" below a root) and
// drives as "[-c-]". The stand-in's files carry no DOS attributes: each is
// an ordinary file with the archive bit, so DDL_EXCLUSIVE leaves them out
// unless it asks for no other kind, or for archive files.
#include <optional>
#include <string>

#include "kernel/drives.h"
#include "kernel/state.h"
#include "system.h"
#include "user/internal.h"
#include "user/listbox.h"
#include "user/message.h"

namespace win16::user {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool hasWildcards(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

} // namespace

std::optional<DirectoryPath> splitDirectoryPath(const char* path) {
    kernel::DriveTable& drives = sys().kernel->drives;
    std::string text = path && *path ? path : "*.*";
    // A last part with wildcards is the pattern; a last part that is a
    // directory is opened with "*.*".
    std::string dir, pattern;
    size_t sep = text.find_last_of("\\/:");
    std::string last = sep == std::string::npos ? text : text.substr(sep + 1);
    if (hasWildcards(last) || last.empty()) {
        dir = sep == std::string::npos ? "" : text.substr(0, sep + 1);
        pattern = last.empty() ? "*.*" : last;
    } else if (drives.isDirectory(text)) {
        dir = text;
        pattern = "*.*";
    } else {
        dir = sep == std::string::npos ? "" : text.substr(0, sep + 1);
        pattern = last;
    }
    if (hasWildcards(dir))
        return std::nullopt;
    std::string full = drives.currentDirectory();
    if (!dir.empty()) {
        // "sub\" is the directory "sub"; "\" and "C:\" are roots and "C:"
        // the drive's current directory, as they stand.
        bool root = dir.size() == 1 || (dir.size() == 3 && dir[1] == ':');
        if (!root && (dir.back() == '\\' || dir.back() == '/'))
            dir.pop_back();
        auto resolved = drives.fullPath(dir);
        if (!resolved || !drives.isDirectory(*resolved))
            return std::nullopt;
        full = *resolved;
    }
    return DirectoryPath{full, pattern};
}

int listDirectory(HWND list, UINT type, const char* path) {
    kernel::DriveTable& drives = sys().kernel->drives;
    auto split = splitDirectoryPath(path);
    if (!split)
        return LB_ERR;
    const std::string& full = split->directory;
    const std::string& pattern = split->pattern;
    auto listing = drives.list(full, pattern);
    if (!listing)
        return LB_ERR;
    int lastIndex = LB_ERR;
    auto add = [&](const std::string& s) {
        LRESULT r = sendMessage(list, LB_ADDSTRING, 0, pointerParam(s.c_str()));
        if (r >= 0)
            lastIndex = int(r);
        return r != LB_ERRSPACE;
    };
    bool files = !(type & DDL_EXCLUSIVE) || (type & DDL_ARCHIVE) ||
                 !(type & (DDL_DIRECTORY | DDL_DRIVES | DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM));
    if (files)
        for (const std::string& f : listing->files)
            if (!add(lower(f)))
                return LB_ERRSPACE;
    if (type & DDL_DIRECTORY) {
        if (full.size() > 3 && !add("[..]"))
            return LB_ERRSPACE;
        for (const std::string& d : listing->directories)
            if (!add("[" + lower(d) + "]"))
                return LB_ERRSPACE;
    }
    if (type & DDL_DRIVES)
        for (char letter : drives.drives())
            if (!add(std::string("[-") + char(letter - 'A' + 'a') + "-]"))
                return LB_ERRSPACE;
    return lastIndex;
}

} // namespace win16::user
