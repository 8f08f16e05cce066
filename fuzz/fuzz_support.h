// What the fuzz targets share: a failed check that names itself, inputs
// cut into fields, and buffers of an exact size with guard bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orvofuzz {

// A check that holds for every input; a failure aborts, which libFuzzer
// (and the replay driver's test) reports with the input that caused it.
[[noreturn]] inline void fail(const char* file, int line, const char* what,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    if (!detail.empty())
        std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

#define FUZZ_CHECK(cond, detail)                                                                   \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::orvofuzz::fail(__FILE__, __LINE__, #cond, (detail));                                 \
    } while (0)

inline std::string_view asText(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The input up to its first NUL, as a C string would end there.
inline std::string cString(std::string_view bytes) {
    return std::string(bytes.substr(0, bytes.find('\0')));
}

// A NUL-terminated copy in a heap block of exactly its size, so that a
// read past the NUL shows under AddressSanitizer.
class ExactString {
  public:
    explicit ExactString(std::string_view text) : bytes_(text.size() + 1) {
        std::memcpy(bytes_.data(), text.data(), text.size());
        bytes_[text.size()] = '\0';
    }
    const char* c_str() const { return bytes_.data(); }

  private:
    std::vector<char> bytes_;
};

// Cuts the input at `separator` into at most `count` fields; the last
// field takes the rest, separators included. Missing fields are empty.
inline std::vector<std::string> fields(std::string_view bytes, char separator, size_t count) {
    std::vector<std::string> out;
    while (out.size() + 1 < count) {
        size_t at = bytes.find(separator);
        if (at == std::string_view::npos)
            break;
        out.emplace_back(bytes.substr(0, at));
        bytes.remove_prefix(at + 1);
    }
    out.emplace_back(bytes);
    out.resize(count);
    return out;
}

// Shows bytes as C escapes, for a failure's detail.
inline std::string escaped(std::string_view bytes, size_t limit = 200) {
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (bytes.size() > limit)
        out += "...";
    return out;
}

// A block of `size` bytes followed by guard bytes: a write past its end
// changes the guard, which the target checks.
class GuardedBuffer {
  public:
    static constexpr size_t guard = 16;
    static constexpr char fill = '\x5A';

    explicit GuardedBuffer(size_t size) : size_(size), bytes_(size + guard, fill) {}
    char* data() { return bytes_.data(); }
    size_t size() const { return size_; }
    bool guardIntact() const {
        for (size_t i = size_; i < bytes_.size(); ++i)
            if (bytes_[i] != fill)
                return false;
        return true;
    }
    // Whether a NUL lies within the block, and the text before it.
    bool terminated() const { return std::memchr(bytes_.data(), '\0', size_) != nullptr; }
    std::string text() const { return std::string(bytes_.data(), strnlen(bytes_.data(), size_)); }
    // Whether nothing was written to the block.
    bool untouched() const {
        for (size_t i = 0; i < size_; ++i)
            if (bytes_[i] != fill)
                return false;
        return true;
    }

  private:
    size_t size_;
    std::vector<char> bytes_;
};

} // namespace orvofuzz
