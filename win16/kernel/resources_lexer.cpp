/*
 * Turns resource script text into tokens in two steps. splitLines joins continued lines and takes
 * out comments, keeping for each logical line the number of its first physical line; tokenize then
 * cuts one such line into identifiers, numbers, strings and punctuation. Both find the end of
 * quoted text with literalEnd, so they agree on what is inside a literal. Malformed numbers are
 * only marked in the token, while an unclosed comment or literal throws a ResourceError carrying
 * file and line.
 */
#include "kernel/resources_lexer.h"

#include <algorithm>

#include "kernel/resources.h"

namespace win16::kernel::rc {

namespace {

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}
// CR counts as a blank, so a stray one inside a line merely separates tokens. LF is absent because
// splitLines has already cut the text at each one.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a number token's text: decimal or 0x hex digits, then L/U suffixes.
void readNumber(Token& token) {
    std::string_view s = token.text;
    size_t suffix = s.size();
    // Suffix letters are peeled off from the end first; none of them is a hex digit, so 0x10L
    // leaves 0x10, which is read as 16.
    while (suffix > 0 && (s[suffix - 1] == 'L' || s[suffix - 1] == 'l' || s[suffix - 1] == 'U' ||
                          s[suffix - 1] == 'u'))
        --suffix;
    std::string_view digits = s.substr(0, suffix);
    int base = 10;
    // A bare 0x is too short to count as hex, so it is read as decimal and fails at the x. A
    // leading zero does not mean octal: 010 is ten.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    uint64_t value = 0;
    // At least one digit and at most three suffix letters are required, in any mix: 5UL passes,
    // 5LLLL does not.
    token.numberOk = !digits.empty() && s.size() - suffix <= 3;
    for (char c : digits) {
        int d = hexValue(c);
        if (d < 0 || d >= base) {
            token.numberOk = false;
            break;
        }
        value = value * uint64_t(base) + uint64_t(d);
        // Checked after each digit, so the 64-bit value cannot wrap: 0xFFFFFFFF passes, and one
        // more digit stops the loop.
        if (value > 0xFFFFFFFFull) {
            token.numberOk = false;
            break;
        }
    }
    // When numberOk is false this may be a partial or truncated value, so numberOk has to be
    // tested before number is used.
    token.number = uint32_t(value);
}

// Decodes the escapes of a string or character literal's text.
std::string decode(std::string_view raw, char quote) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == quote && i + 1 < raw.size() && raw[i + 1] == quote) {
            out += quote;
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        char e = raw[++i];
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\x08'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case '\'': out += '\''; break;
            case 'x':
            case 'X': {
                int value = 0, n = 0;
                // At most two hex digits are taken, so \x41B gives the byte 0x41 followed by the
                // letter B. With no digit after it, the backslash and the x are kept as they
                // stand.
                while (n < 2 && i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0) {
                    value = value * 16 + hexValue(raw[++i]);
                    ++n;
                }
                if (n == 0) {
                    out += '\\';
                    out += e;
                } else {
                    out += char(value);
                }
                break;
            }
            default:
                // One to three octal digits: \101 gives 65. Three digits can reach 511, so only
                // the low byte is kept and \777 gives 255.
                if (e >= '0' && e <= '7') {
                    int value = e - '0', n = 1;
                    while (n < 3 && i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7') {
                        value = value * 8 + (raw[++i] - '0');
                        ++n;
                    }
                    out += char(value & 0xFF);
                } else {
                    out += '\\';
                    out += e;
                }
        }
    }
    return out;
}

