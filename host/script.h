// Scripts: the input events `orvo --script` plays, one a line (the format
// is in docs/scripts.md). A script is read whole before anything starts,
// so a malformed one starts nothing.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace orvo {

enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Drag };

struct ScriptEvent {
    enum class Kind {
        ClickControl, // click ID / click "TEXT"
        Click,        // click X Y
        DoubleClick,  // dblclick X Y
        Press,        // press X Y
        Release,      // release X Y
        Scroll,       // scroll ID line-up|line-down|page-up|page-down|drag N
        Key,          // key NAME
        Hold,         // hold NAME
        LetGo,        // let-go NAME
        Type,         // type "TEXT"
        Choose,       // choose "TEXT"
        Activate,     // activate "TITLE"
        Start,        // start [WORDS...]
        Dump,         // dump
        Screenshot,   // screenshot FILE.png
        Wait,         // wait MS
    };
    Kind kind = Kind::Dump;
    int line = 0;
    std::string source; // the line as written, for messages
    int x = 0, y = 0;   // a point in the active window's client area
    bool byId = false;  // ClickControl: by id, or by text
    int id = 0;
    std::string text; // TEXT, TITLE, the file, or Start's command line
    ScrollAction scroll = ScrollAction::LineUp;
    int amount = 0; // drag N pixels, or wait MS
    // Key, Hold, LetGo: the keys of the combination, modifiers first
    // ("alt+t" is VK_MENU, 'T').
    std::vector<WORD> keys;
};

struct Script {
    std::string file;             // as named, for messages
    std::filesystem::path folder; // screenshots are written below it
    std::vector<ScriptEvent> events;
};

// A script that cannot be read, or an event that cannot be carried out:
// "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws ScriptError for the first malformed line.
Script parseScript(std::string_view text, const std::string& file,
                   const std::filesystem::path& folder);
// The largest script read: a person's or a recorder's script of many
// thousand events stays far below it.
constexpr size_t maxScriptBytes = size_t(16) << 20;

// Throws ScriptError also for a folder or a file larger than
// maxScriptBytes.
Script loadScript(const std::filesystem::path& file);

// The virtual key of a key name ("enter", "f4", "t"); 0 for none.
WORD keyByName(std::string_view name);

} // namespace orvo
