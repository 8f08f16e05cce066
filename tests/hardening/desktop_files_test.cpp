// Desktop files built to break the loader. A desktop file with a number too large for any number
// type is a bad desktop file like any other: one line naming the file, where the number is and what
// is wrong, not an exception of the JSON library.
#include "desktop/description.h"
#include "hardening_support.h"

using namespace hardening;

TEST(DesktopFiles, ANumberTooLargeIsReportedWithItsPlace) {
    TempFolder folder;
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{\"drives\": {\"C\": \"c\"},\n \"freeMemoryKB\": 1e999}",
         "d.json:2:18: not valid JSON: number overflow parsing '1e999'"},
        {"{\"windows\": [8888888e8888888888888]}",
         "d.json:1:14: not valid JSON: number overflow parsing '8888888e8888888888888'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string message = "(no error)";
        try {
            win16::desktop::parseDescription(c.json, "d.json", folder.path());
        } catch (const win16::desktop::DescriptionError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message);
    }
}

// A desktop of more windows than the handle space can hold for them is a
// bad desktop file, not a desktop that silently lacks some of them.
TEST(DesktopFiles, TooManyWindowsAreABadDesktopFile) {
    TempFolder folder;
    fs::create_directories(folder.path() / "c" / "WINDOWS");
    auto windows = [](int n) {
        std::string json = R"({"drives": {"C": "c"}, "windows": [)";
        for (int i = 0; i < n; ++i)
            json +=
                std::string(i ? "," : "") + R"({"task": "T)" + std::to_string(i % 50) +
                R"(", "title": "W)" + std::to_string(i) +
                R"(", "children": [{"text": "c", "rect": {"x": 0, "y": 0, "width": 9, "height": 9}}]})";
        return json + "]}";
    };
    EXPECT_NO_THROW(win16::desktop::parseDescription(windows(1000), "d.json", folder.path()));
    try {
        win16::desktop::parseDescription(windows(1001), "d.json", folder.path());
        ADD_FAILURE() << "accepted";
    } catch (const win16::desktop::DescriptionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "d.json: windows[1000]: expected at most 2000 windows in all (with popups, "
                  "child windows and programs' windows)");
    }
}

// A long text of the wrong kind is shown cut in the message, and cut
// between characters: a UTF-8 sequence cut in two made the JSON library
// throw while the message was being made.
TEST(DesktopFiles, ALongTextIsCutBetweenCharactersInTheMessage) {
    TempFolder folder;
    std::string text = std::string(36, 'a') + "\xc4\xbe\xc4\xbe\xc4\xbe\xc4\xbe";
    std::string message = "(no error)";
    try {
        win16::desktop::parseDescription("{\"screen\": \"" + text + "\"}", "d.json", folder.path());
    } catch (const win16::desktop::DescriptionError& e) {
        message = e.what();
    }
    // 37 bytes would end inside the first two-byte character: 36 are kept.
    EXPECT_EQ(message,
              "d.json: screen: expected an object, got \"" + std::string(36, 'a') + "...\"");
}
