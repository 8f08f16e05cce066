/*
 * Turns script text into a list of events, or throws a ScriptError naming file and line at the
 * first mistake. loadScript reads the file within a size limit and hands its bytes to parseScript,
 * which takes one line at a time. A LineReader splits the line into tokens, and parseLine picks
 * the event by the first one and checks the rest. Syntax and number ranges are settled here;
 * whether a control, menu item or window exists is not looked at.
 */
#include "script.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "commandline.h"
#include "kernel/atomic_file.h"
#include "screenshotname.h"

namespace orvo {

namespace {

struct KeyName {
    const char* name;
    WORD vk;
};

// Names must be in lower case, since keyByName lowers what it is given before comparing. Several
// names may share a key, such as "esc" and "escape". Single letters and digits are handled before
// the table is searched.
constexpr KeyName kKeys[] = {
    {"ctrl", VK_CONTROL},  {"control", VK_CONTROL}, {"shift", VK_SHIFT},    {"alt", VK_MENU},
    {"tab", VK_TAB},       {"enter", VK_RETURN},    {"return", VK_RETURN},  {"esc", VK_ESCAPE},
    {"escape", VK_ESCAPE}, {"space", VK_SPACE},     {"backspace", VK_BACK}, {"delete", VK_DELETE},
    {"insert", VK_INSERT}, {"home", VK_HOME},       {"end", VK_END},        {"pageup", VK_PRIOR},
    {"pagedown", VK_NEXT}, {"up", VK_UP},           {"down", VK_DOWN},      {"left", VK_LEFT},
    {"right", VK_RIGHT},   {"f1", VK_F1},           {"f2", VK_F2},          {"f3", VK_F3},
    {"f4", VK_F4},         {"f5", VK_F5},           {"f6", VK_F6},          {"f7", VK_F7},
    {"f8", VK_F8},         {"f9", VK_F9},           {"f10", VK_F10},        {"f11", VK_F11},
    {"f12", VK_F12},
};

bool isModifier(WORD vk) {
    return vk == VK_CONTROL || vk == VK_SHIFT || vk == VK_MENU;
}

// The quotes are stripped from the text, so the flag is what tells click "12" (a button's text)
// from click 12 (an id).
struct Token {
    std::string text;
    bool quoted = false;
};

// Keeps a reference to the file name, not a copy, so that string must outlive the reader. All its
// checks end in fail(), which throws, so code after a failed check is not reached.
class LineReader {
  public:
    LineReader(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw ScriptError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

    // Splits a line into words and quoted texts; `#` outside a quoted text
    // starts a comment. A quoted text runs to its closing quote, a quote
    // inside it written twice; backslashes are ordinary characters.
    std::vector<Token> tokens(std::string_view s) const {
        std::vector<Token> out;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            // A carriage return counts as a blank, so lines ending in CR LF read the same as those
            // ending in LF.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '#')
                break;
            Token t;
            if (c == '"') {
                t.quoted = true;
                ++i;
                // The text "say ""hi""" comes out as say "hi": each doubled quote adds one quote
                // and moves on by two, and the last single one closes the text. The doubled case
                // must be tested first, or the text would end at its first inner quote.
                for (;;) {
                    if (i >= s.size())
                        fail("a quoted text is not closed (expected a \" at its end; a quote "
                             "inside is written \"\")");
                    if (s[i] == '"') {
                        if (i + 1 < s.size() && s[i + 1] == '"') {
                            t.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    t.text += s[i++];
                }
                // Refuses "a"b, which would otherwise become two tokens without a blank between
                // them. A comment may follow directly.
                if (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '#')
                    fail("expected a blank after the closing quote");
            } else {
                // The first character is neither a blank, a # nor a quote here, so the word has at
                // least one character and the outer loop moves on. A # ends a word too: 12#note
                // gives 12.
                while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '#') {
                    if (s[i] == '"')
                        fail("a quote inside a word (a quoted text starts with its quote)");
                    t.text += s[i++];
                }
            }
            out.push_back(t);
        }
        return out;
    }

    long long number(const Token& t, long long min, long long max, const char* what) const {
        long long v = 0;
        const char* b = t.text.data();
        const char* e = b + t.text.size();
        auto [p, ec] = std::from_chars(b, e, v);
        // The whole token must be used up, so "12x" fails although from_chars reads 12 from it. An
        // empty or overflowing number is caught by the error code, and a number in quotes is
        // refused.
        if (t.quoted || ec != std::errc() || p != e || v < min || v > max)
            fail(std::string("expected ") + what + ", got " + shown(t));
        return v;
    }

    std::string quoted(const Token& t, const char* what) const {
        if (!t.quoted)
            fail(std::string("expected ") + what + " in quotes, got " + shown(t));
        return t.text;
    }

    std::vector<WORD> keys(const Token& t) const {
        if (t.quoted)
            fail("expected a key name such as enter, esc, tab, ctrl, a or alt+t, got " + shown(t));
        std::vector<WORD> keys;
        std::string_view rest = t.text;
        // Takes the parts between plus signs in order: "alt+t" gives VK_MENU, then 'T'. An empty
        // part, as in "alt+" or "+t", has no key and ends in the error below.
        for (;;) {
            size_t plus = rest.find('+');
            std::string_view part = rest.substr(0, plus);
            WORD vk = keyByName(part);
            if (!vk)
                fail("unknown key \"" + std::string(part) +
                     "\" (expected enter, esc, tab, space, backspace, up, down, left, right, "
                     "home, end, pageup, pagedown, f1 to f12, ctrl, shift, alt, a letter or a "
                     "digit)");
            keys.push_back(vk);
            if (plus == std::string_view::npos)
                break;
            rest = rest.substr(plus + 1);
        }
        // Every key but the last must be a modifier, so "t+alt" is refused. The last may be
        // anything, so "ctrl+shift" passes.
        for (size_t i = 0; i + 1 < keys.size(); ++i)
            if (!isModifier(keys[i]))
                fail("expected ctrl, shift or alt before the \"+\" of " + shown(t));
        return keys;
    }

    static std::string shown(const Token& t) { return t.quoted ? "\"" + t.text + "\"" : t.text; }

  private:
    const std::string& file_;
    int line_;
};

// A screenshot's file: a relative path ending in .png that stays below
// the script's folder.
std::string screenshotPath(const LineReader& r, const Token& t) {
    std::string name = t.text;
    std::filesystem::path p(name);
    // Compares whole path parts: "a/../b.png" is refused even though it would lead back inside,
    // while "a..b.png" is accepted.
    bool dotdot = std::any_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
    if (!endsInPng(name))
        r.fail("expected a file name ending in .png, got " + LineReader::shown(t));
    if (!hasNameBeforePng(name))
        r.fail("expected a name before .png (such as shot.png), got " + LineReader::shown(t));
    // A NUL would end the name the host is given: the file written would
    // not be the one named.
    if (name.find('\0') != std::string::npos)
        r.fail("expected a file name without NUL characters, got " + LineReader::shown(t));
    if (p.is_absolute() || dotdot)
        r.fail("expected a file name relative to the script's folder, without \"..\", got " +
               LineReader::shown(t));
    return name;
}

void arity(const LineReader& r, const std::vector<Token>& t, size_t min, size_t max,
           const char* usage) {
    // The verb is not counted. The list must hold at least the verb, or the subtraction would wrap
    // round; parseScript passes no empty list.
    size_t n = t.size() - 1;
    if (n < min || n > max)
        r.fail(std::string("expected ") + usage);
}

// Fills in what the verb needs and leaves the other fields at their defaults. The event's line and
// source are set by parseScript afterwards.
ScriptEvent parseLine(const LineReader& r, const std::vector<Token>& t) {
    ScriptEvent e;
    const std::string& verb = t[0].text;
    if (t[0].quoted)
        r.fail("expected an event (click, key, type, ...) at the start of the line, got \"" + verb +
               "\"");
    // Shared by the verbs that take a position. It checks the number of words itself, so callers
    // need not; the range is that of a signed 16-bit coordinate.
    auto point = [&](ScriptEvent::Kind kind, const char* usage) {
        arity(r, t, 2, 2, usage);
        e.kind = kind;
        e.x = int(r.number(t[1], -32768, 32767, "a client x coordinate"));
        e.y = int(r.number(t[2], -32768, 32767, "a client y coordinate"));
    };
    if (verb == "click") {
        arity(r, t, 1, 2, "click ID, click \"TEXT\" or click X Y");
        // Three tokens are the verb and two coordinates; two are the verb and a control, by text
        // if quoted and by id if not.
        if (t.size() == 3) {
            point(ScriptEvent::Kind::Click, "click X Y");
        } else {
            e.kind = ScriptEvent::Kind::ClickControl;
            if (t[1].quoted) {
                e.text = t[1].text;
            } else {
                e.byId = true;
                // The range covers both ways of writing a 16-bit id: 65535 and -1 are the same
                // bits, and the recorder writes the signed form.
                e.id = int(r.number(t[1], -32768, 65535, "a control id or a \"TEXT\""));
            }
        }
    } else if (verb == "dblclick") {
        point(ScriptEvent::Kind::DoubleClick, "dblclick X Y");
    } else if (verb == "press") {
        point(ScriptEvent::Kind::Press, "press X Y");
    } else if (verb == "release") {
        point(ScriptEvent::Kind::Release, "release X Y");
    } else if (verb == "scroll") {
        arity(r, t, 2, 3, "scroll ID line-up|line-down|page-up|page-down|drag N");
        e.kind = ScriptEvent::Kind::Scroll;
        e.byId = true;
        e.id = int(r.number(t[1], -32768, 65535, "a scroll bar's id"));
        const std::string& a = t[2].text;
        if (t[2].quoted)
            r.fail("expected line-up, line-down, page-up, page-down or drag N, got \"" + a + "\"");
        if (a == "line-up")
            e.scroll = ScrollAction::LineUp;
        else if (a == "line-down")
            e.scroll = ScrollAction::LineDown;
        else if (a == "page-up")
            e.scroll = ScrollAction::PageUp;
        else if (a == "page-down")
            e.scroll = ScrollAction::PageDown;
        else if (a == "drag")
            e.scroll = ScrollAction::Drag;
        else
            r.fail("expected line-up, line-down, page-up, page-down or drag N, got " + a);
        // The check above allows two or three words for any action, so the exact count is settled
        // here: drag needs its distance, and the others must have nothing after them.
        if (e.scroll == ScrollAction::Drag) {
            if (t.size() != 4)
                r.fail("expected scroll ID drag N (the pixels to drag the thumb by)");
            e.amount = int(r.number(t[3], -4096, 4096, "the pixels to drag by, -4096 to 4096"));
        } else if (t.size() != 3) {
            r.fail("expected nothing after " + a);
        }
    } else if (verb == "key" || verb == "hold" || verb == "let-go") {
        // The usage text is a temporary that lives until the call returns, which is long enough
        // because arity copies it into its message.
        arity(r, t, 1, 1, (verb + " NAME").c_str());
        e.kind = verb == "key"    ? ScriptEvent::Kind::Key
                 : verb == "hold" ? ScriptEvent::Kind::Hold
                                  : ScriptEvent::Kind::LetGo;
        e.keys = r.keys(t[1]);
    } else if (verb == "type" || verb == "choose" || verb == "activate") {
        arity(r, t, 1, 1, (verb + " \"TEXT\"").c_str());
        e.kind = verb == "type"     ? ScriptEvent::Kind::Type
                 : verb == "choose" ? ScriptEvent::Kind::Choose
                                    : ScriptEvent::Kind::Activate;
        // Quotes are required even round a single word or number, so type 12 is refused and type
        // "12" accepted.
        e.text = r.quoted(t[1], verb == "activate" ? "a window title" : "a text");
    } else if (verb == "start") {
        // The program's command line, as the orvo command takes it: the
        // words joined with blanks, whatever they are.
        e.kind = ScriptEvent::Kind::Start;
        std::vector<std::string> words;
        // Only the text of each token is passed on, so quotes written round a word do not reach
        // the command line. No number of words is checked; start may stand alone.
        for (size_t i = 1; i < t.size(); ++i)
            words.push_back(t[i].text);
        e.text = joinWords(words);
        if (std::string problem = commandLineProblem(e.text); !problem.empty())
            r.fail(problem);
    } else if (verb == "dump") {
        arity(r, t, 0, 0, "nothing after dump");
        e.kind = ScriptEvent::Kind::Dump;
    } else if (verb == "screenshot") {
        arity(r, t, 1, 1, "screenshot FILE.png");
        e.kind = ScriptEvent::Kind::Screenshot;
        e.text = screenshotPath(r, t[1]);
    } else if (verb == "wait") {
        arity(r, t, 1, 1, "wait MS (milliseconds)");
        e.kind = ScriptEvent::Kind::Wait;
        // The upper limit is one hour.
        e.amount = int(r.number(t[1], 0, 3600000, "milliseconds from 0 to 3600000"));
    } else {
        r.fail("unknown event \"" + verb +
               "\" (expected click, dblclick, press, release, scroll, key, hold, let-go, "
               "type, choose, activate, start, dump, screenshot or wait)");
    }
    return e;
}

} // namespace

// Returns 0 for an unknown name, which callers test for. Case is ignored. The virtual key of a
// letter or digit is its upper-case ASCII code, so "t" becomes 'T', 84. The recorder finds its key
// names through this function too, so a name it writes reads back as the same key.
WORD keyByName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.size() == 1) {
        char c = lower[0];
        if (c >= 'a' && c <= 'z')
            return WORD(c - 'a' + 'A');
        if (c >= '0' && c <= '9')
            return WORD(c);
    }
    for (const KeyName& k : kKeys)
        if (lower == k.name)
            return k.vk;
    return 0;
}

