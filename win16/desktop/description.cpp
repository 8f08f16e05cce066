// Reading a desktop description from JSON, checking every key: an unknown
// key, a value of the wrong type or an impossible value is an error that
// names the file, the key's path and what was expected.
#include "desktop/description.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "gdi/icofile.h"
#include "kernel/atomic_file.h"
#include "kernel/drives.h"

namespace win16::desktop {

namespace fs = std::filesystem;
using nlohmann::json;

// Also used while parsing: parseDescription calls it once drives and windowsDirectory are read, to
// build the drive table that resolves DOS paths. An unset clock becomes 0.
Config Description::config() const {
    Config c;
    c.screenWidth = screenWidth;
    c.screenHeight = screenHeight;
    c.freeMemory = freeMemoryKB * 1024ul;
    c.freeResources = freeResources;
    c.drives = drives;
    c.windowsDirectory = windowsDirectory;
    c.startTime = clock.value_or(0);
    return c;
}

namespace {

struct StyleName {
    const char* name;
    DWORD bits;
};

// The style names a desktop file may use. Control styles share their
// numbers between classes, so each class's names are listed for it.
constexpr StyleName kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
    {"WS_POPUPWINDOW", WS_POPUPWINDOW},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_LEFTTEXT", BS_LEFTTEXT},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_BLACKRECT", SS_BLACKRECT},
    {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME},
    {"SS_GRAYFRAME", SS_GRAYFRAME},
    {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"ES_LEFT", ES_LEFT},
    {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT},
    {"ES_MULTILINE", ES_MULTILINE},
    {"ES_UPPERCASE", ES_UPPERCASE},
    {"ES_LOWERCASE", ES_LOWERCASE},
    {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_NOHIDESEL", ES_NOHIDESEL},
    {"ES_READONLY", ES_READONLY},
    {"SBS_HORZ", SBS_HORZ},
    {"SBS_VERT", SBS_VERT},
    {"LBS_NOTIFY", LBS_NOTIFY},
    {"LBS_SORT", LBS_SORT},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    {"LBS_HASSTRINGS", LBS_HASSTRINGS},
    {"LBS_STANDARD", LBS_STANDARD},
    {"CBS_SIMPLE", CBS_SIMPLE},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_SORT", CBS_SORT},
};

// The classes a child window may have: the system's controls, or the
// application's own (empty).
constexpr std::array<const char*, 6> kControlClasses = {"BUTTON",    "EDIT",    "STATIC",
                                                        "SCROLLBAR", "LISTBOX", "COMBOBOX"};

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// The top level has the empty path, so its keys stand without a leading dot: "" and "screen" give
// "screen", then "screen" and "width" give "screen.width".
std::string joinPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string indexPath(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

std::string quoteList(std::initializer_list<const char*> names) {
    std::string s;
    size_t i = 0, n = names.size();
    for (const char* name : names) {
        if (i > 0)
            s += (i + 1 == n) ? " or " : ", ";
        s += std::string("\"") + name + "\"";
        ++i;
    }
    return s;
}

// What a JSON value is, for "got ..." in messages.
std::string describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            std::string s = v.get<std::string>();
            // Lengths are in bytes. A string over 40 is cut to 37 at most, so with the dots it has
            // 40 or fewer.
            if (s.size() > 40) {
                // Cut between characters, not inside a UTF-8 sequence.
                size_t cut = 37;
                // A byte of the form 10xxxxxx continues a character. With a two-byte character at
                // 36 and 37, s[37] is such a byte, so cut drops to 36 and the whole character
                // goes.
                while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
                    --cut;
                s = s.substr(0, cut) + "...";
            }
            // Going through json again adds the quotes and escapes control characters. The replace
            // handler matters because dump would otherwise throw on invalid UTF-8 and hide the
            // error being reported.
            return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return v.dump();
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a value";
    }
}

// The windows a desktop may describe in all (top-level windows, popups,
// child windows and the windows of its programs). Each takes handles of
// the one 16-bit handle space (a window, its task, its system menu...);
// more would leave windows that the file describes but the desktop cannot
// make.
constexpr int maxDescribedWindows = 2000;

// Typed access to JSON values for the read functions below. A check either returns the value or
// throws DescriptionError with the source, the key's path and what was expected, so the callers
// need no error handling and the first mistake ends the reading. It also carries what the readers
// share: the base folder, the window count and the drive table.
class Reader {
  public:
    Reader(std::string source, fs::path base)
        : source_(std::move(source)), base_(std::move(base)) {}

    // Counts one more window, failing past maxDescribedWindows.
    void countWindow(const std::string& path) const {
        // Counts before comparing, so window 2000 is accepted and window 2001 fails. The readers
        // call this before they look at the window, which stops a huge file early.
        if (++windows_ > maxDescribedWindows)
            fail(path, "expected at most " + std::to_string(maxDescribedWindows) +
                           " windows in all (with popups, child windows and programs' windows)");
    }

