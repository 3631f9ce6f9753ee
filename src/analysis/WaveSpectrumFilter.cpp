// CWaveSpectrum: filters that change the amplitudes of a range of frames.
// Lines at 0 Hz (the constant level) are left alone throughout.
#include "WaveSpectrum.h"

#include "FilterWindow.h"
#include "NumTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isActive(const CWaveSpectrum& spec, int nLine)
{
    return spec.getFrq(nLine) != 0.0;
}

// Random phase and frequency offset of a noise line: the offset lies within
// the spacing to the next line (the previous one for the last line).
void randomiseLine(const CWaveSpectrum& spec, CFrqPhase& line, int nLine)
{
    const double r = zufDZahl();
    const double r2 = zufDZahl();
    line.setPhase(normPhase((1.0 - 2.0 * r) * M_PI));
    const int n = spec.getNumFrqs();
    double dSpacing = 0.0;
    if (nLine + 1 < n)
        dSpacing = spec.getFrq(nLine + 1) - spec.getFrq(nLine);
    else if (nLine > 0)
        dSpacing = spec.getFrq(nLine) - spec.getFrq(nLine - 1);
    line.setFrqOffset(r2 * dSpacing);
}

} // namespace

// Keeps a line only where its frequency offset stays within dMaxDiff of the centre frame's offset
// over the whole window of nBefore frames before and nAfter after. The comparison is with the
// centre frame, not between neighbours, so a slow drift fails once it has added up. Rejected lines
// lose only their amplitude; their phase and offset codes remain.
void CWaveSpectrum::filterConsistRealFrqs(int nFirst, int nLast, int nBefore, int nAfter, double dMaxDiff)
{
    const int s = getFirstLine();
    auto silence = [&](int k) {
        for (int j = s; j < m_nNumFrqs; ++j)
            if (isActive(*this, j))
                m_vSamples[size_t(k)][j].m_ampl.m_nCode = realc8<0>::ZERO;
    };
    // A range shorter than one full window can confirm no frame, so it is silenced as a whole.
    if (nLast - nFirst + 1 < nBefore + nAfter + 1) {
        for (int k = nFirst; k <= nLast; ++k)
            silence(k);
        return;
    }
    // Decide from the offsets (which stay) before any amplitude changes.
    std::vector<std::vector<bool>> vvKeep(static_cast<size_t>(nLast - nFirst + 1),
                                          std::vector<bool>(size_t(m_nNumFrqs), false));
    // Only frames with a complete window inside the range are judged; the rest keep the initial
    // false and are silenced below. For frames 10..19 with nBefore 2 and nAfter 3, only 12..16 can
    // survive.
    for (int k = nFirst + nBefore; k <= nLast - nAfter; ++k) {
        for (int j = s; j < m_nNumFrqs; ++j) {
            const double dOffset = m_vSamples[size_t(k)][j].getFrqOffset();
            bool bKeep = true;
            for (int m = k - nBefore; m <= k + nAfter && bKeep; ++m)
                bKeep = std::fabs(m_vSamples[size_t(m)][j].getFrqOffset() - dOffset) <= dMaxDiff;
            vvKeep[size_t(k - nFirst)][size_t(j)] = bKeep;
        }
    }
    for (int k = nFirst; k <= nLast; ++k)
        for (int j = s; j < m_nNumFrqs; ++j)
            if (isActive(*this, j) && !vvKeep[size_t(k - nFirst)][size_t(j)])
                m_vSamples[size_t(k)][j].m_ampl.m_nCode = realc8<0>::ZERO;
}

