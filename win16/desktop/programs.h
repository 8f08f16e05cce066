// The desktop's programs: the applications a desktop description lists,
// which the stand-in runs as tasks of its own.
#pragma once

#include <string>
#include <windows.h>

namespace win16::desktop {

// Starts the desktop's program whose file is `upperCaseFileName` (the file
// name without its directory, in upper case, e.g. "NOTEPAD.EXE") with the
// command tail and the show command WinExec was given. Its windows exist
// when this returns. Returns the new instance handle (> 32) or a WinExec
// error code (< 32).
UINT startDesktopProgram(const std::string& upperCaseFileName, const std::string& commandTail,
                         UINT show);

} // namespace win16::desktop
