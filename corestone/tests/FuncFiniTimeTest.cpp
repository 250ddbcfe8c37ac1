/*
 * Tests the elapsed-time check on a hand-set clock, so exact boundaries are reached without
 * waiting; the last test stays outside the fixture and uses the tick source then installed.
 */
#include "corestone/services/FuncFiniTime.h"

#include <gtest/gtest.h>

using misc::CFuncFiniTime;

namespace {

quint64 fakeNow = 0;
quint64 fakeClock()
{
    return fakeNow;
}

class FuncFiniTime : public ::testing::Test {
protected:
    // The tick source is static, so the previous one is put back afterwards, or later tests would
    // read the fake clock.
    void SetUp() override { m_previous = CFuncFiniTime::SetTickSourceForTesting(fakeClock); }
    void TearDown() override { CFuncFiniTime::SetTickSourceForTesting(m_previous); }
    CFuncFiniTime::TickSource m_previous = nullptr;
};

} // namespace

TEST_F(FuncFiniTime, ElapsesOneSecondEarly)
{
    // Past the 32-bit range, where a 32-bit tick counter would have wrapped.
    const quint64 start = 0x1'0000'0000ull + 5000;
    fakeNow = start;
    const CFuncFiniTime timer; // starts now
    EXPECT_EQ(timer.GetStart(), start);
    // Less than a second must remain: 599000 of 600000 leaves exactly 1000 and fails, 599001
    // passes. With no time gone, even a zero timeout has not elapsed.
    const struct {
        quint64 after;
        quint64 timeout;
        bool elapsed;
    } cases[] = {
        {598000, 600000, false}, {599000, 600000, false}, {599001, 600000, true},
        {600000, 600000, true},  {0, 600000, false},      {1000, 1000, true},
        {0, 1000, false},        {1, 500, true},          {0, 0, false},
    };
    for (const auto& c : cases) {
        fakeNow = start + c.after;
        EXPECT_EQ(timer.IsElapse(c.timeout), c.elapsed) << c.after << " ms of " << c.timeout;
    }
}

TEST_F(FuncFiniTime, NeverElapsedBeforeItsStart)
{
    fakeNow = 10'000'000;
    // Starts 5000 ms ahead of the clock, where an unsigned now minus start would wrap to a huge
    // value.
    const CFuncFiniTime timer(fakeNow + 5000);
    EXPECT_FALSE(timer.IsElapse(1000));
    fakeNow += 10'000;
    EXPECT_TRUE(timer.IsElapse(1000));
}

TEST(FuncFiniTimeClock, SystemClockMovesForward)
{
    const quint64 first = CFuncFiniTime::GetTickCount();
    const CFuncFiniTime timer;
    EXPECT_GE(timer.GetStart(), first);
    EXPECT_FALSE(timer.IsElapse(600000));
    EXPECT_GE(CFuncFiniTime::GetTickCount(), timer.GetStart());
}
