/*
 * Tests the form of a name from its text alone, without looking at the disk.
 */
#include "screenshotname.h"

#include <cctype>

namespace orvo {

bool endsInPng(std::string_view name) {
    constexpr std::string_view ext = ".png";
    if (name.size() < ext.size())
        return false;
    std::string_view tail = name.substr(name.size() - ext.size());
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ext[i])
            return false;
    return true;
}

bool hasNameBeforePng(std::string_view name) {
    size_t slash = name.find_last_of('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // The ending is four characters long, so a longer last part has a name: "shots/a.png" leaves
    // "a.png", which is five.
    return endsInPng(last) && last.size() > 4;
}

} // namespace orvo
