// Nothing is written outside the script's folder: a screenshot named below
// it that leads out through a link (a folder link, a link at the file
// itself, a dangling one) is refused as a bad script, and the place it
// leads to stays as it was.
#include <sstream>

#include "cli.h"
#include "hardening_support.h"

using namespace hardening;

TEST(ScriptsNeverLeave, AScreenshotThroughALinkOutIsRefused) {
    TempFolder folder;
    fs::path run = folder.path() / "run";
    fs::path outside = folder.path() / "outside";
    fs::create_directories(run / "c" / "WINDOWS");
    fs::create_directories(run / "inside");
    writeFile(outside / "victim.png", "keep me");
    writeFile(run / "desk.json", R"({"drives": {"C": "c"}, "windows": []})");
    fs::create_directory_symlink(outside, run / "shots");
    fs::create_symlink(outside / "victim.png", run / "link.png");
    fs::create_symlink(outside / "new.png", run / "dangling.png");
    fs::create_directory_symlink(run / "inside", run / "in");

    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {
        {"shots/x.png", true},      {"shots/victim.png", true}, {"link.png", true},
        {"dangling.png", true},     {"ok.png", false},          {"in/ok.png", false},
        {"inside/deep.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeRecord before = recordTree(outside);
        writeFile(run / "s.script", std::string("screenshot ") + c.name + "\n");
        std::ostringstream out, err;
        int status = orvo::runOrvo(
            {"--desktop", (run / "desk.json").string(), "--script", (run / "s.script").string()},
            out, err);
        EXPECT_TRUE(recordTree(outside) == before) << "written outside";
        if (c.refused) {
            EXPECT_EQ(status, 2);
            EXPECT_NE(err.str().find("s.script:1: "), std::string::npos) << err.str();
        } else {
            EXPECT_NE(status, 2) << err.str();
            EXPECT_TRUE(fs::exists(fs::weakly_canonical(run / c.name)));
        }
    }
}
