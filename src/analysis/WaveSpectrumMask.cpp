// CWaveSpectrum: two-dimensional mask filters and the morphological
// operations (dilation, erosion, opening, closing) over frames and lines.
#include "WaveSpectrum.h"

#include "Err.h"
#include "NumTools.h"

#include <algorithm>

namespace {

// Visits every mask cell (with its value) laid on frame i and line j whose
// frame lies in fMin..fMax and whose line lies in lMin..lMax.
template <class F>
void forMaskCells(const CWaveFilterMask& mask, int i, int j, int fMin, int fMax, int lMin, int lMax, F fn)
{
    // Rows run over frames and columns over lines, with the centre cell on (i, j). With
    // m_nCenterFrame = 1, row 0 lands on frame i - 1. Cells outside the limits are left out, not
    // mirrored or clamped, so fn sees fewer cells near a border.
    for (size_t r = 0; r < mask.m_vvMask.size(); ++r) {
        const int k = i - mask.m_nCenterFrame + int(r);
        if (k < fMin || k > fMax)
            continue;
        const std::vector<double>& vRow = mask.m_vvMask[r];
        for (size_t c = 0; c < vRow.size(); ++c) {
            const int l = j - mask.m_nCenterLine + int(c);
            if (l >= lMin && l <= lMax)
                fn(vRow[c], k, l);
        }
    }
}

} // namespace

double CWaveSpectrum::getFilterMaskValue(int nFirst, int nLast, int nFrame, int nLine,
                                         const CWaveFilterMask& mask) const
{
    if (m_vFrqs[size_t(nLine)] == 0.0)
        return m_vSamples[size_t(nFrame)][nLine].getAmpl();
    double dSum = 0.0;
    forMaskCells(mask, nFrame, nLine, nFirst, nLast, getFirstLine(), m_nNumFrqs - 1,
                 [&](double m, int k, int l) { dSum += m * m_vSamples[size_t(k)][l].getAmpl(); });
    // The divisor is not adapted to left-out cells: nine ones with divisor 9 over a constant 0.6
    // give 0.6 inside but 0.4 at an edge with six cells. Masks with negative cells can drive the
    // sum below 0, which is no amplitude, hence the lower limit.
    return std::max(0.0, dSum / mask.m_dDivisor);
}

namespace {

// Mode 0 replaces the old value, mode 1 can only raise it and mode 2 can only lower it.
double maskResult(double o, double dOld, int nMode)
{
    return nMode == 0 ? o : (nMode == 1 ? std::max(o, dOld) : std::min(o, dOld));
}

} // namespace

// Filters the frames in place, changing amplitudes only; phases, offsets and the 0 Hz line stay as
// they are. pvWeights fades the effect per line, from 0 for unchanged to 1 for fully filtered.
void CWaveSpectrum::filterMask(int nFirst, int nLast, const CWaveFilterMask& mask, int nMode,
                               const std::vector<double>* pvWeights)
{
    if (nMode < 0 || nMode > 2)
        ERR("CWaveSpectrum::filterMask - Invalid mode");
    if (pvWeights && int(pvWeights->size()) != m_nNumFrqs)
        ERR("CWaveSpectrum::filterMask - Invalid weight tab size");
    if (nLast < nFirst)
        return;
    // Every result is computed from the unfiltered frames before any is written.
    std::vector<std::vector<unsigned char>> vvCodes;
    setDim2(vvCodes, nLast - nFirst + 1, m_nNumFrqs, (unsigned char)realc8<0>::ZERO);
    const int s = getFirstLine();
    for (int i = nFirst; i <= nLast; ++i)
        for (int j = s; j < m_nNumFrqs; ++j) {
            const double dOld = m_vSamples[size_t(i)][j].getAmpl();
            vvCodes[size_t(i - nFirst)][size_t(j)] =
                realc8<0>::encode(maskResult(getFilterMaskValue(nFirst, nLast, i, j, mask), dOld, nMode));
        }
    for (int i = nFirst; i <= nLast; ++i)
        for (int j = s; j < m_nNumFrqs; ++j) {
            CFrqPhase& line = m_vSamples[size_t(i)][j];
            const unsigned char nCode = vvCodes[size_t(i - nFirst)][size_t(j)];
            if (!pvWeights) {
                line.m_ampl.m_nCode = nCode;
                continue;
            }
            // Blends old and filtered amplitude: with w = 0.25, an old 0.8 and a filtered 0.4 give
            // 0.7.
            const double w = (*pvWeights)[size_t(j)];
            line.setAmpl((1.0 - w) * line.getAmpl() + w * realc8<0>::decode(nCode));
        }
}

