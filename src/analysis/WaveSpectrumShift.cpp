// CWaveSpectrum: spectral pitch shift (mono and left/right pairs), the
// harmonic amplitudes of a frame and a grid search for its pitch.
#include "WaveSpectrum.h"

#include "Err.h"
#include "FrqEnvelope.h"
#include "NumTools.h"
#include "PitchTools.h"

#include <algorithm>
#include <cmath>

// Each line is assigned to the overtone k nearest to its corrected frequency, and vOut[k - 1]
// keeps the loudest such line, not a sum. With dF0 = 220, a line at 430 with offset 8 gives 438 /
// 220 = 1.99, so k = 2 and vOut[1]. Overtones that no line reaches stay 0.
void CWaveSpectrum::calcOTAmpl(const CSpecSample& frame, double dF0, int nOTCount, std::vector<double>& vOut,
                               const CSpecSample* pSecond) const
{
    if (frame.getSize() != m_nNumFrqs)
        ERR("CWaveSpectrum::calcOTAmpl - Invalid sample0 size");
    if (dF0 <= 0.0)
        ERR("CWaveSpectrum::calcOTAmpl - Invalid f0 value");
    if (nOTCount < 1)
        ERR("CWaveSpectrum::calcOTAmpl - Invalid ot count");
    if (pSecond && pSecond->getSize() != m_nNumFrqs)
        ERR("CWaveSpectrum::calcOTAmpl - Invalid sample1 size");
    vOut.assign(size_t(nOTCount), 0.0);
    for (int j = 0; j < m_nNumFrqs; ++j) {
        const double f = m_vFrqs[size_t(j)];
        if (f == 0.0)
            continue;
        double a = frame[j].getAmpl();
        if (pSecond)
            a += (*pSecond)[j].getAmpl();
        if (a == 0.0)
            continue;
        // The louder channel supplies the offset, since its frequency is the better defined one;
        // on a tie the first frame does.
        const bool bSecond = pSecond && (*pSecond)[j].getAmpl() > frame[j].getAmpl();
        const double dOffset = (bSecond ? *pSecond : frame)[j].getFrqOffset();
        const int k = RND((f + dOffset) / dF0);
        if (k >= 1 && k <= nOTCount)
            vOut[size_t(k - 1)] = std::max(vOut[size_t(k - 1)], a);
    }
    // With two frames a was the sum of both amplitudes, so halving turns the maxima into channel
    // means.
    if (pSecond)
        for (double& d : vOut)
            d *= 0.5;
}

