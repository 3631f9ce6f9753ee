// CWaveSpectrum: phase correction for re-synthesis and the amplitude shape
// (smoothing, grouping around peaks, pitch-scaled smoothing, tuning estimate).
#include "WaveSpectrum.h"

#include "Err.h"
#include "FilterWindow.h"
#include "NumTools.h"
#include "WaveSpecScratch.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a mask every line may be changed.
bool maskAllows(const std::vector<unsigned char>* pMask, int nLine)
{
    return !pMask || (*pMask)[size_t(nLine)] != 0;
}

// The phase a line reaches after dt when it continues from frame prev.
double continuedPhase(const CWaveSpectrum& spec, int nPrev, int nLine, double dt)
{
    const CFrqPhase& line = spec.getSample(nPrev)[nLine];
    // Phase falls as time advances: at 100 Hz a step of 2.5 ms is a quarter period and lowers it
    // by pi / 2. The offset is included because the real frequency, not the line's nominal one,
    // sets the turning speed.
    return line.getPhase() - 2.0 * M_PI * (spec.getFrq(nLine) + line.getFrqOffset()) * dt;
}

int prevFrame(const CWaveSpectrum& spec, int nFrame)
{
    // The spectrum is treated as a loop, so frame 0 follows the last frame. A single frame is its
    // own predecessor.
    return nFrame > 0 ? nFrame - 1 : spec.getNumSamples() - 1;
}

// Clears the top line's amplitude but leaves its phase and offset. The callers use it only for FFT
// spectra.
void silenceNyquist(CWaveSpectrum& spec, int nFirst, int nLast)
{
    const int nLastLine = spec.getNumFrqs() - 1;
    if (nLastLine < 0)
        return;
    for (int i = nFirst; i <= nLast; ++i)
        spec.getSample(i)[nLastLine].m_ampl.m_nCode = realc8<0>::ZERO;
}

} // namespace

double CWaveSpectrum::getLoopTimeStep(int nFrame) const
{
    double dt = getSampleTime(nFrame) - getSampleTime(prevFrame(*this, nFrame));
    // At the loop seam the difference is negative or, with one frame, zero; adding the loop's
    // length gives the true step. With 100 frames at a rate of 50 and times from 0 to 1.98, frame
    // 0 gets 0 - 1.98 + 2 = 0.02.
    if (dt <= 0.0)
        dt += m_nNumSamples / m_dSampleRate;
    return dt;
}

// ---- Phase correction ----

void CWaveSpectrum::correctPhasesArea(int nFirst, int nLast, int nMode, int nSmooth,
                                      const std::vector<unsigned char>* pMask)
{
    if (nMode != 1 && nMode != 2)
        return;
    std::vector<double> vAmpl;
    std::vector<int> vPeak;
    const int nStart = getFirstLine();
    // Frames must be handled in ascending order, since each continues the already corrected phases
    // of its predecessor. Frame 0 continues the last frame as it stands at that moment.
    for (int i = nFirst; i <= nLast; ++i) {
        const int nPrev = prevFrame(*this, i);
        const double dt = getLoopTimeStep(i);
        CSpecSample& frame = m_vSamples[size_t(i)];
        if (nMode == 1) {
            for (int j = 0; j < m_nNumFrqs; ++j) {
                if (m_vFrqs[size_t(j)] != 0.0 && maskAllows(pMask, j))
                    frame[j].setPhase(continuedPhase(*this, nPrev, j, dt));
            }
        } else {
            // The groups come from the previous frame, the one whose phases are being continued.
            getSmoothedAmpl(m_vSamples[size_t(nPrev)], nSmooth, vAmpl);
            splitAmplInGroups(vAmpl, vPeak);
            int nGroupPeak = -1;
            double c = 0.0;
            for (int j = nStart; j < m_nNumFrqs; ++j) {
                const int p = vPeak[size_t(j)];
                if (p != nGroupPeak) { // entering a group: its peak is not turned yet
                    nGroupPeak = p;
                    // The angle is what the peak lacks: if it stands at 1.0 and should be at 2.5,
                    // all permitted lines of the group turn by 1.5. It is computed even when the
                    // mask excludes the peak itself.
                    c = continuedPhase(*this, nPrev, p, dt) - frame[p].getPhase();
                }
                if (maskAllows(pMask, j))
                    frame[j].setPhase(frame[j].getPhase() + c);
            }
        }
    }
    if (m_bFFTMode && maskAllows(pMask, m_nNumFrqs - 1))
        silenceNyquist(*this, nFirst, nLast);
}

