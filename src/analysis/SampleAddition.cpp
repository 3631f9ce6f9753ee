/*
 * Sums weighted spectrum frames line by line and turns the sums into one frame on request. add
 * collects amplitude, amplitude times offset and the phase code of the strongest contribution;
 * resultFrame, used by the mono and the stereo class, divides the offset sum by the amplitude sum.
 * The sums stay as they are when a result is taken, so adding can go on afterwards. clearArea puts
 * a range of lines back to the state after construction.
 */
#include "SampleAddition.h"

#include "Err.h"

#include <algorithm>

namespace {

// Builds one output frame from the sums of one channel. Amplitudes 0.2 and 0.6 with offsets 1 and
// -1, both at weight 1, give the amplitude 0.8 and the offset (0.2 - 0.6) / 0.8 = -0.5.
void resultFrame(int nLines, bool bDCLine, const std::vector<double>& vAmpl, const std::vector<double>& vOffset,
                 const std::vector<unsigned char>& vPhase, CSpecSample& out)
{
    if (out.getSize() != nLines)
        out.setSize(nLines);
    for (int j = 0; j < nLines; ++j) {
        CFrqPhase& line = out[j];
        line.setAmpl(vAmpl[size_t(j)]);
        // The constant level has no offset or phase sums, so it must not reach the division below.
        if (bDCLine && j == 0) {
            line.clear(false, true, true);
            continue;
        }
        // The limit keeps a silent line from dividing by zero; its offset is 0.
        line.setFrqOffset(vAmpl[size_t(j)] > 1e-9 ? vOffset[size_t(j)] / vAmpl[size_t(j)] : 0.0);
        line.m_phase.m_nCode = vPhase[size_t(j)];
    }
}

} // namespace

// ---- Mono ----

CSampleAddition::CSampleAddition(int nLines, bool bDCLine)
    : m_nLines(std::max(0, nLines))
    , m_bDCLine(bDCLine)
    , m_vAmplSum(size_t(m_nLines), 0.0)
    , m_vOffsetSum(size_t(m_nLines), 0.0)
    , m_vPhaseCodes(size_t(m_nLines), real8<1>::ZERO)
    , m_vMaxWeightedAmpl(size_t(m_nLines), 0.0)
{}

void CSampleAddition::add(const CSpecSample& frame, double dWeight)
{
    if (dWeight == 0.0)
        return;
    // Lines beyond the shorter of the two sizes are ignored, so a short frame leaves the upper
    // sums unchanged.
    const int c = std::min(frame.getSize(), m_nLines);
    if (m_bDCLine && c > 0)
        m_vAmplSum[0] += frame[0].getAmpl() * dWeight;
    for (int j = m_bDCLine ? 1 : 0; j < c; ++j) {
        const double d = frame[j].getAmpl() * dWeight;
        m_vAmplSum[size_t(j)] += d;
        m_vOffsetSum[size_t(j)] += d * frame[j].getFrqOffset();
        // The comparison is strict: of equally strong contributions the first keeps its phase, and
        // one that is not above 0 supplies none.
        if (d > m_vMaxWeightedAmpl[size_t(j)]) {
            m_vMaxWeightedAmpl[size_t(j)] = d;
            m_vPhaseCodes[size_t(j)] = frame[j].m_phase.m_nCode;
        }
    }
}

void CSampleAddition::clearArea(int nFirst, int nLast)
{
    for (int j = std::max(0, nFirst); j <= nLast && j < m_nLines; ++j) {
        m_vAmplSum[size_t(j)] = 0.0;
        m_vOffsetSum[size_t(j)] = 0.0;
        m_vPhaseCodes[size_t(j)] = real8<1>::ZERO;
        // Without this reset the old maximum would keep weaker new contributions from setting the
        // phase.
        m_vMaxWeightedAmpl[size_t(j)] = 0.0;
    }
}

void CSampleAddition::getResult(CSpecSample& out) const
{
    resultFrame(m_nLines, m_bDCLine, m_vAmplSum, m_vOffsetSum, m_vPhaseCodes, out);
}

// ---- Stereo ----

CSampleAdditionStereo::CSampleAdditionStereo(int nLines, bool bDCLine)
    : m_nLines(std::max(0, nLines))
    , m_bDCLine(bDCLine)
    , m_vMaxWeightedAmpl(size_t(m_nLines), 0.0)
{
    for (int c = 0; c < 2; ++c) {
        m_vAmplSum[c].assign(size_t(m_nLines), 0.0);
        m_vOffsetSum[c].assign(size_t(m_nLines), 0.0);
        m_vPhaseCodes[c].assign(size_t(m_nLines), real8<1>::ZERO);
    }
}

void CSampleAdditionStereo::add(const CSpecSample& left, const CSpecSample& right, double dWeight)
{
    // Tested before the weight, so unequal sizes are fatal even for a frame of weight 0.
    if (left.getSize() != right.getSize())
        ERR("CSampleAdditionStereo::add - Sample sizes must be equal");
    if (dWeight == 0.0)
        return;
    const CSpecSample* frames[2] = {&left, &right};
    const int c = std::min(left.getSize(), m_nLines);
    if (m_bDCLine && c > 0)
        for (int ch = 0; ch < 2; ++ch)
            m_vAmplSum[ch][0] += (*frames[ch])[0].getAmpl() * dWeight;
    for (int j = m_bDCLine ? 1 : 0; j < c; ++j) {
        for (int ch = 0; ch < 2; ++ch) {
            const double d = (*frames[ch])[j].getAmpl() * dWeight;
            m_vAmplSum[ch][size_t(j)] += d;
            m_vOffsetSum[ch][size_t(j)] += d * (*frames[ch])[j].getFrqOffset();
        }
        // The mean of both channels decides, and both phases come from the same frame, which keeps
        // their relation to each other. A frame with 0.2 and 0.6 has strength 0.4 and wins over
        // one with 0.5 and 0.2, which has 0.35, although the latter is louder on the left.
        const double dStrength = (left[j].getAmpl() + right[j].getAmpl()) * dWeight * 0.5;
        if (dStrength > m_vMaxWeightedAmpl[size_t(j)]) {
            m_vMaxWeightedAmpl[size_t(j)] = dStrength;
            for (int ch = 0; ch < 2; ++ch)
                m_vPhaseCodes[ch][size_t(j)] = (*frames[ch])[j].m_phase.m_nCode;
        }
    }
}

void CSampleAdditionStereo::clearArea(int nFirst, int nLast)
{
    for (int j = std::max(0, nFirst); j <= nLast && j < m_nLines; ++j) {
        for (int ch = 0; ch < 2; ++ch) {
            m_vAmplSum[ch][size_t(j)] = 0.0;
            m_vOffsetSum[ch][size_t(j)] = 0.0;
            m_vPhaseCodes[ch][size_t(j)] = real8<1>::ZERO;
        }
        m_vMaxWeightedAmpl[size_t(j)] = 0.0;
    }
}

void CSampleAdditionStereo::getResult(CSpecSample& leftOut, CSpecSample& rightOut) const
{
    resultFrame(m_nLines, m_bDCLine, m_vAmplSum[0], m_vOffsetSum[0], m_vPhaseCodes[0], leftOut);
    resultFrame(m_nLines, m_bDCLine, m_vAmplSum[1], m_vOffsetSum[1], m_vPhaseCodes[1], rightOut);
}

void CSampleAdditionStereo::getResultAmpl(std::vector<double>& vLeft, std::vector<double>& vRight) const
{
    vLeft = m_vAmplSum[0];
    vRight = m_vAmplSum[1];
}
