// Fuzz target: the desktop-file loader (win16::desktop::parseDescription),
// and a System set up from what it reads (installDesktop).
//
// The input is a desktop file, "fuzz.json", in a folder that holds c\ and
// d\. Checks:
//  - the loader returns a description or throws DescriptionError, whose
//    message is one line naming the file; any other exception (a JSON
//    library's, a conversion's), a crash, a hang or running out of memory
//    is a fault;
//  - a description it accepts can be installed into a new System, and
//    every window it describes is there, with its task.
#include <cstdint>
#include <exception>

#include "desktop/description.h"
#include "desktop/install.h"
#include "fuzz_support.h"
#include "fuzz_system.h"
#include "user/internal.h"

using namespace orvofuzz;

namespace {

size_t countWindows(const std::vector<win16::desktop::WindowDesc>& descs) {
    size_t n = 0;
    for (const auto& w : descs)
        n += 1 + countWindows(w.popups);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSystem folders; // not booted: each input makes its own System
    static bool made = [] {
        std::filesystem::create_directories(folders.root() / "d");
        return true;
    }();
    (void)made;

    std::string text(asText(data, size));
    win16::desktop::Description d;
    try {
        d = win16::desktop::parseDescription(text, "fuzz.json", folders.root());
    } catch (const win16::desktop::DescriptionError& e) {
        std::string message = e.what();
        FUZZ_CHECK(message.compare(0, 9, "fuzz.json") == 0, escaped(message));
        FUZZ_CHECK(message.find('\n') == std::string::npos, escaped(message));
        return 0;
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, std::string("an exception other than DescriptionError: ") + e.what());
    }

    win16::System system(d.config());
    win16::SystemScope scope(system);
    try {
        win16::desktop::installDesktop(d);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, std::string("installing threw: ") + e.what());
    }
    size_t described = 0;
    for (const auto& tw : d.windows)
        described += 1 + countWindows(tw.window.popups);
    size_t made_ = 0;
    for (HWND h : win16::user::topLevelWindows())
        if (GetWindowTask(h) != GetWindowTask(GetDesktopWindow()))
            ++made_;
    FUZZ_CHECK(made_ >= described,
               std::to_string(made_) + " windows for " + std::to_string(described) + " described");
    return 0;
}