Script parseScript(std::string_view text, const std::string& file,
                   const std::filesystem::path& folder) {
    Script s;
    s.file = file;
    s.folder = folder;
    int line = 0;
    size_t pos = 0;
    // Uses <= so that empty text, or the empty rest after a final newline, is still one pass: for
    // "dump\n" the second pass starts at 5, the size, finds no tokens and leaves by the break.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view l =
            text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        // Counted before the line is looked at, so blank and comment lines keep the numbers in
        // step with an editor's.
        ++line;
        LineReader r(file, line);
        std::vector<Token> tokens = r.tokens(l);
        // parseLine reads the first token unchecked, so a line with none must be skipped here.
        if (!tokens.empty()) {
            ScriptEvent e = parseLine(r, tokens);
            e.line = line;
            std::string src(l);
            // Only blanks and carriage returns at the end are dropped; indentation and a comment
            // behind the event stay in the source text.
            while (!src.empty() && (src.back() == '\r' || src.back() == ' '))
                src.pop_back();
            e.source = src;
            s.events.push_back(std::move(e));
        }
        if (nl == std::string_view::npos)
            break;
        pos = nl + 1;
    }
    return s;
}

// Read errors become ScriptErrors as well, without a line number, so callers have one type to
// catch for both reading and parsing.
Script loadScript(const std::filesystem::path& file) {
    const std::string name = file.string();
    win16::kernel::HostFileBytes read = win16::kernel::readBoundedHostFile(file, maxScriptBytes);
    switch (read.error) {
        case win16::kernel::HostReadError::None: break;
        case win16::kernel::HostReadError::Folder:
            throw ScriptError(name + ": is a folder (expected a script file)");
        case win16::kernel::HostReadError::TooLarge:
            // Shifting right by 20 turns bytes into whole megabytes for the message.
            throw ScriptError(name + ": larger than " + std::to_string(maxScriptBytes >> 20) +
                              " MB, more than any script holds (expected a script file)");
        default: throw ScriptError(name + ": cannot be read (expected a script file)");
    }
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "test.txt" has an empty parent path; "." makes the folder the current
    // one.
    if (folder.empty())
        folder = ".";
    return parseScript(read.bytes, name, folder);
}

} // namespace orvo