namespace {

// The shift of one frame of one or two channels (channel 0 decides the
// grouping and the line grid).
struct CShiftChannel
{
    CSpecSample* pFrame;
    // Results indexed by target line. They are kept apart from the frame because the frame is
    // still being read as the source while groups move.
    std::vector<double> vAmpl, vOffset;
    std::vector<unsigned char> vPhase;
    std::vector<bool> vDerived;     // phase follows the other channel's
    std::vector<double> vPhaseDiff; // own phase minus the leading channel's
};

void shiftFrame(CWaveSpectrum** ppSpec, int nChan, int nFrame, double q, int nSmooth, const CFrqEnvelope* pEnvelope)
{
    const CWaveSpectrum& spec = *ppSpec[0];
    const int n = spec.getNumFrqs();
    CShiftChannel ch[2];
    for (int c = 0; c < nChan; ++c) {
        ch[c].pFrame = &ppSpec[c]->getSample(nFrame);
        // Amplitudes start at 0 while offsets and phases start as copies, so a line that no group
        // reaches falls silent but keeps its old offset and phase.
        ch[c].vAmpl.assign(size_t(n), 0.0);
        ch[c].vOffset.resize(size_t(n));
        ch[c].vPhase.resize(size_t(n));
        ch[c].vDerived.assign(size_t(n), false);
        ch[c].vPhaseDiff.assign(size_t(n), 0.0);
        for (int i = 0; i < n; ++i) {
            ch[c].vOffset[size_t(i)] = (*ch[c].pFrame)[i].getFrqOffset();
            ch[c].vPhase[size_t(i)] = (*ch[c].pFrame)[i].m_phase.m_nCode;
        }
    }
    const CSpecSample& frame0 = *ch[0].pFrame;
    std::vector<double> vSmooth;
    std::vector<int> vPeak;
    spec.getSmoothedAmpl(frame0, nSmooth, vSmooth, nChan == 2 ? ch[1].pFrame : nullptr);
    spec.splitAmplInGroups(vSmooth, vPeak);

    for (int j0 = 1; j0 < n;) {
        const int p = vPeak[size_t(j0)];
        int j1 = j0;
        while (j1 < n && vPeak[size_t(j1)] == p)
            ++j1;
        // The channel that is louder at the peak leads the group, and channel 1 leads on a tie.
        // Both channels take the same R and nDelta, which keeps the pair aligned.
        const int L = nChan == 2 && !((*ch[0].pFrame)[p].getAmpl() > (*ch[1].pFrame)[p].getAmpl()) ? 1 : 0;
        const double R = (spec.getFrq(p) + (*ch[L].pFrame)[p].getFrqOffset()) * q;
        const int t = std::max(1, RND(R / spec.getFrq(1)));
        if (t < n) {
            const int nDelta = t - p;
            for (int j = j0; j < j1; ++j) {
                const int nTarget = j + nDelta;
                if (nTarget < 1 || nTarget >= n)
                    continue;
                for (int c = 0; c < nChan; ++c) {
                    const CFrqPhase& src = (*ch[c].pFrame)[j];
                    // Groups can overlap after the move, so the louder source wins, separately for
                    // each channel. The strict comparison lets the earlier group keep a tie and
                    // stops silent lines from claiming a target.
                    if (!(src.getAmpl() > ch[c].vAmpl[size_t(nTarget)]))
                        continue;
                    ch[c].vAmpl[size_t(nTarget)] = src.getAmpl();
                    ch[c].vOffset[size_t(nTarget)] = R - spec.getFrq(nTarget);
                    ch[c].vPhase[size_t(nTarget)] = src.m_phase.m_nCode;
                    ch[c].vDerived[size_t(nTarget)] = c != L;
                    if (c != L)
                        ch[c].vPhaseDiff[size_t(nTarget)] = src.getPhase() - (*ch[L].pFrame)[j].getPhase();
                }
            }
        }
        j0 = j1;
    }

    if (pEnvelope) { // keep the envelope where it was: amplitude scaled by e(f) / e(f / q)
        for (int i = 1; i < n; ++i) {
            bool bAny = false;
            for (int c = 0; c < nChan; ++c)
                bAny = bAny || ch[c].vAmpl[size_t(i)] > 0.0;
            if (!bAny)
                continue;
            const double e1 = pEnvelope->calcValue(spec.getFrq(i) / q);
            // Where the envelope is close to zero the quotient would explode, so the amplitude
            // stays unscaled.
            if (!(e1 > REALC8_M1P1_P3_EPS))
                continue;
            const double e2 = pEnvelope->calcValue(spec.getFrq(i));
            // The cap of 2 * e2 limits peaks far above the envelope: with e1 = 0.2 and e2 = 0.1,
            // an amplitude of 0.3 becomes 0.15, but 0.6 becomes 0.2 instead of 0.3.
            for (int c = 0; c < nChan; ++c)
                ch[c].vAmpl[size_t(i)] = std::min(ch[c].vAmpl[size_t(i)] * e2 / e1, 2.0 * e2);
        }
    }

    for (int c = 0; c < nChan; ++c) {
        CSpecSample& frame = *ch[c].pFrame;
        const CShiftChannel& other = ch[nChan == 2 ? 1 - c : c];
        for (int i = 1; i < n; ++i) {
            frame[i].setAmpl(ch[c].vAmpl[size_t(i)]);
            frame[i].setFrqOffset(ch[c].vOffset[size_t(i)]);
            // A fixed delay between the channels makes a phase difference proportional to
            // frequency, so the difference is scaled by q and added to the other channel's moved
            // phase. In mono vDerived stays false.
            if (ch[c].vDerived[size_t(i)])
                frame[i].setPhase(normPhase(ch[c].vPhaseDiff[size_t(i)]) * q +
                                  real8<1>::decode(other.vPhase[size_t(i)]));
            else
                frame[i].m_phase.m_nCode = ch[c].vPhase[size_t(i)];
        }
    }
}

} // namespace

