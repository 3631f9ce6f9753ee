// CWaveSpectrum: operations on whole frames (mono fold, stereo profile,
// regrouping onto the FFT grid, frames from frequency tables, peak measure)
// and the per-line weight and comb tables.
#include "WaveSpectrum.h"

#include "Err.h"
#include "FilterWindow.h"
#include "NumTools.h"

#include <algorithm>
#include <cmath>

namespace {

// Folds amplitudes without regard to phase, so channels in opposite phase do not cancel: 0.8 and
// 0.2 give 0.5, or 0.6 with bDifference, which is not halved. Phase and frequency offset come
// unmixed from one channel, so the two values stay a matching pair. Both frames must have as many
// lines as spec, which the two callers check.
void monoFold(const CWaveSpectrum& spec, const CSpecSample& left, const CSpecSample& right, CSpecSample& out,
              bool bDifference)
{
    const int n = spec.getNumFrqs();
    out.setSize(n);
    for (int j = 0; j < n; ++j) {
        const double L = left[j].getAmpl(), R = right[j].getAmpl();
        CFrqPhase& line = out[j];
        line.setAmpl(bDifference ? std::fabs(L - R) : (L + R) * 0.5);
        // At 0 Hz neither channel's phase nor offset is taken over, because the loop moves on
        // before the louder channel is chosen.
        if (spec.getFrq(j) == 0.0) {
            line.clear(false, true, true);
            continue;
        }
        // On equal amplitudes the right channel supplies phase and offset.
        const CFrqPhase& louder = L > R ? left[j] : right[j];
        line.m_phase = louder.m_phase;
        line.m_frqOffset = louder.m_frqOffset;
    }
}

} // namespace

void CWaveSpectrum::getMonoSample(const CSpecSample& left, const CSpecSample& right, CSpecSample& out) const
{
    // monoFold indexes both frames by this spectrum's lines, so a frame of another size has to be
    // stopped here.
    if (left.getSize() != m_nNumFrqs || right.getSize() != m_nNumFrqs)
        ERR("CWaveSpectrum::getMonoSample - Invalid src-sample-sizes");
    monoFold(*this, left, right, out, false);
}

// The result is an absolute difference, so it does not show which channel was louder; phase and
// offset still come from that louder channel.
void CWaveSpectrum::getMonoDifSample(const CSpecSample& left, const CSpecSample& right, CSpecSample& out) const
{
    if (left.getSize() != m_nNumFrqs || right.getSize() != m_nNumFrqs)
        ERR("CWaveSpectrum::getMonoDifSample - Invalid src-sample-sizes");
    monoFold(*this, left, right, out, true);
}

// Marks each line with PASS or 0, depending on how the two channels relate there. The limits dMin
// and dMax are path differences in metres for mode 0, phase differences in radians for mode 1 and
// the level ratio right to left in dB for mode 2. With another mode nothing passes, and the 0 Hz
// line stays 0.
void CWaveSpectrum::getStereoFilterProfile(const CSpecSample& left, const CSpecSample& right, int nMode, double dMin,
                                           double dMax, std::vector<unsigned char>& vProfile) const
{
    if (left.getSize() != m_nNumFrqs || right.getSize() != m_nNumFrqs)
        ERR("CWaveSpectrum::getStereoFilterSample - Invalid src-sample-sizes");
    if (dMax < dMin)
        ERR("CWaveSpectrum::getStereoFilterSample - Max filter-value must be >= min value");
    const unsigned char PASS = 254;
    vProfile.assign(size_t(m_nNumFrqs), 0);
    const double TWO_PI = 2.0 * M_PI;
    for (int j = 0; j < m_nNumFrqs; ++j) {
        const double f = m_vFrqs[size_t(j)];
        if (f == 0.0)
            continue;
        bool bPass = false;
        if (nMode == 2) {
            const double L = left[j].getAmpl(), R = right[j].getAmpl();
            // Both levels must exceed the epsilon before the ratio counts; this also keeps the
            // division away from a silent left channel.
            bPass = L > REALC8_M1P1_P3_EPS && R > REALC8_M1P1_P3_EPS && dBToR(dMin) <= R / L && R / L <= dBToR(dMax);
        } else if (nMode == 0 || nMode == 1) {
            double lo = dMin, hi = dMax;
            if (nMode == 0) { // path differences in metres
                // A path difference d delays a wave of frequency f by f * d / 343 periods, 343
                // being the speed of sound in metres per second.
                lo = TWO_PI * f * dMin / 343.0;
                hi = TWO_PI * f * dMax / 343.0;
            }
            // A phase difference is known only up to whole turns, so a window of a full turn or
            // more cannot select anything and the line stays 0. With limits of -0.1 and 0.1 m in
            // mode 0 this happens from 343 / 0.2 = 1715 Hz upwards.
            if (hi - lo < TWO_PI) {
                const double d = fmodPos(left[j].getPhase() - right[j].getPhase(), TWO_PI);
                lo = fmodPos(lo, TWO_PI);
                hi = fmodPos(hi, TWO_PI);
                // After wrapping, a window across zero has hi below lo. Limits -0.5 and 0.5 become
                // about 5.78 and 0.5, so d passes from 5.78 up to the full turn or from 0 to 0.5.
                bPass = hi >= lo ? (lo <= d && d <= hi) : (d >= lo || d <= hi);
            }
        }
        if (bPass)
            vProfile[size_t(j)] = PASS;
    }
}

