#pragma once
// CWaveSpectrum: the short-time spectrum, a sequence of frames (CSpecSample)
// over one common set of frequency lines, each line packed into amplitude,
// phase and frequency-offset codes.
//
// Conventions of every operation:
// - Time of frame k: its exact time when >= 0, else k / frame rate (s).
// - True frequency of line j in a frame: nominal frequency of j + offset (Hz).
// - A line stands for a * sin(2 pi f (t - t0) - phi), t0 the start of the
//   analysis window, phi a phase delay. The stored phase code holds
//   phi - phi0, phi0 = 2 pi f_j * phase point (the line's phase-0 shift), so
//   stored phases refer to the phase point; getPhase0/setPhase0 work with phi.
// - In FFT mode line i lies at i * rate / N, line 0 is the constant level
//   (its amplitude is the signed mean) and the last line the Nyquist line.
//
// Thread safety: no lock of its own; its owner keeps it to one thread at a
// time. The scratch of the table-driven routines is per thread, so several
// threads may work on different spectra at once.

#include "CompactValue.h"
#include "SpecSample.h"
#include "WaveFilterMask.h"

#include <complex>
#include <vector>

class CArchive;
class CBackgrWorkProt;
class CFrqEnvelope;

class CWaveSpectrum
{
public:
    CWaveSpectrum(); // 200 frames of 500 lines at 0, 10, ... 4990 Hz, 100 frames/s

    // ---- Size and frames ----
    void setNumSamples(int n); // added frames: zero lines, no exact time
    int getNumSamples() const { return m_nNumSamples; }
    void setNumFrqs(int n); // every frame resized; added lines 0 Hz, multiplier 1
    int getNumFrqs() const { return m_nNumFrqs; }
    void setSize(int nFrames, int nLines);
    CSpecSample& getSample(int i) { return m_vSamples[size_t(i)]; }
    const CSpecSample& getSample(int i) const { return m_vSamples[size_t(i)]; }
    CSpecSample& operator[](int i) { return m_vSamples[size_t(i)]; }
    const CSpecSample& operator[](int i) const { return m_vSamples[size_t(i)]; }

    // ---- Configuration ----
    void setSampleRate(double d) { m_dSampleRate = d; } // frames per second
    double getSampleRate() const { return m_dSampleRate; }
    double getTickL() const { return 1.0 / m_dSampleRate; }
    void setFrqs(const std::vector<double>& v); // nominal line frequencies (Hz), ascending
    const std::vector<double>& getFrqs() const { return m_vFrqs; }
    double getFrq(int nLine) const { return m_vFrqs[size_t(nLine)]; }
    double getMaxFrq() const { return m_vFrqs.empty() ? 0.0 : m_vFrqs.back(); }
    // Line i at i * nRate / nFFTSize Hz, for every existing line.
    void setFFTFrqs(int nRate, int nFFTSize);
    // Lines on MIDI pitches from nFirstPitch (with bConstLine: line 0 at 0 Hz first).
    void setPitchFrqs(int nFirstPitch, double dStdFrq, bool bConstLine);
    // Per line the frame distance over which calcRealFrqOffsetsMultLine measures.
    void setEffFrqLineMults(const std::vector<int>& v) { m_vEffFrqLineMults = v; }
    const std::vector<int>& getEffFrqLineMults() const { return m_vEffFrqLineMults; }
    int getEffFrqLineMult(int nLine) const { return m_vEffFrqLineMults[size_t(nLine)]; }
    void setWaveRate(int n) { m_nWaveRate = n; } // signal samples per second
    int getWaveRate() const { return m_nWaveRate; }
    void setFFTMode(bool b) { m_bFFTMode = b; }
    bool isFFTMode() const { return m_bFFTMode; }
    void setWindowType(int nType, double dParam);
    void getWindowType(int& nType, double& dParam) const;
    double getFFTWindowTime() const { return 1.0 / m_vFrqs[1]; } // N / rate (s)
    double calcIFFTRate(double x) const { return m_vFrqs[1] / x; }
    void setPhasePoint(double dSecs);
    double getPhasePoint() const { return m_dPhasePoint; }
    // nLine >= 0: that line's phase-0 shift; -1: all lines.
    void updatePh0Shifts(int nLine = -1);
    // Line grid, rates, mode, window and phase point; the frames stay.
    void copyConfigFrom(const CWaveSpectrum& other);

    // ---- Phases referred to the window start ----
    void setPhase0(CSpecSample& frame, int nLine, real8<1> phase) const;
    real8<1> getPhase0(const CSpecSample& frame, int nLine) const;