// Shifts the frames nFirst to nLast in place, both included. nSmooth counts only in mode 2;
// without an envelope the amplitudes travel unscaled with their lines.
void CWaveSpectrum::shiftPitch(int nFirst, int nLast, double dSemitones, int nMode, int nSmooth,
                               const CFrqEnvelope* pEnvelope)
{
    if (!m_bFFTMode)
        ERR("CWaveSpectrum::shiftPitch - Spectrum is no FFT spectrum");
    CWaveSpectrum* pSpec = this;
    const double q = pitchShiftToFrqFact(dSemitones);
    for (int k = nFirst; k <= nLast; ++k)
        shiftFrame(&pSpec, 1, k, q, nMode == 2 ? nSmooth : 0, pEnvelope);
}

// Both spectra must be in FFT mode and hold the frames of the range, as each pair of frames is
// shifted in one step.
void shiftPitchStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, double dSemitones, int nMode, int nSmooth,
                      const CFrqEnvelope* pEnvelope)
{
    if (!ppPair[0]->isFFTMode() || !ppPair[1]->isFFTMode())
        ERR("shiftPitchStereo - Spectrums are no FFT spectrums");
    const double q = pitchShiftToFrqFact(dSemitones);
    for (int k = nFirst; k <= nLast; ++k)
        shiftFrame(ppPair, 2, k, q, nMode == 2 ? nSmooth : 0, pEnvelope);
}

void shiftPitchStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, double dSemitones, int nMode, int nSmooth)
{
    shiftPitchStereo(ppPair, nFirst, nLast, dSemitones, nMode, nSmooth, nullptr);
}

// Smoothing is 0 here, so mode 2 gives the same result as the other modes.
void shiftPitchStereo(CWaveSpectrum** ppPair, int nFirst, int nLast, double dSemitones, int nMode)
{
    shiftPitchStereo(ppPair, nFirst, nLast, dSemitones, nMode, 0, nullptr);
}

// Tries nCount pitches from dFirstPitch upward in steps of dStep and returns the one whose
// harmonics lie closest to the lines, weighted by amplitude. A silent frame costs 0 everywhere and
// yields dFirstPitch.
double CWaveSpectrum::calcPitch(int nFrame, double dFirstPitch, double dStep, int nCount) const
{
    if (nCount < 1)
        return dFirstPitch;
    const CSpecSample& frame = m_vSamples[size_t(nFrame)];
    int nBest = 0;
    double dBestCost = 0.0;
    for (int i = 0; i < nCount; ++i) {
        const double F = 440.0 * std::pow(2.0, (dFirstPitch + i * dStep - 69.0) / 12.0);
        double dCost = 0.0;
        for (int j = 0; j < m_nNumFrqs; ++j) {
            if (m_vFrqs[size_t(j)] == 0.0)
                continue;
            const double T = m_vFrqs[size_t(j)] + frame[j].getFrqOffset();
            // With F = 220, a line at 450 is 10 from harmonic 2. One at 90 rounds to 0, is raised
            // to harmonic 1, and its distance of 130 counts as 50.
            const double dHarm = std::max(1, RND(T / F)) * F;
            dCost += frame[j].getAmpl() * std::min(50.0, std::fabs(dHarm - T));
        }
        if (i == 0 || dCost < dBestCost) {
            nBest = i;
            dBestCost = dCost;
        }
    }
    return dFirstPitch + nBest * dStep;
}
