/*
 * Reads and edits the text of a profile in place. Parsing cuts the bytes into lines, each
 * classified and stored with its offset and length, and lookups walk those lines without touching
 * the bytes. Edits find their line the same way, then splice the bytes around it, so comments,
 * blank lines and unrelated entries keep their exact form. The stored offsets hold only for the
 * bytes they were parsed from, which is why an edit must finish by parsing again.
 */
#include "kernel/profile_text.h"

#include "kernel/collation.h"

namespace win16::kernel {

namespace {

constexpr char ctrlZ = '\x1A';

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Carriage returns and Ctrl-Z are dropped only at the end; at the front they stay part of the
// text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == ctrlZ))
        s.remove_suffix(1);
    return s;
}

// Removes one matching pair of quotes. The size check keeps a lone quote from counting as both
// ends. Blanks inside the quotes survive because the caller trims before unquoting.
std::string unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

} // namespace

ProfileText::ProfileText(std::string bytes) : bytes_(std::move(bytes)) {
    parse();
}

// Offset just past the text, before any run of Ctrl-Z at the end: "a=1" followed by two of them
// gives 3. Text inserted here stays ahead of the end-of-file mark.
size_t ProfileText::contentEnd() const {
    size_t end = bytes_.size();
    while (end > 0 && bytes_[end - 1] == ctrlZ)
        --end;
    return end;
}

void ProfileText::parse() {
    lines_.clear();
    size_t end = contentEnd();
    size_t pos = 0;
    while (pos < end) {
        Line line;
        line.start = pos;
        size_t lf = bytes_.find('\n', pos);
        if (lf == std::string::npos || lf >= end) {
            line.length = end - pos;
            pos = end;
        } else {
            // For "ab=c\r\n" at offset 0 the line feed is at 5, so length is 4, newline is 2 and
            // the next line starts at 6.
            bool crlf = lf > pos && bytes_[lf - 1] == '\r';
            line.length = lf - pos - (crlf ? 1 : 0);
            line.newline = crlf ? 2 : 1;
            pos = lf + 1;
        }
        std::string_view content(bytes_.data() + line.start, line.length);
        std::string_view text = trim(content);
        if (text.empty()) {
            line.kind = Kind::Blank;
        } else if (text.front() == ';') {
            line.kind = Kind::Comment;
        } else if (text.front() == '[') {
            line.kind = Kind::Section;
            std::string_view name = text.substr(1);
            // The last bracket closes the name, so "[a]b]" is section "a]b" and text after the
            // bracket is ignored. Without a bracket the rest of the line is the name.
            size_t close = name.rfind(']');
            if (close != std::string_view::npos)
                name = name.substr(0, close);
            line.name = std::string(trim(name));
        } else if (size_t eq = text.find('='); eq != std::string_view::npos) {
            line.kind = Kind::Entry;
            line.name = std::string(trim(text.substr(0, eq)));
            std::string_view value = text.substr(eq + 1);
            // A value ends at its first NUL; with none, find returns npos and substr keeps it
            // whole.
            value = value.substr(0, value.find('\0'));
            line.value = unquote(trim(value));
        } else {
            line.kind = Kind::KeyOnly;
            line.name = std::string(text);
        }
        lines_.push_back(std::move(line));
    }
}

std::optional<ProfileText::SectionRange> ProfileText::findSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !equalsIgnoreCase(lines_[i].name, section))
            continue;
        SectionRange range{i, lines_.size()};
        for (size_t j = i + 1; j < lines_.size(); ++j)
            if (lines_[j].kind == Kind::Section) {
                range.end = j;
                break;
            }
        return range;
    }
    return std::nullopt;
}

// Lines without "=" match too, so set can turn one into an entry and removeKey can delete it.
std::optional<size_t> ProfileText::findKey(const SectionRange& range, std::string_view key) const {
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const Line& line = lines_[i];
        if ((line.kind == Kind::Entry || line.kind == Kind::KeyOnly) &&
            equalsIgnoreCase(line.name, key))
            return i;
    }
    return std::nullopt;
}

