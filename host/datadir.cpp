#include "datadir.h"

#include <cstdlib>

namespace orvo {

std::optional<std::filesystem::path> userDataFolder(std::string* error) {
    // A relative $XDG_DATA_HOME is to be ignored, as the XDG base directory
    // rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path p(xdg);
        if (p.is_absolute())
            return p / "orvo";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::filesystem::path p(home);
        if (p.is_absolute())
            return p / ".local" / "share" / "orvo";
    }
    *error = "neither XDG_DATA_HOME nor HOME names a folder for the built-in desktop's drive "
             "(set one, or use --desktop FILE)";
    return std::nullopt;
}

} // namespace orvo