    // ---- Frame times ----
    double getSampleTime(int nFrame) const;
    double calcExactSampleTime(int nFrame) const;      // nominal time snapped to a signal sample
    void adaptExactSampleTimes(int nFirst, int nLast); // nLast < 0: the last frame
    double getRealFrqArea(double x) const { return x * 0.5; }
    void scaleAmpl(int nFirst, int nLast, double dFactor);

    // ---- Exchange with the FFT ----
    // Fills a frame of n/2 + 1 lines (else fatal) from a forward transform of
    // length n already divided by n; n < 0: the vector's length. A vector
    // longer than n gives the Nyquist line amplitude 0. Offsets stay.
    void fillFromFFT(CSpecSample& frame, const std::vector<std::complex<double>>& vC, int n = -1) const;
    // The input of an inverse transform of length 2(m - 1) from a frame of m
    // lines; the unscaled inverse gives the frame's signal block.
    void fillValuesForIFFT(const CSpecSample& frame, std::vector<std::complex<double>>& vOut) const;

    // ---- True frequencies from the phase advance (offsets clamped to +-60 Hz) ----
    void calcRealFrqOffset(int nFrame, int nLine, int nDist);
    void calcRealFrqOffsets(int nFrame); // every line, distance 1
    void calcAllRealFrqOffsets();        // every line of every frame (table method)
    void calcRealFrqOffsetsLine(int nLine, bool bRecompute);
    void calcRealFrqOffsetsMultLine(int nLine);

    // ---- Frequency look-up ----
    int getNearestFrqInd(double dFrq) const;
    int getNearestFrqIndInv(double dFrq) const;

    // ---- Phase correction for re-synthesis (WaveSpectrumPhase.cpp) ----
    // For each frame first..last in order, rewrites its phases so that every
    // component continues its phase from the previous frame (frame 0 follows
    // the last one: the spectrum is a loop). Mode 1: each line by its own
    // true frequency; mode 2: the lines of each amplitude peak's group turned
    // together by the peak's correction (nSmooth: half-width of the amplitude
    // smoothing); other modes change nothing. Lines whose mask entry is 0 are
    // left alone. In FFT mode the Nyquist line's amplitude becomes 0.
    void correctPhasesArea(int nFirst, int nLast, int nMode, int nSmooth,
                           const std::vector<unsigned char>* pMask = nullptr);
    void correctPhases(int nMode, int nSmooth); // frames 1 .. count - 1

    // ---- Amplitude shape (WaveSpectrumPhase.cpp) ----
    // Amplitudes smoothed with a triangle of half-width nSmooth (the mean of
    // both frames with a second frame); equal neighbours are told apart by 1e-9.
    void getSmoothedAmpl(const CSpecSample& frame, int nSmooth, std::vector<double>& vOut,
                         const CSpecSample* pSecond = nullptr) const;
    // Groups of lines around strict local maxima: per line its group's peak
    // line and the group's boundaries (the minima between peaks).
    void splitAmplInGroups(const std::vector<double>& vAmpl, std::vector<int>& vPeak,
                           std::vector<int>* pvStart = nullptr, std::vector<int>* pvEnd = nullptr) const;
    // Per line the half-width in lines of a window of dSemitones above it.
    void getPitchAreaSizes(double dSemitones, std::vector<int>& vOut) const;
    // Amplitudes of a frame smoothed over dSemitones with a window of the type.
    void getSmoothedPitchAmpl(int nFrame, double dSemitones, int nWindowType, double dWindowParam,
                              std::vector<double>& vOut) const;
    // Tuning estimate (Hz of pitch 69) and its spread (semitones) from the
    // loud lines of frames first..last (and of a second spectrum); false
    // when none can be formed.
    bool calcStdPitchFrq(int nFirst, int nLast, double& dStdFrq, double& dDev,
                         const CWaveSpectrum* pSecond = nullptr) const;

