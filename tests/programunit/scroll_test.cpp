// How the four scroll codes move the task list's first row.
#include <gtest/gtest.h>

#include <vector>

#include "helpers.h"

namespace {

// Applies the codes in turn from row 0 and collects the rows.
std::vector<short> run(short tasks, std::vector<UINT> codes, short start = 0) {
    std::vector<short> rows;
    short top = start;
    for (UINT code : codes) {
        BOOL applied = FALSE;
        EXPECT_TRUE(ScrollTopRow(code, tasks, &top, &applied));
        rows.push_back(top);
    }
    return rows;
}

TEST(Scroll, SevenTasks) {
    EXPECT_EQ(run(7, {SB_LINEDOWN, SB_LINEDOWN}), (std::vector<short>{1, 1}));
    EXPECT_EQ(run(7, {SB_PAGEDOWN}), (std::vector<short>{1}));
    EXPECT_EQ(run(7, {SB_LINEUP}, 1), (std::vector<short>{0}));
}

TEST(Scroll, TwentyTasks) {
    EXPECT_EQ(run(20, {SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN}),
              (std::vector<short>{6, 12, 14, 14}));
    EXPECT_EQ(run(20, {SB_PAGEUP, SB_PAGEUP}, 14), (std::vector<short>{8, 0}));
}

TEST(Scroll, TwelveTasksPageDownGivesTheLastFullPage) {
    EXPECT_EQ(run(12, {SB_PAGEDOWN, SB_PAGEDOWN}), (std::vector<short>{6, 6}));
}

TEST(Scroll, PageUpBelowTwelveGoesToTheTop) {
    for (short start = 1; start <= 11; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(run(40, {SB_PAGEUP}, start), (std::vector<short>{0}));
    }
    EXPECT_EQ(run(40, {SB_PAGEUP}, 12), (std::vector<short>{6}));
}

struct Case {
    short tasks;
    short top;
    UINT code;
    short newTop;
    BOOL applied;
};

TEST(Scroll, RulesAndWhetherTheyApply) {
    const Case cases[] = {
        {20, 0, SB_LINEUP, 0, FALSE},     // already at the top
        {20, 14, SB_LINEDOWN, 14, FALSE}, // at the end
        {20, 14, SB_LINEUP, 13, TRUE},
        {20, 0, SB_PAGEUP, 0, FALSE},
        // The page-down fallback applies even when the row stays the same.
        {20, 14, SB_PAGEDOWN, 14, TRUE},
        {20, 8, SB_PAGEDOWN, 14, TRUE}, // 8 + 12 <= 20 gives 14 as well
        {20, 9, SB_PAGEDOWN, 14, TRUE},
        {40, 28, SB_PAGEDOWN, 34, TRUE},
        {40, 34, SB_LINEDOWN, 34, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.tasks << " tasks, row " << c.top << ", code " << c.code);
        short top = c.top;
        BOOL applied = !c.applied;
        EXPECT_TRUE(ScrollTopRow(c.code, c.tasks, &top, &applied));
        EXPECT_EQ(top, c.newTop);
        EXPECT_EQ(applied, c.applied);
    }
}

TEST(Scroll, OtherCodesChangeNothing) {
    const UINT codes[] = {SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL, 99};
    for (UINT code : codes) {
        SCOPED_TRACE(code);
        short top = 5;
        BOOL applied = TRUE;
        EXPECT_FALSE(ScrollTopRow(code, 20, &top, &applied));
        EXPECT_EQ(top, 5);
        EXPECT_FALSE(applied);
    }
}

// With one page only, a scroll request leaves the first row at 0: page
// down must not move it before the table's start.
TEST(Scroll, OnePageNeverMoves) {
    for (short tasks = 0; tasks <= TASK_ROWS; ++tasks) {
        SCOPED_TRACE(tasks);
        EXPECT_EQ(run(tasks, {SB_PAGEDOWN, SB_LINEDOWN, SB_PAGEUP, SB_LINEUP}),
                  (std::vector<short>{0, 0, 0, 0}));
    }
}

// Whatever the sequence, the row stays within 0 .. taskCount - 6.
TEST(Scroll, StaysWithinTheTable) {
    const UINT codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
    for (short tasks = 7; tasks <= 40; ++tasks) {
        short top = 0;
        unsigned seed = unsigned(tasks);
        for (int step = 0; step < 200; ++step) {
            seed = seed * 1103515245u + 12345u;
            BOOL applied;
            ScrollTopRow(codes[(seed >> 16) % 4], tasks, &top, &applied);
            ASSERT_GE(top, 0);
            ASSERT_LE(top, tasks - TASK_ROWS);
        }
    }
}

} // namespace
