// Reading a whole host file and replacing one atomically.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win16::kernel {

// The file's bytes; nullopt when it does not exist or cannot be read.
std::optional<std::string> readHostFile(const std::filesystem::path& file);

// Replaces (or creates) a file with new contents so that a reader sees
// either the old file or the new one, never a mix, and a failure leaves the
// old file as it was: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target. An existing
// file's permission bits are kept; a read-only one (no write bit for its
// owner, or not writable by this user) is not replaced. False when any
// step fails; the temporary file is then removed.
bool replaceHostFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace win16::kernel
