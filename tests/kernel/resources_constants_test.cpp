// The constants that #include <windows.h> and <commdlg.h> give a script
// agree with the headers: every style and control-id macro of the families
// the reader knows is in its table, with the value the header's text gives.
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <commdlg.h>
#include <windows.h>

#include "kernel/resources.h"
#include "kernel/resources_constants.h"
#include "kernel/resources_preprocessor.h"

namespace {

std::string header(const std::string& name) {
    std::ifstream in(std::string(ORVO_SOURCE_DIR) + "/win16/include/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The header's macros, read by the reader's own preprocessor.
struct HeaderMacros {
    explicit HeaderMacros(const std::string& name) : text(header(name)), preprocessor(resolver) {
        preprocessor.run(text, name, true);
    }
    win16::kernel::IncludeResolver resolver = [](const std::string&) {
        return std::optional<std::string>(""); // <stdint.h> and the like
    };
    std::string text;
    win16::kernel::rc::Preprocessor preprocessor;
};

void checkTable(const std::string& headerName, const std::regex& family,
                std::span<const win16::kernel::rc::BuiltinConstant> table) {
    HeaderMacros macros(headerName);
    ASSERT_FALSE(macros.text.empty()) << headerName;
    std::map<std::string, uint32_t> byName;
    for (const auto& c : table)
        byName[c.name] = c.value;

    std::regex define(R"(^#define ([A-Z0-9_]+)[ \t])", std::regex::multiline);
    int checked = 0;
    for (std::sregex_iterator it(macros.text.begin(), macros.text.end(), define), end; it != end;
         ++it) {
        std::string name = (*it)[1];
        if (!std::regex_match(name, family))
            continue;
        std::optional<long long> value = macros.preprocessor.macroValue(name);
        if (!value)
            continue; // not a number (IDC_ARROW is a pointer)
        ++checked;
        ASSERT_TRUE(byName.count(name)) << name << " of " << headerName << " is not in the table";
        EXPECT_EQ(byName[name], uint32_t(*value)) << name;
    }
    EXPECT_GT(checked, 0);
    for (const auto& c : table) {
        std::optional<long long> value = macros.preprocessor.macroValue(c.name);
        ASSERT_TRUE(value) << c.name << " is not a numeric macro of " << headerName;
        EXPECT_EQ(uint32_t(*value), c.value) << c.name;
    }
}

} // namespace

TEST(ResourceConstants, WindowsTableAgreesWithWindowsH) {
    checkTable("windows.h", std::regex("(WS|DS|BS|SS|ES|LBS|CBS|SBS)_[A-Z0-9_]+|ID[A-Z]+"),
               win16::kernel::rc::windowsConstants());
}

TEST(ResourceConstants, CommdlgTableAgreesWithCommdlgH) {
    checkTable("commdlg.h", std::regex("(OFN|CDERR|FNERR)_[A-Z0-9_]+"),
               win16::kernel::rc::commdlgConstants());
}

TEST(ResourceConstants, AScriptSeesThemOnlyAfterIncludingTheHeader) {
    using win16::kernel::ResourceScript;
    auto none = [](const std::string&) { return std::optional<std::string>(); };
    ResourceScript script = ResourceScript::parse(
        "#include <WINDOWS.H>\nD DIALOG 0,0,9,9 STYLE WS_OVERLAPPEDWINDOW BEGIN "
        "PUSHBUTTON \"\", IDCANCEL, 0,0,1,1 END\n",
        "t.rc", none);
    EXPECT_EQ(script.dialogs().at(0).style, DWORD(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(script.dialogs().at(0).controls.at(0).id, IDCANCEL);
    EXPECT_THROW(ResourceScript::parse("D DIALOG 0,0,9,9 STYLE WS_POPUP BEGIN END\n", "t.rc", none),
                 win16::kernel::ResourceError);
    ResourceScript viaCommdlg = ResourceScript::parse(
        "#include <commdlg.h>\nSTRINGTABLE BEGIN OFN_HIDEREADONLY, \"a\" IDOK, \"b\" END\n", "t.rc",
        none);
    EXPECT_TRUE(viaCommdlg.findString(OFN_HIDEREADONLY));
    EXPECT_TRUE(viaCommdlg.findString(IDOK));
}
