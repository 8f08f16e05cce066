/*
 * Maps DOS paths onto host folders, one folder for each drive letter, and keeps every resolved
 * path inside its drive's folder. parse turns a path into a drive and a list of parts from the
 * text and the current directories alone; resolve then walks those parts on the host, matching
 * names without regard to case and refusing links that lead outside. The queries,
 * setCurrentDirectory and list all build on resolve. The shared state is the table of drive
 * folders, the current drive, a current directory for each drive, and a cache of canonical folders
 * filled on first use.
 */
#include "kernel/drives.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <system_error>

namespace win16::kernel {

namespace fs = std::filesystem;

namespace {

// Folds a-z alone; bytes above 0x7F compare as they stand, so accented letters in host names must
// match exactly.
char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool equalsAsciiIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

// Case-insensitive order with code order as the tie-break, so that a
// listing is the same on every host.
bool lessIgnoreCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, bytes above 0x7F sort after the ASCII characters whether or not
        // the host's char is signed.
        unsigned char ca = static_cast<unsigned char>(upperAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(upperAscii(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Reached when the names differ at most in case: "README" then comes before "readme".
    return a < b;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether `path` is `root` or lies below it; both are canonical.
bool within(const fs::path& path, const fs::path& root) {
    // The comparison goes by whole path parts, not characters, so /data/cc does not count as lying
    // within /data/c. The root itself does.
    auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

// The entry of `dir` that a DOS name means: the one spelt exactly so, or
// else the first (in code order) that differs only in case; *status is
// the entry's own (a link's, not its target's).
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name,
                                     fs::file_status* status) {
    std::error_code ec;
    *status = fs::symlink_status(dir / name, ec);
    // The link's own status is asked for, so a link whose target is missing still counts as an
    // entry. An exact match also saves reading the folder.
    if (fs::exists(*status))
        return name;
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Directory order varies between hosts, so the smallest name is kept: with "Readme" and
        // "README" both present, "readme" finds "README".
        if (equalsAsciiIgnoreCase(entry, name) && (!best || entry < *best))
            best = entry;
    }
    if (best)
        *status = fs::symlink_status(dir / *best, ec);
    return best;
}

// The host path an absolute path leads to once every link on the way is
// followed, each part in turn, also a link whose target does not exist
// (where weakly_canonical would stop following and take the link's own
// name). nullopt for a loop of links or a link that cannot be read.
std::optional<fs::path> followLinks(const fs::path& path) {
    constexpr int maxLinks = 40; // as the host kernel's own limit
    fs::path relative = path.relative_path();
    std::deque<fs::path> rest(relative.begin(), relative.end());
    fs::path done = path.root_path();
    int links = 0;
    std::error_code ec;
    while (!rest.empty()) {
        fs::path part = rest.front();
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Links before this point are already replaced by their targets, so the parent taken
            // is the real one. Removing `..` from the text beforehand could name another folder.
            done = done.parent_path();
            continue;
        }
        fs::path next = done / part;
        // A part that does not exist is not a link either; it is added as a plain name and the
        // walk goes on.
        if (!fs::is_symlink(fs::symlink_status(next, ec))) {
            done = next;
            continue;
        }
        fs::path target = fs::read_symlink(next, ec);
        if (ec || ++links > maxLinks)
            return std::nullopt;
        fs::path targetParts = target.relative_path();
        // The target's parts are walked before what remains. With /d/link/x and link pointing to
        // ../e, the rest becomes "..", "e", "x" and the result is /e/x. A relative target starts
        // from `done`, the folder that holds the link; an absolute one starts again at the root.
        rest.insert(rest.begin(), targetParts.begin(), targetParts.end());
        if (target.is_absolute())
            done = target.root_path();
    }
    return done;
}

// Where a host entry that is a symbolic link leads (through further
// links, whether or not the end exists) must lie within the drive's folder.
bool linkStaysInside(const fs::path& entry, const fs::path& root) {
    std::optional<fs::path> target = followLinks(entry);
    // A loop or an unreadable link has no known end and counts as leading outside.
    return target && within(*target, root);
}

// Splits "NAME.EXT" at its last dot; a name without a dot has an empty
// extension.
std::pair<std::string_view, std::string_view> splitExtension(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// DOS wildcards: `*` matches any run of characters, `?` one character, or
// nothing at the end of the name. Greedy with one point to come back to (the
// last `*`), so patterns of many stars take linear time, not exponential.
bool matchPart(std::string_view name, std::string_view pattern) {
    // Matching "ABAC" against "*AC": the star first takes nothing, "A" fits but "C" fails on "B".
    // The star then takes "A", which fails at once, then "AB", after which "AC" fits to the end.
    constexpr size_t none = std::string_view::npos;
    size_t n = 0, p = 0, starP = none, starN = 0;
    for (;;) {
        if (n == name.size()) {
            // A trailing `?` also matches nothing.
            if (pattern.find_first_not_of("?*", p) == none)
                return true;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
            continue;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(name[n]))) {
            ++p;
            ++n;
            continue;
        }
        // Without a star to come back to, or once the star has taken the whole name, no other
        // split is left to try. Otherwise the last star takes one character more and matching
        // resumes just after it.
        if (starP == none || starN >= name.size())
            return false;
        p = starP + 1;
        n = ++starN;
    }
}

} // namespace

bool isDosDeviceName(std::string_view name) {
    // The extension does not matter: "NUL.TXT" means the device just as "NUL" does.
    std::string_view base = name.substr(0, name.find('.'));
    static constexpr std::string_view devices[] = {"CON",  "PRN",  "AUX",  "NUL",
                                                   "COM1", "COM2", "COM3", "COM4",
                                                   "LPT1", "LPT2", "LPT3", "CLOCK$"};
    for (std::string_view device : devices)
        if (equalsAsciiIgnoreCase(base, device))
            return true;
    return false;
}

// Checks one part of a path, not a whole path, since separators and colons are refused. Names are
// not held to eight characters and three: long ones, several dots and inner spaces pass. Names
// made up of dots fail, so parse must deal with `.` and `..` before calling this.
bool isValidDosName(std::string_view name) {
    if (name.empty() || name.size() > maxDosPath)
        return false;
    if (name.find_first_not_of('.') == std::string_view::npos)
        return false;
    if (name.front() == ' ' || name.back() == ' ')
        return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("\"*?<>|+,;=[]:\\/", c))
            return false;
    }
    return !isDosDeviceName(name);
}

