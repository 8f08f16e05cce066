// The fresh-repaint check (user/repaintcheck.h) for tests: the screen must
// be what its windows paint from scratch. On a difference the test fails
// with where the pixels differ and writes the two pictures and their
// difference as PNG files into the test's output folder (the system's
// temporary folder, orvo-repaint/<test>), named in the message.
#pragma once

#include <gtest/gtest.h>
#include <string>

namespace orvotest {

// A gtest assertion: EXPECT_TRUE(screenIsFresh("after minimizing")).
// The screen must be settled (no window waiting to be painted).
::testing::AssertionResult screenIsFresh(const std::string& when);

} // namespace orvotest
