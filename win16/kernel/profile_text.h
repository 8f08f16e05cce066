// The text of a profile file (WIN.INI or a private .INI file) and the edits
// that the profile functions make to it.
//
// The text is kept as the exact bytes of the file. Reading follows the
// Windows rules:
//  - a line `[name]` starts a section; the name runs to the last `]` of the
//    line (to the end of the line if there is none), blanks around it
//    ignored;
//  - `key=value` is an entry; blanks (spaces, tabs) around the key and the
//    value are dropped, and so are a CR and Ctrl-Z characters at the end of
//    the line; a line ends at LF (CR LF or LF alone);
//  - a line starting with `;` is a comment; a line without `=` is a key
//    without a value (listed among the keys, never found as a value);
//  - section and key names are compared ignoring case (the ANSI case
//    mapping); the first matching section and, in it, the first matching
//    key count; lines before the first section belong to no section;
//  - a value in matching quotes (both " or both ') is given without them;
//  - a NUL byte ends a value, as it would end the string in a buffer.
//
// An edit changes only the bytes of the one line it concerns (or inserts or
// removes lines); every other byte of the file, including line ends, lines
// that mean nothing to the reader, very long lines and a missing final line
// end, stays as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel {

class ProfileText {
  public:
    ProfileText() = default;
    explicit ProfileText(std::string bytes);

    const std::string& bytes() const { return bytes_; }

    bool hasSection(std::string_view section) const;
    // The value of a key; nullopt when the section or the key is missing or
    // the key's line has no `=`.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The section's key names as spelt in the file, in file order, each
    // once; nullopt when the section is missing.
    std::optional<std::vector<std::string>> keys(std::string_view section) const;

    // Sets a key's value. An existing key keeps its spelling and place, and
    // its line becomes `key=value` with the line's own line end. A new key
    // goes after the last entry of the section (its line end copied from
    // that line, CR LF when it has none). A new section goes at the end of
    // the file, after a blank line unless the file is empty or already ends
    // with one, as `[section]` and `key=value` lines ending in CR LF; the
    // lines go before the Ctrl-Z end-of-file mark if the file has one.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the first line of that key; false when there was none.
    bool removeKey(std::string_view section, std::string_view key);
    // Removes the section's header and every line up to the next section;
    // false when there was no such section.
    bool removeSection(std::string_view section);

  private:
    enum class Kind { Blank, Comment, Section, Entry, KeyOnly };
    struct Line {
        size_t start = 0;   // offset of the line's first byte
        size_t length = 0;  // bytes before the line end
        size_t newline = 0; // bytes of the line end: 2 (CR LF), 1 (LF) or 0
        Kind kind = Kind::Blank;
        std::string name;  // section name or key, trimmed
        std::string value; // entry value, trimmed, quotes removed
    };
    struct SectionRange {
        size_t header = 0; // index of the header line
        size_t end = 0;    // index of the next section's header, or lines_.size()
    };

    void parse();
    std::optional<SectionRange> findSection(std::string_view section) const;
    std::optional<size_t> findKey(const SectionRange& range, std::string_view key) const;
    // Offset where the file's content ends: before a final Ctrl-Z mark.
    size_t contentEnd() const;
    std::string_view lineEnding(const Line& line) const;

    std::string bytes_;
    std::vector<Line> lines_;
};

} // namespace win16::kernel
