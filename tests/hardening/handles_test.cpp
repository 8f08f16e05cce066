// The handle table stays consistent under load: a stale window handle
// never names a new window while other numbers are free, short-lived
// numbers do come round again, and a full table says so instead of
// looping.
#include <gtest/gtest.h>
#include <set>

#include "handles.h"

using win16::HandleKind;
using win16::HandleTable;

TEST(Handles, KeptKindsAreNotGivenOutAgainWhileOthersAreFree) {
    HandleTable table;
    std::set<uint16_t> stale;
    for (HandleKind kind :
         {HandleKind::Window, HandleKind::Menu, HandleKind::Task, HandleKind::Instance})
        for (int i = 0; i < 50; ++i)
            stale.insert(table.allocate(kind));
    for (uint16_t h : stale)
        table.release(h);
    // Round the space several times with short-lived objects.
    std::set<uint16_t> shortLived;
    for (int i = 0; i < 100000; ++i) {
        uint16_t h = table.allocate(i % 2 ? HandleKind::DC : HandleKind::Brush);
        ASSERT_NE(h, 0);
        EXPECT_FALSE(stale.count(h)) << h;
        shortLived.insert(h);
        table.release(h);
    }
    EXPECT_GT(shortLived.size(), 16000u); // the whole space came round
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(stale.count(table.allocate(HandleKind::Window)));
}

TEST(Handles, AFullTableGivesZeroAndRetiredNumbersComeBackLast) {
    HandleTable table;
    std::vector<uint16_t> live;
    for (uint16_t h; (h = table.allocate(HandleKind::Window)) != 0;)
        live.push_back(h);
    EXPECT_EQ(live.size(), 16317u); // 0x0100 to 0xFFF0 in steps of 4
    EXPECT_EQ(table.allocate(HandleKind::Brush), 0);
    // Freed windows: with nothing else free their numbers come back.
    table.release(live[10]);
    table.release(live[20]);
    std::set<uint16_t> again{table.allocate(HandleKind::Window), table.allocate(HandleKind::DC)};
    EXPECT_EQ(again, (std::set<uint16_t>{live[10], live[20]}));
    EXPECT_EQ(table.allocate(HandleKind::Window), 0);
}