    // Throws and does not come back, which callers rely on: they go on to use a value right after
    // the check without an else.
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw DescriptionError(source_ + ": " + (path.empty() ? "the top level" : path) + ": " +
                               what);
    }
    [[noreturn]] void expected(const std::string& path, const std::string& what,
                               const json& got) const {
        fail(path, "expected " + what + ", got " + describe(got));
    }

    // Checks that `v` is an object holding only the allowed keys.
    void object(const json& v, const std::string& path,
                std::initializer_list<const char*> allowed) const {
        if (!v.is_object())
            expected(path, "an object", v);
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const char* k) { return it.key() == k; });
            if (!known)
                fail(joinPath(path, it.key()),
                     "unknown key (expected one of " + quoteList(allowed) + ")");
        }
    }

    // Takes numbers written as integers: 5.0 is parsed as floating point and refused. If given,
    // what replaces the range in the message.
    long long integer(const json& v, const std::string& path, long long min, long long max,
                      const char* what = nullptr) const {
        std::string expect =
            what ? what : "an integer from " + std::to_string(min) + " to " + std::to_string(max);
        if (!v.is_number_integer())
            expected(path, expect, v);
        // A huge unsigned value could wrap when read as long long: 18446744073709551615 would
        // become -1, which a child window's id allows. Such values are turned into max + 1 so that
        // the range check refuses them; max itself must stay below the largest long long.
        long long n = v.is_number_unsigned() && v.get<unsigned long long>() > (1ull << 62)
                          ? max + 1
                          : v.get<long long>();
        if (n < min || n > max)
            expected(path, expect, v);
        return n;
    }

    std::string string(const json& v, const std::string& path) const {
        if (!v.is_string())
            expected(path, "a string", v);
        return v.get<std::string>();
    }

    bool boolean(const json& v, const std::string& path) const {
        if (!v.is_boolean())
            expected(path, "true or false", v);
        return v.get<bool>();
    }

    // Checks the array alone and returns the same value by reference, so it must outlive the
    // caller's loop; the elements are checked by the caller.
    const json& array(const json& v, const std::string& path, const char* of) const {
        if (!v.is_array())
            expected(path, std::string("an array of ") + of, v);
        return v;
    }

    // Maps a name to its enum value, with case significant. A value that is not a string and a
    // string not in the list end in the same message, which names the choices.
    template <typename E>
    E choice(const json& v, const std::string& path,
             std::initializer_list<std::pair<const char*, E>> choices) const {
        if (v.is_string())
            for (const auto& [name, value] : choices)
                if (v.get<std::string>() == name)
                    return value;
        std::string names;
        size_t i = 0;
        for (const auto& c : choices) {
            if (i > 0)
                names += (i + 1 == choices.size()) ? " or " : ", ";
            names += std::string("\"") + c.first + "\"";
            ++i;
        }
        expected(path, names, v);
    }

    const std::string& source() const { return source_; }
    const fs::path& base() const { return base_; }

    // The drives, once they are read: icon files are found through them.
    void setDrives(const Config& config) { drives_.emplace(config); }
    const kernel::DriveTable* drives() const { return drives_ ? &*drives_ : nullptr; }

  private:
    std::string source_;
    fs::path base_;
    // Mutable because the readers share one const Reader and the count must run on across them.
    mutable int windows_ = 0;
    std::optional<kernel::DriveTable> drives_;
};

// A key whose value is null counts as present, so the reader for it reports the null as a wrong
// type.
bool has(const json& v, const char* key) {
    return v.contains(key);
}

// Combines the named bits with OR, so the order of the names does not matter, repeats do no harm
// and an empty array gives 0.
DWORD readStyle(const Reader& r, const json& v, const std::string& path) {
    r.array(v, path, "style names");
    DWORD bits = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string p = indexPath(path, i);
        std::string name = r.string(v[i], p);
        auto b = styleBits(name);
        if (!b)
            r.expected(p, "a style name such as \"WS_CAPTION\" or \"BS_CHECKBOX\"", v[i]);
        bits |= *b;
    }
    return bits;
}

Placement readRect(const Reader& r, const json& v, const std::string& path) {
    r.object(v, path, {"x", "y", "width", "height"});
    // The four keys are required before they are read, because operator[] on a const json must not
    // be given a missing key.
    for (const char* k : {"x", "y", "width", "height"})
        if (!has(v, k))
            r.fail(joinPath(path, k), "missing (a rectangle needs x, y, width and height)");
    Placement p;
    p.x = int(r.integer(v["x"], joinPath(path, "x"), -4096, 4096));
    p.y = int(r.integer(v["y"], joinPath(path, "y"), -4096, 4096));
    p.width =
        int(r.integer(v["width"], joinPath(path, "width"), 1, 4096, "a width from 1 to 4096"));
    p.height =
        int(r.integer(v["height"], joinPath(path, "height"), 1, 4096, "a height from 1 to 4096"));
    return p;
}

