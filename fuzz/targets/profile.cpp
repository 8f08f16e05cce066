// Fuzz target: the profile reader and writer, through WriteProfileString
// and GetProfileString on a real WIN.INI.
//
// Input: one byte choosing the call, then section NUL key NUL value NUL,
// then the bytes of WIN.INI (any bytes: NULs, bytes above 127, CR LF and
// LF, no final line end, Ctrl-Z marks, lines the reader does not
// understand). The call (byte % 4): 0 and 1 write the value, 2 removes the
// key (NULL value), 3 removes the section (NULL key); with bit 2 set there
// is no WIN.INI at first. Checks:
//  - a refused call (a name or value that would break the file or not be
//    found again: line breaks, a name ending in Ctrl-Z, "]" in the
//    section, an empty key, "=" in it, ";" or "[" first)
//    returns FALSE and leaves the file byte for byte; every other call
//    returns TRUE;
//  - every line other than the one edited (or the ones added for a new
//    key or section, or removed with a key or section) stays byte for byte,
//    in order, and so does a final Ctrl-Z mark;
//  - a written value reads back as the reader's rules give it (blanks
//    around it and the quotes of a quoted value dropped);
//  - every other key of every section reads as before.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "fuzz_support.h"
#include "fuzz_system.h"
#include "kernel/collation.h"
#include "kernel/profile_text.h"

