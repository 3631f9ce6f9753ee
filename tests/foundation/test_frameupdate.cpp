// Repaints gathered per screen frame: a request after a quiet frame paints
// at once, a burst within one frame gives one more paint at its end, and
// nothing is lost: the last request is always followed by a paint.

#include "FrameUpdate.h"
#include "HangLimit.h"

#include "GuiTest.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

TEST(FrameUpdate, GathersABurstIntoOnePaintPerFrame)
{
    QWidget w;
    ASSERT_TRUE(showWidget(&w, QSize(200, 100)));
    flushPaints();
    CFrameUpdate frame(&w);
    const int nFrame = frame.frameMs();
    EXPECT_GE(nFrame, 4);
    EXPECT_LE(nFrame, 33);
    CPaintRecorder paints(&w);

    // Quiet until now: the first request paints in the next event-loop turn.
    QElapsedTimer t;
    t.start();
    frame.request();
    flushPaints();
    EXPECT_EQ(paints.count(), 1);

    // A burst as the analysis and the cursor give while sound runs.
    for (int i = 0; i < 10; ++i) {
        frame.request();
        flushPaints();
    }
    if (t.elapsed() < nFrame - 1) {
        EXPECT_EQ(paints.count(), 1) << "the burst waits for the frame's end";
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&]() {
            flushPaints();
            return paints.count() >= 2;
        },
        HANG_LIMIT_MS));
    const int nAfterBurst = paints.count();
    QTest::qWait(3 * nFrame);
    flushPaints();
    EXPECT_EQ(paints.count(), nAfterBurst) << "nothing left pending";
    // At most one paint per frame over the whole burst.
    EXPECT_LE(nAfterBurst, 2 + int(t.elapsed() / nFrame));

    // After a quiet frame the next request paints at once again.
    frame.request();
    flushPaints();
    EXPECT_EQ(paints.count(), nAfterBurst + 1);
}
