#pragma once
// Waiting in the device tests that run in a child process: the real
// devices hand their blocks over from a timer of the thread that opened
// them, so this thread's events run while the test waits for a condition,
// never for a fixed time alone.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Runs events until cond holds (true) or nMs pass (false).
inline bool waitFor(const std::function<bool()>& cond, int nMs)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < nMs) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return cond();
}
