// Where the built-in desktop keeps its drive between runs: the user's data
// folder, $XDG_DATA_HOME/orvo, else ~/.local/share/orvo.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvo {

// The folder, or nullopt with the reason in `error` when neither an
// absolute $XDG_DATA_HOME nor $HOME is set. Nothing is made here.
std::optional<std::filesystem::path> userDataFolder(std::string* error);

} // namespace orvo