std::vector<std::string> readLines(const Reader& r, const json& v, const std::string& path) {
    r.array(v, path, "strings");
    std::vector<std::string> lines;
    for (size_t i = 0; i < v.size(); ++i)
        lines.push_back(r.string(v[i], indexPath(path, i)));
    return lines;
}

std::vector<MenuItemDesc> readMenu(const Reader& r, const json& v, const std::string& path) {
    r.array(v, path, "menu items");
    std::vector<MenuItemDesc> items;
    // Local to this call, so an id must be unique in its own menu and may occur again in another
    // window's.
    std::set<long long> ids;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string p = indexPath(path, i);
        const json& item = v[i];
        r.object(item, p, {"id", "text", "separator", "opens"});
        MenuItemDesc m;
        if (has(item, "separator")) {
            m.separator = r.boolean(item["separator"], joinPath(p, "separator"));
            if (m.separator && (has(item, "id") || has(item, "text") || has(item, "opens")))
                r.fail(p, "a separator has no id, text or opens");
        }
        if (!m.separator) {
            if (!has(item, "id"))
                r.fail(joinPath(p, "id"), "missing (an item needs an id and a text)");
            if (!has(item, "text"))
                r.fail(joinPath(p, "text"), "missing (an item needs an id and a text)");
            // The system's own commands are 0xF000 and above.
            long long id = r.integer(item["id"], joinPath(p, "id"), 1, 0xEFFF,
                                     "an id from 1 to 61439 (below the system's commands)");
            if (!ids.insert(id).second)
                r.fail(joinPath(p, "id"), "expected an id that no other item of this menu has");
            m.id = WORD(id);
            m.text = r.string(item["text"], joinPath(p, "text"));
            if (m.text.empty())
                r.fail(joinPath(p, "text"), "expected a text that is not empty");
            if (has(item, "opens"))
                m.opens = r.string(item["opens"], joinPath(p, "opens"));
        }
        items.push_back(m);
    }
    return items;
}

