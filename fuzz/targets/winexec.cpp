// Fuzz target: WinExec command lines, as a tool's WIN.INI value or the Run
// dialog hands them over.
//
// Each input is one command line, run in a simulated Windows in which
// nothing was started before (a new one after each input that started
// something), whose drive C: holds programs of every kind (a module of the system, an .EXE
// the desktop does not know, .COM and .BAT files, a file that is not a
// program, a folder named like a program) and links out of the drive to
// programs outside. Checks:
//  - the result is an instance handle (above 32) or one of WinExec's
//    error codes 2, 3 or 11;
//  - a program started is a file inside the drive: its full DOS path
//    resolves, once every link is followed, inside C:'s folder;
//  - nothing outside the drive was started: the probe module outside is
//    never run, and the observer heard of exactly this one call.
#include <cstdint>

#include "fuzz_support.h"
#include "fuzz_system.h"
#include "kernel/drives.h"
#include "kernel/task.h"
#include "kernel/winexec.h"
#include "observer.h"

using namespace orvofuzz;
namespace fs = std::filesystem;

namespace {

int probeRuns = 0;

int probeMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ++probeRuns;
    return 0;
}

struct Execs : win16::Observer {
    int calls = 0;
    UINT result = 0;
    void exec(HTASK, const std::string&, UINT, UINT r) override {
        ++calls;
        result = r;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSystem folders; // each input boots a System of its own
    static bool made = [] {
        fs::path c = folders.driveC(), out = folders.root() / "outside";
        for (const char* f : {"WINDOWS/NOTEPAD.EXE", "WINDOWS/README.TXT", "APPS/TOOL.EXE",
                              "APPS/EDIT.COM", "APPS/GO.BAT", "APPS/NOEXT", "COMMAND.COM"}) {
            fs::create_directories((c / f).parent_path());
            writeHostFile(c / f, "MZ");
        }
        fs::create_directories(c / "APPS" / "DIR.EXE");
        fs::create_directories(out);
        writeHostFile(out / "PROBE.EXE", "MZ");
        writeHostFile(out / "EVIL.COM", "MZ");
        fs::create_symlink(out / "PROBE.EXE", c / "APPS" / "LINK.EXE");
        fs::create_symlink(out / "EVIL.COM", c / "APPS" / "LINK.COM");
        fs::create_directory_symlink(out, c / "OUT");
        fs::create_symlink(out / "NONE.EXE", c / "APPS" / "DANGLE.EXE");
        return true;
    }();
    (void)made;

    // A System serves inputs until one starts something: a WinExec that
    // fails changes nothing in it, and most inputs fail, so making a new
    // one for each (which costs far more than the call) is needed only
    // after a start.
    static std::unique_ptr<win16::System> system;
    static std::unique_ptr<win16::SystemScope> scope;
    if (!system) {
        system = std::make_unique<win16::System>(folders.config());
        scope = std::make_unique<win16::SystemScope>(*system);
        // PROBE.EXE is a module with code of its own, as ORVO.EXE is: only
        // the copy outside the drive has that name, so it must never run.
        win16::kernel::registerModule(win16::kernel::Module{"PROBE", &probeMain, nullptr, false});
    }
    std::string command = cString(asText(data, size));
    Execs execs;
    system->observer = &execs;
    probeRuns = 0;

    UINT result = WinExec(command.c_str(), SW_SHOWNORMAL);
    FUZZ_CHECK(result > 32 || result == 2 || result == 3 || result == 11,
               std::to_string(result) + " for " + escaped(command));
    FUZZ_CHECK(probeRuns == 0, "the program outside the drive ran: " + escaped(command));
    FUZZ_CHECK(execs.calls == 1 && execs.result == result, "the observer heard otherwise");
    if (result > 32) {
        size_t start = command.find_first_not_of(" \t");
        std::string name = command.substr(start, command.find_first_of(" \t", start) - start);
        win16::kernel::ProgramFile file = win16::kernel::findProgramFile(name);
        FUZZ_CHECK(file.error == 0, escaped(command));
        win16::kernel::ResolvedPath r = system->kernel->drives.resolve(file.dosPath);
        FUZZ_CHECK(r && r.exists, escaped(file.dosPath));
        std::error_code ec;
        fs::path root = fs::canonical(folders.driveC(), ec);
        fs::path target = fs::canonical(r.hostPath, ec);
        FUZZ_CHECK(
            !ec && std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first ==
                       root.end(),
            escaped(command) + " started " + escaped(target.string()));
    }
    system->observer = nullptr;
    if (result > 32) {
        scope.reset();
        system.reset();
    }
    return 0;
}
