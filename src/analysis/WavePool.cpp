/*
 * Edits, synthesises, measures and stores one channel of float samples. Ranges are inclusive index
 * pairs that the caller must keep inside the buffer; the overloads without a range pass 0 and
 * getSize() - 1, which is an empty range for an empty buffer. Level fitting rests on a peak search
 * and a division, which the stereo functions apply to both channels with one common peak. Storing
 * writes the rate, the count and 16-bit codes, plain or run-length coded, and a load that fails
 * its checks leaves the buffer empty.
 */
#include "WavePool.h"

#include "Archive.h"
#include "Err.h"
#include "NumTools.h"
#include "RunLength.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void CWavePool::setSize(int n, bool bReserve)
{
    // A negative count acts as 0. Otherwise the leading samples are kept, and growth appends
    // silence.
    n = std::max(0, n);
    if (bReserve)
        m_vValues.reserve(size_t(n));
    m_vValues.resize(size_t(n), 0.0f);
}

// ---- Editing ----

void CWavePool::insertSamples(int nIndex, int nCount)
{
    if (nCount > 0)
        m_vValues.insert(m_vValues.begin() + nIndex, size_t(nCount), 0.0f);
}

void CWavePool::delArea(int nFirst, int nLast)
{
    if (nLast >= nFirst)
        m_vValues.erase(m_vValues.begin() + nFirst, m_vValues.begin() + nLast + 1);
}

void CWavePool::cutToArea(int nFirst, int nLast)
{
    // An empty range means that nothing is kept, so the buffer is cleared, whereas delArea leaves
    // the buffer alone for such a range.
    if (nLast < nFirst) {
        m_vValues.clear();
        return;
    }
    // The tail goes first, because erasing the head would shift the position nLast refers to.
    m_vValues.erase(m_vValues.begin() + nLast + 1, m_vValues.end());
    m_vValues.erase(m_vValues.begin(), m_vValues.begin() + nFirst);
}

void CWavePool::resetValues(int nFirst, int nLast)
{
    for (int i = nFirst; i <= nLast; ++i)
        m_vValues[size_t(i)] = 0.0f;
}

void CWavePool::resetValues()
{
    std::fill(m_vValues.begin(), m_vValues.end(), 0.0f);
}

void CWavePool::scaleValues(int nFirst, int nLast, double f)
{
    for (int i = nFirst; i <= nLast; ++i)
        m_vValues[size_t(i)] = float(m_vValues[size_t(i)] * f);
}

void CWavePool::scaleValues(double f)
{
    scaleValues(0, getSize() - 1, f);
}

// Adds to the samples already there. Time counts from nFirst, not from the start of the buffer, so
// the phases apply at the first sample of the range.
void CWavePool::addSignal(int nFirst, int nLast, double (*fn)(double), double dFrq, double dAmpl, double dPhase,
                          double dAmDepth, double dAmFrq, double dAmPhase, double dFmDepth, double dFmFrq,
                          double dFmPhase)
{
    if (dAmpl == 0.0 && dAmDepth == 0.0)
        return;
    // The modulation term below divides by dFmFrq.
    if (dFmDepth != 0.0 && dFmFrq == 0.0)
        ERR("CWavePool::addSignal - Frequency modulation needs a frequency");
    auto amplAt = [&](double t) {
        return dAmDepth != 0.0 ? dAmpl + dAmDepth * std::sin(2.0 * M_PI * dAmFrq * t - dAmPhase) : dAmpl;
    };
    // At frequency 0 fn is not called; the amplitude itself, with its modulation, is added as an
    // offset.
    if (dFrq == 0.0) {
        for (int i = nFirst; i <= nLast; ++i) {
            const double t = double(i) / m_nRate - double(nFirst) / m_nRate;
            m_vValues[size_t(i)] = float(m_vValues[size_t(i)] + amplAt(t));
        }
        return;
    }
    // A tone above half the sampling rate cannot be represented and would alias, so nothing is
    // added.
    if (dFrq > m_nRate * 0.5)
        return;
    // Integrating a frequency deviation of dFmDepth * sin(...) over time leaves the factor depth /
    // frequency. A depth of 10 Hz at 5 Hz gives a phase swing of 2 radians to either side.
    const double w = dFmDepth != 0.0 ? dFmDepth / dFmFrq : 0.0;
    for (int i = nFirst; i <= nLast; ++i) {
        const double t = double(i) / m_nRate - double(nFirst) / m_nRate;
        double p = dPhase;
        // Subtracting cos(dFmPhase) makes the modulation term 0 at t = 0, so the tone starts with
        // phase dPhase whatever the modulation phase is.
        if (dFmDepth != 0.0) // p = phase at t = 0; frequency frq + fmDepth sin(...)
            p = dPhase + w * (std::cos(2.0 * M_PI * dFmFrq * t - dFmPhase) - std::cos(dFmPhase));
        m_vValues[size_t(i)] = float(m_vValues[size_t(i)] + amplAt(t) * fn(2.0 * M_PI * dFrq * t - p));
    }
}