// Base and extension are matched separately, so "*.*" also matches "README", whose extension is
// empty, while "*" alone matches just names without an extension.
bool matchesDosPattern(std::string_view name, std::string_view pattern) {
    auto [nameBase, nameExt] = splitExtension(name);
    auto [patternBase, patternExt] = splitExtension(pattern);
    return matchPart(nameBase, patternBase) && matchPart(nameExt, patternExt);
}

// Takes a list such as "*.TXT; *.INI", ignoring blanks around each pattern and skipping empty
// ones. A list with no pattern in it at all, such as "" or " ; ", matches every name.
bool matchesDosPatterns(std::string_view name, std::string_view patterns) {
    bool any = false;
    while (true) {
        size_t semi = patterns.find(';');
        std::string_view one = patterns.substr(0, semi);
        size_t first = one.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
            one = one.substr(first, one.find_last_not_of(" \t") - first + 1);
            any = true;
            if (matchesDosPattern(name, one))
                return true;
        }
        if (semi == std::string_view::npos)
            break;
        patterns = patterns.substr(semi + 1);
    }
    return !any && matchesDosPattern(name, "*.*");
}

DriveTable::DriveTable(const Config& config) {
    // The drives must be in the table before parse is called below, because parse looks them up.
    // Letters are stored in upper case, and hasDrive relies on that.
    for (const auto& [letter, folder] : config.drives)
        if (isDriveLetter(letter))
            roots_[upperAscii(letter)] = folder;
    windowsDirectory_ = config.windowsDirectory;
    Parsed windows = parse(config.windowsDirectory);
    // A Windows directory on a drive that is not configured is accepted too: it still sets the
    // current drive and directory. With an invalid name the configured text is kept unchanged.
    if (windows.error == PathError::None || windows.error == PathError::InvalidDrive) {
        if (windows.drive) {
            currentDrive_ = windows.drive;
            currentParts_[windows.drive] = windows.parts;
            windowsDirectory_ = format(windows.drive, windows.parts);
        }
    }
}

std::vector<char> DriveTable::drives() const {
    std::vector<char> letters;
    for (const auto& entry : roots_)
        letters.push_back(entry.first);
    return letters;
}

bool DriveTable::hasDrive(char letter) const {
    return roots_.count(upperAscii(letter)) != 0;
}

std::string DriveTable::systemDirectory() const {
    // At the root of a drive the path already ends in a backslash: "C:\" becomes "C:\SYSTEM".
    if (!windowsDirectory_.empty() && windowsDirectory_.back() == '\\')
        return windowsDirectory_ + "SYSTEM";
    return windowsDirectory_ + "\\SYSTEM";
}

