#include "PitchCorrector.h"

#include "Err.h"
#include "NumTools.h"
#include "PitchTools.h"

#include <cmath>

CPitchCorrector::CPitchCorrector()
{
    init(7, 7);
}

void CPitchCorrector::init(int nUnder, int nOver)
{
    if (nUnder < 0 || nOver < 0)
        ERR("CPitchCorrector::init - Invalid overtone numbers");
    m_nUnder = nUnder;
    m_nOver = nOver;
    m_nRatios = nUnder + nOver + 1;
    m_vShifts.resize(m_nRatios);
    for (int i = 0; i < m_nRatios; ++i)
        m_vShifts[i] = i < nUnder ? -frqFactToPitchShift(nUnder - i + 1) : frqFactToPitchShift(i - nUnder + 1);
}

bool CPitchCorrector::correct(const std::vector<double>& vPitches, int nInd, double dLow, double dHigh, int nMinVotes,
                              double& dOut) const
{
    if (vPitches.empty())
        ERR("CPitchCorrector::correct - No pitches specified");
    if (nInd < 0 || nInd >= int(vPitches.size()))
        ERR("CPitchCorrector::correct - Invalid or-value vector index");
    const double r = vPitches[nInd];
    m_vVotes.assign(m_nRatios, 0);
    for (double p : vPitches) {
        // Ratio of the two frequencies, rounded: 1 for a neighbour within a
        // factor 1.5, 2 near the octave, ... A ratio beyond the counted ones
        // (or a pitch that is no number) casts no vote.
        const double g = p - r;
        // Within 7 semitones the ratio is 1 (2^(7/12) < 1.5): the common
        // case of a steady voice needs no power.
        if (std::fabs(g) < 7.0) {
            if (r >= dLow && r <= dHigh)
                ++m_vVotes[m_nUnder];
            continue;
        }
        const double f = pitchShiftToFrqFact(std::fabs(g));
        if (!(f < (g >= 0.0 ? m_nOver : m_nUnder) + 1.5))
            continue;
        const int k = g >= 0.0 ? RND(f) - 1 : 1 - RND(f);
        const double dMoved = r + m_vShifts[m_nUnder + k];
        if (dMoved >= dLow && dMoved <= dHigh)
            ++m_vVotes[m_nUnder + k];
    }
    int nWin = 0;
    for (int i = 1; i < m_nRatios; ++i)
        if (m_vVotes[i] > m_vVotes[nWin])
            nWin = i;
    if (m_vVotes[nWin] >= nMinVotes) {
        dOut = r + m_vShifts[nWin];
        return true;
    }
    dOut = r;
    return false;
}
