#pragma once
// Waiting in sound tests: the events of this thread (queued signals of the
// player and synthesis threads) are processed while the test waits for a
// condition, never for a fixed time alone.

#include "Clock.h"
#include "HangLimit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Processes events until cond holds (true) or nMs pass (false). Reads the
// program clock in every turn, as a clock driven by the test waits for.
inline bool waitUntil(const std::function<bool()>& cond, int nMs = HANG_LIMIT_MS)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        getTickSecs();
        if (timer.elapsed() > nMs)
            return false;
        QCoreApplication::processEvents();
        msleep(2);
    }
    return true;
}

// Processes events until dSecs have passed on the program clock (one that
// the test moves on; false after nMs of real time).
inline bool passClock(double dSecs, int nMs = HANG_LIMIT_MS)
{
    const double dEnd = getTickSecs() + dSecs;
    return waitUntil([dEnd] { return getTickSecs() >= dEnd; }, nMs);
}

// Processes events for nMs.
inline void pump(int nMs)
{
    waitUntil([] { return false; }, nMs);
}