void CWavePool::addSignal(double (*fn)(double), double dFrq, double dAmpl, double dPhase, double dAmDepth,
                          double dAmFrq, double dAmPhase, double dFmDepth, double dFmFrq, double dFmPhase)
{
    addSignal(0, getSize() - 1, fn, dFrq, dAmpl, dPhase, dAmDepth, dAmFrq, dAmPhase, dFmDepth, dFmFrq, dFmPhase);
}

void CWavePool::addNoise(int nFirst, int nLast, double a)
{
    if (a == 0.0)
        return;
    // A random number of 0 becomes -a, 0.5 becomes 0 and 1 becomes a.
    for (int i = nFirst; i <= nLast; ++i)
        m_vValues[size_t(i)] = float(m_vValues[size_t(i)] + (2.0 * zufDZahl() - 1.0) * a);
}

void CWavePool::addNoise(double a)
{
    addNoise(0, getSize() - 1, a);
}

// ---- Fitting, mean and level ----

bool CWavePool::cutToFit(int nFirst, int nLast, bool bTestOnly)
{
    bool bOut = false;
    for (int i = nFirst; i <= nLast; ++i) {
        float& f = m_vValues[size_t(i)];
        // Exactly 1 and -1 count as fitting. The result tells whether a sample was outside, also
        // when it has been clipped here.
        if (f > 1.0f || f < -1.0f) {
            bOut = true;
            if (!bTestOnly)
                f = f > 1.0f ? 1.0f : -1.0f;
        }
    }
    return bOut;
}

bool CWavePool::cutToFit(bool bTestOnly)
{
    return cutToFit(0, getSize() - 1, bTestOnly);
}

namespace {

// Returns 0 for an empty range. A NaN sample loses the comparison in std::max and does not affect
// the peak.
double maxMagnitude(const CWavePool& pool, int nFirst, int nLast)
{
    double m = 0.0;
    for (int i = nFirst; i <= nLast; ++i)
        m = std::max(m, double(std::fabs(pool.m_vValues[size_t(i)])));
    return m;
}

void divide(CWavePool& pool, int nFirst, int nLast, double m)
{
    for (int i = nFirst; i <= nLast; ++i)
        pool.m_vValues[size_t(i)] = float(pool.m_vValues[size_t(i)] / m);
}

} // namespace

bool CWavePool::scaleToFit(int nFirst, int nLast, bool bTestOnly)
{
    const double m = maxMagnitude(*this, nFirst, nLast);
    // Leaving here means that a quiet signal is never amplified and silence never reaches the
    // division. With a peak of 2.0, a sample of 0.5 becomes 0.25.
    if (m <= 1.0)
        return false;
    if (!bTestOnly)
        divide(*this, nFirst, nLast, m);
    return true;
}

bool CWavePool::scaleToFit(bool bTestOnly)
{
    return scaleToFit(0, getSize() - 1, bTestOnly);
}

// Returns the mean found before the subtraction, so a test run and a real run give the same
// result.
double CWavePool::makeMean0(int nFirst, int nLast, bool bTestOnly)
{
    if (nLast < nFirst)
        return 0.0;
    // Summing in double keeps small samples from being lost in the growing total of a long range.
    double dSum = 0.0;
    for (int i = nFirst; i <= nLast; ++i)
        dSum += m_vValues[size_t(i)];
    const double dMean = dSum / (nLast - nFirst + 1);
    if (!bTestOnly) {
        for (int i = nFirst; i <= nLast; ++i)
            m_vValues[size_t(i)] = float(m_vValues[size_t(i)] - dMean);
    }
    return dMean;
}

