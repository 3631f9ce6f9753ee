#pragma once
// CPitchCorrector: repairs a pitch that a recogniser reported as a harmonic
// or subharmonic of the sung tone. Every pitch of a window around it votes for
// the whole-number frequency ratio (1/(n+1) .. 1/2, 1, 2 .. m+1) by which the
// pitch in question seems wrong; the ratio with the most votes wins (the
// lower one on a tie) when enough votes back it and the moved pitch stays
// inside the allowed range. Pitches are fractional MIDI numbers.
// correct only reads the object; the kernel uses it on the GUI thread.

#include <vector>

class CPitchCorrector
{
public:
    CPitchCorrector(); // 7 undertones, 7 overtones

    // nUnder, nOver >= 0: how many subharmonic and harmonic ratios count.
    void init(int nUnder, int nOver);

    // Corrects vPitches[nInd] by the votes of all pitches of the vector (its
    // own included); only moves that land in dLow .. dHigh count. dOut gets
    // the result either way; true when a move won with >= nMinVotes votes.
    bool correct(const std::vector<double>& vPitches, int nInd, double dLow, double dHigh, int nMinVotes,
                 double& dOut) const;

    // Semitone shift of each ratio, ascending; the entry after the lower
    // ratios is 0.
    const std::vector<double>& getShifts() const { return m_vShifts; }

private:
    int m_nUnder = 0;
    int m_nOver = 0;
    int m_nRatios = 1;
    std::vector<double> m_vShifts;
    // Vote counters, reused; correct is const for its callers.
    mutable std::vector<int> m_vVotes;
};
