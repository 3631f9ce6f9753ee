#pragma once
// A program clock that a microphone drives, for sound tests that only need
// time to pass: a thread of the test moves the clock (getTickSecs) on in
// steps of 10 ms and pushes each step's sound into the fake microphone. It
// takes the next step only once the test's thread has had a turn at its
// events (the queued notices of the capture, the analysis and the players):
// when a call it posted has run, or when that thread has read the clock
// twice more, as every wait on the clock does between its event turns
// (waitGUI, waitUntil), also inside a slot where the posted call waits.
// So a busy machine slows the test down instead of letting the sound
// outrun the threads that follow it, and a quiet one runs it several times
// faster than real time. The clock stands still while the test's thread
// neither processes events nor reads it. One at a time.

#include "Clock.h"
#include "FakeInputDevice.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

class CMicClock
{
public:
    using Sound = std::function<qint16(qint64)>; // the sample of a frame

    // Created on the test's thread; the clock starts at dStartSecs.
    CMicClock(CFakeInputDevice* pMic, double dStartSecs) : m_pMic(pMic)
    {
        s_dNow = dStartSecs;
        s_pTestThread = QThread::currentThread();
        setTickSecsOverride(&tick);
        m_thread = std::thread([this] { run(); });
    }
    ~CMicClock()
    {
        m_bStop = true;
        m_thread.join();
        setTickSecsOverride(nullptr);
    }
    CMicClock(const CMicClock&) = delete;
    CMicClock& operator=(const CMicClock&) = delete;

    double now() const { return s_dNow.load(); } // not counted as a read
    // From now on every step pushes this sound while the microphone is
    // open (null: none); the frames are numbered from the microphone's opening.
    void setSound(Sound sound)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sound = std::move(sound);
    }

    static constexpr double STEP_SECS = 0.01;

private:
    static double tick()
    {
        if (QThread::currentThread() == s_pTestThread)
            ++s_nTestReads;
        return s_dNow.load();
    }

    void run()
    {
        int nPosted = 0;
        while (!m_bStop) {
            // The step's sound arrives when its time has passed.
            s_dNow = s_dNow + STEP_SECS;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_sound && m_pMic->isOpen() && m_pMic->m_nRate > 0) {
                    m_dOwedFrames += STEP_SECS * m_pMic->m_nRate;
                    const int nFrames = int(m_dOwedFrames);
                    m_dOwedFrames -= nFrames;
                    m_pMic->push(nFrames, m_sound);
                }
            }
            const int n = ++nPosted;
            const int nReads = s_nTestReads;
            QMetaObject::invokeMethod(&m_ack, [this, n] { m_nAcked = n; }, Qt::QueuedConnection);
            while (!m_bStop && m_nAcked < n && s_nTestReads < nReads + 2)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    static inline std::atomic<double> s_dNow{0.0};
    static inline std::atomic<QThread*> s_pTestThread{nullptr};
    static inline std::atomic<int> s_nTestReads{0};

    CFakeInputDevice* m_pMic;
    QObject m_ack; // lives on the test's thread
    std::mutex m_mutex;
    Sound m_sound;
    double m_dOwedFrames = 0.0; // the fraction of a frame not pushed yet
    std::atomic<int> m_nAcked{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