void CWaveSpectrum::correctPhases(int nMode, int nSmooth)
{
    // Frame 0 has no real predecessor here and keeps its phases as the starting point for the
    // others.
    if (m_nNumSamples > 1)
        correctPhasesArea(1, m_nNumSamples - 1, nMode, nSmooth);
}

// Stereo form of correctPhasesArea that preserves the phase difference between the channels, and
// with it the stereo image. One channel, the louder, sets the correction and the other follows.
// Both spectra need the same frames and lines, because the left one supplies the indices for both.
void correctPhasesAreaStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, int nMode, int nSmooth,
                             const std::vector<unsigned char>* pMask)
{
    if (nMode != 1 && nMode != 2)
        return;
    CWaveSpectrum& left = *ppPair[0];
    CWaveSpectrum* pChan[2] = {ppPair[0], ppPair[1]};
    const int nLines = left.getNumFrqs();
    const int nStart = left.getFirstLine();
    std::vector<double> vAmpl;
    std::vector<int> vPeak;
    for (int i = nFirst; i <= nLast; ++i) {
        const int nPrev = prevFrame(left, i);
        if (nMode == 1) {
            for (int j = 0; j < nLines; ++j) {
                if (left.getFrq(j) == 0.0 || !maskAllows(pMask, j))
                    continue;
                const int L = pChan[1]->getSample(i)[j].getAmpl() > left.getSample(i)[j].getAmpl() ? 1 : 0;
                CFrqPhase& lineL = pChan[L]->getSample(i)[j];
                CFrqPhase& lineQ = pChan[1 - L]->getSample(i)[j];
                // The difference has to be read before either phase is overwritten. With phases
                // 1.0 and 0.4 and a new leading phase of 2.0, the other channel gets 1.4.
                const double dDelta = lineL.getPhase() - lineQ.getPhase();
                const double dNew = continuedPhase(*pChan[L], nPrev, j, pChan[L]->getLoopTimeStep(i));
                lineL.setPhase(dNew);
                lineQ.setPhase(dNew - dDelta);
            }
        } else {
            // Both channels share one grouping, made from their mean amplitude; separate groups
            // would turn them by different angles.
            left.getSmoothedAmpl(left.getSample(nPrev), nSmooth, vAmpl, &pChan[1]->getSample(nPrev));
            left.splitAmplInGroups(vAmpl, vPeak);
            int nGroupPeak = -1;
            double c = 0.0;
            for (int j = nStart; j < nLines; ++j) {
                const int p = vPeak[size_t(j)];
                if (p != nGroupPeak) {
                    nGroupPeak = p;
                    // The leading channel is chosen once per group, at its peak in the previous
                    // frame; on equal amplitudes channel 0 leads.
                    const int S = pChan[1]->getSample(nPrev)[p].getAmpl() > left.getSample(nPrev)[p].getAmpl() ? 1 : 0;
                    c = continuedPhase(*pChan[S], nPrev, p, pChan[S]->getLoopTimeStep(i)) -
                        pChan[S]->getSample(i)[p].getPhase();
                }
                if (!maskAllows(pMask, j))
                    continue;
                for (CWaveSpectrum* pSpec : pChan) {
                    CFrqPhase& line = pSpec->getSample(i)[j];
                    line.setPhase(line.getPhase() + c);
                }
            }
        }
    }
    for (CWaveSpectrum* pSpec : pChan) {
        if (pSpec->isFFTMode())
            silenceNyquist(*pSpec, nFirst, nLast);
    }
}

void correctPhasesAreaStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, int nMode, int nSmooth)
{
    correctPhasesAreaStereo(ppPair, nFirst, nLast, nMode, nSmooth, nullptr);
}

