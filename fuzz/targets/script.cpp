// Fuzz target: the script parser of `orvo --script` (orvo::parseScript).
//
// The input is a script, "fuzz.script". Checks:
//  - the parser returns the events or throws ScriptError, whose message
//    names the file and a line of it ("fuzz.script:3: expected ..."), one
//    line of text; any other exception or a crash is a fault;
//  - each event names a line of the script, in order;
//  - a screenshot's file is relative, ends in .png, holds no NUL and
//    stays below the script's folder.
#include <cstdint>
#include <exception>

#include "fuzz_support.h"
#include "script.h"

using namespace orvofuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(asText(data, size));
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    const std::filesystem::path folder = "/nonexistent/orvo-fuzz";
    try {
        orvo::Script script = orvo::parseScript(text, "fuzz.script", folder);
        int previous = 0;
        for (const orvo::ScriptEvent& e : script.events) {
            FUZZ_CHECK(e.line >= 1 && e.line <= lines && e.line > previous,
                       "an event on line " + std::to_string(e.line));
            previous = e.line;
            if (e.kind != orvo::ScriptEvent::Kind::Screenshot)
                continue;
            std::filesystem::path file(e.text);
            std::string ending = e.text.size() >= 4 ? e.text.substr(e.text.size() - 4) : "";
            for (char& c : ending)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            FUZZ_CHECK(!file.is_absolute() && ending == ".png" && e.text.size() > 4 &&
                           e.text.find('\0') == std::string::npos,
                       escaped(e.text));
            std::filesystem::path full = (folder / file).lexically_normal();
            auto [f, g] = std::mismatch(folder.begin(), folder.end(), full.begin(), full.end());
            FUZZ_CHECK(f == folder.end(), "a screenshot outside the folder: " + escaped(e.text));
        }
    } catch (const orvo::ScriptError& e) {
        std::string message = e.what();
        size_t digits = std::strlen("fuzz.script:");
        FUZZ_CHECK(message.compare(0, digits, "fuzz.script:") == 0, escaped(message));
        size_t end = digits;
        while (end < message.size() && message[end] >= '0' && message[end] <= '9')
            ++end;
        FUZZ_CHECK(end > digits && message.compare(end, 2, ": ") == 0, escaped(message));
        int line = std::atoi(message.c_str() + digits);
        FUZZ_CHECK(line >= 1 && line <= lines, escaped(message));
        FUZZ_CHECK(message.find('\n') == std::string::npos, escaped(message));
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, std::string("an exception other than ScriptError: ") + e.what());
    }
    return 0;
}
