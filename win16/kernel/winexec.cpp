// WinExec: starts a program from a command line, as KERNEL of Windows 3.1
// does it.
//
// The command line is the program's name up to the first blank; the rest,
// without the blanks that separate it from the name, is the command tail
// the new task's WinMain receives. A name without an extension gets
// ".EXE" (a name ending in a dot has an empty one and gets nothing). A name
// with a directory or a drive is taken as it is; a bare name is looked for
// in the current directory, then the Windows directory, then the SYSTEM
// directory (the DOS PATH is not simulated). Every path goes through the
// drive table, so nothing outside a drive's folder is ever found.
//
// What the file starts, by its name:
//  - NAME.EXE where NAME is a registered module (the program itself,
//    ORVO.EXE): a task of that module, run as kernel::startProgram runs it;
//  - CONTROL.EXE: the Control Panel (desktop/control.h);
//  - any other .EXE: the desktop's program of that file name
//    (desktop/programs.h), which answers for the desktop's applications;
//  - .COM, .BAT and .PIF: a DOS program, which runs in a DOS session window
//    (kernel/winoldap.h) and gives an instance handle, as WINOLDAP's
//    sessions do in Windows 3.1;
//  - anything else (README.TXT): 11, not an executable. WinExec does not
//    look at file associations.
// The file must exist on the simulated drive for any of them to start.
//
// Results: the new instance handle (> 32), or 2 (the file is not there, or
// the name is not a valid file name), 3 (a directory on the way does not
// exist, the drive does not exist, or the path would lead outside its
// drive), 11 (not a program). A directory of the program's name counts as
// no file (2). Every call is reported to the observer.
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/control.h"
#include "desktop/programs.h"
#include "kernel/state.h"
#include "kernel/task.h"
#include "kernel/winexec.h"
#include "kernel/winoldap.h"
#include "observer.h"
#include "system.h"

namespace win16::desktop {
// Linked in with the desktop; a build without it (a test of KERNEL alone)
// has no desktop programs.
__attribute__((weak)) UINT startDesktopProgram(const std::string& upperCaseFileName,
                                               const std::string& commandTail, UINT show);
} // namespace win16::desktop

namespace win16::kernel {

namespace {

constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kNotExecutable = 11;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

struct CommandLine {
    std::string name;
    std::string tail;
};

CommandLine splitCommandLine(std::string_view line) {
    size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    size_t tail = end;
    while (tail < line.size() && isBlank(line[tail]))
        ++tail;
    return {std::string(line.substr(start, end - start)), std::string(line.substr(tail))};
}

// Where the file name starts: after the last `\`, `/` or drive colon.
size_t fileNameStart(std::string_view path) {
    size_t sep = path.find_last_of("\\/:");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

std::string_view extensionOf(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot + 1);
}

using Found = ProgramFile;

// The error for a path the drive table refuses.
UINT errorFor(PathError error, std::string_view fileName) {
    switch (error) {
        case PathError::InvalidName:
            // A bad file name is no such file; a bad directory name on the
            // way is no such path.
            return isValidDosName(fileName) ? kPathNotFound : kFileNotFound;
        case PathError::None: return 0;
        default: return kPathNotFound;
    }
}

Found lookAt(const DriveTable& drives, const std::string& path, std::string_view fileName) {
    ResolvedPath r = drives.resolve(path);
    if (!r)
        return {errorFor(r.error, fileName), {}};
    if (!r.exists || r.isDirectory)
        return {kFileNotFound, {}};
    return {0, upperAscii(r.dosPath)}; // DOS gives its names in upper case
}

Found findProgram(const DriveTable& drives, std::string name) {
    size_t nameStart = fileNameStart(name);
    std::string_view fileName = std::string_view(name).substr(nameStart);
    if (fileName.empty())
        return {kFileNotFound, {}};
    if (fileName.find('.') == std::string_view::npos) {
        name += ".EXE";
        fileName = std::string_view(name).substr(nameStart);
    }
    if (nameStart > 0)
        return lookAt(drives, name, fileName);
    if (!isValidDosName(fileName))
        return {kFileNotFound, {}};
    for (const std::string& dir :
         {drives.currentDirectory(), drives.windowsDirectory(), drives.systemDirectory()}) {
        std::string path = dir;
        if (path.back() != '\\')
            path += '\\';
        path += name;
        if (Found f = lookAt(drives, path, fileName); f.error == 0)
            return f;
    }
    return {kFileNotFound, {}};
}

// Runs a module's task and gives its instance handle, also when the run
// ends the session (the front end ran out of input, Windows ended) before
// the task's WinMain returned: then the observer still hears of the start
// before the session unwinds.
UINT startModule(const Module& module, const std::string& tail, UINT show,
                 const std::function<void(UINT)>& report) {
    size_t before = kernelState().tasks.size();
    try {
        return startProgram(module, tail, int(show)).result;
    } catch (...) {
        auto& all = kernelState().tasks;
        if (all.size() > before)
            report(all[before]->instance);
        throw;
    }
}

} // namespace

ProgramFile findProgramFile(const std::string& name) {
    return findProgram(kernelState().drives, name);
}

UINT winExec(const char* commandLine, UINT show) {
    HTASK caller = currentTaskHandle();
    std::string command = commandLine ? commandLine : "";
    bool reported = false;
    auto report = [&](UINT result) {
        reported = true;
        if (Observer* o = sys().observer)
            o->exec(caller, command, show, result);
    };

    CommandLine parsed = splitCommandLine(command);
    ProgramFile found = findProgramFile(parsed.name);
    UINT result = found.error;
    if (!result) {
        std::string fileName = upperAscii(found.dosPath.substr(fileNameStart(found.dosPath)));
        std::string extension{extensionOf(fileName)};
        std::string base = fileName.substr(0, fileName.size() - extension.size() - 1);
        if (extension == "EXE") {
            if (const Module* module = findModule(base))
                result = startModule(*module, parsed.tail, show, report);
            else if (fileName == "CONTROL.EXE")
                result = desktop::startControlPanel(parsed.tail, show);
            else if (desktop::startDesktopProgram)
                result = desktop::startDesktopProgram(fileName, parsed.tail, show);
            else
                result = kNotExecutable;
        } else if (extension == "COM" || extension == "BAT" || extension == "PIF") {
            result = startDosProgram(found.dosPath, parsed.tail, show);
        } else {
            result = kNotExecutable;
        }
    }
    if (!reported)
        report(result);
    return result;
}

} // namespace win16::kernel

extern "C" UINT WINAPI WinExec(LPCSTR lpszCmdLine, UINT fuCmdShow) {
    return win16::kernel::winExec(lpszCmdLine, fuCmdShow);
}
