// Reading a whole host file, within a bound, and replacing one atomically.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win16::kernel {

// The largest profile file (WIN.INI) read: Windows 3.1 itself reads no
// more than 64 KB of one, so no real one comes near.
constexpr size_t maxProfileBytes = size_t(1) << 20;

enum class HostReadError {
    None,
    Missing,    // no such file
    Folder,     // a folder, not a file
    TooLarge,   // more bytes than the bound
    Unreadable, // it cannot be opened or read
};

struct HostFileBytes {
    HostReadError error = HostReadError::None;
    std::string bytes; // the whole file when error is None
};

// Reads a file of any kind (a pipe, a device too), but never more than
// `limit` bytes: a longer one is TooLarge, and /dev/zero is read no further.
HostFileBytes readBoundedHostFile(const std::filesystem::path& file, size_t limit);

// A profile file's bytes: a regular file of at most maxProfileBytes;
// nullopt when it does not exist, is none, is larger or cannot be read.
std::optional<std::string> readHostFile(const std::filesystem::path& file);

// Replaces (or creates) a file with new contents so that a reader sees
// either the old file or the new one, never a mix, and a failure leaves the
// old file as it was: the bytes go to a temporary file in the same folder
// (".NAME.XXXXXX", locked by its writer while it exists), which is flushed
// to disk and then renamed over the target. An existing file's owner,
// group (where this user may give them) and permission bits are kept; a
// read-only one (no write bit for its owner, or not writable by this user)
// is not replaced. False when any step fails; the temporary file is then
// removed. Temporary files of the same name that writers killed in the
// middle of a write left behind (unlocked, this user's) are removed first.
bool replaceHostFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace win16::kernel
