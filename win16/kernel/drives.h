// The simulated drives: DOS paths mapped onto host folders.
//
// Every drive letter of Config::drives is a host folder; a DOS path on that
// drive names a file below it. The table also keeps the system's current
// drive and each drive's current directory, which start at the Windows
// directory.
//
// Safety: no DOS path reaches a host file outside its drive's folder.
//  - `..` at the root stays at the root, as DOS does.
//  - A path is always a DOS path: "/etc/passwd" is \ETC\PASSWD on the
//    current drive, never the host file.
//  - Network names (\\server\share), characters that DOS does not allow in
//    names, wildcards and the DOS device names (CON, PRN, AUX, NUL, COM1-COM4,
//    LPT1-LPT3, CLOCK$, with or without an extension, in any part of the
//    path) are refused.
//  - A symbolic link whose target lies outside the drive's folder is
//    refused; links that stay inside are followed.
//
// Names: DOS compares names without regard to case, so each part of a path
// is looked up among the host folder's entries ignoring case (ASCII letters;
// bytes above 127 must match exactly, since host names are UTF-8). An entry
// spelt exactly as asked wins; otherwise the first matching entry in code
// order. Host names longer than 8.3 are used as they are (no short-name
// mapping): "Long Name.text" is reachable under that name. One trailing dot
// is dropped ("README." is README), as DOS does.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"

namespace win16::kernel {

// Why a DOS path cannot be used.
enum class PathError {
    None,
    InvalidName,  // empty, bad characters, a device name, too long
    InvalidDrive, // no such drive
    PathNotFound, // a directory on the way does not exist
    Refused,      // it would lead outside the drive's folder
};

struct ResolvedPath {
    PathError error = PathError::None;
    std::string dosPath;            // full DOS path, e.g. "C:\WINDOWS\WIN.INI"
    std::filesystem::path hostPath; // the host file, whether or not it exists
    bool exists = false;
    bool isDirectory = false;
    explicit operator bool() const { return error == PathError::None; }
};

struct DirectoryListing {
    std::vector<std::string> files;       // names as the host spells them
    std::vector<std::string> directories; // without "." and ".."
};

// The longest full DOS path accepted, in characters. DOS itself stops at
// 128; the longer limit leaves room for host names longer than 8.3.
constexpr size_t maxDosPath = 259;

class DriveTable {
  public:
    explicit DriveTable(const Config& config);

    // The drive letters, upper case, in order.
    std::vector<char> drives() const;
    bool hasDrive(char letter) const;

    // "C:\WINDOWS" and "C:\WINDOWS\SYSTEM": no trailing backslash unless the
    // directory is a root ("C:\").
    const std::string& windowsDirectory() const { return windowsDirectory_; }
    std::string systemDirectory() const;

    char currentDrive() const { return currentDrive_; }
    // The current directory of the current drive, or of another drive, as a
    // full DOS path.
    std::string currentDirectory() const { return currentDirectory(currentDrive_); }
    std::string currentDirectory(char drive) const;
    // Makes an existing directory the current one, and its drive the current
    // drive. PathNotFound when it is not an existing directory.
    PathError setCurrentDirectory(std::string_view dosPath);
    bool setCurrentDrive(char letter);

    // The full DOS path of a possibly relative path ("..\x", "D:y", "\z");
    // nullopt when it is not a valid path.
    std::optional<std::string> fullPath(std::string_view dosPath) const;
    // The full DOS path and the host file it names.
    ResolvedPath resolve(std::string_view dosPath) const;
    bool isFile(std::string_view dosPath) const;
    bool isDirectory(std::string_view dosPath) const;
    // The host file to read or write for a DOS path; nullopt when the path
    // is invalid or its directory does not exist.
    std::optional<std::filesystem::path> hostPath(std::string_view dosPath) const;

    // The files of a DOS directory that match any of the patterns
    // ("*.exe;*.com"; empty means "*.*") and all of its subdirectories, each
    // sorted ignoring case. Host entries that DOS could not name (names
    // starting with a dot, with characters DOS refuses, device names) and
    // links leading outside the drive are left out. nullopt when the
    // directory does not exist.
    std::optional<DirectoryListing> list(std::string_view dosDirectory,
                                         std::string_view patterns) const;

  private:
    struct Parsed {
        PathError error = PathError::None;
        char drive = 0;
        std::vector<std::string> parts;
    };
    Parsed parse(std::string_view dosPath) const;
    static std::string format(char drive, const std::vector<std::string>& parts);
    // The drive's folder with every link followed, worked out on first use;
    // null when it cannot be (it does not exist).
    const std::filesystem::path* canonicalRoot(char drive) const;

    std::map<char, std::filesystem::path> roots_;
    mutable std::map<char, std::filesystem::path> canonicalRoots_;
    std::string windowsDirectory_;
    char currentDrive_ = 'C';
    std::map<char, std::vector<std::string>> currentParts_;
};

// A single name of a path (no separators): not empty, no character DOS
// refuses (control characters, " * ? < > | + , ; = [ ] : \ /), not only
// dots, no leading or trailing blank, not a device name.
bool isValidDosName(std::string_view name);
// CON, PRN, AUX, NUL, COM1-COM4, LPT1-LPT3 or CLOCK$, with or without an
// extension, in any case.
bool isDosDeviceName(std::string_view name);

// DOS wildcard matching, ignoring case. The name and the pattern are each
// split at their last dot into a base and an extension, which are matched
// separately: `*` matches any run of characters, `?` one character or none
// at the end of the part. So "*.*" matches every name, with or without an
// extension, "*.exe" matches "NOTEPAD.EXE", and "*" or "*." only names
// without an extension.
bool matchesDosPattern(std::string_view name, std::string_view pattern);
// Any of several patterns separated by `;` (blanks around them ignored).
bool matchesDosPatterns(std::string_view name, std::string_view patterns);

} // namespace win16::kernel
