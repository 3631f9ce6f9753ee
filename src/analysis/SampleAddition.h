#pragma once
// Frame accumulators: add weighted frames line by line and give back one
// frame with the weighted amplitude sum, the amplitude-weighted mean
// frequency offset and the phase of the strongest contribution. The
// caller's weights decide whether the result is a mean.

#include "SpecSample.h"

#include <vector>

class CSampleAddition
{
public:
    // bDCLine: line 0 is the constant level; only its amplitude is summed.
    CSampleAddition(int nLines, bool bDCLine);

    void add(const CSpecSample& frame, double dWeight);
    void clearArea(int nFirst, int nLast); // lines
    void getResult(CSpecSample& out) const;
    void getResultAmpl(std::vector<double>& vOut) const { vOut = m_vAmplSum; }

private:
    int m_nLines;
    bool m_bDCLine;
    std::vector<double> m_vAmplSum;
    std::vector<double> m_vOffsetSum;         // weighted by amplitude
    std::vector<unsigned char> m_vPhaseCodes; // of the strongest contribution
    std::vector<double> m_vMaxWeightedAmpl;
};

class CSampleAdditionStereo
{
public:
    CSampleAdditionStereo(int nLines, bool bDCLine);

    // The frames must have equal sizes (fatal otherwise). The contribution
    // strongest in both channels together supplies both channels' phases.
    void add(const CSpecSample& left, const CSpecSample& right, double dWeight);
    void clearArea(int nFirst, int nLast);
    void getResult(CSpecSample& leftOut, CSpecSample& rightOut) const;
    void getResultAmpl(std::vector<double>& vLeft, std::vector<double>& vRight) const;

private:
    int m_nLines;
    bool m_bDCLine;
    std::vector<double> m_vAmplSum[2];
    std::vector<double> m_vOffsetSum[2];
    std::vector<unsigned char> m_vPhaseCodes[2];
    std::vector<double> m_vMaxWeightedAmpl; // shared by both channels
};
