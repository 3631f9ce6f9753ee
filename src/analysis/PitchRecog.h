#pragma once
// CPitchRecog: turns one short window of mono samples into one analysed
// sample: level (RMS), overtone strength, sung pitch (fractional MIDI number)
// and, on request, the amplitudes of the pitch's harmonics.
//
// Two frames one hop apart are transformed; the phase advance between them
// gives every line its true frequency. A coarse search on a 1/3-semitone grid
// scores every candidate by its tone profile read at 16 harmonic positions,
// an octave check moves the winner to a harmonic that carries nearly all the
// energy, and a fine search on 70 points of 1/50 semitone around it picks the
// pitch. Both grids stand one octave below the reported pitch: a grid point
// scores with its even harmonics (the pitch's harmonics) and is punished for
// its odd ones (energy between the pitch's harmonics or below it).
//
// Thread affinity: one thread only (the pitch-analysis thread creates it on
// its stack). No locks; everything that does not depend on the samples is
// built in init, the working vectors are reused from call to call.

#include "OTProfileFormat.h"
#include "OTStruct.h"

#include <complex>
#include <memory>
#include <vector>

class CEffFilter;
class CFilterWindow;
class CFourierTransform;
class CSpecSample;
class CWavePool;
class CWaveRealValuesCalc;
class CWaveSpectrum;

class CPitchRecog
{
public:
    CPitchRecog();
    ~CPitchRecog();
    CPitchRecog(const CPitchRecog&) = delete;
    CPitchRecog& operator=(const CPitchRecog&) = delete;

    // nRate Hz; dMaxFrq Hz the highest frequency needed (0: all lines);
    // dWindowDur s sets the FFT size; dFrameOffset s between the two frames;
    // dStdPitchFrq Hz of MIDI 69; nLowTone .. nHighTone the recognition range
    // (MIDI). May be called again.
    void init(int nRate, double dMaxFrq, double dWindowDur, double dFrameOffset, double dStdPitchFrq, int nLowTone,
              int nHighTone);
    bool isInit() const { return m_bInit; }

    int getWaveSize() const;         // samples read by one analysis: FFT size + hop
    double getAnalyzeOffset() const; // s: the middle of those samples

    // Analyses samples nStart .. nStart + getWaveSize() - 1 of the pool (at
    // the recogniser's rate). dLevel: RMS; dStrength: overtone strength;
    // dPitch: MIDI number strictly inside low - 0.5 .. high + 0.5, in steps of
    // 1/50 semitone. nOtFrqLimit > 0: amplitudes of the harmonics below that
    // frequency (Hz); < 0: that many harmonics; 0: none (the vector emptied).
    void analyze(CWavePool* pPool, int nStart, double& dLevel, double& dStrength, double& dPitch, int nOtFrqLimit,
                 std::vector<float>* pOtAmpl);

    // Harmonic rows of a grid from the lines of a frame: every line adds
    // dFactor times its amplitude at each grid point that it is harmonic
    // k (1 .. 16) of, in row k - 1. Rows: 16 x the grid's base count.
    static void buildOtValue1(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format, double dFactor,
                              std::vector<std::vector<double>>& vvRows);

    // Re-centres the fine grid on a grid pitch (analyze does this itself).
    void configOtFormat1(double dPitch);
    // nFine 0: the coarse grid, else the fine grid.
    COTProfileFormat* getOTFormat(int nFine);
    // The last analysis's overtone profile (coarse) or fine rows per point;
    // bScaled scales each structure to length = its score.
    void getOTProfile(int nFine, bool bScaled, std::vector<COTStruct>& vOut);
    // The recogniser's spectrum (two frames; for inspection).
    const CWaveSpectrum* getSpectrum() const { return m_pSpec.get(); }

private:
    void checkInit(const char* pszFunc) const;
    void transformFrames(const CWavePool& pool, int nStart);
    int findCoarseMax() const;
    int octaveCheck(int o) const;
    int findFineMax() const;
    void calcOtAmpl(double dPitch, int nOtFrqLimit, std::vector<float>& vOut);

    bool m_bInit = false;
    int m_nRate = 0;
    int m_nFFTSize = 0; // N
    int m_nRedSize = 0; // N' = N / decimation; lines 0 .. N'/2
    int m_nHop = 0;     // samples between the two frames
    double m_dStdPitchFrq = 440.0;
    int m_nLowTone = 0, m_nHighTone = 0;
    int m_nMaxExtPitch = 0;
    double m_dLineAmplF = 7.5;
    int m_nCoarsePerTone = 3;
    int m_nToneProfSmooth = 2;
    double m_dOctaveThr = 0.8;
    int m_nFinePerTone = 50;
    int m_nFineFilterSize = 20;
    double m_dFineFilterBase = 1.1;
    int m_nFineCount = 70;

    std::unique_ptr<CFilterWindow> m_pWindow;
    std::unique_ptr<CFourierTransform> m_pFFT;
    std::unique_ptr<CWaveSpectrum> m_pSpec;
    std::unique_ptr<COTStruct> m_pWeights;
    std::unique_ptr<COTProfileFormat> m_pCoarse;
    std::unique_ptr<COTProfileFormat> m_pFine;
    std::unique_ptr<CEffFilter> m_pFineFilter;
    std::unique_ptr<CWaveRealValuesCalc> m_pRealValues;

    std::vector<std::complex<double>> m_vFFTBuf;
    std::vector<double> m_vToneProfile;
    std::vector<COTStruct> m_vOTProfile;
    std::vector<double> m_vCoarseScore;
    std::vector<std::vector<double>> m_vvFineRows;
    std::vector<double> m_vFineScore;

    // Scratch that keeps analyze free of allocations.
    std::vector<double> m_vWindow;  // the analysis window's values
    std::vector<double> m_vRowCopy; // input of the fine filter
    std::vector<int> m_vGroupFirst, m_vGroupLast;
};
