/*
 * Works on DOS paths purely as text, so no drive is consulted except through the callback given to
 * combinePath. A full path is taken to start with a three-character root such as "C:\", and
 * pathParts, parentOf and abbreviatePath count on that fixed width. combinePath breaks the current
 * directory into parts, edits that list as the typed text directs, and joins it again behind the
 * root. Case changes cover ASCII letters alone, so other bytes pass through unchanged and must
 * match exactly in comparisons.
 */
#include "commdlg/filenames.h"

#include <cstring>

namespace win16::commdlg {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

std::vector<Filter> parseFilters(const char* list) {
    std::vector<Filter> filters;
    if (!list)
        return filters;
    const char* p = list;
    // Each string is stepped over together with its NUL, so p lands on the next string or on the
    // empty one that ends the list. An empty pattern therefore ends the parsing, even if more text
    // follows it.
    while (*p) {
        Filter f;
        f.description = p;
        p += f.description.size() + 1;
        if (!*p)
            break;
        f.patterns = p;
        p += f.patterns.size() + 1;
        filters.push_back(std::move(f));
    }
    return filters;
}

bool hasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

TypedName splitTyped(std::string_view text) {
    size_t end = text.find_last_of("\\/");
    // The colon divides only when there is no separator: "c:readme" gives "c:" and "readme", while
    // "c:\a\b" gives "c:\a\" and "b".
    if (end == std::string_view::npos && text.size() >= 2 && text[1] == ':')
        end = 1;
    if (end == std::string_view::npos)
        return {{}, std::string(text)};
    return {std::string(text.substr(0, end + 1)), std::string(text.substr(end + 1))};
}

std::vector<std::string> pathParts(const std::string& fullPath) {
    std::vector<std::string> parts;
    size_t pos = 3;
    while (pos < fullPath.size()) {
        size_t end = fullPath.find('\\', pos);
        if (end == std::string::npos)
            end = fullPath.size();
        if (end > pos)
            parts.push_back(fullPath.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

std::string parentOf(const std::string& fullPath) {
    size_t sep = fullPath.find_last_of('\\');
    // A last backslash at index 2 is the root's own and has to stay, since "C:" alone would not be
    // a full path.
    if (sep == std::string::npos || sep <= 2)
        return fullPath.substr(0, std::min<size_t>(fullPath.size(), 2)) + "\\";
    return fullPath.substr(0, sep);
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '\\')
        return directory + name;
    return directory + "\\" + name;
}

std::optional<std::string> combinePath(const std::string& current, std::string_view typed,
                                       const std::function<std::string(char)>& driveDirectory) {
    if (current.size() < 3)
        return std::nullopt;
    char drive = upper(current[0]);
    std::string_view rest = typed;
    std::vector<std::string> parts = pathParts(current);
    if (typed.size() >= 2 && typed[1] == ':') {
        if (!isDriveLetter(typed[0]))
            return std::nullopt;
        char other = upper(typed[0]);
        // Naming the drive already in use keeps the current parts, so driveDirectory is asked only
        // about a different drive. An answer too short to hold a root counts as that drive's root.
        if (other != drive) {
            drive = other;
            std::string there = driveDirectory(drive);
            parts = there.size() >= 3 ? pathParts(there) : std::vector<std::string>{};
        }
        rest = typed.substr(2);
    }
    if (!rest.empty() && isSeparator(rest[0])) {
        if (rest.size() >= 2 && isSeparator(rest[1]))
            return std::nullopt; // a network name
        // A leading separator starts from the root, discarding the directory parts collected
        // above, whichever drive they came from.
        parts.clear();
    }
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        std::string_view part = rest.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // With "C:\A\B" as current, "..\X" pops B and gives "C:\A\X"; a third ".." in
            // "..\..\.." finds the list empty and fails.
            if (parts.empty())
                return std::nullopt; // above the root: off the drive
            parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
    std::string out{drive, ':', '\\'};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += '\\';
        out += parts[i];
    }
    return out;
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string upperAscii(std::string text) {
    for (char& c : text)
        c = upper(c);
    return text;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

std::string abbreviatePath(const std::string& path,
                           const std::function<bool(const std::string&)>& fits) {
    if (fits(path) || path.size() < 3)
        return path;
    std::vector<std::string> parts = pathParts(path);
    std::string root = path.substr(0, 3);
    // Drop directories from the front until the rest fits.
    for (size_t skip = 1; skip < parts.size(); ++skip) {
        std::string shorter = root + "...";
        for (size_t i = skip; i < parts.size(); ++i)
            shorter += "\\" + parts[i];
        if (fits(shorter))
            return shorter;
    }
    // One directory never enters the loop, so its bare name is returned, without asking fits
    // again.
    return parts.empty() ? root : parts.back();
}

} // namespace win16::commdlg