// An `icon`: the DOS path of an .ICO file on one of the drives (a name
// without a directory is in the Windows directory), read and checked now.
// The picture and the file's full DOS path go into `w`.
void readIcon(const Reader& r, const json& v, const std::string& path, WindowDesc& w) {
    std::string name = r.string(v, path);
    const kernel::DriveTable* drives = r.drives();
    kernel::ResolvedPath p;
    if (drives && !name.empty())
        p = drives->resolve(name);
    if (!drives || name.empty() || !p)
        r.expected(path,
                   "the DOS path of an icon file on one of the drives, such as "
                   "\"C:\\\\WINDOWS\\\\NOTEPAD.ICO\"",
                   v);
    const std::string& file = p.dosPath;
    // Prefixes the full DOS path, which shows where a bare name was looked for. It throws through
    // fail, so the code after a call can count on the condition being false.
    auto bad = [&](const std::string& what) { r.fail(path, file + ": " + what); };
    if (!p.exists)
        bad("no such file (expected an icon file)");
    if (p.isDirectory)
        bad("a directory (expected an icon file)");
    std::error_code ec;
    // The error_code form reports failure without throwing, so the user gets the message with the
    // key's path and not a filesystem exception.
    uintmax_t size = fs::file_size(p.hostPath, ec);
    if (ec)
        bad("cannot be read (expected an icon file)");
    // Tested before the buffer is allocated, so the limit also bounds the memory taken.
    if (size > gdi::kMaxIconFileBytes)
        bad("too large for an icon file: " + std::to_string(size) + " bytes, more than " +
            std::to_string(gdi::kMaxIconFileBytes));
    std::ifstream in(p.hostPath, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    // Demands exactly the size measured above; a file that became shorter in between fails here.
    // An empty file passes this test and is left to readIconFile to judge.
    if (!in || !in.read(bytes.data(), std::streamsize(bytes.size())) ||
        in.gcount() != std::streamsize(size))
        bad("cannot be read (expected an icon file)");
    std::string why;
    w.icon = gdi::readIconFile(bytes, &why);
    if (!w.icon)
        bad("not a usable icon file: " + why);
    w.iconFile = upperAscii(file);
}

// Reads one control of a window. A key that is absent leaves ChildDesc's own default, and rect is
// the one key that must be there.
ChildDesc readChild(const Reader& r, const json& v, const std::string& path) {
    r.countWindow(path);
    r.object(v, path, {"class", "text", "id", "rect", "style", "visible", "enabled", "checked"});
    ChildDesc c;
    if (has(v, "class")) {
        c.className = upperAscii(r.string(v["class"], joinPath(path, "class")));
        if (std::find_if(kControlClasses.begin(), kControlClasses.end(),
                         [&](const char* k) { return c.className == k; }) == kControlClasses.end())
            r.expected(joinPath(path, "class"),
                       "\"button\", \"edit\", \"static\", \"scrollbar\", \"listbox\" or "
                       "\"combobox\"",
                       v["class"]);
    }
    if (has(v, "text"))
        c.text = r.string(v["text"], joinPath(path, "text"));
    if (has(v, "id"))
        c.id = WORD(r.integer(v["id"], joinPath(path, "id"), -1, 65535));
    if (!has(v, "rect"))
        r.fail(joinPath(path, "rect"), "missing (a child window needs its rectangle)");
    c.rect = readRect(r, v["rect"], joinPath(path, "rect"));
    if (has(v, "style")) {
        c.style = readStyle(r, v["style"], joinPath(path, "style"));
        if (c.style & WS_POPUP)
            r.fail(joinPath(path, "style"), "expected the styles of a child window (no WS_POPUP)");
    } else if (c.className == "BUTTON") {
        c.style = BS_PUSHBUTTON | WS_TABSTOP;
    }
    if (has(v, "visible"))
        c.visible = r.boolean(v["visible"], joinPath(path, "visible"));
    if (has(v, "enabled"))
        c.enabled = r.boolean(v["enabled"], joinPath(path, "enabled"));
    if (has(v, "checked"))
        c.checked = r.boolean(v["checked"], joinPath(path, "checked"));
    return c;
}

// A top-level window, or an owned popup of one.
WindowDesc readWindow(const Reader& r, const json& v, const std::string& path, bool popup,
                      bool inProgram) {
    // Reads a top-level window, an owned popup or a program's window. Popups are read by calling
    // this function again with popup set, and a popup's key list has no popups, so the nesting
    // ends after one level.
    r.countWindow(path);
    // The key lists decide what each kind of window may have. The reading below tests for keys
    // without asking the kind again, because a key that is not allowed has already failed.
    if (popup)
        r.object(v, path,
                 {"title", "class", "rect", "visible", "enabled", "style", "word54", "close",
                  "question", "endSession", "systemMenu", "content", "children", "modal"});
    else if (inProgram)
        r.object(v, path,
                 {"title", "class", "rect", "state", "restoresMaximized", "visible", "style",
                  "word54", "close", "question", "endSession", "systemMenu", "content",
                  "children"});
    else
        r.object(v, path,
                 {"task", "title", "class", "icon", "rect", "state", "restoresMaximized", "visible",
                  "enabled", "style", "word54", "close", "question", "endSession", "systemMenu",
                  "content", "children", "popups", "lastActivePopup"});
    WindowDesc w;
    if (!has(v, "title"))
        r.fail(joinPath(path, "title"), "missing (every window has a title, \"\" for none)");
    w.title = r.string(v["title"], joinPath(path, "title"));
    if (has(v, "class")) {
        w.className = r.string(v["class"], joinPath(path, "class"));
        // Emptiness is tested first, which makes className[0] valid. A leading # is refused
        // because Windows reads such a name as the number of an atom.
        if (w.className.empty() || w.className.size() > 64 || w.className[0] == '#')
            r.expected(joinPath(path, "class"), "a class name of 1 to 64 characters", v["class"]);
    }
    if (has(v, "rect"))
        w.rect = readRect(r, v["rect"], joinPath(path, "rect"));
    else if (popup)
        r.fail(joinPath(path, "rect"), "missing (a popup needs its rectangle)");
    if (has(v, "state"))
        w.state = r.choice<ShowState>(v["state"], joinPath(path, "state"),
                                      {{"normal", ShowState::Normal},
                                       {"minimized", ShowState::Minimized},
                                       {"maximized", ShowState::Maximized}});
    if (has(v, "restoresMaximized")) {
        w.restoresMaximized =
            r.boolean(v["restoresMaximized"], joinPath(path, "restoresMaximized"));
        if (w.restoresMaximized && w.state != ShowState::Minimized)
            r.fail(joinPath(path, "restoresMaximized"),
                   "only a minimized window is restored (expected \"state\": \"minimized\")");
    }
    if (has(v, "visible"))
        w.visible = r.boolean(v["visible"], joinPath(path, "visible"));
    if (has(v, "enabled"))
        w.enabled = r.boolean(v["enabled"], joinPath(path, "enabled"));
    if (has(v, "style")) {
        DWORD s = readStyle(r, v["style"], joinPath(path, "style"));
        if (s & WS_CHILD)
            r.fail(joinPath(path, "style"), "expected the styles of a top-level window (no "
                                            "WS_CHILD)");
        // The file need not write WS_POPUP for a popup; it is added when a style is given.
        if (popup)
            s |= WS_POPUP;
        w.style = s;
    }
    if (has(v, "word54"))
        w.word54 = WORD(r.integer(v["word54"], joinPath(path, "word54"), 0, 65535));
    if (has(v, "close"))
        w.close = r.choice<CloseRule>(v["close"], joinPath(path, "close"),
                                      {{"destroy", CloseRule::Destroy},
                                       {"ask", CloseRule::Ask},
                                       {"refuse", CloseRule::Refuse}});
    if (has(v, "endSession"))
        w.endSession = r.choice<EndSessionRule>(v["endSession"], joinPath(path, "endSession"),
                                                {{"agree", EndSessionRule::Agree},
                                                 {"ask", EndSessionRule::Ask},
                                                 {"refuse", EndSessionRule::Refuse}});
    if (has(v, "question")) {
        // close and endSession are read first because the question is allowed on their account;
        // with both left out, the defaults decide.
        if (w.close != CloseRule::Ask && w.endSession != EndSessionRule::Ask)
            r.fail(joinPath(path, "question"),
                   "only a window with \"close\": \"ask\" or \"endSession\": \"ask\" asks");
        w.question = r.string(v["question"], joinPath(path, "question"));
    }
    if (has(v, "systemMenu"))
        w.systemMenu = readMenu(r, v["systemMenu"], joinPath(path, "systemMenu"));
    if (has(v, "content"))
        w.content = readLines(r, v["content"], joinPath(path, "content"));
    if (has(v, "children")) {
        const json& kids = r.array(v["children"], joinPath(path, "children"), "child windows");
        for (size_t i = 0; i < kids.size(); ++i)
            w.children.push_back(readChild(r, kids[i], indexPath(joinPath(path, "children"), i)));
    }
    if (has(v, "modal"))
        w.modal = r.boolean(v["modal"], joinPath(path, "modal"));
    if (has(v, "popups")) {
        const json& ps = r.array(v["popups"], joinPath(path, "popups"), "windows");
        for (size_t i = 0; i < ps.size(); ++i)
            w.popups.push_back(
                readWindow(r, ps[i], indexPath(joinPath(path, "popups"), i), true, false));
        // Counted after the loop, when the popups are complete. The modal key is in the popup list
        // alone, so other windows cannot set it.
        if (std::count_if(w.popups.begin(), w.popups.end(),
                          [](const WindowDesc& p) { return p.modal; }) > 1)
            r.fail(joinPath(path, "popups"), "expected at most one modal popup");
    }
    if (has(v, "lastActivePopup")) {
        // Signed, so that n - 1 is an ordinary number; without popups it would be -1 and the range
        // empty, which is why that case fails first with its own message. With 3 popups the index
        // runs from 0 to 2.
        long long n = w.popups.size();
        if (n == 0)
            r.fail(joinPath(path, "lastActivePopup"), "expected no lastActivePopup for a window "
                                                      "without popups");
        // The temporary string behind c_str() lives until the whole call is finished, so the
        // pointer is valid inside integer.
        w.lastActivePopup = int(
            r.integer(v["lastActivePopup"], joinPath(path, "lastActivePopup"), 0, n - 1,
                      ("the index of one of its popups, 0 to " + std::to_string(n - 1)).c_str()));
    }
    // Tested once both keys have been read: a hidden window may not be minimized or maximized.
    if (w.state != ShowState::Normal && !w.visible)
        r.fail(joinPath(path, "state"), "expected \"normal\" for a window that is not visible");
    // Last, because it opens a file: mistakes in this window's other keys are found without
    // touching the disk.
    if (has(v, "icon"))
        readIcon(r, v["icon"], joinPath(path, "icon"), w);
    return w;
}

// Task names are module names: 1 to 8 upper-case letters, digits or `_`,
// and not the program's own or the system's.
std::string readTaskName(const Reader& r, const json& v, const std::string& path) {
    // Case is checked and not converted: "clock" is refused, "CLOCK" is taken. The characters are
    // compared directly, so the locale has no say.
    std::string name = r.string(v, path);
    bool ok =
        !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
    if (!ok)
        r.expected(path, "a task name of 1 to 8 upper-case letters, digits or _", v);
    if (name == "ORVO" || name == "WINDOWS")
        r.fail(path, "expected a task name other than " + name +
                         " (the program's own and the system's are taken)");
    return name;
}

// Gives each letter the resolved host folder. Three rules hold for a folder: it is written
// relative to the desktop file, it exists, and it still lies inside the base folder after links
// are followed.
std::map<char, fs::path> readDrives(const Reader& r, const json& v, const std::string& path) {
    if (!v.is_object())
        r.expected(path, "an object of drive letters and folders", v);
    std::map<char, fs::path> drives;
    std::error_code ec;
    // Links and dots are resolved in the base as well, because it is compared part by part with
    // the resolved drive folders.
    fs::path base = fs::weakly_canonical(r.base(), ec);
    for (auto it = v.begin(); it != v.end(); ++it) {
        std::string p = joinPath(path, it.key());
        std::string key = it.key();
        // The cast matters: isalpha and toupper are undefined for negative char values, which
        // bytes above 127 can have.
        if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])))
            r.fail(p, "expected a drive letter A to Z as the key");
        char letter = char(std::toupper(static_cast<unsigned char>(key[0])));
        // "c" and "C" are two different JSON keys but one drive.
        if (drives.count(letter))
            r.fail(p, "the drive is given twice");
        std::string folder = r.string(it.value(), p);
        fs::path rel(folder);
        // Compares whole path parts, so a folder named "a..b" is accepted while "a/../b" is
        // refused.
        bool dotdot =
            std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; });
        if (folder.empty() || rel.is_absolute() || dotdot)
            r.expected(p, "a folder relative to the desktop file, without \"..\"", it.value());
        fs::path host = fs::weakly_canonical(base / rel, ec);
        if (ec || !fs::is_directory(host, ec))
            r.fail(p, "expected an existing folder, and \"" + (base / rel).string() + "\" is none");
        // A link may not lead the drive outside the desktop's folder.
        auto [b, h] = std::mismatch(base.begin(), base.end(), host.begin(), host.end());
        // mismatch stops at the first differing part; when it used up base, host begins with the
        // whole of base. Comparing parts and not characters keeps /desk2/c out of /desk, because
        // the part desk2 differs from desk.
        if (b != base.end())
            r.fail(p, "expected a folder inside \"" + base.string() + "\"");
        drives[letter] = host;
    }
    return drives;
}

} // namespace

