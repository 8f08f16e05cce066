// WinExec's parts: finding the program's file.
#pragma once

#include <string>
#include <windows.h>

namespace win16::kernel {

// The file a WinExec program name stands for: its full DOS path (in upper
// case), or the WinExec error code (2 no such file, 3 no such path) in
// `error`. A name without an extension gets ".EXE"; a name without a
// directory is looked for in the current directory, the Windows directory
// and the SYSTEM directory, in that order.
struct ProgramFile {
    UINT error = 0;
    std::string dosPath;
};
ProgramFile findProgramFile(const std::string& name);

} // namespace win16::kernel
