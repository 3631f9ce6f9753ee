#pragma once
// CPitchCapture: the pitch-analysis thread. At a fixed rate (100 a second in
// the program) it waits until the running capture has advanced far enough,
// copies the newest window, analyses it with its own CPitchRecog, queues the
// results and signals. A thread held up by a busy machine analyses the steps
// it missed from their own windows while the capture still holds them (five
// seconds back); only steps further back are filled by interpolation.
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

    // The sample for a skipped step nStep between the previous analysis (step
    // nLastStep) and the next one: pitch and harmonic amplitudes interpolated
    // linearly (a missing harmonic counts as 0), level and strength the
    // smaller of the two; time left 0.
    static CPitchCaptureSample makeInterpolated(const CPitchCaptureSample& prev, const CPitchCaptureSample& next,
                                                int nLastStep, int nStep);

signals:
    void si_newData();

protected:
    void run() override;

private:
    CSoundCapture* m_pCapture = nullptr;
    CPitchCaptureConfig m_config;
    std::deque<CPitchCaptureSample> m_queue;
    QRecursiveMutex m_queueMutex;
    std::atomic<bool> m_bStop{false};
};