// Names match with their exact case. An empty result means an unknown name and must be kept apart
// from 0, which is what WS_OVERLAPPED and SS_LEFT stand for.
std::optional<DWORD> styleBits(std::string_view name) {
    for (const StyleName& s : kStyles)
        if (name == s.name)
            return s.bits;
    return std::nullopt;
}

std::optional<long long> parseClock(std::string_view text) {
    int y, mo, d, h, mi, s;
    char tail;
    // sscanf needs a terminating zero, which a string_view does not promise.
    std::string t(text);
    // The seventh conversion must fail: "1995-1-1 10:00:00xx" has 19 characters, but the extra %c
    // takes an x and the result is 7.
    if (t.size() != 19 ||
        std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    // %2d is content with one digit and a blank in the format matches a run of blanks, so
    // 1995-1-01, two blanks and 10:00:00 get this far. Position 7 then holds a 0 and not a dash,
    // and the text is refused.
    if (t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    // DOS dates run from 1980 to 2107.
    if (y < 1980 || y > 2107 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59 ||
        h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // mo was checked above, which keeps the index within the table. 2100-02-29 fails here, as 2100
    // is no leap year and 29 is more than 28 + 0.
    if (d > days[mo - 1] + (mo == 2 && leap ? 1 : 0))
        return std::nullopt;
    struct tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC, so the result does not depend on the host's time zone or on
    // summer time.
    return static_cast<long long>(timegm(&tm));
}

// Parses the text, then checks and reads it key by key; source is used in messages and baseFolder
// is where the drive folders start. The order matters: the Windows directory is looked up on the
// drives, and icon files need both, so windows and programs come last. Keys left out keep
// Description's defaults.
Description parseDescription(std::string_view text, const std::string& source,
                             const fs::path& baseFolder) {
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // nlohmann gives a byte position; people want a line and a column.
        size_t pos = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
        size_t line = 1 + size_t(std::count(text.begin(), text.begin() + long(pos), '\n'));
        // The newline that ends the line before, if there is one. With it at offset 5 and the
        // error at offset 7, the column is 7 - 5 = 2: offset 6 is column 1.
        size_t lineStart = text.rfind('\n', pos == 0 ? 0 : pos - 1);
        size_t column =
            (lineStart == std::string_view::npos || pos == 0) ? pos + 1 : pos - lineStart;
        if (pos > 0 && text[pos - 1] == '\n')
            column = pos - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        // nlohmann's text opens with its own error number and position; what follows the first ":
        // " is the reason and is kept.
        std::string what = e.what();
        size_t at = what.find("parse error");
        size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
        if (colon != std::string::npos)
            what = what.substr(colon + 2);
        throw DescriptionError(source + ":" + std::to_string(line) + ":" + std::to_string(column) +
                               ": not valid JSON: " + what);
    } catch (const json::exception& e) {
        // A number too large for any number type ("1e999"): nlohmann
        // names the literal but not where it is; the first place it is
        // written is where it is reported.
        std::string what = e.what();
        if (size_t bracket = what.find("] "); bracket != std::string::npos)
            what = what.substr(bracket + 2);
        std::string where;
        // The literal stands between single quotes in the message. Without a pair of quotes, or if
        // the text does not contain the literal, where stays empty and the message names the
        // source alone.
        size_t open = what.find('\'');
        size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
        if (close != std::string::npos) {
            size_t pos = text.find(what.substr(open + 1, close - open - 1));
            if (pos != std::string_view::npos) {
                size_t lineStart = text.rfind('\n', pos == 0 ? 0 : pos - 1);
                size_t line = 1 + size_t(std::count(text.begin(), text.begin() + long(pos), '\n'));
                size_t column =
                    lineStart == std::string_view::npos || pos == 0 ? pos + 1 : pos - lineStart;
                where = ":" + std::to_string(line) + ":" + std::to_string(column);
            }
        }
        throw DescriptionError(source + where + ": not valid JSON: " + what);
    }

    Reader r(source, baseFolder);
    r.object(root, "",
             {"screen", "freeMemoryKB", "freeResources", "clock", "drives", "windowsDirectory",
              "windows", "programs"});
    Description d;
    d.source = source;
    if (has(root, "screen")) {
        const json& s = root["screen"];
        r.object(s, "screen", {"width", "height"});
        if (has(s, "width"))
            d.screenWidth = int(r.integer(s["width"], "screen.width", 320, 1600));
        if (has(s, "height"))
            d.screenHeight = int(r.integer(s["height"], "screen.height", 200, 1200));
    }
    // The upper limit times 1024 is 4294966272, the last whole KB below 2 to the power 32, so
    // config() gets a byte count that fits 32 bits.
    if (has(root, "freeMemoryKB"))
        d.freeMemoryKB = (unsigned long)r.integer(root["freeMemoryKB"], "freeMemoryKB", 0, 4194303);
    if (has(root, "freeResources"))
        d.freeResources = int(r.integer(root["freeResources"], "freeResources", 0, 100,
                                        "a percentage from 0 to 100"));
    if (has(root, "clock")) {
        d.clock = parseClock(r.string(root["clock"], "clock"));
        if (!d.clock)
            r.expected("clock", "a date and time \"YYYY-MM-DD HH:MM:SS\" from 1980 to 2107",
                       root["clock"]);
    }
    if (has(root, "drives"))
        d.drives = readDrives(r, root["drives"], "drives");
    // The checks below run whether or not this key was given, so the default directory must exist
    // on the drives too.
    if (has(root, "windowsDirectory"))
        d.windowsDirectory = r.string(root["windowsDirectory"], "windowsDirectory");
    {
        const std::string& wd = d.windowsDirectory;
        bool full = wd.size() >= 3 && std::isalpha(static_cast<unsigned char>(wd[0])) &&
                    wd[1] == ':' && wd[2] == '\\';
        if (!full)
            r.fail("windowsDirectory",
                   "expected a full DOS path such as \"C:\\WINDOWS\", got " +
                       json(wd).dump(-1, ' ', false, json::error_handler_t::replace));
        char letter = char(std::toupper(static_cast<unsigned char>(wd[0])));
        std::string drive = std::string(1, letter) + ":";
        // A desktop without drives has no place for its Windows directory:
        // the drives are what is missing, whether or not the directory was
        // named.
        if (d.drives.empty())
            r.fail("drives", std::string(has(root, "drives") ? "" : "missing (") +
                                 "expected at least drive " + drive +
                                 ", which holds the Windows directory " + wd +
                                 ", such as \"drives\": {\"" + std::string(1, letter) +
                                 "\": \"drive-c\"}" + (has(root, "drives") ? "" : ")"));
        if (!d.drives.count(letter))
            r.fail("windowsDirectory", "expected a directory on one of the drives, and drive " +
                                           drive + " is not in \"drives\"");
        kernel::DriveTable table(d.config());
        kernel::ResolvedPath p = table.resolve(wd);
        if (p.error == kernel::PathError::Refused)
            r.fail("windowsDirectory", wd + " leads out of drive " + drive +
                                           " through a link (expected a directory inside the "
                                           "drive's folder)");
        if (!p || !p.exists)
            r.fail("windowsDirectory",
                   "expected an existing directory, and " + wd + " does not exist");
        if (!p.isDirectory)
            r.fail("windowsDirectory", "expected a directory, and " + wd + " is a file");
        // The resolved path replaces the written one, so the WIN.INI lookup and the later drive
        // table work with one full upper-case form.
        d.windowsDirectory = upperAscii(p.dosPath);
        // WIN.INI is read on every profile call: one larger than any real
        // one is refused here rather than read as empty later.
        kernel::ResolvedPath ini = table.resolve(d.windowsDirectory + "\\WIN.INI");
        std::error_code ec;
        // A missing WIN.INI is accepted. When file_size fails it returns the largest possible
        // number, so !ec, evaluated after the call, keeps a failed query from being reported as
        // too large.
        if (ini && ini.exists && !ini.isDirectory &&
            fs::file_size(ini.hostPath, ec) > kernel::maxProfileBytes && !ec)
            r.fail("windowsDirectory", ini.dosPath + " is larger than " +
                                           std::to_string(kernel::maxProfileBytes >> 20) +
                                           " MB, more than any WIN.INI holds");
    }
    // Has to stand before the windows and programs are read, because readIcon refuses a path while
    // there is no drive table.
    r.setDrives(d.config());
    if (has(root, "windows")) {
        const json& ws = r.array(root["windows"], "windows", "windows");
        // The icon file of each task's class, and the window that named it.
        std::map<std::string, std::pair<std::string, std::string>> classIcons;
        for (size_t i = 0; i < ws.size(); ++i) {
            std::string p = indexPath("windows", i);
            // readWindow allows the key task but does not read it, so it is required here. A value
            // that is not an object is passed on, and readWindow reports it as such.
            if (ws[i].is_object() && !has(ws[i], "task"))
                r.fail(joinPath(p, "task"), "missing (every window belongs to a task)");
            WindowDesc w = readWindow(r, ws[i], p, false, false);
            std::string task = readTaskName(r, ws[i]["task"], joinPath(p, "task"));
            // Windows of one task and class share the class's icon.
            if (!w.iconFile.empty()) {
                // Without a class the task name stands in for it in the key: a window of CLOCK
                // with no class and one with class "clock" both fall under CLOCK/CLOCK.
                std::string cls = upperAscii(w.className.empty() ? task : w.className);
                // Inserts for the first window of a class and otherwise returns the entry already
                // there. The first icon thus sets the rule, and a window without an icon is not
                // compared.
                auto [it, fresh] = classIcons.try_emplace(task + "/" + cls, w.iconFile, p);
                if (!fresh && it->second.first != w.iconFile)
                    r.fail(joinPath(p, "icon"),
                           "expected the icon of the other windows of its class (" +
                               it->second.second + " has " + it->second.first +
                               "): the windows of one class share one icon");
            }
            d.windows.push_back({task, std::move(w)});
        }
    }
    if (has(root, "programs")) {
        const json& ps = r.array(root["programs"], "programs", "programs");
        std::set<std::string> files;
        for (size_t i = 0; i < ps.size(); ++i) {
            std::string p = indexPath("programs", i);
            const json& v = ps[i];
            r.object(v, p, {"file", "task", "icon", "windows"});
            ProgramDesc prog;
            if (!has(v, "file"))
                r.fail(joinPath(p, "file"), "missing (a program needs its file name)");
            prog.file = upperAscii(r.string(v["file"], joinPath(p, "file")));
            size_t dot = prog.file.rfind('.');
            // Without a dot, base is the whole name; the test below looks for that case first,
            // because substr(dot) would throw for npos.
            std::string base = prog.file.substr(0, dot);
            if (dot == std::string::npos || prog.file.substr(dot) != ".EXE" ||
                !kernel::isValidDosName(prog.file) || base.empty() || base.size() > 8)
                r.expected(joinPath(p, "file"), "a program file name such as \"NOTEPAD.EXE\"",
                           v["file"]);
            if (prog.file == "ORVO.EXE" || prog.file == "CONTROL.EXE")
                r.fail(joinPath(p, "file"), "expected another name than " + prog.file +
                                                " (the system starts that one itself)");
            if (!files.insert(prog.file).second)
                r.fail(joinPath(p, "file"), "the program " + prog.file + " is listed twice");
            if (has(v, "task"))
                prog.task = readTaskName(r, v["task"], joinPath(p, "task"));
            else
                prog.task = base;
            if (!has(v, "windows"))
                r.fail(joinPath(p, "windows"), "missing (a program opens at least one window)");
            const json& ws = r.array(v["windows"], joinPath(p, "windows"), "windows or titles");
            if (ws.empty())
                r.fail(joinPath(p, "windows"), "expected at least one window");
            for (size_t k = 0; k < ws.size(); ++k) {
                std::string wp = indexPath(joinPath(p, "windows"), k);
                // A bare string is short for a window with just a title. It does not go through
                // readWindow, so it is counted here; the other fields keep their defaults.
                if (ws[k].is_string()) {
                    r.countWindow(wp);
                    WindowDesc w;
                    w.title = ws[k].get<std::string>();
                    prog.windows.push_back(w);
                } else if (ws[k].is_object()) {
                    // The last argument selects the program key list, which has no task, icon or
                    // popups: the task and icon come from the program.
                    prog.windows.push_back(readWindow(r, ws[k], wp, false, true));
                } else {
                    r.expected(wp, "a window title or a window", ws[k]);
                }
            }
            // One file is read and its picture given to each window of the program, after the
            // windows exist. iconOf is a holder, since readIcon writes into a WindowDesc.
            if (has(v, "icon")) {
                WindowDesc iconOf;
                readIcon(r, v["icon"], joinPath(p, "icon"), iconOf);
                for (WindowDesc& w : prog.windows) {
                    w.icon = iconOf.icon;
                    w.iconFile = iconOf.iconFile;
                }
            }
            d.programs.push_back(std::move(prog));
        }
    }
    return d;
}

// Reads the file within a size limit and hands its text on. Failures to read become
// DescriptionError too, so a caller has one exception type to catch for them.
Description loadDescription(const fs::path& file) {
    const std::string name = file.string();
    kernel::HostFileBytes read = kernel::readBoundedHostFile(file, maxDescriptionBytes);
    switch (read.error) {
        case kernel::HostReadError::None: break;
        case kernel::HostReadError::Folder:
            throw DescriptionError(name + ": is a folder (expected a desktop file)");
        case kernel::HostReadError::TooLarge:
            throw DescriptionError(name + ": larger than " +
                                   std::to_string(maxDescriptionBytes >> 20) +
                                   " MB, more than any desktop file holds (expected a desktop "
                                   "file)");
        default: throw DescriptionError(name + ": cannot be read (expected a desktop file)");
    }
    fs::path folder = file.parent_path();
    // A bare file name has an empty parent path; "." makes the drive folders relative to the
    // current directory.
    if (folder.empty())
        folder = ".";
    return parseDescription(read.bytes, name, folder);
}

} // namespace win16::desktop