// Moves each source line to the FFT line nearest its real frequency, that is nominal frequency
// plus offset, and spreads its amplitude over nSmooth lines on either side. The source may have
// any line spacing, but this spectrum must be an FFT grid. Phases are not written here.
void CWaveSpectrum::regroupRealFrqs(const CWaveSpectrum* pSrcSpec, const CSpecSample& srcFrame, CSpecSample& out,
                                    int nSmooth) const
{
    if (!m_bFFTMode)
        ERR("CWaveSpectrum::regroupRealFrqs - this-spectrum is no FFT spectrum");
    if (srcFrame.getSize() != pSrcSpec->getNumFrqs())
        ERR("CWaveSpectrum::regroupRealFrqs - invalid src-sample size");
    if (nSmooth < 0)
        ERR("CWaveSpectrum::regroupRealFrqs - invalid smooth size");
    const int n = m_nNumFrqs;
    out.setSize(n);
    // The loop below adds onto these amplitudes, so they have to start at zero.
    for (int j = 0; j < n; ++j)
        out[j].m_ampl.m_nCode = realc8<0>::ZERO;
    if (n > 0) {
        out[0].m_frqOffset.m_nCode = real16<1>::ZERO;
        if (pSrcSpec->getNumFrqs() > 0 && pSrcSpec->getFrq(0) == 0.0)
            out[0].m_ampl = srcFrame[0].m_ampl;
    }
    CFilterWindow window;
    window.init(2 * nSmooth + 1, CFilterWindow::GAUSS, 2.0);
    window.normSum1();
    std::vector<double> vOffsetSum(static_cast<size_t>(n), 0.0), vWeightSum(size_t(n), 0.0);
    for (int i = 0; i < pSrcSpec->getNumFrqs(); ++i) {
        if (pSrcSpec->getFrq(i) == 0.0)
            continue;
        const double F = pSrcSpec->getFrq(i) + srcFrame[i].getFrqOffset();
        const double A = srcFrame[i].getAmpl();
        const int u = RND(F / m_vFrqs[1]);
        for (int k = -nSmooth; k <= nSmooth; ++k) {
            const int w = u + k;
            if (w <= 0 || w >= n)
                continue;
            const double g = window[k + nSmooth] * A;
            out[w].setAmpl(out[w].getAmpl() + g);
            vOffsetSum[size_t(w)] += (F - m_vFrqs[size_t(w)]) * g;
            vWeightSum[size_t(w)] += g;
        }
    }
    // A line that received nothing has weight 0 and takes offset 0 instead of dividing by zero.
    for (int w = 1; w < n; ++w)
        out[w].setFrqOffset(vWeightSum[size_t(w)] != 0.0 ? vOffsetSum[size_t(w)] / vWeightSum[size_t(w)] : 0.0);
}

void CWaveSpectrum::buildFrqTabSample(const std::vector<double>& vFrqs, const std::vector<double>& vAmpl,
                                      CSpecSample& out) const
{
    if (vFrqs.size() != vAmpl.size())
        ERR("CWaveSpectrum::buildFrqTabSample - invalid vector sizes");
    out.setSize(m_nNumFrqs);
    out.clear(true, true, true);
    for (size_t i = 0; i < vFrqs.size(); ++i) {
        const double f = vFrqs[i];
        // Frequencies outside the spectrum are skipped without an error.
        if (f <= 0.0 || f > getMaxFrq())
            continue;
        const int e = getNearestFrqInd(f);
        // If two entries fall on the same line, the later one replaces the earlier; amplitudes are
        // not added.
        out[e].setAmpl(vAmpl[i]);
        out[e].setFrqOffset(f - m_vFrqs[size_t(e)]);
    }
}

