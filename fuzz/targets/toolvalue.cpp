// Fuzz target: the tools' WIN.INI values, through the program's ReadTools
// and WriteTool.
//
// The input's lines (cut at LF) are the values of Tool0, Tool1, ... of
// "[Orvo RuvirEdids]" in WIN.INI; keys past the last line are missing.
// After ReadTools, each tool must be what the value's format says of the
// value as GetProfileString gives it (the name part before the first
// comma, less one ":" marker, cut to 34 characters; the command line after
// it, cut to 199; an empty value an empty tool with its flag kept), and
// within its fields. Then, twice, every tool saved with
// WriteTool and ReadTools again: an empty
// tool comes back empty, and every tool whose value can be read back as
// written (it neither starts nor ends with a blank, CR, Ctrl-Z or quote,
// which the profile reader drops, and its name does not end in ":" without
// the flag) comes back the same.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "fuzz_system.h"
#include "orvo.h"

using namespace orvofuzz;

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

std::string valueOf(int i) {
    char key[TOOL_KEY_SIZE];
    char value[TOOL_VALUE_SIZE];
    MakeToolKey(key, WORD(i));
    value[0] = '\0';
    GetProfileString(kSection, key, "", value, TOOL_VALUE_SIZE - 1);
    return value;
}

// Writes the table and reads it back: an empty tool comes back empty,
// every tool whose value reads back as written comes back the same.
Table roundTrip(const Table& was, WORD before) {
    for (WORD i = 0; i < MAX_TOOLS; ++i)
        WriteTool(i);
    scramble(before);
    ReadTools();
    Table now = snapshot();
    for (int i = 0; i < MAX_TOOLS; ++i) {
        const Tool& a = was.tools[i];
        const Tool& b = now.tools[i];
        std::string what = "Tool" + std::to_string(i) + " " + escaped(a.name) + "," +
                           escaped(a.command) + " came back as " + escaped(b.name) + "," +
                           escaped(b.command);
        if (a.name.empty())
            FUZZ_CHECK(b.name.empty() && b.command.empty(), what);
        else if (readsBackAsWritten(a))
            FUZZ_CHECK(b == a, what);
    }
    return now;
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
    writeHostFile(fuzz.windowsDir() / "WIN.INI", ini);

    const WORD before = WORD(size % 3); // flags kept by empty tools: 0, 1 or another value
    scramble(before);
    ReadTools();
    Table first = snapshot();
    for (int i = 0; i < MAX_TOOLS; ++i) {
        std::string value = valueOf(i);
        FUZZ_CHECK(first.tools[i] == expectedTool(value, before),
                   "Tool" + std::to_string(i) + "=" + escaped(value));
    }

    Table second = roundTrip(first, before);
    roundTrip(second, before);
    return 0;
}
