#pragma once
// CPitchCapture: the pitch-analysis thread. At a fixed rate (100 a second in
// the program) it waits until the running capture has advanced far enough,
// copies the newest window, analyses it with its own CPitchRecog, queues the
// results and signals. A thread held up by a busy machine analyses the steps
// it missed from their own windows while they lie within half of what the
// capture keeps to read back. Held up for longer (a stopped process, a
// suspended machine), or held up again before its read so that a missed
// step's window is gone, it goes on at the newest window: the steps it
// skipped are delivered silent, as steps without singing are, so that no
// pitch is made up for them, and one warning on the log counts them.
//
// Threads: startAnalyse, stop and readSamples belong to the owner's thread
// (the GUI thread); the analysis thread sleeps on the capture's condition
// until a block arrives or its next step is due, and owns its recogniser and
// window. A recursive mutex guards the queue; the stop flag is atomic.
// si_newData is emitted on the analysis thread after the queue is unlocked;
// connect it queued (the default across threads).

#include "PitchCaptureSample.h"

#include <QRecursiveMutex>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

class CSoundCapture;

class CPitchCapture : public QThread
{
    Q_OBJECT
public:
    CPitchCapture();
    ~CPitchCapture() override; // stops the thread

    // Stops a running analysis, then starts a new one over the capture (not
    // owned; it must stay capturing in mono until stop). Step 0 is the first
    // analysis of the run. False, without starting, when the capture does not
    // capture.
    bool startAnalyse(CSoundCapture* pCapture, const CPitchCaptureConfig& config, QThread::Priority priority);
    // Asks the thread to end and waits; at once when it does not run. The
    // samples queued so far stay readable.
    void stop();
    // Moves all queued samples, oldest first, into vOut (replacing its contents).
    void readSamples(std::vector<CPitchCaptureSample>& vOut);

    // Seam for tests: called on the analysis thread when it has chosen the
    // own window of a missed step nStep and before it reads it. Set while
    // not running.
    using CatchUpHook = std::function<void(int nStep)>;
    void setCatchUpHook(CatchUpHook hook) { m_catchUpHook = std::move(hook); }

signals:
    void si_newData();

protected:
    void run() override;

private:
    struct CRun; // one run's recogniser, window and steps, on the analysis thread

    // The parts of one step: false when stopped before a step came due; the
    // window's start d and its step s otherwise.
    bool waitForStep(CRun& r, qint64& d, int& s);
    // The window of the step to analyse into the run's pool; s becomes that step.
    void readWindow(CRun& r, qint64 d, int& s);
    // Analyses the pool as step s and queues it after the steps it skipped.
    void deliverStep(CRun& r, int s);

    CSoundCapture* m_pCapture = nullptr;
    CPitchCaptureConfig m_config;
    std::deque<CPitchCaptureSample> m_queue;
    QRecursiveMutex m_queueMutex;
    std::atomic<bool> m_bStop{false};
    CatchUpHook m_catchUpHook;
};
