// The transcript of `orvo --script` is written whatever bytes the
// windows' texts hold: a title with accented letters that the program cuts
// inside a UTF-8 sequence (it cuts titles at 60 bytes and to their
// buttons) ended the run with an exception of the JSON library.
#include <sstream>

#include "cli.h"
#include "hardening_support.h"

using namespace hardening;

TEST(Transcripts, TextsCutInsideACharacterAreWritten) {
    TempFolder folder;
    fs::create_directories(folder.path() / "c" / "WINDOWS");
    std::string title = "R\xc3\xa9sum\xc3\xa9 - ";
    for (int i = 0; i < 40; ++i)
        title += "\xc3\xa9";
    writeFile(folder.path() / "desk.json",
              R"({"drives": {"C": "c"}, "windows": [{"task": "A", "title": ")" + title + R"("}]})");
    writeFile(folder.path() / "s.script", "dump\n");
    std::ostringstream out, err;
    int status = orvo::runOrvo({"--desktop", (folder.path() / "desk.json").string(), "--script",
                                (folder.path() / "s.script").string()},
                               out, err);
    EXPECT_EQ(status, 3) << err.str(); // the script ended with the list up
    std::string transcript = out.str();
    EXPECT_NE(transcript.find("\"event\":\"end\""), std::string::npos);
    // The row shows the title's beginning; the byte cut from its
    // character is written as U+FFFD.
    EXPECT_NE(transcript.find("\"text\":\"R\xc3\xa9sum\xc3\xa9 - \xc3\xa9"), std::string::npos);
    EXPECT_NE(transcript.find("\xef\xbf\xbd"), std::string::npos);
}