// With a smoothing of 0, mode 2 forms its groups on the unsmoothed amplitudes.
void correctPhasesAreaStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, int nMode)
{
    correctPhasesAreaStereo(ppPair, nFirst, nLast, nMode, 0, nullptr);
}

void correctPhasesStereo(CWaveSpectrum** ppPair, int nMode, int nSmooth)
{
    const int nCount = ppPair[0]->getNumSamples();
    // The frame range is taken from channel 0 and applied to both, so the counts have to agree.
    if (ppPair[1]->getNumSamples() != nCount)
        ERR("correctPhasesStereo - Invalid spectrum sizes");
    if (nCount > 1)
        correctPhasesAreaStereo(ppPair, 1, nCount - 1, nMode, nSmooth, nullptr);
}

// ---- Amplitude shape ----

namespace {

// On a flat run of non-zero values every second one is raised by 1e-9, so
// that the grouping finds strict maxima.
void breakTies(std::vector<double>& v, int nStart)
{
    // The comparison uses the previous value after any raise, which yields the alternation: 5 5 5
    // 5 becomes 5, 5 + 1e-9, 5, 5 + 1e-9. Zeros are left equal, so silence produces no peaks.
    for (size_t k = size_t(nStart) + 1; k < v.size(); ++k) {
        if (v[k] != 0.0 && v[k - 1] != 0.0 && v[k] == v[k - 1])
            v[k] += 1e-9;
    }
}

} // namespace

// Prepares amplitudes for splitAmplInGroups: averages the two channels if pSecond is given,
// smooths over nSmooth lines on each side and breaks ties. The 0 Hz line is passed through
// unsmoothed and stays out of its neighbours' sums.
void CWaveSpectrum::getSmoothedAmpl(const CSpecSample& frame, int nSmooth, std::vector<double>& vOut,
                                    const CSpecSample* pSecond) const
{
    if (frame.getSize() != m_nNumFrqs)
        ERR("CWaveSpectrum::getSmoothedAmpl - Invalid sample size");
    if (pSecond && pSecond->getSize() != m_nNumFrqs)
        ERR("CWaveSpectrum::getSmoothedAmpl - Invalid chan1-sample size");
    const int n = m_nNumFrqs;
    vOut.resize(size_t(n));
    auto A = [&](int k) { return pSecond ? (frame[k].getAmpl() + (*pSecond)[k].getAmpl()) * 0.5 : frame[k].getAmpl(); };
    int s = 0;
    if (n > 0 && m_vFrqs[0] == 0.0) {
        vOut[0] = A(0);
        s = 1;
    }
    const int h = std::max(0, nSmooth);
    if (h == 0) {
        for (int k = s; k < n; ++k)
            vOut[size_t(k)] = A(k);
    } else if (n - s < 2 * h + 1) {
        // There are too few lines for even one full window, so all of them count as silent.
        for (int k = s; k < n; ++k)
            vOut[size_t(k)] = 0.0;
        return;
    } else {
        std::vector<double> vW(static_cast<size_t>(2 * h + 1));
        double dSum = 0.0;
        // Triangular weights: for h = 2 they are 1/3, 2/3, 1, 2/3, 1/3 with sum 3, which the
        // division turns into 1/9, 2/9, 3/9, 2/9, 1/9.
        for (int d = -h; d <= h; ++d)
            dSum += vW[size_t(d + h)] = 1.0 - std::abs(d) / double(h + 1);
        for (double& w : vW)
            w /= dSum;
        for (int k = s; k < n; ++k) {
            // Lines without a full window are set to 0, so they can never become peaks.
            if (k < s + h || k >= n - h) {
                vOut[size_t(k)] = 0.0;
                continue;
            }
            double v = 0.0;
            for (int d = -h; d <= h; ++d)
                v += vW[size_t(d + h)] * A(k + d);
            vOut[size_t(k)] = v;
        }
    }
    breakTies(vOut, s);
}

