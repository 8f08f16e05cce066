// The resource script reader, first stage: lines and tokens.
//
// A file is cut into logical lines (a backslash at the end of a line joins
// the next one) with its comments (`//` to the end of the line, `/* */`
// across lines) replaced by a blank; comment marks inside string and
// character literals are text. Each logical line is then cut into tokens.
//
// Strings are read as the resource compiler reads them: `""` inside a string
// is one quote, and the backslash escapes are \n (LF), \t (tab), \r (CR),
// \a (0x08, which a menu item uses to right-align text), \\, \", \ooo (octal)
// and \xhh (hex); a backslash before any other character is kept as it is
// ("C:\WINDOWS" keeps its backslash, but "C:\new" holds a line feed, as with
// the resource compiler). A string ends on its line.
//
// Numbers are decimal or hex (0x...), with an optional L or U suffix; a
// leading 0 does not make a number octal. A malformed number ("12abc") is a
// token whose `numberOk` is false, reported where it is used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel::rc {

enum class TokenKind { Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::Punct;
    std::string text;         // as written (a string's text without its quotes)
    std::string value;        // a string's bytes, escapes decoded
    uint32_t number = 0;      // a number's value
    bool numberOk = true;     // false for a malformed number
    bool spaceBefore = false; // blank (or the line start) before the token
    std::shared_ptr<const std::string> file;
    int line = 0;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool isPunct(std::string_view t) const { return is(TokenKind::Punct, t); }
};

struct LogicalLine {
    int line = 0;     // number of its first physical line
    std::string text; // comments replaced by a blank
};

// Throws ResourceError for a comment that does not end.
std::vector<LogicalLine> splitLines(std::string_view text, const std::string& fileName);

// Throws ResourceError for a string that does not end on its line.
std::vector<Token> tokenize(std::string_view text, const std::shared_ptr<const std::string>& file,
                            int line);

// "file:line: message", the text of every reader error.
[[noreturn]] void fail(const std::string& file, int line, const std::string& message);
[[noreturn]] void fail(const Token& at, const std::string& message);
// How a token is quoted in a message: 'WS_CHILD', "text", '12abc'.
std::string describe(const Token& token);

} // namespace win16::kernel::rc
