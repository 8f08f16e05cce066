// A module's resources, read from its resource script (.rc text): dialog
// templates, menus and the string table. The script is parsed at run time,
// the way the Windows 3.1 resource compiler would read it, so the templates
// are exactly what the .rc file says.
//
// The reader works in three stages: kernel/resources_lexer.h (lines,
// comments and tokens), kernel/resources_preprocessor.h (#include, #define,
// #if and the <windows.h> constants) and resources_parser.cpp (the
// statements, with the resource compiler's default styles).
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
    // The text; a control named by a resource number (an icon given as a
    // number) has "#number", the form LoadIcon understands.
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
// One item of a menu template: a command, a separator or a popup.
struct MenuItem {
    std::string text;
    WORD id = 0;                 // commands only
    UINT flags = 0;              // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED,
                                 // MF_HELP, MF_MENUBARBREAK, MF_MENUBREAK
    std::vector<MenuItem> items; // a popup's items
};

struct MenuTemplate {
    std::string name; // as for DialogTemplate::name
    std::vector<MenuItem> items;
};

// A resource kept in a file of its own (ICON, CURSOR, BITMAP and FONT
// statements): recorded with its file name, not loaded.
struct FileResource {
    std::string type; // "ICON", "CURSOR", "BITMAP" or "FONT"
    std::string name;
    std::string file;
};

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
    const MenuTemplate* findMenu(LPCSTR name) const;
    std::optional<std::string> findString(UINT id) const;

    const std::vector<DialogTemplate>& dialogs() const { return dialogs_; }
    const std::vector<MenuTemplate>& menus() const { return menus_; }
    const std::map<UINT, std::string>& strings() const { return strings_; }
    const std::vector<FileResource>& fileResources() const { return files_; }

  private:
    std::vector<DialogTemplate> dialogs_;
    std::vector<MenuTemplate> menus_;
    std::map<UINT, std::string> strings_;
    std::vector<FileResource> files_;
};

// LoadString's rules on a parsed script: copies at most cbBuffer - 1
// characters and a NUL, returns the number copied; 0 when the string does
// not exist or is empty (the buffer then holds "" if it has room for it,
// and is left alone for a missing string). cbBuffer 0 or less: nothing is
// copied and 0 returned; a null buffer gives the string's length.
int loadString(const ResourceScript& script, UINT id, LPSTR buffer, int cbBuffer);

// The program's own resource script, res/orvo.rc, parsed from the copy
// built into the binary; its #include "x.h" lines are found by base name
// among the built-in files. Throws ResourceError when the script is not
// built in or is malformed.
const ResourceScript& programResources();
// Whether res/orvo.rc is built into this binary.
bool haveProgramResources();

} // namespace win16::kernel
