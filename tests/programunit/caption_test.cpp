// The task list's status caption: resources, free kilobytes, and the date
// and time up to the seconds.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "helpers.h"

namespace {

// Checks the text that FormatStatusCaption builds, by running it through a helper that hands the
// result back as a string. Time values are filled in field by field, with a full year, a month
// counted from 0 and a weekday counted from Sunday as 0. Nothing normalises them, so a test can
// pass a weekday that does not match its date, or values out of range.
std::tm makeTime(int year, int mon, int mday, int wday, int hour, int min, int sec) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = mon;
    t.tm_mday = mday;
    t.tm_wday = wday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    return t;
}

std::string caption(UINT resources, DWORD freeBytes, const std::tm* t, int size = CAPTION_SIZE) {
    // The extra eight bytes stay behind the largest size in use, so even a full-size caption has
    // guard bytes after it. With a smaller size, the guard starts at that index.
    char buffer[CAPTION_SIZE + 8];
    std::memset(buffer, '#', sizeof buffer);
    FormatStatusCaption(buffer, size, resources, freeBytes, t);
    for (int i = size; i < int(sizeof buffer); ++i)
        EXPECT_EQ(buffer[i], '#') << "written past the buffer at " << i;
    return buffer;
}

struct Case {
    UINT resources;
    DWORD freeBytes;
    std::tm time;
    const char* expected;
};

TEST(StatusCaption, Formats) {
    const Case cases[] = {
        {72, 14336u * 1024, makeTime(2000, 0, 3, 1, 9, 5, 7), "72% - 14336k - Mon Jan 03 09:05:07"},
        {100, 40960u * 1024, makeTime(1993, 11, 31, 5, 23, 59, 59),
         "100% - 40960k - Fri Dec 31 23:59:59"},
        {0, 131072u * 1024, makeTime(1992, 5, 1, 0, 0, 0, 0), "0% - 131072k - Sun Jun 01 00:00:00"},
        // Whole kilobytes: the rest is dropped, not rounded.
        {5, 1023, makeTime(1992, 1, 29, 6, 12, 30, 1), "5% - 0k - Sat Feb 29 12:30:01"},
        {5, 2047, makeTime(1992, 1, 29, 6, 12, 30, 1), "5% - 1k - Sat Feb 29 12:30:01"},
        // The largest amount, written in full.
        {5, 0xFFFFFFFFu, makeTime(1992, 2, 9, 2, 1, 2, 3), "5% - 4194303k - Tue Mar 09 01:02:03"},
        // A year of five digits changes nothing shown.
        {50, 0, makeTime(12345, 6, 14, 3, 1, 2, 3), "50% - 0k - Wed Jul 14 01:02:03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(caption(c.resources, c.freeBytes, &c.time), c.expected);
    }
}

TEST(StatusCaption, EveryMonthAndWeekdayName) {
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int m = 0; m < 12; ++m) {
        // Twelve months taken modulo 7 reach each weekday at least once; the weekday need not be
        // the date's real one.
        std::tm t = makeTime(1992, m, 10, m % 7, 8, 9, 10);
        std::string expected =
            std::string("1% - 1k - ") + days[m % 7] + " " + months[m] + " 10 08:09:10";
        EXPECT_EQ(caption(1, 1024, &t), expected);
    }
}

TEST(StatusCaption, FieldsOutOfRangeStayInTheBuffer) {
    // Month 12 is one past December and weekday -1 is before Sunday, so both names must come out
    // as question marks.
    std::tm t = makeTime(1992, 12, 99, -1, 2147483647, -2147483647, 99);
    std::string text = caption(65535, 0xFFFFFFFFu, &t);
    EXPECT_EQ(text.substr(0, 20), "65535% - 4194303k - ");
    EXPECT_EQ(text.substr(20, 8), "??? ??? ");
    // After the 20-character prefix come 8 for the two names, 3 for the day and its blank, and 8
    // for the time.
    EXPECT_EQ(text.size(), 20u + 19u);
}

TEST(StatusCaption, WithoutTimeEndsAfterTheMemory) {
    EXPECT_EQ(caption(72, 14336u * 1024, nullptr), "72% - 14336k - ");
}

TEST(StatusCaption, SmallBufferIsCut) {
    std::tm t = makeTime(2000, 0, 3, 1, 9, 5, 7);
    // Size 8 counts the NUL, which leaves seven characters of text.
    EXPECT_EQ(caption(72, 14336u * 1024, &t, 8), "72% - 1");
}

} // namespace