    // ---- Whole frames (WaveSpectrumFrames.cpp) ----
    // Mono fold of a left/right pair of frames: mean amplitude, phase and
    // offset of the louder channel (the right one on a tie); 0 Hz lines get
    // phase 0 and offset 0.
    void getMonoSample(const CSpecSample& left, const CSpecSample& right, CSpecSample& out) const;
    // The same with the amplitude |left - right|.
    void getMonoDifSample(const CSpecSample& left, const CSpecSample& right, CSpecSample& out) const;
    // Per line code 254 where the pair passes, 0 elsewhere. Mode 0: phase
    // difference within the window of path differences dMin..dMax (m, sound
    // at 343 m/s); 1: phase difference dMin..dMax (radians); 2: amplitude
    // ratio right/left dMin..dMax (dB); other modes pass nothing.
    void getStereoFilterProfile(const CSpecSample& left, const CSpecSample& right, int nMode, double dMin, double dMax,
                                std::vector<unsigned char>& vProfile) const;
    // Lays a frame of another spectrum onto this FFT grid by the true
    // frequencies of its lines, spread over 2 nSmooth + 1 lines.
    void regroupRealFrqs(const CWaveSpectrum* pSrcSpec, const CSpecSample& srcFrame, CSpecSample& out,
                         int nSmooth) const;
    // A frame with the amplitudes at the nearest lines of the frequencies.
    void buildFrqTabSample(const std::vector<double>& vFrqs, const std::vector<double>& vAmpl, CSpecSample& out) const;
    // Correlation (-1..1) of the amplitudes around a frequency with a Gauss peak.
    double calcPeakMeasure(int nFrame, double dFrq, double dSemitones) const;
    // Per-line tables: weights interpolated between the lines of the
    // frequencies (vWeights: one more at each end), a comb of windows, and a
    // comb of fuzzy bands.
    void createFrqWeightTabLin(const std::vector<double>& vFrqs, const std::vector<double>& vWeights,
                               std::vector<double>& vOut) const;
    void createFrqCombTab(const std::vector<double>& vFrqs, double dSemitones, int nWindowType, double dWindowParam,
                          std::vector<double>& vOut) const;
    void createFrqCombPiTab(const std::vector<double>& vLow, const std::vector<double>& vHigh,
                            const std::vector<double>& vWeight, double dAdd1Size, double dFuzzySize, int nAdd1Min,
                            int nAdd1Max, int nFuzzyMin, int nFuzzyMax, std::vector<double>& vOut) const;

    // ---- Filters of frame ranges first..last (WaveSpectrumFilter.cpp) ----
    // Lines at 0 Hz are left alone. Amplitudes written are quantised again.
    void filterConsistRealFrqs(int nFirst, int nLast, int nBefore, int nAfter, double dMaxDiff);
    void filterConsistRealPitches(int nFirst, int nLast, int nWindow, double dMaxDev, double dMaxSpread,
                                  bool bSetMeanFrq, bool bUseLineMults);
    void filterBackgroundMin(int nFirst, int nLast, int nHalfWidth, bool bSubtract);
    void filterBackgroundSmooth(int nFirst, int nLast, int nHalfWidth, int nWindowType, double dWindowParam,
                                bool bSubtract);
    void getBackgroundSmoothSample(int nFirst, int nLast, int nFrame, int nHalfWidth, int nWindowType,
                                   double dWindowParam, bool bSubtract, CSpecSample& out) const;
    void filterBackgroundSmooth2(int nFirst, int nLast, int nCount, bool bSubtract);
    void getBackgroundSmooth2Sample(int nFirst, int nFrame, int nCount, bool bSubtract, CSpecSample& out) const;
    void filterThreshold(int nFirst, int nLast, double dThreshold);
    void filterPitchSmooth(int nFirst, int nLast, double dSemitones, int nWindowType, double dWindowParam);
    void filterHarmonicNoise(int nFirst, int nLast, double dSemitones, int nWindowType, double dWindowParam,
                             double dPeakFactor, bool bKeepHarmonics, bool bRandomPhases);
    void filterHarmonicNoise2(int nFirst, int nLast, double dSemitones, double dThreshold, bool bKeepHarmonics);

    // ---- Mask filters and morphology (WaveSpectrumMask.cpp) ----
    // Mode 0: the mask's weighted sum; 1: its maximum with the amplitude;
    // 2: its minimum. With weights (one per line) old and new are blended.
    void filterMask(int nFirst, int nLast, const CWaveFilterMask& mask, int nMode,
                    const std::vector<double>* pvWeights = nullptr);
    void getFilterMaskSample(int nFirst, int nLast, int nFrame, const CWaveFilterMask& mask, int nMode,
                             const std::vector<double>* pvWeights, CSpecSample& out) const;
    double getFilterMaskValue(int nFirst, int nLast, int nFrame, int nLine, const CWaveFilterMask& mask) const;
    void doDilation(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine, const CWaveFilterMask& mask);
    void doErosion(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine, const CWaveFilterMask& mask);
    void doOpening(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine, const CWaveFilterMask& mask,
                   int nCount);
    void doClosing(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine, const CWaveFilterMask& mask,
                   int nCount);