// Works line by line: the amplitudes are saved and zeroed, then every window of nWin frames that
// passes the tests puts its own back. A frame therefore survives if at least one passing window
// contains it, and a line whose range is too short for a window stays silent. A limit of 0
// switches off that test.
void CWaveSpectrum::filterConsistRealPitches(int nFirst, int nLast, int nWindow, double dMaxDev, double dMaxSpread,
                                             bool bSetMeanFrq, bool bUseLineMults)
{
    const int nFrames = nLast - nFirst + 1;
    if (nFrames <= 0)
        return;
    const int nWin = std::max(1, nWindow);
    std::vector<double> vDev(static_cast<size_t>(nFrames));
    std::vector<realc8<0>> vAmpl(static_cast<size_t>(nFrames));
    for (int j = getFirstLine(); j < m_nNumFrqs; ++j) {
        const double f = m_vFrqs[size_t(j)];
        if (f <= 0.0)
            continue;
        // Nominal MIDI pitch of the line; deviations are measured in semitones from it, so the
        // limits mean the same at low and high frequencies. A 440 Hz line with an offset of 10 Hz
        // deviates by about 0.39.
        const double m = 12.0 * std::log2(f / 440.0) + 69.0;
        for (int k = 0; k < nFrames; ++k) {
            CFrqPhase& line = m_vSamples[size_t(nFirst + k)][j];
            const double F = f + line.getFrqOffset();
            // A true frequency that is not positive has no pitch. Infinity marks it, and the
            // isfinite test below then rejects each window containing it, even with both limits
            // off.
            vDev[size_t(k)] =
                F > 0.0 ? 12.0 * std::log2(F / 440.0) + 69.0 - m : std::numeric_limits<double>::infinity();
            vAmpl[size_t(k)] = line.m_ampl;
            line.m_ampl.m_nCode = realc8<0>::ZERO;
        }
        // The window's frames lie o apart. With nWin 3, o 2 and 10 frames, the starts b run from 0
        // to 5, and the first window takes frames 0, 2 and 4.
        const int o = bUseLineMults ? std::max(1, m_vEffFrqLineMults[size_t(j)]) : 1;
        for (int b = 0; b + (nWin - 1) * o < nFrames; ++b) {
            double dMean = 0.0;
            bool bPass = true;
            for (int w = 0; w < nWin; ++w) {
                const double d = vDev[size_t(b + w * o)];
                if (!std::isfinite(d) || (dMaxDev != 0.0 && std::fabs(d) > dMaxDev))
                    bPass = false;
                dMean += d;
            }
            dMean /= nWin;
            for (int w = 0; w < nWin && bPass && dMaxSpread != 0.0; ++w)
                bPass = std::fabs(vDev[size_t(b + w * o)] - dMean) <= dMaxSpread;
            if (!bPass)
                continue;
            for (int w = 0; w < nWin; ++w) {
                CFrqPhase& line = m_vSamples[size_t(nFirst + b + w * o)][j];
                // The saved code is put back directly, so a surviving amplitude is not quantised a
                // second time.
                line.m_ampl = vAmpl[size_t(b + w * o)];
                // Windows overlap, so the last passing window containing a frame sets its final
                // offset. The tests are unaffected because vDev was filled before any offset
                // changed.
                if (bSetMeanFrq)
                    line.setFrqOffset(440.0 * std::pow(2.0, (dMean + m - 69.0) / 12.0) - f);
            }
        }
    }
}

// The background is the smallest amplitude of the line within nHalfWidth frames, cut off at the
// range ends. The frame itself belongs to its window, so subtracting cannot go below 0. With
// half-width 1, amplitudes 5, 3, 4, 6 have the background 3, 3, 3, 4 and leave 2, 0, 1, 2.
void CWaveSpectrum::filterBackgroundMin(int nFirst, int nLast, int nHalfWidth, bool bSubtract)
{
    const int nFrames = nLast - nFirst + 1;
    if (nFrames <= 0)
        return;
    std::vector<double> vA(static_cast<size_t>(nFrames)), vBg(static_cast<size_t>(nFrames));
    for (int j = 0; j < m_nNumFrqs; ++j) {
        if (!isActive(*this, j))
            continue;
        for (int k = 0; k < nFrames; ++k)
            vA[size_t(k)] = m_vSamples[size_t(nFirst + k)][j].getAmpl();
        // Sliding minimum; rescans only when the frame holding it leaves the window.
        int nMinPos = -1;
        for (int k = 0; k < nFrames; ++k) {
            const int lo = std::max(0, k - nHalfWidth), hi = std::min(nFrames - 1, k + nHalfWidth);
            // The start value -1 forces a full scan for the first frame. Later the upper end moves
            // by at most one frame per step, so comparing the newcomer at hi is enough while the
            // old minimum is still inside.
            if (nMinPos < lo) {
                nMinPos = lo;
                for (int m = lo + 1; m <= hi; ++m)
                    if (vA[size_t(m)] < vA[size_t(nMinPos)])
                        nMinPos = m;
            } else if (vA[size_t(hi)] < vA[size_t(nMinPos)]) {
                nMinPos = hi;
            }
            vBg[size_t(k)] = vA[size_t(nMinPos)];
        }
        for (int k = 0; k < nFrames; ++k)
            m_vSamples[size_t(nFirst + k)][j].setAmpl(bSubtract ? vA[size_t(k)] - vBg[size_t(k)] : vBg[size_t(k)]);
    }
}

