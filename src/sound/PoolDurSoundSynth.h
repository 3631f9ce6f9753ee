#pragma once
// CPoolDurSoundSynth: plays a recorded wave by re-synthesising it from its
// short-time spectrum. Its thread takes the wave position that shall sound
// now, analyses two FFT frames of the wave around it (the second one hop
// later, for the lines' true frequencies) and hands the frame to a
// steady-tone synthesiser (CDurSoundSynth), which sounds it on the wave
// output until the next one replaces it. So a held position sounds on as a
// steady sound (scrubbing under the mouse), and an advancing position plays
// the recording at any speed without changing its pitch.
//
// Two modes: sample mode plays queued timed positions (playSample);
// automatic mode advances the position from a start at a speed factor times
// real time, optionally looping, and reports the position heard and the end
// by signals (playAuto).
//
// The wave comes from one or two wave pools or from the owner's callback
// fn(pUser, kind, channel, index), called on the synthesis thread: kind 0
// opens the reading of one analysis block (the owner may lock what the
// samples depend on), kind 1 returns the sample (-1..1, any volume applied)
// of the channel at the wave index, kind 2 closes the block. The thread
// calls it only while it holds none of its own locks.
//
// Threads: init, playSample, playAuto and stop come from the owner's thread
// (the GUI thread); one recursive mutex guards the queue, the mode and the
// automatic parameters against the synthesis thread (inherited priority,
// 5 ms loop). The signals are emitted on the synthesis thread. Units: wave
// indices are samples of the wave; times are seconds on the program clock
// (getTickSecs). Error texts are translated in the context "QThread".

#include "AutoPlayClock.h"
#include "TimedNoticeQueue.h"

#include <QRecursiveMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <climits>
#include <complex>
#include <deque>
#include <vector>

class CDurSoundSynth;
class CFilterWindow;
class CFourierTransform;
class CSoundOutput;
class CWavePool;
class CWaveSpectrum;

// One queued timed position.
struct CPoolDurSoundSample
{
    double m_dDueTime = 0.0; // program clock
    int m_nInd = 0;          // wave index; -1 silence
    bool m_bForce = false;   // synthesise even when the index equals the last one
};

// The owner's sample source (see above).
typedef float (*PoolDurWaveCallback)(void* pUser, int nKind, int nChannel, int nInd);

class CPoolDurSoundSynth : public QThread
{
    Q_OBJECT

public:
    enum { WAVE_BLOCK_BEGIN = 0, WAVE_SAMPLE = 1, WAVE_BLOCK_END = 2 }; // callback kinds
    enum { MODE_SAMPLE = 0, MODE_AUTO = 1, MODE_AUTO_END = 2 };

    CPoolDurSoundSynth();
    ~CPoolDurSoundSynth() override; // as stop

    // Stops a running thread, then checks and stores the parameters: the
    // output and its client (not owned), the analysis window and hop (s),
    // the synthesis rate (analyses per second), the phase mode and
    // smoothing, the wave range firstInd..lastInd, stereo or mono synthesis
    // of the channels present, either the pools (not owned) or the callback,
    // and the interval of position notices (s; 0: none). False with
    // getLastError when a check fails; playing is then ignored until the
    // next successful init.
    bool init(CSoundOutput* pOutput, int nClient, double dFFTWindowSecs, double dFFTHopSecs, double dSynthRate,
              int nPhaseMode, int nPhaseSmooth, int nFirstInd, int nLastInd, bool bStereo, bool bChannel0,
              bool bChannel1, CWavePool* pPool0, CWavePool* pPool1, PoolDurWaveCallback fnCallback, void* pUser,
              double dNotifyInterval);

    // Queues position nInd (clamped to the range; INT_MIN: silence) to sound
    // from clock time dDueTick on; bForce sounds it anew even when it is the
    // position sounding. Switches to sample mode and starts the thread.
    void playSample(int nInd, double dDueTick, bool bForce);
    // Plays from nStartInd at dSpeed wave samples per output sample, the
    // start heard from dStartTick + dDelay on, looping nLoopStartInd ..
    // nLoopEndInd - 1 when the end lies above the start (-1: no loop);
    // notices come dNotifyLatency after the position was computed.
    void playAuto(int nStartInd, double dSpeed, int nLoopStartInd, int nLoopEndInd, double dStartTick, double dDelay,
                  double dNotifyLatency);
    void startThread();
    // Ends the thread (the synthesiser stopped, the client disabled).
    void stop();

    QString getLastError();
    // One wave sample of the channel: from the callback or the pool.
    float getWaveData(int nChannel, int nInd);

    // The analysis shape for the stored window, hop and the output's rate.
    int getAnalysisFFTSize();
    int getAnalysisHop();
    // The synthesiser, for its shape while it plays (owned).
    const CDurSoundSynth* getDurSoundSynth() const { return m_pSynth; }

signals:
    void si_playPos(int nInd); // the wave index now heard
    void si_finished();        // automatic play passed the last index

protected:
    void run() override;

private:
    static const int IND_NONE = INT_MIN; // nothing synthesised yet

    void setUpAnalysis();
    void freeAnalysis();
    // Queues the entry and the notices of automatic mode for clock time dNow.
    void queueAuto(double dNow);
    // Analyses the frames of wave index p (< 0: silence) and hands them on.
    void synthesize(int p, bool& bStarted);
    void analyseFrame(int c, int p, int k, double& dMean0);

    bool m_bInit = false;
    QString m_sLastError;
    CSoundOutput* m_pOutput = nullptr;
    int m_nClient = 0;
    double m_dFFTWindowSecs = 0.05;
    double m_dFFTHopSecs = 0.01;
    double m_dSynthRate = 100.0;
    int m_nPhaseMode = 1;
    int m_nPhaseSmooth = 0;
    int m_nFirstInd = 0;
    int m_nLastInd = 0;
    bool m_bStereo = false;
    bool m_bChannel[2] = {true, false};
    CWavePool* m_pPool[2] = {nullptr, nullptr};
    PoolDurWaveCallback m_fnCallback = nullptr;
    void* m_pUser = nullptr;
    double m_dNotifyInterval = 0.0;

    std::deque<CPoolDurSoundSample> m_queue;
    CTimedNoticeQueue m_notices; // positions as wave indices
    int m_nMode = MODE_SAMPLE;
    CAutoPlayClock m_autoClock; // wave indices, whole units

    std::atomic<bool> m_bStopRequest{false};
    QRecursiveMutex m_mutex;

    // Synthesis thread only.
    int m_nRate = 0;    // the output's sample rate
    int m_nFFTSize = 0; // N
    int m_nHop = 1;     // H between the two analysis frames
    CFilterWindow* m_pWindow = nullptr;
    CFourierTransform* m_pFFT = nullptr;
    CWaveSpectrum* m_pSpec[2] = {nullptr, nullptr};
    CDurSoundSynth* m_pSynth = nullptr;
    std::vector<double> m_vValues;         // one block of wave values
    std::vector<unsigned char> m_vInRange; // which of them were read
    std::vector<std::complex<double>> m_vFFTBuf;
};