// The end of a literal starting at `open` (the index after its closing
// quote), or npos when it does not end on the line. A backslash escapes the
// next character; in a string, `""` continues the string.
size_t literalEnd(std::string_view s, size_t open) {
    char quote = s[open];
    for (size_t i = open + 1; i < s.size(); ++i) {
        // Skipping the escaped character keeps \" from closing the string. A backslash at the very
        // end of the line moves past the end, and the literal counts as unclosed.
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == quote) {
            if (quote == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

[[noreturn]] void fail(const std::string& file, int line, const std::string& message) {
    throw ResourceError(file + ":" + std::to_string(line) + ": " + message);
}

[[noreturn]] void fail(const Token& at, const std::string& message) {
    fail(at.file ? *at.file : std::string("?"), at.line, message);
}

std::string describe(const Token& token) {
    if (token.kind == TokenKind::String)
        return "\"" + token.text + "\"";
    return "'" + token.text + "'";
}

std::vector<LogicalLine> splitLines(std::string_view text, const std::string& fileName) {
    // Physical lines joined where a backslash ends one.
    std::vector<LogicalLine> joined;
    size_t pos = 0;
    int lineNo = 1;
    bool continued = false;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        std::string_view physical =
            text.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        if (!physical.empty() && physical.back() == '\r')
            physical.remove_suffix(1);
        bool splice = !physical.empty() && physical.back() == '\\';
        if (splice)
            physical.remove_suffix(1);
        // A continued line is appended to its predecessor without a space, so a word split by the
        // backslash becomes whole again. continued is set only after a line was stored, so back()
        // always exists.
        if (continued)
            joined.back().text += physical;
        else
            joined.push_back({lineNo, std::string(physical)});
        continued = splice;
        ++lineNo;
        if (lf == std::string_view::npos)
            break;
        pos = lf + 1;
    }

    // Comments removed; a block comment may span lines.
    std::vector<LogicalLine> lines;
    bool inComment = false;
    int commentLine = 0;
    for (const LogicalLine& in : joined) {
        std::string out;
        std::string_view s = in.text;
        size_t i = 0;
        while (i < s.size()) {
            if (inComment) {
                size_t close = s.find("*/", i);
                if (close == std::string_view::npos) {
                    i = s.size();
                } else {
                    i = close + 2;
                    inComment = false;
                    out += ' ';
                }
                continue;
            }
            char c = s[i];
            if (c == '"' || c == '\'') {
                size_t end = literalEnd(s, i);
                if (end == std::string_view::npos)
                    end = s.size();
                out.append(s.substr(i, end - i));
                i = end;
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                break;
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                inComment = true;
                commentLine = in.line;
                i += 2;
            } else {
                out += c;
                ++i;
            }
        }
        // A line that held only a comment is still stored, as empty or blank text, so the result
        // has one entry per logical line.
        lines.push_back({in.line, std::move(out)});
    }
    if (inComment)
        fail(fileName, commentLine, "expected '*/' to end the comment that starts here");
    return lines;
}

std::vector<Token> tokenize(std::string_view s, const std::shared_ptr<const std::string>& file,
                            int line) {
    std::vector<Token> tokens;
    size_t i = 0;
    // The first token of a line counts as having space before it, even at column one.
    bool space = true;
    while (i < s.size()) {
        char c = s[i];
        if (isBlank(c)) {
            space = true;
            ++i;
            continue;
        }
        Token token;
        token.file = file;
        token.line = line;
        token.spaceBefore = space;
        space = false;
        if (isIdentStart(c)) {
            size_t end = i;
            while (end < s.size() && isIdentChar(s[end]))
                ++end;
            token.kind = TokenKind::Identifier;
            token.text = std::string(s.substr(i, end - i));
            i = end;
        } else if (isDigit(c)) {
            size_t end = i;
            // Letters are taken along with the digits, so 12abc is one token with numberOk false
            // rather than a number followed by a name.
            while (end < s.size() && isIdentChar(s[end]))
                ++end;
            token.kind = TokenKind::Number;
            token.text = std::string(s.substr(i, end - i));
            readNumber(token);
            i = end;
        } else if (c == '"' || c == '\'') {
            size_t end = literalEnd(s, i);
            if (end == std::string_view::npos)
                fail(*file, line,
                     std::string("expected ") + (c == '"' ? "'\"'" : "\"'\"") +
                         " to end the text that starts with " +
                         std::string(s.substr(i, std::min<size_t>(20, s.size() - i))));
            // end lies just past the closing quote, so the length drops both quotes: for "ab" at i
            // = 0, end is 4 and raw is the 2 characters ab.
            std::string_view raw = s.substr(i + 1, end - i - 2);
            if (c == '"') {
                token.kind = TokenKind::String;
                token.text = std::string(raw);
                token.value = decode(raw, '"');
            } else { // a character constant, e.g. in #if
                token.kind = TokenKind::Number;
                token.text = std::string(s.substr(i, end - i));
                std::string bytes = decode(raw, '\'');
                // A character constant must decode to exactly one byte: '\n' is valid with value
                // 10, while '' and 'ab' are marked bad.
                token.numberOk = bytes.size() == 1;
                token.number = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
            }
            i = end;
        } else {
            static constexpr std::string_view pairs[] = {
                "&&", "||", "==", "!=", "<=", ">=", "<<", ">>", "##"};
            token.kind = TokenKind::Punct;
            token.text = std::string(1, c);
            // Two-character operators win over single ones, so <<= becomes << and =. Any other
            // byte, known to the grammar or not, becomes a token of its own, which also guarantees
            // that the loop advances.
            for (std::string_view p : pairs)
                if (s.substr(i, 2) == p)
                    token.text = std::string(p);
            i += token.text.size();
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace win16::kernel::rc