using namespace orvofuzz;
using win16::kernel::equalsIgnoreCase;
using win16::kernel::ProfileText;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// What reading gives for a written value: no blanks before it (the writer
// drops them), no blanks, CR or Ctrl-Z after it, one pair of matching
// quotes removed.
std::string readBack(std::string_view v) {
    while (!v.empty() && isBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && (isBlank(v.back()) || v.back() == '\r' || v.back() == '\x1a'))
        v.remove_suffix(1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The file as lines, each with its line end, and the final Ctrl-Z marks.
struct Lines {
    std::vector<std::string> lines;
    std::string tail;
};

Lines splitLines(const std::string& bytes) {
    Lines out;
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\x1a')
        --end;
    out.tail = bytes.substr(end);
    size_t pos = 0;
    while (pos < end) {
        size_t lf = bytes.find('\n', pos);
        size_t next = lf == std::string::npos || lf >= end ? end : lf + 1;
        out.lines.push_back(bytes.substr(pos, next - pos));
        pos = next;
    }
    return out;
}

// A line without its line end: LF or CR LF; the last line of a file
// without a final LF has none (a CR there is part of the line).
std::string_view withoutEnding(std::string_view line) {
    if (line.empty() || line.back() != '\n')
        return line;
    line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The reader's trimming of a line and of a name: blanks before, blanks,
// CR and Ctrl-Z after.
std::string_view trimAsRead(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\x1a'))
        s.remove_suffix(1);
    return s;
}

// The section names of a file, as the reader finds them.
std::vector<std::string> sectionNames(const std::string& bytes) {
    std::vector<std::string> names;
    for (const std::string& line : splitLines(bytes).lines) {
        std::string_view text = trimAsRead(withoutEnding(line));
        if (text.empty() || text.front() != '[')
            continue;
        std::string_view name = text.substr(1);
        if (size_t close = name.rfind(']'); close != std::string_view::npos)
            name = name.substr(0, close);
        names.emplace_back(trimAsRead(name));
    }
    return names;
}

enum class Op { Set, RemoveKey, RemoveSection };

struct Call {
    Op op;
    std::string section, key, value;
};

// A name that the reader would not find again: a line break in it, or a
// Ctrl-Z at its end (dropped there as an end-of-file mark).
bool unreadableName(std::string_view name) {
    return hasLineBreak(name) || (!name.empty() && name.back() == '\x1a');
}

bool refused(const Call& c) {
    std::string_view section = trimBlanks(c.section);
    if (unreadableName(section) || section.find(']') != std::string_view::npos)
        return true;
    if (c.op != Op::RemoveSection) {
        std::string_view key = trimBlanks(c.key);
        if (key.empty() || unreadableName(key) || key.find('=') != std::string_view::npos ||
            key.front() == ';' || key.front() == '[')
            return true;
    }
    return c.op == Op::Set && hasLineBreak(c.value);
}

// Whether `line` is an entry (or a key without a value) of `key`.
bool isLineOfKey(std::string_view line, std::string_view key) {
    std::string_view text = trimAsRead(withoutEnding(line));
    return equalsIgnoreCase(trimAsRead(text.substr(0, text.find('='))), trimBlanks(key)) ||
           equalsIgnoreCase(text, trimBlanks(key));
}

// A removal: the lines are the old ones less one run of lines, which
// starts with a line that `first` accepts and is `count` lines long at
// most (0: any length). Where equal lines make the run's place ambiguous,
// any place that fits will do.
template <typename Accept>
void checkRemoval(const Lines& a, const Lines& b, Accept first, size_t count, const char* what) {
    FUZZ_CHECK(b.lines.size() < a.lines.size(), std::string(what) + ": no line removed");
    size_t len = a.lines.size() - b.lines.size();
    FUZZ_CHECK(count == 0 || len <= count, std::string(what) + ": too many lines removed");
    size_t p = 0;
    while (p < b.lines.size() && a.lines[p] == b.lines[p])
        ++p;
    for (size_t s = p + 1; s-- > 0;) {
        if (!first(a.lines[s]))
            continue;
        if (std::equal(a.lines.begin() + long(s + len), a.lines.end(), b.lines.begin() + long(s),
                       b.lines.end()))
            return;
    }
    FUZZ_CHECK(false,
               std::string(what) + ": other lines changed, from line " + std::to_string(p + 1));
}

void checkLines(const Call& c, const std::string& before, const std::string& after) {
    Lines a = splitLines(before), b = splitLines(after);
    // A value written last in a file without a final line end, and ending
    // in Ctrl-Z, runs into the end-of-file mark; reading drops those
    // characters from a value anyway.
    size_t valueMarks = 0;
    if (c.op == Op::Set)
        while (valueMarks < c.value.size() && c.value[c.value.size() - 1 - valueMarks] == '\x1a')
            ++valueMarks;
    FUZZ_CHECK(b.tail.size() >= a.tail.size() && b.tail.size() - a.tail.size() <= valueMarks,
               "the Ctrl-Z mark changed");
    std::string section(trimBlanks(c.section));
    if (c.op == Op::RemoveKey) {
        auto keyLine = [&](const std::string& line) { return isLineOfKey(line, c.key); };
        checkRemoval(a, b, keyLine, 1, "removing a key");
        return;
    }
    if (c.op == Op::RemoveSection) {
        auto header = [&](const std::string& line) {
            std::vector<std::string> names = sectionNames(line);
            return names.size() == 1 && equalsIgnoreCase(names[0], section);
        };
        checkRemoval(a, b, header, 0, "removing a section");
        return;
    }

    // A write: at most the key's own line is replaced (or the last line
    // gains a line end), and the lines added are blank lines, the section's
    // header and the key's entry.
    size_t p = 0;
    while (p < a.lines.size() && p < b.lines.size() && a.lines[p] == b.lines[p])
        ++p;
    size_t q = 0;
    while (q < a.lines.size() - p && q < b.lines.size() - p &&
           a.lines[a.lines.size() - 1 - q] == b.lines[b.lines.size() - 1 - q])
        ++q;
    std::vector<std::string> removed(a.lines.begin() + long(p), a.lines.end() - long(q));
    std::vector<std::string> added(b.lines.begin() + long(p), b.lines.end() - long(q));
    std::string where = "line " + std::to_string(p + 1);
    FUZZ_CHECK(removed.size() <= 1, where + ": " + std::to_string(removed.size()) + " lines gone");
    std::string_view value = c.value;
    while (!value.empty() && isBlank(value.front()))
        value.remove_prefix(1);
    bool entrySeen = false;
    for (const std::string& line : added) {
        std::string_view text = withoutEnding(line);
        bool entry = false;
        for (std::string_view v : {value, value.substr(0, value.size() - valueMarks)})
            entry =
                entry || (text.size() >= v.size() + 1 && text.substr(text.size() - v.size()) == v &&
                          text[text.size() - v.size() - 1] == '=' &&
                          isLineOfKey(text.substr(0, text.size() - v.size() - 1), c.key));
        bool header = text == "[" + section + "]";
        bool blank = text.empty();
        bool endGained = removed.size() == 1 && line != removed[0] && text == removed[0];
        FUZZ_CHECK(entry || header || blank || endGained, where + ": added " + escaped(line));
        if (entry && removed.size() == 1 && added.size() == 1) {
            // The replaced line keeps its own line end.
            FUZZ_CHECK(line.substr(text.size()) ==
                           removed[0].substr(withoutEnding(removed[0]).size()),
                       where + ": the line end changed");
        }
        entrySeen = entrySeen || entry;
    }
    FUZZ_CHECK(entrySeen, where + ": no line holds the new entry");
}

void checkOthersUnchanged(const Call& c, const std::string& before, const std::string& after) {
    ProfileText a(before), b(after);
    std::string section(trimBlanks(c.section)), key(trimBlanks(c.key));
    for (const std::string& name : sectionNames(before)) {
        bool edited = equalsIgnoreCase(name, section);
        if (edited && c.op == Op::RemoveSection)
            continue;
        std::optional<std::vector<std::string>> keys = a.keys(name);
        FUZZ_CHECK(keys.has_value(), "section " + escaped(name));
        for (const std::string& k : *keys) {
            if (edited && equalsIgnoreCase(k, key))
                continue;
            FUZZ_CHECK(a.value(name, k) == b.value(name, k),
                       "[" + escaped(name) + "] " + escaped(k) + " changed");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSystem fuzz;
    static bool booted = (fuzz.boot(), true);
    (void)booted;
    if (size == 0)
        return 0;

    std::vector<std::string> f = fields(asText(data + 1, size - 1), '\0', 4);
    Call c{Op::Set, f[0], f[1], f[2]};
    if (data[0] % 4 == 2)
        c.op = Op::RemoveKey;
    else if (data[0] % 4 == 3)
        c.op = Op::RemoveSection;
    bool noFile = (data[0] & 4) != 0;

    std::filesystem::path winIni = fuzz.windowsDir() / "WIN.INI";
    std::error_code ec;
    std::filesystem::remove(winIni, ec);
    if (!noFile)
        writeHostFile(winIni, f[3]);
    std::string before = noFile ? std::string() : f[3];

    BOOL ok =
        WriteProfileString(c.section.c_str(), c.op == Op::RemoveSection ? nullptr : c.key.c_str(),
                           c.op == Op::Set ? c.value.c_str() : nullptr);
    bool exists = std::filesystem::exists(winIni, ec);
    std::string after = exists ? readHostFile(winIni) : std::string();

    if (refused(c)) {
        FUZZ_CHECK(!ok, "a call that breaks the file was not refused");
        FUZZ_CHECK(exists == !noFile && after == before, "a refused call changed the file");
        return 0;
    }
    FUZZ_CHECK(ok, "the write failed");
    FUZZ_CHECK(exists || (noFile && c.op != Op::Set), "WIN.INI is gone");
    if (after == before) {
        // Nothing to change: a removal of what is not there, or a value
        // written as it stood.
        ProfileText text(before);
        std::string section(trimBlanks(c.section)), key(trimBlanks(c.key));
        if (c.op == Op::RemoveSection)
            FUZZ_CHECK(!text.hasSection(section), "the section is still there");
        if (c.op == Op::RemoveKey) {
            std::optional<std::vector<std::string>> keys = text.keys(section);
            for (const std::string& k : keys ? *keys : std::vector<std::string>())
                FUZZ_CHECK(!equalsIgnoreCase(k, key), "the key is still there");
        }
    } else {
        checkLines(c, before, after);
    }
    checkOthersUnchanged(c, before, after);

    if (c.op == Op::Set) {
        std::vector<char> buffer(after.size() + 2);
        GetProfileString(c.section.c_str(), c.key.c_str(), "\x01", buffer.data(),
                         int(buffer.size()));
        FUZZ_CHECK(std::string(buffer.data()) == readBack(c.value),
                   "[" + escaped(c.section) + "] " + escaped(c.key) + " reads as " +
                       escaped(buffer.data()) + ", not " + escaped(readBack(c.value)));
    }
    return 0;
}
