#include "WalkWatch.h"

#include "WalkInput.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace e2e {

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CLoopWatch::CLoopWatch()
{
    beat();
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { beat(); });
    m_timer.start(100);
    m_thread = std::thread([this]() { watch(); });
}

CLoopWatch::~CLoopWatch()
{
    m_bStop = true;
    m_thread.join();
}

void CLoopWatch::setAction(int n)
{
    m_nActionStart = nowMs();
    m_nAction = n;
}

void CLoopWatch::beat()
{
    m_nBeat = nowMs();
}

void CLoopWatch::watch()
{
    while (!m_bStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const qint64 nSilent = nowMs() - m_nBeat;
        if (nSilent > HANG_MS) {
            walkOut(QString("WALK FAIL: a hang: the event loop has been silent for %1 ms during action %2")
                        .arg(nSilent)
                        .arg(m_nAction.load()));
            ::_exit(3);
        }
        // The walk itself waits on something that never comes.
        const qint64 nAction = nowMs() - m_nActionStart;
        if (m_nAction >= 0 && nAction > STUCK_MS) {
            walkOut(QString("WALK FAIL: action %1 has not ended after %2 ms").arg(m_nAction.load()).arg(nAction));
            ::_exit(4);
        }
    }
}

} // namespace e2e
