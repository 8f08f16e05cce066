// The icons of the built-in desktop's applications: our own 32 × 32
// pictures in the 16 VGA colours, written as .ICO files into its drive C
// (C:\WINDOWS\NOTEPAD.ICO and so on), which its description names.
#pragma once

#include <string>
#include <vector>

#include "gdi/icons.h"

namespace win16::desktop {

struct BuiltinIcon {
    const char* file; // the file's name in C:\WINDOWS, e.g. "NOTEPAD.ICO"
    gdi::Icon picture;
};

// One for each application: Notepad, Calculator, Clock, Cardfile,
// Solitaire, Paintbrush, File Manager, Write, Character Map, Terminal,
// Program Manager.
const std::vector<BuiltinIcon>& builtinIcons();

} // namespace win16::desktop
