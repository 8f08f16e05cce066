// ORVO.EXE as Open Watcom builds it: a Windows 3.1 executable whose header
// says what res/orvo.def says. Needs Open Watcom (WATCOM); skipped without.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "ne_module.h"
#include "wine_support.h"

using namespace winetest;

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class Win16Build : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!watcomEnvironment())
            GTEST_SKIP() << "WATCOM is not set: Open Watcom is not installed here";
        const WatcomBuild& build = buildWithWatcom();
        ASSERT_TRUE(build.ok) << build.log;
    }
};

} // namespace

TEST_F(Win16Build, CompilesWithoutWarnings) {
    const std::string& log = buildWithWatcom().log;
    EXPECT_EQ(log.find("Warning!"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
    // Nothing of the stand-in or the front ends is compiled.
    EXPECT_EQ(log.find("/win16/"), std::string::npos) << log;
    EXPECT_EQ(log.find("/host/"), std::string::npos) << log;
}

TEST_F(Win16Build, HeaderMatchesTheModuleDefinition) {
    ModuleFacts def;
    std::string error;
    ASSERT_TRUE(readModuleDefinition(fs::path(ORVO_SOURCE_DIR) / "res" / "orvo.def", def, error))
        << error;
    NeImage exe;
    ASSERT_TRUE(readNeImage(buildWithWatcom().dir / "orvo.exe", exe, error)) << error;

    EXPECT_EQ(exe.name, def.name);
    // wlink writes the description upper-cased, as it does every name of
    // the names tables.
    EXPECT_EQ(upper(exe.description), upper(def.description));
    EXPECT_EQ(exe.heapSize, def.heapSize);
    EXPECT_EQ(exe.stackSize, def.stackSize);
    EXPECT_EQ(exe.exports, def.exports);
    EXPECT_EQ(exe.multipleData, def.multipleData);
    EXPECT_EQ(exe.codePreload, def.codePreload);
    EXPECT_EQ(exe.codeMoveable, def.codeMoveable);
    EXPECT_EQ(exe.codeDiscardable, def.codeDiscardable);
    EXPECT_EQ(exe.dataPreload, def.dataPreload);
    EXPECT_EQ(exe.dataMoveable, def.dataMoveable);
    EXPECT_FALSE(exe.dataDiscardable);

    // Exported are exactly the six of the definition, by ordinal too.
    std::set<unsigned> ordinals(exe.exportedOrdinals.begin(), exe.exportedOrdinals.end());
    std::set<unsigned> defined;
    for (const auto& [name, ordinal] : def.exports)
        defined.insert(ordinal);
    EXPECT_EQ(ordinals, defined);
}

TEST_F(Win16Build, IsAWindows31ProgramWithItsResources) {
    NeImage exe;
    std::string error;
    ASSERT_TRUE(readNeImage(buildWithWatcom().dir / "orvo.exe", exe, error)) << error;

    EXPECT_EQ(exe.name, "ORVO");
    EXPECT_EQ(exe.heapSize, 4096u);
    EXPECT_EQ(exe.stackSize, 8192u);
    EXPECT_EQ(exe.exports.size(), 6u);
    // Handed to the system, but not exported.
    EXPECT_EQ(exe.exports.count("DESKTOPMSGPROC"), 0u);
    EXPECT_EQ(exe.targetOs, 2u); // Windows
    EXPECT_EQ(exe.expectedVersion, 0x030Au);

    for (const char* module : {"KERNEL", "USER", "GDI", "COMMDLG"}) {
        EXPECT_NE(std::find(exe.importedModules.begin(), exe.importedModules.end(), module),
                  exe.importedModules.end())
            << module;
    }

    const unsigned RT_DIALOG_TYPE = 5, RT_STRING_TYPE = 6;
    std::vector<std::string> dialogs = exe.namedResources[RT_DIALOG_TYPE];
    std::sort(dialogs.begin(), dialogs.end());
    EXPECT_EQ(dialogs, (std::vector<std::string>{"DESKTOP", "RUN", "TASKS", "TOOLS", "TOOLSETUP"}));
    // Strings 1 to 3 share the first block of sixteen.
    EXPECT_EQ(exe.namedResources[RT_STRING_TYPE], std::vector<std::string>{"#1"});
}
