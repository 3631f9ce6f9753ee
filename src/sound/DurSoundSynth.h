#pragma once
// CDurSoundSynth: the steady-tone synthesiser. It turns one spectral frame
// (or a left/right pair) into a sound of unlimited duration on a client of a
// wave output, block by block: each block is the held frame with its phases
// advanced from the previous block by every line's true frequency, made
// audible by an inverse FFT with overlap-add (FFT mode) or by a sine per
// line (additive mode). The held frame can be exchanged at any time
// (changeSamples) without a break, so a stream of frames taken from a
// recording sounds as the recording at any speed. Optionally a wave pool is
// mixed in cyclically at the sound's own level, and pools once (playWavePool).
//
// Threads: startPlay runs on the caller's thread while no play runs; the
// synthesiser's own thread (time-critical) then writes a block whenever its
// client has less than one device buffer ahead of the play cursor.
// changeSamples and playWavePool come from other threads and meet the block
// step under one recursive mutex, which the step holds only to copy the held
// frames and take up pools. Error texts are translated in the context "QThread".

#include "OTStruct.h"
#include "SpecSample.h"

#include <QRecursiveMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <complex>
#include <cstdint>
#include <vector>

class CFilterWindow;
class CFourierTransform;
class CSoundOutput;
class CWavePool;
class CWaveSpectrum;

// One wave pool being mixed in once.
struct CDurSoundSynthMixPool
{
    CWavePool* m_pPool = nullptr; // not owned
    double m_dVolume = 1.0;       // factor
    int64_t m_nStart = 0;         // client write cursor (frames) of the pool's first sample
};

class CDurSoundSynth : public QThread
{
    Q_OBJECT

public:
    CDurSoundSynth();
    ~CDurSoundSynth() override; // as stop

    // Starts a play on output/client (neither owned). pSpectrum describes the
    // frames (lines, frequencies, wave rate, window, phase point); pLeft and
    // pRight are frames of it (in mono one, or two to be merged). dSynthRate:
    // blocks per second. vOvertones: one structure per line (additive mode
    // only). A cyclic pool sounds once every dCyclicPeriod s at the sound's
    // level times dCyclicVolume. A running play is ended first. False with
    // getLastError when the arguments do not fit; nothing starts then.
    bool startPlay(CSoundOutput* pOutput, int nClient, bool bStereo, CWaveSpectrum* pSpectrum, double dSynthRate,
                   int nPhaseMode, int nPhaseSmooth, CSpecSample* pLeft, const std::vector<COTStruct>& vOvertones,
                   CSpecSample* pRight, bool bFFTMode, CWavePool* pCyclicPool, double dCyclicPeriod,
                   double dCyclicVolume);
    // Exchanges the held frames (the same frames as at the start, of the
    // play's line count; fatal otherwise); the next block uses them.
    // Nothing unless playing.
    void changeSamples(CSpecSample* pLeft, const std::vector<COTStruct>& vOvertones, CSpecSample* pRight);
    // Mixes the pool once from the next block on (null: fatal). Nothing unless playing.
    void playWavePool(CWavePool* pPool, double dVolume);
    // Ends the play: the thread stops within about 1 ms. The client stays
    // enabled; disabling it is the owner's task.
    void stop();

    bool isPlaying() const { return m_bPlaying; }
    QString getLastError();

    // The shape of the play built by the last successful startPlay.
    int getBlockLen() const { return m_nBlockLen; }   // samples per block (H)
    int getIFFTSize() const { return m_nIFFTSize; }   // 0 in additive mode
    int getNumFrames() const { return m_nNumFrames; } // ring of synthesis frames (F)
    void getSynthWindow(int& nType, double& dParam) const;

protected:
    void run() override;

private:
    void buildPlay(CWaveSpectrum* pSpectrum, CSpecSample* pLeft, const std::vector<COTStruct>& vOvertones,
                   CSpecSample* pRight, bool bFFTMode);
    void freePlay();
    // Under the mutex: the frames become the held ones (in mono a pair is folded).
    void holdFrames(const CWaveSpectrum& spec, CSpecSample* pLeft, CSpecSample* pRight);
    // One block with phase correction bPhaseCorr; bSilence zeroes the
    // synthesised sound (pools still sound).
    void synthBlock(bool bPhaseCorr, bool bSilence);
    void synthChannelFFT(int c, std::vector<float>& vBlock);
    void synthChannelAdditive(int c, std::vector<float>& vBlock);
    void mixCyclicPool(int nChannels);
    void mixOneShotPools(int64_t nWriteCursor, int nChannels);

    std::atomic<bool> m_bPlaying{false};
    std::atomic<bool> m_bStopRequest{false};
    QString m_sLastError;

    CSoundOutput* m_pOutput = nullptr;
    int m_nClient = 0;
    bool m_bStereo = false;
    bool m_bLeftGiven = false;
    bool m_bRightGiven = false;
    double m_dOutLat = 0.0; // s, the output's buffer length
    int m_nPhaseMode = 1;
    int m_nPhaseSmooth = 0;

    double m_dCyclicPeriod = 10.0; // s
    double m_dCyclicVolume = 1.0;
    CWavePool* m_pCyclicPool = nullptr;
    double m_dCyclicPos; // s; the largest double until set
    double m_dLevelDecay = 0.0;
    double m_dSmoothedLevel = 0.0;

    int m_nNumLines = 0;
    int m_nWaveRate = 0; // Hz
    int m_nBlockLen = 0; // H, samples
    double m_dBlockRate = 0.0;
    int m_nIFFTSize = 0;
    int m_nAnaWindowType = 0; // window of the frames' analysis; 0: no overlap-add
    int m_nSynthWindowType = 0;
    double m_dSynthWindowParam = 0.0;
    int m_nNumFrames = 0; // F
    int m_nRingLen = 0;   // F * H
    int m_nCurrFrame = 0;

    CWaveSpectrum* m_pSpec[2] = {nullptr, nullptr}; // left (mono), right
    CFourierTransform* m_pIFFT = nullptr;
    CFilterWindow* m_pWindow = nullptr;
    std::vector<double> m_vAnaWindow; // the frames' analysis window, undone by the overlap-add

    CSpecSample m_heldFrame[2];
    std::vector<COTStruct> m_vOvertonesGiven;
    std::vector<COTStruct> m_vOvertonesUsed;
    std::vector<CWavePool*> m_vPendingPools;
    std::vector<double> m_vPendingVolumes;
    std::vector<CDurSoundSynthMixPool> m_vActivePools;

    QRecursiveMutex m_mutex;

    // Work buffers, sized when the play is built.
    std::vector<std::complex<double>> m_vCplx;
    std::vector<double> m_vAddBlock;
    std::vector<float> m_vOutBlock[2];
    std::vector<double> m_vAccum[2];
    std::vector<double> m_vWinSum[2];
};