    // ---- Pitch shift (WaveSpectrumShift.cpp); FFT spectra only ----
    // Amplitudes of harmonics 1..K of f0 in a frame: each harmonic gets its
    // loudest line (with a second frame the mean of both frames).
    void calcOTAmpl(const CSpecSample& frame, double dF0, int nOTCount, std::vector<double>& vOut,
                    const CSpecSample* pSecond = nullptr) const;
    // Transposes frames first..last by dSemitones without changing their
    // timing: each group of lines around an amplitude peak moves as a block
    // to the line of the shifted peak frequency. Mode 2 groups on amplitudes
    // smoothed with half-width nSmooth. With an envelope the amplitudes keep
    // it in place (formants). Line 0 stays.
    void shiftPitch(int nFirst, int nLast, double dSemitones, int nMode, int nSmooth,
                    const CFrqEnvelope* pEnvelope = nullptr);
    // The best of nCount grid pitches p0, p0 + step, ... for a frame: least
    // amplitude-weighted distance of the lines to the harmonics (A4 = 440 Hz).
    double calcPitch(int nFrame, double dFirstPitch, double dStep, int nCount) const;

    // ---- Stored form (WaveSpectrumStore.cpp) ----
    // Frame and line counts, frame rate, line frequencies and multipliers,
    // the frames (amplitudes, phases, exact times, offsets when bFrqOffsets),
    // wave rate, FFT mode, window, phase point. pProt (may be null) hears the
    // progress after every frame and may cancel: false. A damaged record
    // (counts the bytes left cannot hold, a frame of another line count)
    // gives false with the stream's status set and an empty spectrum.
    bool serialize(CArchive& ar, bool bFrqOffsets, CBackgrWorkProt* pProt = nullptr);

    // First line of the filters: 1 when line 0 is the 0 Hz constant level.
    int getFirstLine() const { return m_nNumFrqs > 0 && m_vFrqs[0] == 0.0 ? 1 : 0; }

    // Time from the previous frame of the loop to frame i (s).
    double getLoopTimeStep(int nFrame) const;

private:
    // Offset code of a phase deviation D (radians) over dt seconds at the
    // nominal frequency f: -g with g = D / (2 pi dt), wrapped once when the
    // true frequency f - g would not be positive.
    static unsigned short offsetCode(double f, double D, double dt);
    // Peak measure of lines e - h .. e + h against a Gauss window of 2h + 1
    // values normalised to mean 0 and length 1 (statGaussWindow).
    static double peakMeasure(const CSpecSample& frame, int nFirstLine, int e, int h,
                              const std::vector<double>& vStatWindow);
    static std::vector<double> statGaussWindow(int h);

    int m_nNumSamples = 200;
    int m_nNumFrqs = 500;
    double m_dSampleRate = 100.0;
    std::vector<double> m_vFrqs;
    std::vector<int> m_vEffFrqLineMults;
    std::vector<real8<1>> m_vPh0Shifts;
    std::vector<CSpecSample> m_vSamples;
    int m_nWaveRate = 10000;
    bool m_bFFTMode = false;
    int m_nWindowType = 0;
    double m_dWindowParam = 0.0;
    double m_dPhasePoint = 0.0;
};

// ---- Left/right pairs (ppPair: left, right; two spectra of the same shape) ----
// Both channels continue their phases together: mode 1 continues the louder
// channel of each line and keeps the other's phase difference to it; mode 2
// turns each group of both channels by the correction of the channel louder
// at the group's peak. In FFT mode the Nyquist line's amplitude becomes 0.
void correctPhasesAreaStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, int nMode, int nSmooth,
                             const std::vector<unsigned char>* pMask);
void correctPhasesAreaStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, int nMode, int nSmooth);
void correctPhasesAreaStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, int nMode);
// Frames 1 .. count - 1; the frame counts must be equal (fatal otherwise).
void correctPhasesStereo(CWaveSpectrum** ppPair, int nMode, int nSmooth = 0);

// The pitch shift of a left/right pair: grouped on the mean of both
// channels; each group moves by the peak of the louder channel, which keeps
// its phases, while the other channel keeps its phase difference to it,
// scaled by the frequency factor. Both must be FFT spectra (fatal otherwise).
void shiftPitchStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, double dSemitones, int nMode, int nSmooth,
                      const CFrqEnvelope* pEnvelope);
void shiftPitchStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, double dSemitones, int nMode, int nSmooth);
void shiftPitchStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, double dSemitones, int nMode);
