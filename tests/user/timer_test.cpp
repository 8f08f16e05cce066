// Timers on the simulated clock: WM_TIMER as Windows 3.1 makes it (one a
// timer however much time passed, after posted messages and painting), a
// timer procedure, replacing and killing timers, and the system's own.
#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "user/internal.h"
#include "user/state.h"
#include "user/timer.h"

using namespace orvotest;
using win16::user::userState;

namespace {

std::vector<UINT> timerIds(Sandbox& box, HWND h) {
    std::vector<UINT> ids;
    for (const MSG& m : box.received(h))
        if (m.message == WM_TIMER)
            ids.push_back(UINT(m.wParam));
    return ids;
}

void advance(Sandbox& box, DWORD ms) {
    userState().clock += ms;
    box.settle();
}

class TimerTest : public ::testing::Test {
  protected:
    TimerTest() {
        box.boot();
        app = box.addWindow("CLOCK", AppWindow{"Clock"});
        box.settle();
    }
    Sandbox box;
    HWND app = 0;
};

TEST_F(TimerTest, ComesDueOncePerPeriodAndCoalescesMissedPeriods) {
    {
        win16::kernel::TaskScope scope(box.appTask("CLOCK"));
        EXPECT_EQ(SetTimer(app, 7, 100, nullptr), 7u);
    }
    EXPECT_EQ(win16::user::nextTimerDue(), userState().clock + 100);
    advance(box, 99);
    EXPECT_TRUE(timerIds(box, app).empty());
    advance(box, 1);
    EXPECT_EQ(timerIds(box, app), (std::vector<UINT>{7}));
    // Three and a half periods at once still give one WM_TIMER, and the
    // next is due at the next boundary.
    DWORD start = userState().clock;
    advance(box, 350);
    EXPECT_EQ(timerIds(box, app).size(), 2u);
    EXPECT_EQ(win16::user::nextTimerDue(), start + 400);
}

TEST_F(TimerTest, SettingAgainRestartsAndKillingStops) {
    win16::kernel::TaskScope scope(box.appTask("CLOCK"));
    SetTimer(app, 1, 100, nullptr);
    userState().clock += 80;
    SetTimer(app, 1, 100, nullptr); // restarted: due 100 ms from now
    EXPECT_EQ(win16::user::nextTimerDue(), userState().clock + 100);
    EXPECT_TRUE(KillTimer(app, 1));
    EXPECT_FALSE(KillTimer(app, 1));
    EXPECT_FALSE(win16::user::nextTimerDue());
}

TEST_F(TimerTest, GoesWithItsWindowAndItsTask) {
    {
        win16::kernel::TaskScope scope(box.appTask("CLOCK"));
        SetTimer(app, 1, 100, nullptr);
        DestroyWindow(app);
    }
    EXPECT_FALSE(win16::user::nextTimerDue());
    HWND other = box.addWindow("NOTEPAD", AppWindow{"Notepad"});
    win16::kernel::Task* t = win16::kernel::task(box.appTask("NOTEPAD"));
    {
        win16::kernel::TaskScope scope(*t);
        SetTimer(other, 1, 100, nullptr);
        SetTimer(0, 0, 100, nullptr);
    }
    win16::kernel::endTask(*t, 0);
    EXPECT_FALSE(win16::user::nextTimerDue());
}

TEST_F(TimerTest, ComesAfterPostedMessagesAndPainting) {
    win16::kernel::TaskScope scope(box.appTask("CLOCK"));
    SetTimer(app, 3, 10, nullptr);
    userState().clock += 10;
    PostMessage(app, WM_USER, 0, 0);
    InvalidateRect(app, nullptr, TRUE);
    MSG m;
    std::vector<UINT> order;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

std::vector<std::pair<UINT, DWORD>> procCalls;
void CALLBACK timerProc(HWND hwnd, UINT msg, UINT id, DWORD time) {
    EXPECT_EQ(hwnd, HWND(0));
    EXPECT_EQ(msg, UINT(WM_TIMER));
    procCalls.emplace_back(id, time);
}

TEST_F(TimerTest, ATimerWithoutAWindowGetsANumberAndRunsItsProcedure) {
    procCalls.clear();
    win16::kernel::TaskScope scope(box.appTask("CLOCK"));
    UINT a = SetTimer(0, 99, 50, timerProc);
    UINT b = SetTimer(0, 99, 50, timerProc);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b); // the id asked for is not used without a window
    KillTimer(0, b);
    userState().clock += 60;
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
    DispatchMessage(&m);
    ASSERT_EQ(procCalls.size(), 1u);
    EXPECT_EQ(procCalls[0], std::make_pair(a, userState().clock));
    EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
}

TEST_F(TimerTest, SystemTimersRunThemselvesAndMayKillThemselves) {
    int runs = 0;
    UINT number = 0;
    number = win16::user::setSystemTimer(530, [&] {
        if (++runs == 2)
            win16::user::killSystemTimer(number);
    });
    EXPECT_FALSE(win16::user::runSystemTimers());
    userState().clock += 530 * 3; // three periods at once: one run
    EXPECT_TRUE(win16::user::runSystemTimers());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(win16::user::nextTimerDue(), userState().clock + 530);
    userState().clock += 530;
    box.settle();
    MSG m;
    PeekMessage(&m, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD); // a task looking runs them
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(win16::user::nextTimerDue());
    // A system timer is never a message.
    EXPECT_TRUE(timerIds(box, app).empty());
}

} // namespace