namespace {

// Background of one frame: the window-weighted mean of the amplitudes of the
// frames within the half-width and the range.
double smoothBackground(const CWaveSpectrum& spec, int nFirst, int nLast, int nFrame, int nLine, int nHalfWidth,
                        const CFilterWindow& window)
{
    double dSum = 0.0, dWeights = 0.0;
    for (int k = std::max(nFirst, nFrame - nHalfWidth); k <= std::min(nLast, nFrame + nHalfWidth); ++k) {
        // Index nHalfWidth is the window's centre and falls on nFrame itself.
        const double w = window[k - nFrame + nHalfWidth];
        dSum += w * spec.getSample(k)[nLine].getAmpl();
        dWeights += w;
    }
    // Dividing by the weights actually used keeps the mean correct where the range cuts the
    // window. With weights 0.25, 0.5, 0.25 and amplitudes 4 and 1 in the first two frames, the
    // first frame gets (2 + 0.25) / 0.75 = 3.
    return dWeights > 0.0 ? dSum / dWeights : dSum;
}

double applyBackground(double dAmpl, double dBg, bool bSubtract)
{
    // A mean can exceed the frame's own amplitude, so the difference is limited to 0.
    return bSubtract ? std::max(0.0, dAmpl - dBg) : dBg;
}

} // namespace

void CWaveSpectrum::filterBackgroundSmooth(int nFirst, int nLast, int nHalfWidth, int nWindowType, double dWindowParam,
                                           bool bSubtract)
{
    // Results are collected first because each frame's background reads neighbours on both sides;
    // writing back at once would feed filtered amplitudes into later frames.
    std::vector<CSpecSample> vOut(size_t(std::max(0, nLast - nFirst + 1)));
    for (int k = nFirst; k <= nLast; ++k)
        getBackgroundSmoothSample(nFirst, nLast, k, nHalfWidth, nWindowType, dWindowParam, bSubtract,
                                  vOut[size_t(k - nFirst)]);
    for (int k = nFirst; k <= nLast; ++k)
        m_vSamples[size_t(k)].copyAmplFrom(vOut[size_t(k - nFirst)]);
}

void CWaveSpectrum::getBackgroundSmoothSample(int nFirst, int nLast, int nFrame, int nHalfWidth, int nWindowType,
                                              double dWindowParam, bool bSubtract, CSpecSample& out) const
{
    CFilterWindow window;
    window.init(2 * nHalfWidth + 1, nWindowType, dWindowParam);
    window.normSum1();
    out = m_vSamples[size_t(nFrame)];
    out.setSize(m_nNumFrqs);
    for (int j = 0; j < m_nNumFrqs; ++j) {
        if (!isActive(*this, j))
            continue;
        const double dBg = smoothBackground(*this, nFirst, nLast, nFrame, j, nHalfWidth, window);
        out[j].setAmpl(applyBackground(out[j].getAmpl(), dBg, bSubtract));
    }
}

void CWaveSpectrum::filterBackgroundSmooth2(int nFirst, int nLast, int nCount, bool bSubtract)
{
    // From the last frame down, so each frame sees the unfiltered ones before it.
    CSpecSample out;
    for (int k = nLast; k >= nFirst; --k) {
        getBackgroundSmooth2Sample(nFirst, k, nCount, bSubtract, out);
        m_vSamples[size_t(k)].copyAmplFrom(out);
    }
}

// The background is the plain mean of up to nCount frames before nFrame, without nFrame itself and
// not reaching before nFirst. For nFirst 10, frame 12 and nCount 5 it averages frames 10 and 11.
// The first frame of the range has background 0: subtracting leaves its level, otherwise its
// active lines become 0.
void CWaveSpectrum::getBackgroundSmooth2Sample(int nFirst, int nFrame, int nCount, bool bSubtract,
                                               CSpecSample& out) const
{
    out = m_vSamples[size_t(nFrame)];
    out.setSize(m_nNumFrqs);
    const int nFrom = std::max(nFirst, nFrame - nCount);
    for (int j = 0; j < m_nNumFrqs; ++j) {
        if (!isActive(*this, j))
            continue;
        double dBg = 0.0;
        for (int k = nFrom; k < nFrame; ++k)
            dBg += m_vSamples[size_t(k)][j].getAmpl();
        if (nFrame > nFrom)
            dBg /= nFrame - nFrom;
        out[j].setAmpl(applyBackground(out[j].getAmpl(), dBg, bSubtract));
    }
}

// An amplitude equal to the threshold is kept, and lines that pass are not rewritten.
void CWaveSpectrum::filterThreshold(int nFirst, int nLast, double dThreshold)
{
    for (int k = nFirst; k <= nLast; ++k)
        for (int j = 0; j < m_nNumFrqs; ++j)
            if (isActive(*this, j) && m_vSamples[size_t(k)][j].getAmpl() < dThreshold)
                m_vSamples[size_t(k)][j].m_ampl.m_nCode = realc8<0>::ZERO;
}

