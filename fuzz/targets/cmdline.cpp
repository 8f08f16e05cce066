// Fuzz target: the program's command line, through ScanCommandLine.
//
// The input, up to its first NUL, is the command line. It is scanned into
// a copy of the program's own size (CLASSNAME_SIZE) and into one of a size
// taken from the input's length, each followed by guard bytes. Checks:
//  - the copy is the line's beginning, NUL-terminated, nothing written past
//    it;
//  - the point is what "%u %u" gives on the line's first 127 characters,
//    each number wrapped to 16 bits, each left as it was when missing
//    (worked out here independently of the C library);
//  - an empty copy leaves the point alone.
#include <cstdint>
#include <optional>

#include "fuzz_support.h"
#include "orvo.h"

using namespace orvofuzz;

namespace {

bool isScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One %u conversion at `pos`: blanks skipped, an optional sign, at least
// one digit. The value is the number modulo 2^16 (a negative number is
// negated, as strtoul does); nullopt when the number has so many digits
// that the C library's overflow rule (not checked here) applies.
struct Conversion {
    bool ok = false;
    std::optional<WORD> value;
    size_t end = 0;
};

Conversion scanUnsigned(std::string_view text, size_t pos) {
    Conversion c;
    while (pos < text.size() && isScanSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    size_t digits = pos;
    uint32_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = (value * 10u + uint32_t(text[pos] - '0')) & 0xFFFFu;
        ++pos;
    }
    if (pos == digits)
        return c;
    c.ok = true;
    c.end = pos;
    // Up to 19 digits stay below 2^64: no overflow in the library.
    size_t significant = pos - digits;
    for (size_t i = digits; i < pos && text[i] == '0'; ++i)
        --significant;
    if (significant <= 19)
        c.value = WORD(negative ? (0x10000u - value) & 0xFFFFu : value);
    return c;
}

void checkScan(const std::string& line, int cbCopy) {
    GuardedBuffer copy{size_t(cbCopy)};
    const WORD startX = 0x1234, startY = 0x5678;
    WORD x = startX, y = startY;
    ExactString text(line);
    ScanCommandLine(text.c_str(), copy.data(), cbCopy, &x, &y);

    FUZZ_CHECK(copy.guardIntact(), "size " + std::to_string(cbCopy));
    FUZZ_CHECK(copy.terminated(), "size " + std::to_string(cbCopy));
    std::string expectedCopy = line.substr(0, size_t(cbCopy - 1));
    FUZZ_CHECK(copy.text() == expectedCopy, escaped(copy.text()));

    if (expectedCopy.empty()) {
        FUZZ_CHECK(x == startX && y == startY, "an empty copy changed the point");
        return;
    }
    std::string_view scanned = std::string_view(line).substr(0, 127);
    Conversion first = scanUnsigned(scanned, 0);
    if (!first.ok) {
        FUZZ_CHECK(x == startX && y == startY, "no number, yet the point changed");
        return;
    }
    if (first.value)
        FUZZ_CHECK(x == *first.value, std::to_string(x) + " for " + escaped(scanned));
    Conversion second = scanUnsigned(scanned, first.end);
    if (!second.ok)
        FUZZ_CHECK(y == startY, "no second number, yet y changed");
    else if (second.value)
        FUZZ_CHECK(y == *second.value, std::to_string(y) + " for " + escaped(scanned));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line = cString(asText(data, size));
    checkScan(line, CLASSNAME_SIZE);
    checkScan(line, 1 + int(size % 140));
    return 0;
}
