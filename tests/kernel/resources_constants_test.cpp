// The constants that #include <windows.h> and <commdlg.h> give a script
// agree with the headers: every style and control-id macro of the families
// the reader knows is in its table, with the value the header's text gives.
#include <fstream>
#include <gtest/gtest.h>
#include <map>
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

// The names of the header's #define lines.
std::vector<std::string> definedNames(const std::string& text) {
    std::vector<std::string> names;
    size_t pos = 0;
    while ((pos = text.find("#define ", pos)) != std::string::npos) {
        bool lineStart = pos == 0 || text[pos - 1] == '\n';
        pos += 8;
        size_t end = text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", pos);
        if (lineStart && end != pos && end != std::string::npos &&
            (text[end] == ' ' || text[end] == '\t'))
            names.push_back(text.substr(pos, end - pos));
    }
    return names;
}

bool startsWithAny(const std::string& name, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (name.rfind(p, 0) == 0)
            return true;
    return false;
}

void checkTable(const std::string& headerName, bool (*inFamily)(const std::string&),
                std::span<const win16::kernel::rc::BuiltinConstant> table) {
    HeaderMacros macros(headerName);
    ASSERT_FALSE(macros.text.empty()) << headerName;
    std::map<std::string, uint32_t> byName;
    for (const auto& c : table)
        byName[c.name] = c.value;

    int checked = 0;
    for (const std::string& name : definedNames(macros.text)) {
        if (!inFamily(name))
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
    // Window, dialog, button, static, edit, list box, combo box and scroll
    // bar styles, and the control ids (IDOK ... IDNO; IDC_ and IDI_ names
    // are pointers, not numbers, and are passed over).
    checkTable(
        "windows.h",
        [](const std::string& name) {
            return startsWithAny(name,
                                 {"WS_", "DS_", "BS_", "SS_", "ES_", "LBS_", "CBS_", "SBS_"}) ||
                   (name.rfind("ID", 0) == 0 && name.find('_') == std::string::npos);
        },
        win16::kernel::rc::windowsConstants());
}

TEST(ResourceConstants, CommdlgTableAgreesWithCommdlgH) {
    checkTable(
        "commdlg.h",
        [](const std::string& name) {
            return startsWithAny(name, {"OFN_", "CDERR_", "FNERR_"});
        },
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
