// The resource-script reader on scripts built to break it: nesting too
// deep for its recursion, macros that double the text at every level or
// chain too deep, the one #if quotient too large for its type, a POPUP at
// the end of the file. Each is a bad script with its file, line and what
// was expected; none crashes, hangs or exhausts memory.
#include <chrono>
#include <cstdio>

#include "hardening_support.h"
#include "kernel/resources.h"

using namespace hardening;
using win16::kernel::ResourceError;
using win16::kernel::ResourceScript;

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The reader's message for a script, or "(no error)".
std::string errorOf(const std::string& text) {
    try {
        ResourceScript::parse(text, "x.rc", [](const std::string&) { return std::nullopt; });
    } catch (const ResourceError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(ResourceLimits, ScriptsBuiltToBreakTheReaderAreBadScripts) {
    std::string doubling;
    for (int i = 0; i < 40; ++i)
        doubling += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + " M" +
                    std::to_string(i + 1) + "\n";
    doubling += "#define M40 1\nSTRINGTABLE BEGIN M0, \"x\" END\n";
    std::string chain;
    for (int i = 0; i < 5000; ++i)
        chain += "#define C" + std::to_string(i) + " C" + std::to_string(i + 1) + "\n";
    chain += "STRINGTABLE BEGIN C0, \"x\" END\n";

    const struct {
        const char* what;
        std::string script;
        std::string message; // the start of the message
    } cases[] = {
        {"parentheses in #if",
         "#if " + repeat("(", 100000) + "1" + repeat(")", 100000) + "\n#endif\n",
         "x.rc:1: expected at most 256 nested parentheses and operators in the #if expression"},
        {"unary minus in #if", "#if " + repeat("-", 100000) + "1\n#endif\n",
         "x.rc:1: expected at most 256 nested"},
        {"parentheses in a statement",
         "STRINGTABLE BEGIN " + repeat("(", 100000) + "1" + repeat(")", 100000) + ", \"x\" END\n",
         "x.rc:1: expected at most 256 nested parentheses and operators in an expression"},
        {"POPUP menus",
         "M MENU\nBEGIN\n" + repeat("POPUP \"x\"\nBEGIN\n", 20000) + repeat("END\n", 20001),
         "x.rc:515: expected at most 256 nested POPUP menus"},
        {"macros doubling the text", doubling, "x.rc:42: expected macros that expand to at most"},
        {"a chain of macros", chain, "x.rc:5001: expected macros nested at most 200 deep"},
        {"a POPUP at the end", "M MENU\nBEGIN\nPOPUP",
         "x.rc:3: expected the POPUP's text, found the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto start = std::chrono::steady_clock::now();
        std::string message = errorOf(c.script);
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(20));
        std::printf("  %s: %.0f ms\n", c.what,
                    std::chrono::duration<double, std::milli>(took).count());
    }
}

TEST(ResourceLimits, TheQuotientTooLargeForItsTypeWraps) {
    // (1 << 63) is the most negative value; divided by -1 it wraps to
    // itself, and the remainder is 0.
    EXPECT_EQ(errorOf("#if (1 << 63) / -1 != (1 << 63)\n#error quotient\n#endif\n"
                      "#if (1 << 63) % -1 != 0\n#error remainder\n#endif\n"),
              "(no error)");
    EXPECT_EQ(errorOf("#if 7 / -1 != -7 || 7 % -1 != 0 || -7 / 2 != -3\n#error\n#endif\n"),
              "(no error)");
}