void CWaveSpectrum::filterPitchSmooth(int nFirst, int nLast, double dSemitones, int nWindowType, double dWindowParam)
{
    std::vector<double> vSmooth;
    for (int k = nFirst; k <= nLast; ++k) {
        getSmoothedPitchAmpl(k, dSemitones, nWindowType, dWindowParam, vSmooth);
        m_vSamples[size_t(k)].setAmpl(vSmooth);
    }
}

// Peaks and minima come from the smoothed amplitudes. Keeping harmonics leaves just the peak line
// of a sufficiently prominent group, with its original amplitude; otherwise every line is lowered
// to the floor between the group's minima. bRandomPhases acts only in the second case.
void CWaveSpectrum::filterHarmonicNoise(int nFirst, int nLast, double dSemitones, int nWindowType, double dWindowParam,
                                        double dPeakFactor, bool bKeepHarmonics, bool bRandomPhases)
{
    std::vector<double> s;
    std::vector<int> vPeak, vStart, vEnd;
    for (int k = nFirst; k <= nLast; ++k) {
        getSmoothedPitchAmpl(k, dSemitones, nWindowType, dWindowParam, s);
        splitAmplInGroups(s, vPeak, &vStart, &vEnd);
        CSpecSample& frame = m_vSamples[size_t(k)];
        for (int j = getFirstLine(); j < m_nNumFrqs; ++j) {
            const int a = vStart[size_t(j)], b = vEnd[size_t(j)];
            if (bKeepHarmonics) {
                // The peak must exceed the higher of the two minima by the factor. A peak of 6
                // between minima 2 and 4 passes with factor 1.4 (5.6) but not with 1.5 (6).
                const bool bPeak =
                    vPeak[size_t(j)] == j && s[size_t(j)] > dPeakFactor * std::max(s[size_t(a)], s[size_t(b)]);
                if (!bPeak)
                    frame[j].m_ampl.m_nCode = realc8<0>::ZERO;
                continue;
            }
            // The noise floor: the line between the group's two minima.
            double dFloor = s[size_t(j)];
            if (j != a && j != b)
                dFloor = s[size_t(a)] + (s[size_t(b)] - s[size_t(a)]) * (j - a) / double(b - a);
            frame[j].setAmpl(dFloor);
            if (bRandomPhases)
                randomiseLine(*this, frame[j], j);
        }
    }
}

// Sorts lines into harmonic and noise by how well their surroundings match a Gauss peak. Lines of
// the wanted kind keep their amplitude and the others are zeroed; when noise is kept, every line
// from the first one on also gets a random phase and offset.
void CWaveSpectrum::filterHarmonicNoise2(int nFirst, int nLast, double dSemitones, double dThreshold,
                                         bool bKeepHarmonics)
{
    std::vector<int> vSizes;
    getPitchAreaSizes(dSemitones, vSizes);
    // At least 3 lines on each side, so the shape is compared over 7 or more values even where the
    // semitone span covers few lines.
    for (int& h : vSizes)
        h = std::max(3, h);
    std::vector<std::vector<double>> vWindows;
    for (int h : vSizes) {
        // Windows are indexed by half-width and built once per size, since many lines can share
        // one.
        if (h >= int(vWindows.size()))
            vWindows.resize(size_t(h) + 1);
        if (vWindows[size_t(h)].empty())
            vWindows[size_t(h)] = statGaussWindow(h);
    }
    const int s = getFirstLine();
    std::vector<bool> vKeep(static_cast<size_t>(m_nNumFrqs));
    for (int k = nFirst; k <= nLast; ++k) {
        CSpecSample& frame = m_vSamples[size_t(k)];
        for (int j = s; j < m_nNumFrqs; ++j) {
            const int h = vSizes[size_t(j)];
            // The whole frame is judged before any line is zeroed, because the measure of a line
            // reads its neighbours' amplitudes. A measure equal to the threshold counts as noise.
            vKeep[size_t(j)] = (dThreshold < peakMeasure(frame, s, j, h, vWindows[size_t(h)])) == bKeepHarmonics;
        }
        for (int j = s; j < m_nNumFrqs; ++j) {
            if (!vKeep[size_t(j)])
                frame[j].m_ampl.m_nCode = realc8<0>::ZERO;
            if (!bKeepHarmonics)
                randomiseLine(*this, frame[j], j);
        }
    }
}
