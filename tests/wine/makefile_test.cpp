// win16build/makefile names every file of the program and nothing else:
// wmake has no wildcards, so a file added to app/, tasks/, tools/ or
// launch/ must be added to OBJS too, or ORVO.EXE would miss it. This runs
// everywhere, with or without Open Watcom.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The words of the OBJS macro, continued over lines ending in '&'.
std::set<std::string> makefileObjects(const fs::path& makefile) {
    std::ifstream in(makefile);
    std::set<std::string> objects;
    std::string line;
    bool inObjs = false;
    while (std::getline(in, line)) {
        if (!inObjs) {
            if (line.rfind("OBJS =", 0) != 0)
                continue;
            inObjs = true;
            line = line.substr(6);
        }
        bool continued = !line.empty() && line.find_last_not_of(" \t") != std::string::npos &&
                         line[line.find_last_not_of(" \t")] == '&';
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            if (w != "&")
                objects.insert(w);
        }
        if (!continued)
            break;
    }
    return objects;
}

} // namespace

TEST(Win16Makefile, ListsEveryProgramFile) {
    const fs::path source = ORVO_SOURCE_DIR;
    std::set<std::string> expected;
    for (const char* folder : {"app", "tasks", "tools", "launch"}) {
        for (const auto& entry : fs::directory_iterator(source / folder)) {
            if (entry.path().extension() == ".cpp")
                expected.insert(entry.path().stem().string() + ".obj");
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(makefileObjects(source / "win16build" / "makefile"), expected);
}

TEST(Win16Makefile, ProgramFileNamesAreUniqueAcrossFolders) {
    // The objects of all four folders land in one build folder.
    const fs::path source = ORVO_SOURCE_DIR;
    std::set<std::string> seen;
    for (const char* folder : {"app", "tasks", "tools", "launch"}) {
        for (const auto& entry : fs::directory_iterator(source / folder)) {
            if (entry.path().extension() == ".cpp") {
                EXPECT_TRUE(seen.insert(entry.path().stem().string()).second)
                    << entry.path() << " has the name of a file in another folder";
            }
        }
    }
}