// Gives for one frame what filterMask would store there, but leaves the spectrum untouched. out
// must not be a frame of this spectrum within nFirst..nLast, because later lines would then read
// values already filtered.
void CWaveSpectrum::getFilterMaskSample(int nFirst, int nLast, int nFrame, const CWaveFilterMask& mask, int nMode,
                                        const std::vector<double>* pvWeights, CSpecSample& out) const
{
    if (nMode < 0 || nMode > 2)
        ERR("CWaveSpectrum::getFilterMaskSample - Invalid mode");
    if (pvWeights && int(pvWeights->size()) != m_nNumFrqs)
        ERR("CWaveSpectrum::getFilterMaskSample - Invalid weight tab size");
    out = m_vSamples[size_t(nFrame)];
    for (int j = getFirstLine(); j < m_nNumFrqs; ++j) {
        const double dOld = out[j].getAmpl();
        const double dNew = maskResult(getFilterMaskValue(nFirst, nLast, nFrame, j, mask), dOld, nMode);
        const double w = pvWeights ? (*pvWeights)[size_t(j)] : 1.0;
        // The filtered value passes through the amplitude code before blending because filterMask
        // blends decoded codes too; without this the two could round differently.
        out[j].setAmpl(pvWeights ? (1.0 - w) * dOld + w * realc8<0>::decode(realc8<0>::encode(dNew)) : dNew);
    }
}

// Each line takes the largest product of mask cell and amplitude in its neighbourhood. A neighbour
// of 0.8 under a cell of 0.5 counts as 0.4 and so beats an own 0.3 under a cell of 1. The
// neighbourhood ends at the given rectangle.
void CWaveSpectrum::doDilation(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine,
                               const CWaveFilterMask& mask)
{
    if (nLastFrame < nFirstFrame || nLastLine < nFirstLine)
        return;
    std::vector<std::vector<CFrqPhase>> vvNew;
    setDim2(vvNew, nLastLine - nFirstLine + 1, nLastFrame - nFirstFrame + 1, CFrqPhase());
    for (int j = nFirstLine; j <= nLastLine; ++j) {
        if (m_vFrqs[size_t(j)] == 0.0)
            continue;
        for (int i = nFirstFrame; i <= nLastFrame; ++i) {
            CFrqPhase best = m_vSamples[size_t(i)][j];
            // Only products above 0 can win; if there are none, the amplitude becomes 0 and the
            // line keeps its own offset.
            double dBest = 0.0;
            forMaskCells(mask, i, j, nFirstFrame, nLastFrame, nFirstLine, nLastLine, [&](double m, int k, int l) {
                const double v = m * m_vSamples[size_t(k)][l].getAmpl();
                if (m != 0.0 && v > dBest) {
                    dBest = v;
                    // The offset moves along with the winning amplitude, so the line takes its
                    // fine frequency from the neighbour it was copied from.
                    best.m_frqOffset = m_vSamples[size_t(k)][l].m_frqOffset;
                }
            });
            best.setAmpl(dBest);
            vvNew[size_t(j - nFirstLine)][size_t(i - nFirstFrame)] = best;
        }
    }
    // Writing waits until the whole rectangle is computed; otherwise an amplitude just enlarged
    // would spread on within the same pass. The phase of the line is left alone.
    for (int j = nFirstLine; j <= nLastLine; ++j) {
        if (m_vFrqs[size_t(j)] == 0.0)
            continue;
        for (int i = nFirstFrame; i <= nLastFrame; ++i) {
            CFrqPhase& line = m_vSamples[size_t(i)][j];
            const CFrqPhase& nw = vvNew[size_t(j - nFirstLine)][size_t(i - nFirstFrame)];
            line.m_ampl = nw.m_ampl;
            line.m_frqOffset = nw.m_frqOffset;
        }
    }
}