void CWaveSpectrum::splitAmplInGroups(const std::vector<double>& vAmpl, std::vector<int>& vPeak,
                                      std::vector<int>* pvStart, std::vector<int>* pvEnd) const
{
    if (int(vAmpl.size()) != m_nNumFrqs)
        ERR("CWaveSpectrum::splitAmplInGroups - Invalid vector length");
    const int n = m_nNumFrqs;
    vPeak.resize(size_t(n));
    if (pvStart)
        pvStart->resize(size_t(n));
    if (pvEnd)
        pvEnd->resize(size_t(n));
    if (n == 0)
        return;
    auto assign = [&](int nFrom, int nTo, int nPeak, int nStart, int nEnd) {
        for (int k = nFrom; k <= nTo; ++k) {
            vPeak[size_t(k)] = nPeak;
            if (pvStart)
                (*pvStart)[size_t(k)] = nStart;
            if (pvEnd)
                (*pvEnd)[size_t(k)] = nEnd;
        }
    };
    int s = 0;
    if (m_vFrqs[0] == 0.0) {
        // The 0 Hz line forms a group of its own.
        assign(0, 0, 0, 0, 0);
        s = 1;
    }
    if (s >= n)
        return;
    CUniLock lock;
    // The two work vectors belong to an object obtained with lock and may hold values from an
    // earlier call, so both are reset before use.
    CWaveSpec_splitAmplInGroups_uniCont* pUni = waveSpecUni2().getObject(lock);
    std::vector<int>& vPeaks = pUni->m_vPeaks;
    std::vector<int>& vBounds = pUni->m_vBounds;
    vPeaks.clear();
    // A peak needs a lower neighbour on both sides, so the outermost lines cannot be one, and a
    // plateau of equal values has none.
    for (int j = s + 1; j <= n - 2; ++j) {
        if (vAmpl[size_t(j)] > vAmpl[size_t(j - 1)] && vAmpl[size_t(j)] > vAmpl[size_t(j + 1)])
            vPeaks.push_back(j);
    }
    const int P = int(vPeaks.size());
    if (P == 0) {
        // Without a peak all lines form one group, with the middle line standing in as its peak.
        assign(s, n - 1, (n - 1 + s) / 2, s, n - 1);
        return;
    }
    vBounds.assign(size_t(P) + 1, 0);
    vBounds[0] = s;
    for (int k = 1; k < P; ++k) {
        // Two strict peaks are never adjacent, so this line exists and lies between them. Among
        // equal minima the lowest line wins.
        int nMin = vPeaks[size_t(k - 1)] + 1;
        for (int j = nMin + 1; j < vPeaks[size_t(k)]; ++j) {
            if (vAmpl[size_t(j)] < vAmpl[size_t(nMin)])
                nMin = j;
        }
        vBounds[size_t(k)] = nMin;
    }
    vBounds[size_t(P)] = n - 1;
    // A boundary shared by two groups ends up in the upper one.
    for (int k = 0; k < P; ++k)
        assign(vBounds[size_t(k)], vBounds[size_t(k + 1)], vPeaks[size_t(k)], vBounds[size_t(k)],
               vBounds[size_t(k + 1)]);
}

void CWaveSpectrum::getPitchAreaSizes(double dSemitones, std::vector<int>& vOut) const
{
    const int n = m_nNumFrqs;
    vOut.assign(size_t(n), 0);
    int s = 0;
    if (n > 0 && m_vFrqs[0] == 0.0)
        s = 1;
    const double q = std::pow(2.0, dSemitones / 12.0);
    // m only moves upwards, so one sweep covers all lines; this relies on ascending frequencies.
    int m = s;
    for (int i = s; i < n; ++i) {
        m = std::max(m, i);
        const double dLimit = m_vFrqs[size_t(i)] * q;
        while (m + 1 < n && m_vFrqs[size_t(m + 1)] <= dLimit)
            ++m;
        int nSize = m - i;
        // Near the top the spectrum ends before the interval does and the count would shrink, so
        // the size is never allowed to fall below that of the line before.
        if (i > s)
            nSize = std::max(nSize, vOut[size_t(i - 1)]);
        vOut[size_t(i)] = nSize;
    }
}

