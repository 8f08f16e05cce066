// The file-name arithmetic of the Open and Save As dialogs, apart from the
// dialog: the filter list, what the user typed, and paths.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::commdlg {

// One entry of the "List Files of Type" box: its description and its
// patterns, several separated by ';' ("*.exe;*.com").
struct Filter {
    std::string description;
    std::string patterns;
};

// The pairs of a filter list ("Text\0*.txt\0All\0*.*\0\0"): up to the empty
// string that ends the list. A description without a pattern after it is
// no entry.
std::vector<Filter> parseFilters(const char* list);

bool hasWildcards(std::string_view text);

// What the user typed, split into its directory part (with the drive, and
// the separator that ends it: "C:", "..\", "\sub\"; empty for none) and
// its name part.
struct TypedName {
    std::string directory;
    std::string name;
};
TypedName splitTyped(std::string_view text);

// The full DOS path ("C:\DIR\NAME") that `typed` names when `current` (a
// full DOS path) is the directory. "D:x" is relative to drive D's current
// directory, which `driveDirectory` gives. "." parts are dropped and ".."
// goes up one directory; nullopt when ".." would go above the root, when a
// part is empty where DOS allows none, or when the drive is not a letter.
// The parts are kept as typed; whether they are valid names is for the
// drives to say.
std::optional<std::string> combinePath(const std::string& current, std::string_view typed,
                                       const std::function<std::string(char)>& driveDirectory);

// The parts of a full DOS path after its root: "C:\A\B" gives {"A", "B"}.
std::vector<std::string> pathParts(const std::string& fullPath);
// The directory of a full DOS path: "C:\A\B" gives "C:\A", "C:\A" gives "C:\".
std::string parentOf(const std::string& fullPath);
// Joins a directory and a name with one backslash ("C:\" + "X" is "C:\X").
std::string joinPath(const std::string& directory, const std::string& name);

std::string lowerAscii(std::string text);
std::string upperAscii(std::string text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// A path shortened to fit `fits` the way the dialog's path label shows a
// long one: the drive and the last directories, with "..." for those left
// out ("c:\...\system"); the last part alone if even that does not fit.
std::string abbreviatePath(const std::string& path,
                           const std::function<bool(const std::string&)>& fits);

} // namespace win16::commdlg