// Counterpart of doDilation for graded masks, changing amplitudes only. The first walk finds the
// neighbourhood's maximum M, the second the smallest value after each cell has pulled its
// neighbour towards M.
void CWaveSpectrum::doErosion(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine,
                              const CWaveFilterMask& mask)
{
    if (nLastFrame < nFirstFrame || nLastLine < nFirstLine)
        return;
    std::vector<std::vector<unsigned char>> vvNew;
    setDim2(vvNew, nLastLine - nFirstLine + 1, nLastFrame - nFirstFrame + 1, (unsigned char)realc8<0>::ZERO);
    const int s = getFirstLine();
    for (int j = nFirstLine; j <= nLastLine; ++j) {
        if (m_vFrqs[size_t(j)] == 0.0)
            continue;
        for (int i = nFirstFrame; i <= nLastFrame; ++i) {
            // The neighbourhood reaches over the whole spectrum.
            double M = 0.0;
            bool bAny = false;
            forMaskCells(mask, i, j, 0, m_nNumSamples - 1, s, m_nNumFrqs - 1, [&](double m, int k, int l) {
                // Cells of 0 lie outside the mask's shape, so they must not raise M either.
                if (m == 0.0)
                    return;
                M = bAny ? std::max(M, m_vSamples[size_t(k)][l].getAmpl()) : m_vSamples[size_t(k)][l].getAmpl();
                bAny = true;
            });
            // If no cell of the mask counts here, the old amplitude stays.
            double dNew = m_vSamples[size_t(i)][j].getAmpl();
            if (bAny) {
                bool bFirst = true;
                forMaskCells(mask, i, j, 0, m_nNumSamples - 1, s, m_nNumFrqs - 1, [&](double m, int k, int l) {
                    if (m == 0.0)
                        return;
                    // A cell of 1 uses the neighbour as it is, a smaller one weakens its pull
                    // downwards: with M = 0.8 and a neighbour of 0.2, a cell of 1 gives 0.2 and a
                    // cell of 0.5 gives 0.5.
                    const double v = M - m * (M - m_vSamples[size_t(k)][l].getAmpl());
                    dNew = bFirst ? v : std::min(dNew, v);
                    bFirst = false;
                });
            }
            vvNew[size_t(j - nFirstLine)][size_t(i - nFirstFrame)] = realc8<0>::encode(dNew);
        }
    }
    for (int j = nFirstLine; j <= nLastLine; ++j) {
        if (m_vFrqs[size_t(j)] == 0.0)
            continue;
        for (int i = nFirstFrame; i <= nLastFrame; ++i)
            m_vSamples[size_t(i)][j].m_ampl.m_nCode = vvNew[size_t(j - nFirstLine)][size_t(i - nFirstFrame)];
    }
}

// Erosion first removes peaks smaller than the mask, and dilation then widens what survived. With
// three cells of 1 along the lines, a lone peak 0 0 1 0 0 is eroded to zero and cannot come back.
// Each pass works on the result of the one before, and the dilations may also move frequency
// offsets.
void CWaveSpectrum::doOpening(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine,
                              const CWaveFilterMask& mask, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        doErosion(nFirstFrame, nLastFrame, nFirstLine, nLastLine, mask);
    for (int i = 0; i < nCount; ++i)
        doDilation(nFirstFrame, nLastFrame, nFirstLine, nLastLine, mask);
}

// The reverse order of doOpening fills gaps instead: with the same three cells, 1 1 0 1 1 is first
// dilated to all ones, and the erosion finds no gap left to reopen.
void CWaveSpectrum::doClosing(int nFirstFrame, int nLastFrame, int nFirstLine, int nLastLine,
                              const CWaveFilterMask& mask, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        doDilation(nFirstFrame, nLastFrame, nFirstLine, nLastLine, mask);
    for (int i = 0; i < nCount; ++i)
        doErosion(nFirstFrame, nLastFrame, nFirstLine, nLastLine, mask);
}
