#include "WalkWatch.h"

#include "WalkInput.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include <sys/prctl.h>

namespace e2e {

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Where the GUI thread stands: its stack, read by gdb (if there is one) into
// the walk's log, so that a hang can be judged after the program has ended.
void printGuiStack()
{
    const QString sCmd = QString("gdb -p %1 -batch -nx -ex 'thread 1' -ex 'bt 40' 2>/dev/null").arg(::getpid());
    FILE* pPipe = ::popen(sCmd.toLocal8Bit().constData(), "r");
    if (!pPipe)
        return;
    char line[1024];
    while (std::fgets(line, sizeof line, pPipe))
        if (line[0] == '#')
            walkOut(QString("WALK   stack: ") + QString::fromLocal8Bit(line).trimmed());
    ::pclose(pPipe);
}

} // namespace

CLoopWatch::CLoopWatch()
{
    // gdb, started by the watch on a hang, may read this process.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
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
    qint64 nSlowBeat = -1; // the beat after which the loop's stack was written
    // The time gdb held the program stopped while it read a stack counts
    // neither as the loop's silence nor as the action's time.
    qint64 nStopped = 0, nStoppedBeat = -1, nStoppedInAction = 0;
    int nStoppedAction = -1;
    while (!m_bStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const qint64 nBeat = m_nBeat;
        if (nBeat != nStoppedBeat) {
            nStoppedBeat = nBeat;
            nStopped = 0;
        }
        if (m_nAction != nStoppedAction) {
            nStoppedAction = m_nAction;
            nStoppedInAction = 0;
        }
        const qint64 nSilent = nowMs() - nBeat - nStopped;
        if (nSilent > SLOW_MS && nSilent <= HANG_MS && nSlowBeat != nBeat) {
            nSlowBeat = nBeat;
            walkOut(QString("WALK   the event loop has been silent for %1 ms during action %2, the GUI thread stands:")
                        .arg(nSilent)
                        .arg(m_nAction.load()));
            const qint64 nStop = nowMs();
            printGuiStack();
            nStopped += nowMs() - nStop;
            nStoppedInAction += nowMs() - nStop;
            continue;
        }
        if (nSilent > HANG_MS) {
            walkOut(QString("WALK FAIL: a hang: the event loop has been silent for %1 ms during action %2")
                        .arg(nSilent)
                        .arg(m_nAction.load()));
            printGuiStack();
            ::_exit(3);
        }
        // The walk itself waits on something that never comes.
        const qint64 nAction = nowMs() - m_nActionStart - nStoppedInAction;
        if (m_nAction >= 0 && nAction > STUCK_MS) {
            walkOut(QString("WALK FAIL: action %1 has not ended after %2 ms").arg(m_nAction.load()).arg(nAction));
            ::_exit(4);
        }
    }
}

} // namespace e2e