// Smooths with a window of constant width in pitch, so it covers more lines the higher the
// frequency. Unlike getSmoothedAmpl, lines near the ends keep the sum over the available part of
// the window, which reads lower because it is not rescaled.
void CWaveSpectrum::getSmoothedPitchAmpl(int nFrame, double dSemitones, int nWindowType, double dWindowParam,
                                         std::vector<double>& vOut) const
{
    const CSpecSample& frame = m_vSamples[size_t(nFrame)];
    const int n = m_nNumFrqs;
    vOut.assign(size_t(n), 0.0);
    int s = 0;
    if (n > 0 && m_vFrqs[0] == 0.0) {
        vOut[0] = frame[0].getAmpl();
        s = 1;
    }
    std::vector<int> vSizes;
    getPitchAreaSizes(dSemitones, vSizes);
    // One window per half-width in use, scaled to sum 1.
    std::vector<std::vector<double>> vWindows;
    for (int i = s; i < n; ++i) {
        const int h = vSizes[size_t(i)];
        if (h >= int(vWindows.size()))
            vWindows.resize(size_t(h) + 1);
        // An empty entry means the window for this half-width has not been built yet; neighbouring
        // lines often share one.
        if (vWindows[size_t(h)].empty()) {
            CFilterWindow w;
            w.init(2 * h + 1, nWindowType, dWindowParam);
            w.normSum1();
            vWindows[size_t(h)].assign(size_t(2 * h + 1), 0.0);
            w.getValues(vWindows[size_t(h)]);
        }
    }
    for (int i = s; i < n; ++i) {
        const int h = vSizes[size_t(i)];
        const std::vector<double>& vW = vWindows[size_t(h)];
        double v = 0.0;
        for (int j = -h; j <= h; ++j) {
            if (i + j >= s && i + j < n)
                v += vW[size_t(j + h)] * frame[i + j].getAmpl();
        }
        vOut[size_t(i)] = v;
    }
    breakTies(vOut, s);
}

// Estimates the frequency of the note A that the material is tuned to, by averaging how far strong
// lines lie from the nearest semitone. dDev is the spread in semitones. If no mean can be formed
// it returns false and leaves both outputs unchanged. pSecond must have the same lines, as this
// spectrum's frequencies are used for both.
bool CWaveSpectrum::calcStdPitchFrq(int nFirst, int nLast, double& dStdFrq, double& dDev,
                                    const CWaveSpectrum* pSecond) const
{
    const int s = getFirstLine();
    const CWaveSpectrum* specs[2] = {this, pSecond};
    double M = 0.0;
    for (const CWaveSpectrum* pSpec : specs) {
        if (!pSpec)
            continue;
        for (int k = nFirst; k <= nLast; ++k)
            for (int j = s; j < m_nNumFrqs; ++j)
                M = std::max(M, pSpec->getSample(k)[j].getAmpl());
    }
    // The threshold is half the largest amplitude over both channels, so a quiet channel may
    // contribute nothing.
    const double dThreshold = M * 0.5;
    std::vector<double> vDev, vWeight;
    for (const CWaveSpectrum* pSpec : specs) {
        if (!pSpec)
            continue;
        for (int k = nFirst; k <= nLast; ++k) {
            for (int j = s; j < m_nNumFrqs; ++j) {
                const CFrqPhase& line = pSpec->getSample(k)[j];
                const double a = line.getAmpl();
                const double f = m_vFrqs[size_t(j)] + line.getFrqOffset();
                if (a < dThreshold || f <= 0.0) // no pitch below 0 Hz
                    continue;
                const double p = 12.0 * std::log2(f / 440.0) + 69.0;
                // p counts semitones with 440 Hz at 69, so the distance to the nearest whole
                // number is the mistuning. For 443 Hz p is about 69.118, and a mean of 0.118 turns
                // back into 443 Hz below.
                vDev.push_back(p - RND(p));
                vWeight.push_back(a);
            }
        }
    }
    double dMean = 0.0, dSD = 0.0;
    if (!getWMeanAndStdDev(vDev, vWeight, dMean, dSD))
        return false;
    // The distances stay within half a semitone, so the result lies between about 427.5 and 452.9
    // Hz.
    dStdFrq = 440.0 * std::pow(2.0, dMean / 12.0);
    dDev = dSD;
    return true;
}