double CWavePool::makeMean0(bool bTestOnly)
{
    return makeMean0(0, getSize() - 1, bTestOnly);
}

double CWavePool::getRMS(int nFirst, int nLast) const
{
    if (nLast < nFirst)
        return 0.0;
    const int n = nLast - nFirst + 1;
    double dSum = 0.0;
    for (int i = nFirst; i <= nLast; ++i)
        dSum += m_vValues[size_t(i)];
    const double dMean = dSum / n;
    double dSq = 0.0;
    for (int i = nFirst; i <= nLast; ++i) {
        const double d = m_vValues[size_t(i)] - dMean;
        dSq += d * d;
    }
    return std::sqrt(dSq / n);
}

double CWavePool::getRMS() const
{
    return getRMS(0, getSize() - 1);
}

// ---- Stereo ----

QString CWavePool::getWavePoolStToMoText(int nMode)
{
    // The mode numbers must stay in step with getWavePoolStToMoSample, which does what these texts
    // announce.
    switch (nMode) {
    case 0:
        return QCoreApplication::translate("CWavePool", "linken und rechten Kanal mitteln");
    case 1:
        return QCoreApplication::translate("CWavePool", "linken Kanal übernehmen");
    case 2:
        return QCoreApplication::translate("CWavePool", "rechten Kanal übernehmen");
    case 3:
        return QCoreApplication::translate("CWavePool", "linken und rechten Kanal subtrahieren");
    default:
        ERR("CWavePool::getWavePoolStToMoText - Invalid stereo mode");
    }
}

float getWavePoolStToMoSample(const CWavePool* pLeft, const CWavePool* pRight, int nMode, int nIndex)
{
    const float L = pLeft->m_vValues[size_t(nIndex)];
    const float R = pRight->m_vValues[size_t(nIndex)];
    switch (nMode) {
    case 0:
        // Halving keeps two full-scale channels within -1 to 1. Mode 3 does the same for the
        // difference: L = 1 and R = -1 give 1.
        return (L + R) * 0.5f;
    case 1:
        return L;
    case 2:
        return R;
    case 3:
        return (L - R) * 0.5f;
    default:
        ERR("getWavePoolStToMoSample - Invalid stereo mode");
    }
}

bool scaleToFitStereo(CWavePool** ppPair, int nFirst, int nLast, bool bTestOnly)
{
    // One divisor for both channels preserves the balance: peaks of 2.0 and 0.5 become 1.0 and
    // 0.25.
    const double m = std::max(maxMagnitude(*ppPair[0], nFirst, nLast), maxMagnitude(*ppPair[1], nFirst, nLast));
    if (m <= 1.0)
        return false;
    if (!bTestOnly) {
        divide(*ppPair[0], nFirst, nLast, m);
        divide(*ppPair[1], nFirst, nLast, m);
    }
    return true;
}

bool scaleToFitStereo(CWavePool** ppPair, bool bTestOnly)
{
    // The single range below indexes both pools, so they must be equally long.
    if (ppPair[0]->getSize() != ppPair[1]->getSize())
        ERR("scaleToFitStereo - Invalid pool sizes");
    return scaleToFitStereo(ppPair, 0, ppPair[0]->getSize() - 1, bTestOnly);
}

bool scaleToFitStereo(CWavePool** ppPair)
{
    return scaleToFitStereo(ppPair, false);
}

// ---- Stored forms ----

