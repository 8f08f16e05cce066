// A desktop file with a number too large for any number type is a bad
// desktop file like any other: one line naming the file, where the number
// is and what is wrong, not an exception of the JSON library.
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
