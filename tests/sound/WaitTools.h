#pragma once
// Waiting in sound tests: the events of this thread (queued signals of the
// player and synthesis threads) are processed while the test waits for a
// condition, never for a fixed time alone.

#include "Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Processes events until cond holds (true) or nMs pass (false). Reads the
// program clock in every turn, as a clock driven by the test waits for.
inline bool waitUntil(const std::function<bool()>& cond, int nMs = 3000)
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

// Processes events for nMs.
inline void pump(int nMs)
{
    waitUntil([] { return false; }, nMs);
}
