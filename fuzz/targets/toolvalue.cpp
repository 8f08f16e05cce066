// Fuzz target: the tools' WIN.INI values, through the program's ReadTools
// and WriteTool.
//
// The input's lines (cut at LF) are the values of Tool0, Tool1, ... of
// "[Orvo RuvirEdids]" in WIN.INI; keys past the last line are missing.
// After ReadTools, each tool must be what the value's format says of the
// value as the profile reader gives it (the name part before the first
// comma, less one ":" marker, cut to 34 characters; the command line after
// it, cut to 199; an empty value an empty tool with its flag kept), and
// within its fields. Then one tool, chosen by the input's length, is saved
// with WriteTool, as Tool Setup's OK saves it: every other tool's value is
// still what it was, and the saved tool, read back as ReadTools reads it,
// comes back empty if it was empty, and the same if its value can be read
// back as written (it neither starts nor ends with a blank, CR, Ctrl-Z or
// quote, which the profile reader drops, and its name does not end in ":"
// without the flag).
//
// The values are read from the file with the profile reader itself
// (ProfileText), once, rather than with a GetProfileString each: every
// profile call reads and resolves the file anew, which is what costs.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "fuzz_system.h"
#include "kernel/profile_text.h"
#include "orvo.h"

using namespace orvofuzz;
namespace fs = std::filesystem;

namespace {

const char kSection[] = "Orvo RuvirEdids";

struct Tool {
    std::string name, command;
    WORD minimized = 0;
    bool operator==(const Tool&) const = default;
};

struct Table {
    Tool tools[MAX_TOOLS];
    bool operator==(const Table&) const = default;
};

Table snapshot() {
    Table t;
    for (int i = 0; i < MAX_TOOLS; ++i) {
        FUZZ_CHECK(std::memchr(toolNames[i], '\0', TOOL_NAME_SIZE) != nullptr, "name field");
        FUZZ_CHECK(std::memchr(toolCommands[i], '\0', TOOL_COMMAND_SIZE) != nullptr,
                   "command field");
        t.tools[i] = {toolNames[i], toolCommands[i], toolMinimized[i]};
    }
    return t;
}

void scramble(WORD flag) {
    for (int i = 0; i < MAX_TOOLS; ++i) {
        std::memset(toolNames[i], 'N', TOOL_NAME_SIZE);
        std::memset(toolCommands[i], 'C', TOOL_COMMAND_SIZE);
        toolNames[i][TOOL_NAME_SIZE - 1] = toolCommands[i][TOOL_COMMAND_SIZE - 1] = '\0';
        toolMinimized[i] = flag;
    }
}

// The tool that a value means, the flag before reading being `before`.
Tool expectedTool(const std::string& value, WORD before) {
    Tool t;
    t.minimized = before;
    if (value.empty())
        return t;
    size_t comma = value.find(',');
    std::string namePart = value.substr(0, comma);
    t.minimized = !namePart.empty() && namePart.back() == ':';
    if (t.minimized)
        namePart.pop_back();
    t.name = namePart.substr(0, TOOL_NAME_SIZE - 1);
    if (comma != std::string::npos)
        t.command = value.substr(comma + 1, TOOL_COMMAND_SIZE - 1);
    return t;
}

bool readsBackAsWritten(const Tool& t) {
    if (t.name.empty())
        return true;
    if (t.name.back() == ':' && !t.minimized)
        return false;
    const char* lost = " \t\r\x1a\"'";
    std::string value = t.name + (t.minimized ? ":," : ",") + t.command;
    return !std::strchr(lost, value.front()) && !std::strchr(lost, value.back());
}

// The value of each key as GetProfileString gives it from these bytes.
std::vector<std::string> valuesIn(const std::string& ini) {
    win16::kernel::ProfileText text(ini);
    std::vector<std::string> values;
    for (int i = 0; i < MAX_TOOLS; ++i) {
        char key[TOOL_KEY_SIZE];
        MakeToolKey(key, WORD(i));
        std::string value = text.value(kSection, key).value_or("");
        // GetProfileString's buffer of the program: 255 bytes, the NUL
        // included.
        values.push_back(value.substr(0, TOOL_VALUE_SIZE - 2));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSystem fuzz;
    static bool booted = (fuzz.boot(), true);
    (void)booted;

    std::vector<std::string> lines;
    std::string_view rest = asText(data, size);
    while (!rest.empty() && lines.size() < MAX_TOOLS) {
        size_t lf = rest.find('\n');
        lines.emplace_back(rest.substr(0, lf));
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    }
    std::string ini = std::string("[") + kSection + "]\r\n";
    for (size_t i = 0; i < lines.size(); ++i)
        ini += "Tool" + std::to_string(i) + "=" + lines[i] + "\r\n";
    const fs::path winIni = fuzz.windowsDir() / "WIN.INI";
    writeHostFile(winIni, ini);

    const WORD before = WORD(size % 3); // flags kept by empty tools: 0, 1 or another value
    scramble(before);
    ReadTools();
    const Table first = snapshot();
    const std::vector<std::string> values = valuesIn(ini);
    for (int i = 0; i < MAX_TOOLS; ++i)
        FUZZ_CHECK(first.tools[i] == expectedTool(values[size_t(i)], before),
                   "Tool" + std::to_string(i) + "=" + escaped(values[size_t(i)]));

    // One tool saved, as Tool Setup's OK saves it.
    const WORD saved = WORD(size % MAX_TOOLS);
    WriteTool(saved);
    const std::vector<std::string> now = valuesIn(readHostFile(winIni));
    for (int i = 0; i < MAX_TOOLS; ++i)
        if (i != saved)
            FUZZ_CHECK(now[size_t(i)] == values[size_t(i)],
                       "saving Tool" + std::to_string(saved) + " changed Tool" + std::to_string(i) +
                           "=" + escaped(values[size_t(i)]));
    // The saved tool read back as ReadTools reads it (ParseToolValue on
    // the value GetProfileString gives), without reading the other nine
    // again: they are unchanged above.
    Tool back;
    back.minimized = before;
    char name[TOOL_NAME_SIZE];
    char command[TOOL_COMMAND_SIZE];
    ParseToolValue(now[saved].c_str(), name, TOOL_NAME_SIZE, command, TOOL_COMMAND_SIZE,
                   &back.minimized);
    back.name = name;
    back.command = command;
    const Tool& was = first.tools[saved];
    std::string what = "Tool" + std::to_string(saved) + " " + escaped(was.name) + "," +
                       escaped(was.command) + " came back as " + escaped(back.name) + "," +
                       escaped(back.command);
    if (was.name.empty())
        FUZZ_CHECK(now[saved].empty() && back.name.empty() && back.command.empty(), what);
    else if (readsBackAsWritten(was))
        FUZZ_CHECK(back == was, what);
    return 0;
}
