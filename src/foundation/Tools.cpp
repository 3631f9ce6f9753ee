// The foundation's start-up unit: the program clock and the object whose
// construction runs initTools, so that whatever uses the clock links this
// start-up in.

#include "Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTime>

#include <atomic>
#include <chrono>

// Seed of the random numbers, one per thread like the C library's rand_r.
thread_local unsigned int g_nRandSeed = 1;

namespace {

// The steady clock's reading at start-up; written once before any thread runs.
std::atomic<long long> s_nStartNs{0};
std::atomic<int> s_nTimerMode{0};
std::atomic<TickSecsFn> s_pTickOverride{nullptr};
bool s_bInit = false;

long long steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Tools
{
public:
    Tools() { initTools(); }
};

} // namespace

double getTickSecs()
{
    if (const TickSecsFn fn = s_pTickOverride.load(std::memory_order_acquire))
        return fn();
    const long long nNs = steadyNs() - s_nStartNs.load(std::memory_order_relaxed);
    if (s_nTimerMode.load(std::memory_order_relaxed) == 0)
        return double(nNs) / 1e9;
    // The millisecond mode keeps its coarse resolution but reads the same
    // monotonic clock, so it never jumps with the wall clock.
    return double(nNs / 1000000) / 1e3;
}

void setTickSecsMode(int nMode)
{
    s_nTimerMode.store(nMode, std::memory_order_relaxed);
}

void setTickSecsOverride(TickSecsFn fn)
{
    s_pTickOverride.store(fn, std::memory_order_release);
}

void msleep(int nMs)
{
    if (nMs > 0)
        QThread::msleep(static_cast<unsigned long>(nMs));
}

void waitGUI(double dSecs, bool bExcludeUserInput)
{
    const double dTarget = getTickSecs() + (dSecs > 0 ? dSecs : 0.0);
    const QEventLoop::ProcessEventsFlags flags =
        bExcludeUserInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
    while (getTickSecs() < dTarget) {
        msleep(10);
        QCoreApplication::processEvents(flags);
    }
}

void initTools()
{
    if (s_bInit)
        return;
    s_bInit = true;
    s_nStartNs.store(steadyNs(), std::memory_order_relaxed);
    g_nRandSeed = static_cast<unsigned int>(QTime(0, 0, 0, 0).secsTo(QTime::currentTime()));
}

namespace {
Tools s_tools;
}