std::string_view ProfileText::lineEnding(const Line& line) const {
    if (line.newline == 2)
        return "\r\n";
    if (line.newline == 1)
        return "\n";
    // An unterminated last line has no ending to copy, so CRLF is used.
    return "\r\n";
}

bool ProfileText::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

std::optional<std::string> ProfileText::value(std::string_view section,
                                              std::string_view key) const {
    std::optional<SectionRange> range = findSection(section);
    if (!range)
        return std::nullopt;
    std::optional<size_t> index = findKey(*range, key);
    // A key without "=" counts as having no value, unlike "key=", which yields an empty string.
    if (!index || lines_[*index].kind != Kind::Entry)
        return std::nullopt;
    return lines_[*index].value;
}

std::optional<std::vector<std::string>> ProfileText::keys(std::string_view section) const {
    std::optional<SectionRange> range = findSection(section);
    if (!range)
        return std::nullopt;
    std::vector<std::string> names;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines_[i];
        if ((line.kind != Kind::Entry && line.kind != Kind::KeyOnly) || line.name.empty())
            continue; // "=value" has no key to list
        // Names differing only in case are listed once, in the spelling that comes first.
        bool seen = false;
        for (const std::string& name : names)
            seen = seen || equalsIgnoreCase(name, line.name);
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

// Names and value are written unchecked; the caller must already have refused line breaks, "]" in
// the section and "=" in the key.
void ProfileText::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string entry = std::string(key) + "=" + std::string(value);
    std::optional<SectionRange> range = findSection(section);
    if (range) {
        if (std::optional<size_t> index = findKey(*range, key)) {
            const Line& line = lines_[*index];
            // The file's spelling of the key is kept, and the line ending lies outside the
            // replaced length.
            bytes_.replace(line.start, line.length, line.name + "=" + std::string(value));
        } else {
            // New keys follow the section's last key, or its header if it has none, so blank lines
            // and comments before the next section stay below them.
            size_t after = range->header;
            for (size_t i = range->header + 1; i < range->end; ++i)
                if (lines_[i].kind == Kind::Entry || lines_[i].kind == Kind::KeyOnly)
                    after = i;
            const Line& line = lines_[after];
            std::string_view ending = lineEnding(line);
            if (line.newline)
                bytes_.insert(line.start + line.length + line.newline, entry + std::string(ending));
            else // the last line of a file without a final line end
                bytes_.insert(line.start + line.length, std::string(ending) + entry);
        }
    } else {
        std::string text;
        // Finishes an unterminated last line, then adds a blank separator unless one is there:
        // "x=1" becomes "x=1\r\n\r\n[s]\r\nk=v\r\n".
        if (!lines_.empty()) {
            const Line& last = lines_.back();
            if (!last.newline)
                text += "\r\n";
            if (last.kind != Kind::Blank)
                text += "\r\n";
        }
        text += "[" + std::string(section) + "]\r\n" + entry + "\r\n";
        bytes_.insert(contentEnd(), text);
    }
    parse();
}

bool ProfileText::removeKey(std::string_view section, std::string_view key) {
    std::optional<SectionRange> range = findSection(section);
    if (!range)
        return false;
    std::optional<size_t> index = findKey(*range, key);
    if (!index)
        return false;
    const Line& line = lines_[*index];
    // The line ending goes too, so no empty line remains.
    bytes_.erase(line.start, line.length + line.newline);
    parse();
    return true;
}

bool ProfileText::removeSection(std::string_view section) {
    std::optional<SectionRange> range = findSection(section);
    if (!range)
        return false;
    size_t from = lines_[range->header].start;
    // The last section ends at contentEnd, which leaves trailing Ctrl-Z bytes in place.
    size_t to = range->end < lines_.size() ? lines_[range->end].start : contentEnd();
    bytes_.erase(from, to - from);
    parse();
    return true;
}

} // namespace win16::kernel
