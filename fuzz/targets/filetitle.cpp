// Fuzz target: GetFileTitle on paths of any bytes.
//
// The input's first byte chooses the buffer's size (0 to 255; 0 also
// passes no buffer at all), the rest up to a NUL is the path. Checks, from
// the function's contract rather than its code:
//  - 0: the buffer holds the text after the path's last `\`, `/` or `:`,
//    NUL-terminated, and nothing is written past the buffer;
//  - a positive result: the size the title needs, larger than the buffer,
//    which is left untouched;
//  - -1: the path is empty, ends in a separator, names "." or "..", or
//    holds a character no file name may hold; the buffer is untouched.
// GetFileTitle only parses: the path names no host file.
#include <commdlg.h>
#include <cstdint>

#include "fuzz_support.h"

using namespace orvofuzz;

namespace {

bool hasForbiddenCharacter(std::string_view path) {
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("*?[]\"<>|", c))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    WORD cbBuf = data[0];
    std::string path = cString(asText(data + 1, size - 1));
    ExactString file(path);
    GuardedBuffer title(cbBuf);
    short result = GetFileTitle(file.c_str(), cbBuf ? title.data() : nullptr, cbBuf);
    FUZZ_CHECK(title.guardIntact(), escaped(path));

    size_t separator = path.find_last_of("\\/:");
    std::string expected = separator == std::string::npos ? path : path.substr(separator + 1);
    bool invalid = path.empty() || expected.empty() || expected == "." || expected == ".." ||
                   hasForbiddenCharacter(path);
    if (invalid) {
        FUZZ_CHECK(result == -1, std::to_string(result) + " for " + escaped(path));
        FUZZ_CHECK(title.untouched(), escaped(path));
    } else if (expected.size() < cbBuf) {
        FUZZ_CHECK(result == 0, std::to_string(result) + " for " + escaped(path));
        FUZZ_CHECK(title.terminated() && title.text() == expected, escaped(title.text()));
    } else {
        FUZZ_CHECK(result == short(expected.size() + 1), std::to_string(result));
        FUZZ_CHECK(title.untouched(), escaped(path));
    }
    return 0;
}
