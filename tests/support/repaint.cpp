/*
 * Turns the result of the repaint check into a gtest assertion. A screen that could be compared
 * and differs also gets its pictures written, in a folder named after the running test.
 */
#include <gtest/gtest.h>

#include "support/repaint.h"

#include <filesystem>

#include "user/repaintcheck.h"

namespace orvotest {

namespace {

// Makes a test's name or description usable as one path component: "after minimizing" becomes
// "after-minimizing".
std::string safe(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return s;
}

} // namespace

::testing::AssertionResult screenIsFresh(const std::string& when) {
    win16::user::RepaintCheck check = win16::user::checkFreshRepaint();
    if (check.same())
        return ::testing::AssertionSuccess();
    std::string what = when + ": " + win16::user::describeDifference(check);
    // Without a comparison there are no pictures to write, so the description alone is the
    // message.
    if (!check.compared())
        return ::testing::AssertionFailure() << what;
    // Null when no test is running, hence the fallback name below.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orvo-repaint" /
        safe(t ? std::string(t->test_suite_name()) + "." + t->name() : std::string("test"));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path stem = folder / safe(when);
    std::string error;
    if (win16::user::writeRepaintPictures(check, stem, &error))
        what += " (pictures: " + stem.string() + "-{screen,fresh,diff}.png)";
    else
        what += " (no pictures: " + error + ")";
    return ::testing::AssertionFailure() << what;
}

} // namespace orvotest
