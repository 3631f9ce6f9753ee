// The automatic-play clock and the timed-notice queue that the MIDI player
// and the re-synthesiser share: positions from start, speed and loop, whole
// units for wave indices, the delays, and notices in due order.
#include "AutoPlayClock.h"
#include "NumTools.h"
#include "TimedNoticeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Drives the clock and the queue with hand-picked times instead of real time, so the expected
// results can be worked out on paper. The clock is started with a position, a speed and a start
// time, is then given its loop, and is asked for positions at chosen times. The queue is filled
// with notices that fall due later than they were made, and takeDue empties it as the time passed
// in rises.
TEST(AutoPlayClock, PositionFromStartSpeedAndLoop)
{
    // Unlooped, the position is start + speed * (now - 10), as in 2 + 1.5 * 2 = 5. With the loop
    // from 1 to 4, now = 40 gives 32, which wraps to 1 + (31 mod 3) = 2; a position of 0.5, below
    // the loop, wraps up to 3.5.
    const struct
    {
        const char* szCase;
        double dStart, dSpeed, dLoopStart, dLoopEnd, dNow, dPos;
    } cases[] = {
        {"at the start time", 2.0, 1.5, 0.0, -1.0, 10.0, 2.0},
        {"after it", 2.0, 1.5, 0.0, -1.0, 12.0, 5.0},
        {"before it: the start", 2.0, 1.5, 0.0, -1.0, 9.0, 2.0},
        {"within the loop", 2.0, 1.0, 1.0, 4.0, 11.5, 3.5},
        {"wrapped once", 2.0, 1.0, 1.0, 4.0, 12.5, 1.5},
        {"wrapped many times", 2.0, 1.0, 1.0, 4.0, 40.0, 2.0},
        {"a position before the loop is wrapped into it", 0.0, 1.0, 1.0, 4.0, 10.5, 3.5},
        {"no loop when the end is not above the start", 2.0, 1.0, 4.0, 4.0, 20.0, 12.0},
    };
    for (const auto& c : cases) {
        CAutoPlayClock clock;
        clock.start(c.dStart, c.dSpeed, 10.0, false);
        clock.setLoop(c.dLoopStart, c.dLoopEnd);
        EXPECT_DOUBLE_EQ(clock.getPos(c.dNow), c.dPos) << c.szCase;
    }
}

// Wave indices: the advance rounds to whole samples, and the loop wraps as
// integer arithmetic would.
TEST(AutoPlayClock, WholeUnitsWrapLikeIntegers)
{
    const int nRate = 22050;
    const int64_t nStart = 1000, nLo = 500, nHi = 30001;
    CAutoPlayClock clock;
    clock.start(double(nStart), 0.73 * nRate, 3.0, true);
    clock.setLoop(double(nLo), double(nHi));
    for (int i = 0; i < 2000; ++i) {
        const double dNow = 3.0 + i * 0.01237;
        int64_t nPos = nStart + RND64((dNow - 3.0) * (0.73 * nRate));
        nPos = std::max(nPos, nStart);
        // The loop end is exclusive: 30001 becomes 500. Adding the length before the second %
        // keeps the remainder from being negative.
        nPos = nLo + ((nPos - nLo) % (nHi - nLo) + (nHi - nLo)) % (nHi - nLo);
        ASSERT_EQ(clock.getPos(dNow), double(nPos)) << i;
    }
}

TEST(AutoPlayClock, StatesAndNoticesComeTheirDelaysLater)
{
    CAutoPlayClock clock;
    EXPECT_EQ(clock.getStateDue(5.0), 5.0);
    clock.setDelays(0.25, 0.5);
    EXPECT_EQ(clock.getStateDue(5.0), 5.25);
    EXPECT_EQ(clock.getNoticeDue(5.0), 5.5);
}

TEST(TimedNoticeQueue, NoticesLeaveInOrderOnceDue)
{
    CTimedNoticeQueue q;
    EXPECT_EQ(q.getLastPos(), -1.0);
    EXPECT_TRUE(q.isPosIntervalOver(0.0, 0.0));
    q.addPos(1.0, 1.5, 10.0);
    q.addPos(1.1, 1.6, 11.0);
    q.addFinished(1.6);
    EXPECT_EQ(q.getLastPos(), 11.0);
    // The spacing counts from the first time given to addPos, not from its due time: 1.15 - 1.1 is
    // below 0.1, 1.25 - 1.1 is above it.
    EXPECT_FALSE(q.isPosIntervalOver(1.15, 0.1));
    EXPECT_TRUE(q.isPosIntervalOver(1.25, 0.1));

    std::vector<CTimedNotice> vDue;
    q.takeDue(1.4, vDue);
    EXPECT_TRUE(vDue.empty());
    q.takeDue(1.5, vDue);
    ASSERT_EQ(vDue.size(), 1u);
    EXPECT_EQ(vDue[0].m_dPos, 10.0);
    // takeDue appends, so the notice taken at 1.5 stays at index 0. The two due at 1.6 leave in
    // the order they were added.
    q.takeDue(2.0, vDue);
    ASSERT_EQ(vDue.size(), 3u);
    EXPECT_EQ(vDue[1].m_nKind, CTimedNotice::POS);
    EXPECT_EQ(vDue[1].m_dPos, 11.0);
    EXPECT_EQ(vDue[2].m_nKind, CTimedNotice::FINISHED);
    EXPECT_TRUE(q.isEmpty());

    q.addPos(3.0, 3.5, 12.0);
    q.clearNotices();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.getLastPos(), 12.0); // clearing keeps the spacing
    q.forgetLastPos();
    EXPECT_EQ(q.getLastPos(), -1.0);
    EXPECT_TRUE(q.isPosIntervalOver(0.0, 0.0));
}