void CWavePool::samplesToCodes(const float* pSamples, short* pCodes, int n)
{
    int i = 0;
#ifdef __SSE2__
    // Four lanes in float: scaling by 32768 and the fraction x - trunc(x)
    // are exact, so the rounding matches sampleToCode bit for bit.
    const __m128 k = _mm_set1_ps(32768.0f), lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
    const __m128 half = _mm_set1_ps(0.5f), mhalf = _mm_set1_ps(-0.5f);
    auto four = [&](const float* p) {
        __m128 x = _mm_mul_ps(_mm_loadu_ps(p), k);
        // This has to come before the clamp, because _mm_max_ps returns its second operand for a
        // NaN and would turn it into the lowest code.
        x = _mm_and_ps(x, _mm_cmpord_ps(x, x)); // NaN to 0
        // Clamping comes before the conversion, which has no valid result beyond the int range. A
        // sample of 1.0 scales to 32768 and is stored as 32767.
        x = _mm_min_ps(_mm_max_ps(x, lo), hi);
        __m128i t = _mm_cvttps_epi32(x);
        const __m128 frac = _mm_sub_ps(x, _mm_cvtepi32_ps(t));
        // Rounds halves away from zero: 2.5 truncates to 2 with fraction 0.5, and subtracting -1
        // gives 3. The next line takes -2.5 to -3 in the same way.
        t = _mm_sub_epi32(t, _mm_castps_si128(_mm_cmpge_ps(frac, half))); // true is -1
        return _mm_add_epi32(t, _mm_castps_si128(_mm_cmple_ps(frac, mhalf)));
    };
    for (; i + 8 <= n; i += 8) {
        const __m128i a = four(pSamples + i), b = four(pSamples + i + 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pCodes + i), _mm_packs_epi32(a, b));
    }
#endif
    // Handles the last up to seven samples, or all of them without SSE2.
    for (; i < n; ++i)
        pCodes[i] = sampleToCode(pSamples[i]);
}

// Reads the stored rate; a rate of 0 or below, which every user of the
// buffer divides by, is damage and leaves the buffer's rate as it was.
static bool loadRate(CArchive& ar, int& nRate)
{
    int n = 0;
    serInt32(ar, n);
    if (n <= 0) {
        ar.rStr()->setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    nRate = n;
    return true;
}

void CWavePool::serialize(CArchive& ar)
{
    if (ar.isStoring())
        serInt32(ar, m_nRate);
    else if (!loadRate(ar, m_nRate)) {
        // Emptied so that samples from before the load do not pass for loaded ones.
        m_vValues.clear();
        return;
    }
    int n = getSize();
    serInt32(ar, n);
    if (ar.isStoring()) {
        for (float f : m_vValues)
            serSHORTO(ar, sampleToCode(f));
        return;
    }
    // The count comes from the stream and is checked before assign allocates memory for it.
    if (!ar.canLoadCount(n, 2)) {
        m_vValues.clear();
        return;
    }
    m_vValues.assign(size_t(n), 0.0f);
    for (float& f : m_vValues) {
        short nCode = 0;
        serSHORT(ar, nCode);
        f = codeToSample(nCode);
    }
}

void CWavePool::serializeRLE(CArchive& ar, int nMinRepeat, int nMaxSamples)
{
    if (ar.isStoring())
        serInt32(ar, m_nRate);
    else if (!loadRate(ar, m_nRate)) {
        m_vValues.clear();
        return;
    }
    int n = getSize();
    serInt32(ar, n);
    std::vector<short> vCodes;
    if (ar.isStoring()) {
        // The codes are built as a whole first, since the run-length coder works on a complete
        // vector.
        vCodes.resize(m_vValues.size());
        samplesToCodes(m_vValues.data(), vCodes.data(), int(m_vValues.size()));
        serializeRunLength<short>(ar, vCodes, nMinRepeat, &serSHORT);
        return;
    }
    // A stored record always codes exactly its n samples; anything else is
    // damage, and so are more samples than the caller expects at most.
    if (nMaxSamples < 0)
        ERR(QStringLiteral("CWavePool::serializeRLE - No bound for loading"));
    // The count is checked before decoding starts, and n goes along as the limit. The size
    // comparison then catches a record that decodes to fewer samples than it announced.
    if (n < 0 || n > nMaxSamples || !serializeRunLength<short>(ar, vCodes, nMinRepeat, &serSHORT, n) ||
        int(vCodes.size()) != n) {
        ar.rStr()->setStatus(QDataStream::ReadCorruptData);
        m_vValues.clear();
        return;
    }
    // The buffer is filled only after the whole record has been accepted, so it never holds a
    // partly decoded one.
    m_vValues.resize(vCodes.size());
    for (size_t i = 0; i < vCodes.size(); ++i)
        m_vValues[i] = codeToSample(vCodes[i]);
}
