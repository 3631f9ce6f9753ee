#pragma once
// CWavePool: the program's mono audio buffer, float samples (full scale
// -1..1, not enforced) with their sample rate. Users read and write
// m_vValues directly. Every range is inclusive (first..last) and unchecked:
// a range outside the buffer is a caller error. No locks; a buffer shared
// between threads is guarded by its users.
//
// Stored forms (little-endian, no magic, no version):
//   plain (serialize):   int32 rate, int32 count n, n int16 sample codes
//   run-length (serializeRLE): int32 rate, int32 n, then the run-length
//                        code of the n sample codes (RunLength.h)
// A sample code is RND(s * 32768) clamped to -32768..32767; it reads back
// as code / 32768. A damaged record (a rate of 0 or below among them) reads
// as an empty buffer with the stream's status set to ReadCorruptData.

#include <QString>

#include <vector>

class CArchive;

class CWavePool
{
public:
    int m_nRate = 10000; // Hz
    std::vector<float> m_vValues;

    CWavePool()
        : m_vValues(20000, 0.0f)
    {}
    explicit CWavePool(int n)
        : m_vValues(n > 0 ? size_t(n) : 0, 0.0f)
    {}

    // New samples are 0; bReserve only requests capacity for n samples.
    void setSize(int n, bool bReserve = false);
    int getSize() const { return int(m_vValues.size()); }
    void setRate(int n) { m_nRate = n; }
    int getRate() const { return m_nRate; }
    double getTickL() const { return 1.0 / m_nRate; } // sample period (s)
    void copyFrom(const CWavePool& other) { *this = other; }

    // ---- Editing ----
    void insertSamples(int nIndex, int nCount); // zeros before nIndex
    void delArea(int nFirst, int nLast);
    void cutToArea(int nFirst, int nLast); // keeps only first..last
    void resetValues(int nFirst, int nLast);
    void resetValues();
    void scaleValues(int nFirst, int nLast, double f);
    void scaleValues(double f);
    // Adds a * fn(2 pi frq t - p) with amplitude and frequency modulation;
    // t counts from the first sample of the range. fn maps a phase (radians)
    // to a value. Nothing is added when frq is above half the rate, or when
    // ampl and amDepth are both 0; frq 0 adds a constant (fn not called).
    // A non-zero fmDepth needs a non-zero fmFrq (fatal otherwise).
    void addSignal(int nFirst, int nLast, double (*fn)(double), double dFrq, double dAmpl, double dPhase,
                   double dAmDepth, double dAmFrq, double dAmPhase, double dFmDepth, double dFmFrq, double dFmPhase);
    void addSignal(double (*fn)(double), double dFrq, double dAmpl, double dPhase, double dAmDepth, double dAmFrq,
                   double dAmPhase, double dFmDepth, double dFmFrq, double dFmPhase);
    void addNoise(int nFirst, int nLast, double a); // uniform in [-a, a)
    void addNoise(double a);

    // ---- Fitting, mean and level (bTestOnly: measure, change nothing) ----
    bool cutToFit(int nFirst, int nLast, bool bTestOnly); // any sample beyond +-1? clamp
    bool cutToFit(bool bTestOnly);
    bool scaleToFit(int nFirst, int nLast, bool bTestOnly); // largest magnitude > 1? divide
    bool scaleToFit(bool bTestOnly);
    double makeMean0(int nFirst, int nLast, bool bTestOnly); // returns the mean (0 if empty)
    double makeMean0(bool bTestOnly);
    double getRMS(int nFirst, int nLast) const; // deviation about the mean (0 if empty)
    double getRMS() const;

    // Name of a stereo-to-mono mode 0..3 (translated); other modes are fatal.
    static QString getWavePoolStToMoText(int nMode);

    // ---- Stored forms ----
    void serialize(CArchive& ar);
    // nMinRepeat >= 2, used when writing. Reading needs nMaxSamples >= 0: a
    // record of more samples is damaged, refused before it allocates (a run
    // of seven bytes may claim 2^31 - 1 samples).
    void serializeRLE(CArchive& ar, int nMinRepeat, int nMaxSamples = -1);

    // RND(f * 32768) limited to the 16-bit range, 0 for NaN.
    static short sampleToCode(float f)
    {
        const double d = double(f) * 32768.0;
        if (d >= 32767.0)
            return 32767;
        if (d <= -32768.0)
            return -32768;
        if (d != d)
            return 0;
        return short(d > 0.0 ? d + 0.5 : d - 0.5);
    }
    // sampleToCode of n samples, several at a time (stored recordings).
    static void samplesToCodes(const float* pSamples, short* pCodes, int n);
    static float codeToSample(short n) { return float(n / 32768.0); }
};

// One mono sample of a left/right pair: 0 mean, 1 left, 2 right, 3 half
// difference; other modes are fatal.
float getWavePoolStToMoSample(const CWavePool* pLeft, const CWavePool* pRight, int nMode, int nIndex);

// The stereo forms of scaleToFit: one common divisor for both buffers
// (ppPair: left, right). The whole-buffer forms need equal sizes (fatal).
bool scaleToFitStereo(CWavePool** ppPair, int nFirst, int nLast, bool bTestOnly = false);
bool scaleToFitStereo(CWavePool** ppPair, bool bTestOnly);
bool scaleToFitStereo(CWavePool** ppPair);