std::string DriveTable::currentDirectory(char drive) const {
    drive = upperAscii(drive);
    auto it = currentParts_.find(drive);
    // A drive whose directory was not set yet is at its root, and parse treats it the same way.
    return format(drive, it == currentParts_.end() ? std::vector<std::string>() : it->second);
}

// Changes nothing unless the folder exists and lies inside its drive. On success the path's drive
// becomes the current one as well, and the parts are kept as the caller spelt them, not as the
// host does.
PathError DriveTable::setCurrentDirectory(std::string_view dosPath) {
    Parsed parsed = parse(dosPath);
    if (parsed.error != PathError::None)
        return parsed.error;
    ResolvedPath target = resolve(format(parsed.drive, parsed.parts));
    if (!target)
        return target.error;
    if (!target.exists || !target.isDirectory)
        return PathError::PathNotFound;
    currentDrive_ = parsed.drive;
    currentParts_[parsed.drive] = parsed.parts;
    return PathError::None;
}

bool DriveTable::setCurrentDrive(char letter) {
    if (!hasDrive(letter))
        return false;
    currentDrive_ = upperAscii(letter);
    return true;
}

// Works on text without touching the host. With C:\WINDOWS current, "..\GAMES\A." starts from the
// part WINDOWS, drops it for `..`, then adds GAMES and A, which gives C:\GAMES\A.
DriveTable::Parsed DriveTable::parse(std::string_view path) const {
    Parsed result;
    if (path.empty()) {
        result.error = PathError::InvalidName;
        return result;
    }
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        if (!isDriveLetter(path[0])) {
            result.error = PathError::InvalidName;
            return result;
        }
        result.drive = upperAscii(path[0]);
        rest = path.substr(2);
    } else {
        result.drive = currentDrive_;
    }
    if (!hasDrive(result.drive))
        result.error = PathError::InvalidDrive;
    if (rest.size() >= 2 && isSeparator(rest[0]) && isSeparator(rest[1])) {
        result.error = PathError::InvalidName; // a network name
        return result;
    }
    // "D:FOO" and "D:" start from D's own current directory, "\FOO" from the root of the current
    // drive.
    if (rest.empty() || !isSeparator(rest[0])) {
        auto it = currentParts_.find(result.drive);
        if (it != currentParts_.end())
            result.parts = it->second;
    }
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        std::string_view part = rest.substr(pos, end - pos);
        pos = end + 1;
        // Repeated and trailing separators give empty parts, which are skipped: "C:\A\\B\" is
        // C:\A\B.
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!result.parts.empty()) // `..` at the root stays at the root
                result.parts.pop_back();
            continue;
        }
        // One trailing dot stands for an empty extension, so "README." is the file README. A name
        // that ends in two dots keeps both.
        if (part.size() > 1 && part.back() == '.' && part[part.size() - 2] != '.')
            part.remove_suffix(1);
        if (!isValidDosName(part)) {
            result.error = PathError::InvalidName;
            return result;
        }
        result.parts.emplace_back(part);
    }
    // The limit applies to the full path, so a short relative name can fail in a deep current
    // directory.
    if (format(result.drive, result.parts).size() > maxDosPath)
        result.error = PathError::InvalidName;
    return result;
}

std::string DriveTable::format(char drive, const std::vector<std::string>& parts) {
    std::string out{drive, ':', '\\'};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += '\\';
        out += parts[i];
    }
    return out;
}

// Asks nothing of the host: the drive must be configured, but the path need not exist.
std::optional<std::string> DriveTable::fullPath(std::string_view dosPath) const {
    Parsed parsed = parse(dosPath);
    if (parsed.error != PathError::None)
        return std::nullopt;
    return format(parsed.drive, parsed.parts);
}

// The drive must be in the table, since at() throws otherwise; resolve ensures this by calling
// parse first. A failure is not cached, so a folder that appears later is found on the next call,
// while a success is kept from then on.
const fs::path* DriveTable::canonicalRoot(char drive) const {
    auto known = canonicalRoots_.find(drive);
    if (known != canonicalRoots_.end())
        return &known->second;
    std::error_code ec;
    fs::path root = fs::canonical(roots_.at(drive), ec);
    if (ec)
        return nullptr;
    return &canonicalRoots_.emplace(drive, std::move(root)).first->second;
}

