// Fuzz target: the whole program under input of any order, through
// `orvo --script` on the office desktop of the tests (tests/desktops).
//
// The input is a script, played as `orvo --desktop office.json --script`
// plays it, the program started with the point 300 200; screenshot lines
// are dropped (they would only write pictures). Before each input the
// desktop's drive is laid anew from the tests' copy. Checks: the command
// returns (no crash, no exception, no hang), with a status it can give: the
// program's exit code (0, or 255 for -1), 2 for a bad script or 3 when the
// script ended with the program waiting; its transcript ends with an "end"
// line unless the script was refused; and after every event the screen is
// what a fresh repaint of every window gives (--check-repaint, which ends
// the run with status 4 otherwise and leaves the pictures in the fuzz
// folder's repaint/). With ORVO_FUZZ_VERBOSE set each run prints its status
// and messages.
#include <cstdint>
#include <sstream>

#include "cli.h"
#include "fuzz_support.h"
#include "fuzz_system.h"

using namespace orvofuzz;
namespace fs = std::filesystem;

namespace {

// Copies the tests' desktops to the fuzz folder, or lays the drive anew.
void layDesktop(const fs::path& to) {
    fs::path from = fs::path(ORVO_SOURCE_DIR) / "tests" / "desktops";
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::copy(from, to, fs::copy_options::recursive, ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSystem folders; // only its folder: orvo makes its own System
    const fs::path desktops = folders.root() / "desktops";
    layDesktop(desktops);

    std::string script;
    std::istringstream lines(std::string(asText(data, size)));
    for (std::string line; std::getline(lines, line);) {
        size_t first = line.find_first_not_of(" \t");
        bool screenshot = first != std::string::npos && line.compare(first, 10, "screenshot") == 0;
        script += (screenshot ? std::string("# ") : std::string()) + line + "\n";
    }
    writeHostFile(folders.root() / "play.orvo", script);

    std::ostringstream out, err;
    int status = orvo::runOrvo({"--desktop", (desktops / "office.json").string(), "--script",
                                (folders.root() / "play.orvo").string(), "--check-repaint",
                                (folders.root() / "repaint").string(), "300", "200"},
                               out, err);
    if (getenv("ORVO_FUZZ_VERBOSE"))
        std::fprintf(stderr, "status %d: %s\n", status, err.str().c_str());
    FUZZ_CHECK(status != 4, "the screen is not what the windows paint: " + escaped(err.str()));
    FUZZ_CHECK(status == 0 || status == 2 || status == 3 || status == 255,
               "status " + std::to_string(status) + ": " + escaped(err.str()));
    if (status != 2)
        FUZZ_CHECK(out.str().find("\"event\":\"end\"") != std::string::npos,
                   "a run without its end line: " + escaped(err.str()));
    return 0;
}