// Correlation of the amplitudes of lines e - h .. e + h (0 outside
// nFirstLine .. last) with a window already normalised to mean 0, length 1.
double CWaveSpectrum::peakMeasure(const CSpecSample& frame, int nFirstLine, int e, int h,
                                  const std::vector<double>& vWin)
{
    const int n = frame.getSize();
    std::vector<double> x(static_cast<size_t>(2 * h + 1), 0.0);
    double dMean = 0.0;
    for (int k = -h; k <= h; ++k) {
        const int j = e + k;
        x[size_t(k + h)] = j >= nFirstLine && j < n ? frame[j].getAmpl() : 0.0;
        dMean += x[size_t(k + h)];
    }
    // Removing the mean and dividing by the length makes the result independent of level and
    // background, so it lies between -1 and 1. vWin must hold 2 * h + 1 values.
    dMean /= 2 * h + 1;
    double dNorm = 0.0, dProd = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] -= dMean;
        dNorm += x[i] * x[i];
        dProd += vWin[i] * x[i];
    }
    dNorm = std::sqrt(dNorm);
    // A flat or silent neighbourhood has no shape to compare and would lead to a division by zero.
    return dNorm < REALC8_M1P1_P3_EPS ? 0.0 : dProd / dNorm;
}

std::vector<double> CWaveSpectrum::statGaussWindow(int h)
{
    CFilterWindow w;
    w.init(2 * h + 1, CFilterWindow::GAUSS, 2.0);
    std::vector<double> v;
    w.getValues(v);
    normalizeStatVec(v);
    return v;
}

double CWaveSpectrum::calcPeakMeasure(int nFrame, double dFrq, double dSemitones) const
{
    if (dFrq <= 0.0 || m_nNumFrqs == 0 || dFrq > getMaxFrq())
        return 0.0;
    const int e = getNearestFrqInd(dFrq);
    const int d = getNearestFrqInd(dFrq * std::pow(2.0, dSemitones / 12.0));
    const int h = std::max(3, d - e);
    return peakMeasure(m_vSamples[size_t(nFrame)], getFirstLine(), e, h, statGaussWindow(h));
}

// Interpolates linearly between nodes. vWeights has two entries more than vFrqs: its first belongs
// to the first line and its last to the top line.
void CWaveSpectrum::createFrqWeightTabLin(const std::vector<double>& vFrqs, const std::vector<double>& vWeights,
                                          std::vector<double>& vOut) const
{
    if (vWeights.size() != vFrqs.size() + 2)
        ERR("CWaveSpectrum::createFrqWeightTabLin - Invalid vector sizes");
    for (size_t i = 0; i < vFrqs.size(); ++i) {
        if (vFrqs[i] <= 0.0)
            ERR("CWaveSpectrum::createFrqWeightTabLin - Invalid frq value (<= 0.0)");
        if (i > 0 && vFrqs[i] < vFrqs[i - 1])
            ERR("CWaveSpectrum::createFrqWeightTabLin - Invalid frq value order (must be >=)");
    }
    const int n = m_nNumFrqs;
    vOut.assign(size_t(n), 0.0);
    std::vector<int> vNodes{getFirstLine()};
    // Each node lies at least one line above the one before, so b - a below is never 0, even for
    // equal frequencies. Nodes pushed beyond the last line are why the loop also tests k < n.
    for (double f : vFrqs)
        vNodes.push_back(std::max(vNodes.back() + 1, getNearestFrqInd(f)));
    vNodes.push_back(std::max(vNodes.back() + 1, n - 1));
    for (size_t i = 0; i + 1 < vNodes.size(); ++i) {
        const int a = vNodes[i], b = vNodes[i + 1];
        for (int k = a; k <= b && k < n; ++k)
            vOut[size_t(k)] = vWeights[i] + (vWeights[i + 1] - vWeights[i]) * (k - a) / double(b - a);
    }
    if (n > 0 && m_vFrqs[0] == 0.0)
        vOut[0] = 0.0;
}

