#pragma once
// CLoopKeepUp: whether the GUI thread's event loop keeps up while sound runs,
// for the measuring tool. Made and read on the GUI thread.

#include "Clock.h"
#include "Kernel.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace measure {

// The calling thread's nanoseconds on a processor and waiting in the run
// queue (schedstat of proc(5)).
inline std::pair<double, double> threadSchedMs()
{
    QFile f("/proc/thread-self/schedstat");
    if (!f.open(QIODevice::ReadOnly))
        return {0.0, 0.0};
    const QList<QByteArray> v = f.readAll().simplified().split(' ');
    if (v.size() < 2)
        return {0.0, 0.0};
    return {v[0].toDouble() / 1e6, v[1].toDouble() / 1e6};
}

// How the GUI thread's event loop keeps up while sound runs: a 100-ms timer
// of the loop (as a watchdog's beat), the largest gaps between its turns;
// the play cursor's updates received, and how far the cursor falls behind
// the clock (updates queued faster than the loop handles them pile up).
class CLoopKeepUp
{
public:
    CLoopKeepUp()
    {
        m_con = QObject::connect(g_pKernel, &CKernel::si_playCursorUpdate, [this](double) { ++m_nCursor; });
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { beat(); });
        m_dStart = m_dLast = getTickSecs();
        m_dCursor0 = g_pKernel->getPlayCursor();
        m_sched = threadSchedMs();
        m_timer.start(100);
    }
    ~CLoopKeepUp() { QObject::disconnect(m_con); }
    CLoopKeepUp(const CLoopKeepUp&) = delete;
    CLoopKeepUp& operator=(const CLoopKeepUp&) = delete;

    QString line() const
    {
        std::vector<double> v = m_vGaps;
        std::sort(v.begin(), v.end());
        const double dSecs = std::max(1e-3, m_dLast - m_dStart);
        auto at = [&v](double q) { return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * v.size()))]; };
        // The five longest gaps: seconds into the measure and length in ms.
        // With each: the ms the GUI thread ran and waited for a processor in it.
        std::vector<std::pair<double, size_t>> vLong;
        for (size_t i = 0; i < m_vGaps.size(); ++i)
            vLong.push_back({m_vGaps[i], i});
        std::sort(vLong.rbegin(), vLong.rend());
        QStringList longest;
        for (size_t k = 0; k < vLong.size() && k < 5; ++k) {
            const size_t i = vLong[k].second;
            longest << QString("%1s:%2ms(ran%3,waited%4)")
                           .arg(m_vGapEnds[i], 0, 'f', 1)
                           .arg(1000.0 * m_vGaps[i], 0, 'f', 0)
                           .arg(m_vRun[i], 0, 'f', 0)
                           .arg(m_vWait[i], 0, 'f', 0);
        }
        double dRun = 0.0, dWait = 0.0;
        for (size_t i = 0; i < m_vRun.size(); ++i) {
            dRun += m_vRun[i];
            dWait += m_vWait[i];
        }
        return QString("loop timer_100ms_late_ms_p50=%1 p99=%2 max=%3 late_over_1s=%4 cursor_updates_per_s=%5 "
                       "cursor_behind_clock_growth_s=%6 longest_gaps=%7 gui_ran_percent=%8 gui_waited_percent=%9")
            .arg(1000.0 * (at(0.5) - 0.1), 0, 'f', 1)
            .arg(1000.0 * (at(0.99) - 0.1), 0, 'f', 1)
            .arg(1000.0 * ((v.empty() ? 0.1 : v.back()) - 0.1), 0, 'f', 1)
            .arg(std::count_if(v.begin(), v.end(), [](double d) { return d > 1.1; }))
            .arg(m_nCursor / dSecs, 0, 'f', 1)
            .arg(m_dBehindMax - m_dBehindMin, 0, 'f', 2)
            .arg(longest.join(','))
            .arg(100.0 * dRun / 1000.0 / dSecs, 0, 'f', 1)
            .arg(100.0 * dWait / 1000.0 / dSecs, 0, 'f', 1);
    }

private:
    void beat()
    {
        const double dNow = getTickSecs();
        m_vGaps.push_back(dNow - m_dLast);
        m_vGapEnds.push_back(dNow - m_dStart);
        // Of the gap: how long the GUI thread ran, and how long it was ready
        // but waited for a processor.
        const std::pair<double, double> sched = threadSchedMs();
        m_vRun.push_back(sched.first - m_sched.first);
        m_vWait.push_back(sched.second - m_sched.second);
        m_sched = sched;
        m_dLast = dNow;
        // The cursor behind the clock by a constant (the output's latency) is
        // fine; by more and more, its updates pile up.
        if (g_pKernel->getSoundState() != CKernel::SOUND_OFF) {
            const double dBehind = (dNow - m_dStart) - (g_pKernel->getPlayCursor() - m_dCursor0);
            m_dBehindMax = std::max(m_dBehindMax, dBehind);
            m_dBehindMin = std::min(m_dBehindMin, dBehind);
        }
    }

    QTimer m_timer;
    QMetaObject::Connection m_con;
    std::vector<double> m_vGaps, m_vGapEnds, m_vRun, m_vWait;
    std::pair<double, double> m_sched;
    double m_dStart = 0.0, m_dLast = 0.0, m_dCursor0 = 0.0;
    double m_dBehindMax = -1e9, m_dBehindMin = 1e9;
    long long m_nCursor = 0;
};

} // namespace measure
