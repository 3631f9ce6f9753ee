#include "SpecSample.h"

#include "Err.h"

#include <cmath>

void CSpecSample::clear(bool bAmpl, bool bPhase, bool bFrqOffset)
{
    for (CFrqPhase& line : m_vLines)
        line.clear(bAmpl, bPhase, bFrqOffset);
}

void CSpecSample::scaleAmpl(double dFactor)
{
    for (CFrqPhase& line : m_vLines)
        line.setAmpl(line.getAmpl() * dFactor);
}

void CSpecSample::setAmpl(const std::vector<double>& vAmpl)
{
    if (vAmpl.size() != m_vLines.size())
        ERR("CSpecSample::setAmpl - Invalid vector size");
    for (size_t i = 0; i < vAmpl.size(); ++i)
        m_vLines[i].setAmpl(vAmpl[i]);
}

// A silent frame (norm below 1e-9) is first given a flat shape with zero
// ends, so that the result always has norm 1: one line 1; two lines 0, 1;
// more lines 0, 1 ... 1, 0. A frame without lines stays as it is.
void CSpecSample::normalize()
{
    if (m_vLines.empty())
        return;
    double dNorm = abs(*this);
    if (dNorm < 1e-9) {
        const size_t n = m_vLines.size();
        for (size_t i = 0; i < n; ++i) {
            const bool bEnd = (n >= 2 && i == 0) || (n >= 3 && i == n - 1);
            m_vLines[i].setAmpl(bEnd ? 0.0 : 1.0);
        }
        dNorm = abs(*this);
    }
    for (CFrqPhase& line : m_vLines)
        line.setAmpl(line.getAmpl() / dNorm);
}

void CSpecSample::copyFrom(const CSpecSample& other)
{
    if (other.m_vLines.size() != m_vLines.size())
        ERR("CSpecSample::copyFrom - Invalid sizes");
    m_vLines = other.m_vLines;
}

void CSpecSample::copyAmplFrom(const CSpecSample& other)
{
    if (other.m_vLines.size() != m_vLines.size())
        ERR("CSpecSample::copyAmplFrom - Invalid sizes");
    for (size_t i = 0; i < m_vLines.size(); ++i)
        m_vLines[i].m_ampl = other.m_vLines[i].m_ampl;
}

double abs(const CSpecSample& frame)
{
    double dSum = 0.0;
    for (const CFrqPhase& line : frame.getLines()) {
        const double a = line.getAmpl();
        dSum += a * a;
    }
    return std::sqrt(dSum);
}
