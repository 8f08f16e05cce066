// Starting the desktop's programs: WinExec, once it has found the file on a
// drive, asks here for the program of that name.
#include "desktop/programs.h"

#include <algorithm>

#include "desktop/apps.h"
#include "system.h"

namespace win16::desktop {

namespace {

// WinExec's code for a file Windows cannot load: what a file that only
// looks like a program gives.
constexpr UINT kNotExecutable = 11;

// The file a command tail names, as its window titles show it: the first
// word, without its directory, in upper case; "(Untitled)" for none.
std::string documentTitle(const std::string& tail) {
    size_t start = tail.find_first_not_of(" \t");
    if (start == std::string::npos)
        return "(Untitled)";
    size_t end = tail.find_first_of(" \t", start);
    std::string word =
        tail.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t sep = word.find_last_of("\\/:");
    if (sep != std::string::npos)
        word = word.substr(sep + 1);
    if (word.empty())
        return "(Untitled)";
    for (char& c : word)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return word;
}

std::string titleFor(const std::string& title, const std::string& document) {
    std::string s = title;
    for (size_t at = s.find("%1"); at != std::string::npos; at = s.find("%1", at + document.size()))
        s.replace(at, 2, document);
    return s;
}

} // namespace

UINT startDesktopProgram(const std::string& upperCaseFileName, const std::string& commandTail,
                         UINT show) {
    if (!haveSystem() || !sys().desktop)
        return kNotExecutable;
    const ProgramDesc* program = nullptr;
    for (const ProgramDesc& p : currentDesktop().description.programs)
        if (p.file == upperCaseFileName)
            program = &p;
    if (!program)
        return kNotExecutable;
    ProgramDesc desc = *program; // the description stays as it is while windows open
    kernel::Task& task = createApplication(desc.task);
    task.commandLine = commandTail;
    task.cmdShow = show;
    std::string document = documentTitle(commandTail);

    // Made from the bottom up, so that the first window ends on top.
    std::vector<HWND> made(desc.windows.size());
    for (size_t i = desc.windows.size(); i-- > 0;) {
        WindowDesc w = desc.windows[i];
        w.title = titleFor(w.title, document);
        made[i] = createAppWindow(task, w, 0, false);
    }
    for (size_t i = desc.windows.size(); i-- > 1;)
        if (made[i] && quietShowCommand(desc.windows[i]) != SW_HIDE)
            showAppWindow(task, made[i], quietShowCommand(desc.windows[i]));
    if (std::none_of(made.begin(), made.end(), [](HWND h) { return h != 0; })) {
        // Not one window could be made: the program cannot run.
        kernel::endTask(task, 0);
        return 0;
    }
    // The program shows its first window as WinExec was told.
    if (made[0])
        showAppWindow(task, made[0], show);
    return task.instance;
}

} // namespace win16::desktop