void CWaveSpectrum::createFrqCombTab(const std::vector<double>& vFrqs, double dSemitones, int nWindowType,
                                     double dWindowParam, std::vector<double>& vOut) const
{
    if (dSemitones < 0.0)
        ERR("CWaveSpectrum::createFrqCombTab - Invalid pitch-window-size");
    const int n = m_nNumFrqs;
    vOut.assign(size_t(n), 0.0);
    const int nFirst = getFirstLine();
    for (double f : vFrqs) {
        if (f <= 0.0 || f > getMaxFrq())
            continue;
        const int e = getNearestFrqInd(f);
        // The half-width is measured upwards in lines and mirrored downwards. With 0 semitones it
        // is 0 and the tooth is a single line.
        const int h = std::max(0, getNearestFrqInd(f * std::pow(2.0, dSemitones / 12.0)) - e);
        CFilterWindow w;
        w.init(2 * h + 1, nWindowType, dWindowParam);
        w.normMax1();
        // Taking the maximum instead of the sum keeps overlapping teeth from exceeding the peak
        // value 1.
        for (int k = std::max(nFirst, e - h); k <= e + h && k < n; ++k)
            vOut[size_t(k)] = std::max(vOut[size_t(k)], w[k - e + h]);
    }
}

// Draws one trapezoid per band: the band itself, a margin of dAdd1Size semitones on both sides,
// then a flank of dFuzzySize semitones. The index limits bound margin and flank in lines, since a
// fixed pitch interval covers few lines at low and many at high frequencies.
void CWaveSpectrum::createFrqCombPiTab(const std::vector<double>& vLow, const std::vector<double>& vHigh,
                                       const std::vector<double>& vWeight, double dAdd1Size, double dFuzzySize,
                                       int nAdd1Min, int nAdd1Max, int nFuzzyMin, int nFuzzyMax,
                                       std::vector<double>& vOut) const
{
    if (vLow.size() != vHigh.size() || vLow.size() != vWeight.size())
        ERR("CWaveSpectrum::createFrqCombPiTab - Invalid vector sizes");
    for (size_t i = 0; i < vLow.size(); ++i) {
        if (vLow[i] <= 0.0 || vLow[i] > vHigh[i])
            ERR("CWaveSpectrum::createFrqCombPiTab - Invalid frq values");
    }
    if (dAdd1Size < 0.0)
        ERR("CWaveSpectrum::createFrqCombPiTab - Invalid add-1-area size");
    if (dFuzzySize < 0.0)
        ERR("CWaveSpectrum::createFrqCombPiTab - Invalid fuzzy-area size");
    if (nAdd1Min < 0 || nAdd1Min > nAdd1Max)
        ERR("CWaveSpectrum::createFrqCombPiTab - Invalid add-1-area index limits");
    if (nFuzzyMin < 0 || nFuzzyMin > nFuzzyMax)
        ERR("CWaveSpectrum::createFrqCombPiTab - Invalid fuzzy-area index limits");
    const int n = m_nNumFrqs;
    vOut.assign(size_t(n), 0.0);
    const double s1 = std::pow(2.0, dAdd1Size / 12.0), s2 = std::pow(2.0, dFuzzySize / 12.0);
    auto idx = [this](double f) { return getNearestFrqIndInv(f); };
    auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); };
    const int nFirst = getFirstLine();
    for (size_t i = 0; i < vLow.size(); ++i) {
        const double w = vWeight[i];
        if (w == 0.0)
            continue;
        const int B = idx(vLow[i]), C = idx(vHigh[i]);
        // Below the band distances are subtracted, so the largest margin gives the lower bound.
        // With B = 100, limits 1 and 4 and a computed index of 94, D becomes 96.
        const int D = clamp(idx(vLow[i] / s1), B - nAdd1Max, B - nAdd1Min);
        const int H = clamp(idx(vHigh[i] * s1), C + nAdd1Min, C + nAdd1Max);
        // The flank limits count from the already clamped margin edge, so J, D, H and L stay in
        // ascending order.
        const int J = clamp(idx(vLow[i] / s1 / s2), D - nFuzzyMax, D - nFuzzyMin);
        const int L = clamp(idx(vHigh[i] * s1 * s2), H + nFuzzyMin, H + nFuzzyMax);
        const double p[4] = {double(J), double(D), double(H), double(L)};
        // The corners may lie outside the spectrum; the loop is cut to valid lines while the shape
        // keeps its true corners. Overlapping bands keep the larger value.
        for (int k = std::max(J, nFirst); k <= L && k < n; ++k)
            vOut[size_t(k)] = std::max(vOut[size_t(k)], w * fuzzyPiFunction(p, k));
    }
}
