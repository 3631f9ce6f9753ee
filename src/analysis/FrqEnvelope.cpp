/*
 * Reads a curve through harmonic amplitudes at a frequency in Hz. Node k - 1 holds harmonic k, so
 * a frequency is looked up at x = f / f0 - 1. initFromSpec has the spectrum measure the amplitudes
 * and passes them to initFromOT, which has to run before calcValue.
 */
#include "FrqEnvelope.h"

#include "Err.h"
#include "Interpol.h"
#include "WaveSpectrum.h"

#include <algorithm>

CFrqEnvelope::CFrqEnvelope() = default;

// Defined here because deleting through the unique_ptr members needs the complete interpolator
// types, which the header only declares.
CFrqEnvelope::~CFrqEnvelope() = default;

void CFrqEnvelope::initFromOT(double dF0, const std::vector<double>& vAmpl, int nMode)
{
    if (dF0 <= 0.0)
        ERR("CFrqEnvelope::initFromOT - Invalid f0 value");
    if (vAmpl.empty())
        ERR("CFrqEnvelope::initFromOT - Invalid ampl count");
    if (nMode != 0 && nMode != 1)
        ERR("CFrqEnvelope::initFromOT - Invalid mode");
    if (nMode != m_nMode) {
        m_pLin.reset();
        m_pSpline.reset();
        if (nMode == 0)
            m_pLin = std::make_unique<CInterLin>();
        else
            m_pSpline = std::make_unique<CInterSpline>();
    }
    m_nMode = nMode;
    m_dF0 = dF0;
    m_nCount = int(vAmpl.size());
    if (nMode == 0)
        m_pLin->init(vAmpl);
    else
        m_pSpline->init(vAmpl);
}

void CFrqEnvelope::initFromSpec(double dF0, int nOTCount, CWaveSpectrum* pSpec, const CSpecSample& frame,
                                const CSpecSample* pSecond, int nMode)
{
    if (!pSpec)
        ERR("CFrqEnvelope::initFromSpec - No spectrum specified");
    std::vector<double> vAmpl;
    pSpec->calcOTAmpl(frame, dF0, nOTCount, vAmpl, pSecond);
    initFromOT(dF0, vAmpl, nMode);
}

double CFrqEnvelope::calcValue(double dFrq) const
{
    if (m_nMode < 0)
        ERR("CFrqEnvelope::calcValue - Not init");
    // With f0 = 100 and 3 amplitudes, 250 Hz gives x = 1.5, midway between harmonics 2 and 3; from
    // 400 Hz on, x stays at 3.
    const double x = std::min(dFrq / m_dF0 - 1.0, double(m_nCount));
    const double y = m_nMode == 0 ? m_pLin->getValue(x) : m_pSpline->getValue(x);
    return std::max(0.0, y);
}
