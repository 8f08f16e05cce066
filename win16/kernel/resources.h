// A module's resources, read from its resource script (.rc text): dialog
// templates and the string table. The script is parsed at run time, the
// way the resource compiler would read it, so the templates are exactly
// what the .rc file says.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace win16::kernel {

// One control of a dialog template, in dialog units.
struct DialogControl {
    int x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    DWORD style = 0; // WS_CHILD included, as the resource compiler writes it
    // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" or a
    // registered class name, as written in the script (upper-cased for the
    // predefined classes).
    std::string className;
    std::string text;
};

struct DialogTemplate {
    std::string name; // the template's name as written ("TASKS"), or its number
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;      // empty: none
    std::string className; // empty: the dialog class
    std::string caption;
    int pointSize = 0; // with DS_SETFONT
    std::string faceName;
    std::vector<DialogControl> controls; // template order
};

// A malformed resource script: names the file and line and what was
// expected there.
class ResourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Finds the text of a file that the script #includes; nullopt when there
// is none (an error, except for <windows.h> and <commdlg.h>, whose
// constants the reader knows).
using IncludeResolver = std::function<std::optional<std::string>(const std::string& name)>;

class ResourceScript {
  public:
    // Throws ResourceError.
    static ResourceScript parse(std::string_view text, const std::string& fileName,
                                const IncludeResolver& includes);

    // By name (case-insensitive) or, for MAKEINTRESOURCE ids, by number.
    const DialogTemplate* findDialog(LPCSTR name) const;
    const DialogTemplate* findDialog(const std::string& name) const;
    std::optional<std::string> findString(UINT id) const;

    const std::vector<DialogTemplate>& dialogs() const { return dialogs_; }
    const std::map<UINT, std::string>& strings() const { return strings_; }

  private:
    std::vector<DialogTemplate> dialogs_;
    std::map<UINT, std::string> strings_;
};

// The program's own resource script, res/orvo.rc, parsed from the copy
// built into the binary (with the headers it includes).
const ResourceScript& programResources();

} // namespace win16::kernel