// Each part is looked at once, without following it (an lstat); only a
// part that is a link costs more: where it leads is followed to its end
// and must stay inside the drive. A path without links lies where it is
// named, inside the drive's folder, which is canonical: nothing more is
// followed for it.
ResolvedPath DriveTable::resolve(std::string_view dosPath) const {
    ResolvedPath result;
    Parsed parsed = parse(dosPath);
    result.error = parsed.error;
    if (parsed.error != PathError::None)
        return result;
    result.dosPath = format(parsed.drive, parsed.parts);

    std::error_code ec;
    const fs::path* canonical = canonicalRoot(parsed.drive);
    if (!canonical || !fs::is_directory(*canonical, ec)) {
        result.error = PathError::PathNotFound;
        return result;
    }
    const fs::path& root = *canonical;
    fs::path host = root;
    bool exists = true;
    bool throughLink = false;
    fs::file_status last;
    for (size_t i = 0; i < parsed.parts.size(); ++i) {
        bool isLast = i + 1 == parsed.parts.size();
        fs::file_status status;
        std::optional<std::string> entry = findEntry(host, parsed.parts[i], &status);
        if (!entry) {
            // Just the last part may be missing, so that a file about to be created has a host
            // path, spelt as the caller gave it. A missing folder on the way is an error.
            if (!isLast) {
                result.error = PathError::PathNotFound;
                return result;
            }
            host /= parsed.parts[i];
            exists = false;
            break;
        }
        host /= *entry;
        bool link = fs::is_symlink(status);
        if (link) {
            throughLink = true;
            if (!linkStaysInside(host, root)) {
                result.error = PathError::Refused;
                return result;
            }
        }
        // A link's own status says link, not folder, so its target has to be asked for; for other
        // entries the status at hand is enough.
        if (!isLast && !(link ? fs::is_directory(host, ec) : fs::is_directory(status))) {
            result.error = PathError::PathNotFound;
            return result;
        }
        last = status;
    }
    // Beyond a link, `host` is no longer where the entry really lies, so the whole path is
    // followed once more, with its last part even when that does not exist yet.
    if (throughLink) {
        std::optional<fs::path> target = followLinks(host);
        if (!target || !within(*target, root)) {
            result.error = PathError::Refused;
            return result;
        }
    }
    result.hostPath = host;
    if (exists && !throughLink && !parsed.parts.empty()) {
        // What the last part's own status said: no link to follow.
        result.exists = true;
        result.isDirectory = fs::is_directory(last);
    } else {
        // The drive's root has no last part whose status could be used, so the host is asked. A
        // link whose target is missing ends up as not existing, without an error.
        result.exists = exists && fs::exists(host, ec);
        result.isDirectory = result.exists && fs::is_directory(host, ec);
    }
    return result;
}

bool DriveTable::isFile(std::string_view dosPath) const {
    ResolvedPath r = resolve(dosPath);
    // Anything that exists and is not a folder counts, pipes and devices included.
    return r && r.exists && !r.isDirectory;
}

bool DriveTable::isDirectory(std::string_view dosPath) const {
    ResolvedPath r = resolve(dosPath);
    return r && r.exists && r.isDirectory;
}

std::optional<fs::path> DriveTable::hostPath(std::string_view dosPath) const {
    ResolvedPath r = resolve(dosPath);
    if (!r)
        return std::nullopt;
    return r.hostPath;
}

std::optional<DirectoryListing> DriveTable::list(std::string_view dosDirectory,
                                                 std::string_view patterns) const {
    ResolvedPath dir = resolve(dosDirectory);
    if (!dir || !dir.exists || !dir.isDirectory)
        return std::nullopt;
    std::error_code ec;
    // format puts the drive letter first, so the first character of dosPath is the key.
    fs::path root = fs::canonical(roots_.at(dir.dosPath[0]), ec);
    if (ec)
        return std::nullopt;
    DirectoryListing listing;
    for (fs::directory_iterator it(dir.hostPath, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Leaves out entries a program could not open through resolve, such as invalid DOS names
        // and links that lead outside, and also the host's hidden files.
        if (name.front() == '.' || !isValidDosName(name) || !linkStaysInside(it->path(), root))
            continue;
        // A separate error code, because the loop stops when `ec` is set: one entry that cannot be
        // examined must not end the listing.
        std::error_code entryError;
        // Folders are listed whatever the patterns say. Other entries must be regular files, or
        // links to them, and match.
        if (fs::is_directory(it->path(), entryError))
            listing.directories.push_back(name);
        else if (fs::is_regular_file(it->path(), entryError) && matchesDosPatterns(name, patterns))
            listing.files.push_back(name);
    }
    std::sort(listing.files.begin(), listing.files.end(), lessIgnoreCase);
    std::sort(listing.directories.begin(), listing.directories.end(), lessIgnoreCase);
    return listing;
}

} // namespace win16::kernel
