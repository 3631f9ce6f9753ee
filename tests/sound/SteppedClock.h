#pragma once
// A program clock that a thread of the test moves on, for sound tests that
// only need time to pass. Each step advances getTickSecs by a fixed amount,
// then does the step's work (pushing the step's sound into a fake
// microphone, say), and the next step follows only once
// - the test's thread has had a turn at its events (the queued notices of
//   the capture, the analysis and the players): a call it posted has run,
//   or that thread has read the clock twice more, as every wait on the
//   clock does between its event turns (waitGUI, waitUntil), also inside a
//   slot where the posted call waits behind the slot;
// - and the test's settle condition holds (the output has taken the new
//   time and the synthesiser has filled its buffer again, say).
// So a busy machine slows the test down instead of letting the clock
// outrun the threads that follow it, and a quiet one runs it faster than
// real time. The clock stands still while the test's thread neither
// processes events nor reads it. One at a time.

#include "Clock.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

class CSteppedClock
{
public:
    // Created on the test's thread; the clock starts at dStartSecs.
    explicit CSteppedClock(double dStartSecs, double dStepSecs = 0.01)
        : m_dStart(dStartSecs)
        , m_dStep(dStepSecs)
    {
        s_dNow = dStartSecs;
        s_pTestThread = QThread::currentThread();
        setTickSecsOverride(&tick);
        m_thread = std::thread([this] { run(); });
    }
    ~CSteppedClock()
    {
        m_bStop = true;
        m_thread.join();
        setTickSecsOverride(nullptr);
    }
    CSteppedClock(const CSteppedClock&) = delete;
    CSteppedClock& operator=(const CSteppedClock&) = delete;

    double now() const { return s_dNow.load(); } // not counted as a read
    double step() const { return m_dStep; }
    // Runs on the clock's thread after each advance (null: nothing).
    void setStepWork(std::function<void()> fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work = std::move(fn);
    }
    // Polled on the clock's thread before the next step (null: always).
    void setSettled(std::function<bool()> fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settled = std::move(fn);
    }

private:
    static double tick()
    {
        if (QThread::currentThread() == s_pTestThread)
            ++s_nTestReads;
        return s_dNow.load();
    }

    bool settled()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_settled || m_settled();
    }

    void run()
    {
        int nPosted = 0;
        while (!m_bStop) {
            // Counted in whole steps: the same times in every run.
            s_dNow = m_dStart + (nPosted + 1) * m_dStep;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_work)
                    m_work();
            }
            const int n = ++nPosted;
            const int nReads = s_nTestReads;
            QMetaObject::invokeMethod(
                &m_ack, [this, n] { m_nAcked = n; }, Qt::QueuedConnection);
            while (!m_bStop && ((m_nAcked < n && s_nTestReads < nReads + 2) || !settled()))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    static inline std::atomic<double> s_dNow{0.0};
    static inline std::atomic<QThread*> s_pTestThread{nullptr};
    static inline std::atomic<int> s_nTestReads{0};

    const double m_dStart, m_dStep;
    QObject m_ack; // lives on the test's thread
    std::mutex m_mutex;
    std::function<void()> m_work;
    std::function<bool()> m_settled;
    std::atomic<int> m_nAcked{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
