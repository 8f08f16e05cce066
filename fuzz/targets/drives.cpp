// Fuzz target: DOS paths through the drives (DriveTable's resolve, list
// and setCurrentDirectory).
//
// The drives: C: holds WINDOWS\WIN.INI, DATA\NOTES.TXT, "Long Name\" and
// links of every kind: out of the drive to a folder, to a file, by a
// relative target ("../../outside"), dangling, to "/", a loop, a link
// inside to a link out; D: holds a link to C:'s folder (outside D:'s own).
// Input lines (LF): a directory to make current first (when not empty),
// the path, and patterns for a listing. Checks:
//  - a path that resolves has a full DOS path of the form X:\PART\PART
//    (no empty, "." or ".." parts, at most 259 characters), the same that
//    fullPath gives, and a host file that lies inside that drive's folder
//    once every link is followed;
//  - every listed file and directory resolves, again inside;
//  - the current directory, whatever was asked, is a directory inside.
#include <cstdint>

#include "fuzz_support.h"
#include "fuzz_system.h"
#include "kernel/drives.h"

using namespace orvofuzz;
using win16::kernel::DriveTable;
namespace fs = std::filesystem;

namespace {

FuzzSystem& fixture() {
    static FuzzSystem fuzz;
    static bool made = [] {
        fs::path c = fuzz.driveC(), d = fuzz.root() / "d", out = fuzz.root() / "outside";
        fs::create_directories(c / "DATA");
        fs::create_directories(c / "Long Name");
        fs::create_directories(d);
        fs::create_directories(out / "deeper");
        writeHostFile(fuzz.windowsDir() / "WIN.INI", "[windows]\r\n");
        writeHostFile(c / "DATA" / "NOTES.TXT", "notes");
        writeHostFile(out / "secret", "secret");
        fs::create_directory_symlink(out, c / "OUTDIR");
        fs::create_symlink(out / "secret", c / "OUTFILE.TXT");
        fs::create_directory_symlink("../../outside", c / "DATA" / "RELOUT");
        fs::create_symlink(fuzz.root() / "missing" / "x", c / "DANGLING");
        fs::create_directory_symlink("/", c / "HOSTROOT");
        fs::create_symlink("LOOPB", c / "LOOPA");
        fs::create_symlink("LOOPA", c / "LOOPB");
        fs::create_directory_symlink(c / "OUTDIR", c / "WINDOWS" / "CHAIN");
        fs::create_directory_symlink(c / "DATA", c / "INSIDE");
        fs::create_directory_symlink(c, d / "TOC");
        fuzz.config().drives['D'] = d;
        fuzz.boot();
        return true;
    }();
    (void)made;
    return fuzz;
}

// Where a host path leads: weakly_canonical follows the links of the part
// that exists; a dangling link at the end is followed here, again and
// again.
std::optional<fs::path> leadsTo(fs::path p) {
    std::error_code ec;
    for (int i = 0; i < 64; ++i) {
        p = fs::weakly_canonical(p, ec);
        if (ec)
            return std::nullopt;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p;
        fs::path target = fs::read_symlink(p, ec);
        if (ec)
            return std::nullopt;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return std::nullopt;
}

bool inside(const fs::path& host, const fs::path& root) {
    std::error_code ec;
    fs::path canonicalRoot = fs::canonical(root, ec);
    std::optional<fs::path> target = leadsTo(host);
    if (ec || !target)
        return false;
    auto [r, t] =
        std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), target->begin(), target->end());
    return r == canonicalRoot.end();
}

bool wellFormed(const std::string& dos, const DriveTable& drives) {
    if (dos.size() < 3 || dos.size() > win16::kernel::maxDosPath || dos[1] != ':' ||
        dos[2] != '\\' || !drives.hasDrive(dos[0]) || dos[0] < 'A' || dos[0] > 'Z')
        return false;
    if (dos.size() == 3)
        return true;
    std::string_view rest = std::string_view(dos).substr(3);
    while (true) {
        size_t sep = rest.find('\\');
        std::string_view part = rest.substr(0, sep);
        if (!win16::kernel::isValidDosName(part) || part == "." || part == "..")
            return false;
        if (sep == std::string_view::npos)
            return true;
        rest.remove_prefix(sep + 1);
    }
}

void checkResolved(const std::string& path, FuzzSystem& fuzz) {
    const DriveTable& drives = fuzz.system().kernel->drives;
    win16::kernel::ResolvedPath r = drives.resolve(path);
    std::optional<std::string> full = drives.fullPath(path);
    if (!r) {
        if (r.error == win16::kernel::PathError::InvalidName)
            FUZZ_CHECK(!full, "fullPath accepts what resolve calls invalid: " + escaped(path));
        return;
    }
    FUZZ_CHECK(full && *full == r.dosPath, escaped(path) + " is " + escaped(r.dosPath));
    FUZZ_CHECK(wellFormed(r.dosPath, drives), escaped(r.dosPath));
    fs::path root = fuzz.config().drives.at(r.dosPath[0]);
    FUZZ_CHECK(inside(r.hostPath, root),
               escaped(path) + " reaches " + escaped(r.hostPath.string()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSystem& fuzz = fixture();
    DriveTable& drives = fuzz.system().kernel->drives;
    drives.setCurrentDirectory("D:\\");
    drives.setCurrentDirectory("C:\\WINDOWS");

    std::vector<std::string> f = fields(asText(data, size), '\n', 3);
    if (!f[0].empty())
        drives.setCurrentDirectory(cString(f[0]));
    for (char letter : drives.drives()) {
        std::string current = drives.currentDirectory(letter);
        FUZZ_CHECK(wellFormed(current, drives), escaped(current));
        win16::kernel::ResolvedPath r = drives.resolve(current);
        FUZZ_CHECK(r && r.isDirectory && inside(r.hostPath, fuzz.config().drives.at(letter)),
                   "the current directory " + escaped(current));
    }

    std::string path = cString(f[1]);
    checkResolved(path, fuzz);
    if (std::optional<win16::kernel::DirectoryListing> listing = drives.list(path, f[2])) {
        std::string dir = drives.resolve(path).dosPath;
        if (dir.back() != '\\')
            dir += '\\';
        for (const std::vector<std::string>* names : {&listing->files, &listing->directories})
            for (const std::string& name : *names) {
                FUZZ_CHECK(drives.resolve(dir + name), "listed but not found: " + escaped(name));
                checkResolved(dir + name, fuzz);
            }
    }
    return 0;
}
