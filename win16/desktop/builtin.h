// The built-in desktop: a typical Windows 3.1 desktop (Program Manager,
// File Manager, Notepad, Write, Paintbrush, Calculator, Clock, Cardfile,
// Terminal and more) on a drive C whose WINDOWS directory holds WIN.INI,
// SYSTEM.INI and the programs. The drive's files are kept in a folder of
// the user's (the front end picks it) so that what a user sets up there,
// RuvirEdid tools in WIN.INI for one, stays from one run to the next.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/description.h"

namespace win16::desktop {

// A file of the built-in drive: its path below the desktop's folder, with
// `/` between the parts ("C/WINDOWS/WIN.INI"), and its first contents.
struct BuiltinFile {
    std::string_view path;
    std::string_view contents;
};
const std::vector<BuiltinFile>& builtinFiles();
// The folders of the built-in drive, including empty ones ("C/WINDOWS/SYSTEM").
const std::vector<std::string_view>& builtinFolders();

// The built-in description as JSON, in the desktop-file format; its drive
// C is the folder "C" beside it.
std::string_view builtinDescriptionText();

// Makes the built-in desktop's files in `folder` where they are missing;
// files that are there already are left as they are, so a user's changes
// stay. Nothing is written outside `folder`. Then reads the description
// with its drive C in `folder`. Throws DescriptionError (a file that cannot
// be written is named).
Description installBuiltinDesktop(const std::filesystem::path& folder);

} // namespace win16::desktop
