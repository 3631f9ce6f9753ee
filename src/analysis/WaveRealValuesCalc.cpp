/*
 * Adds up FFT lines as rotating vectors: each line's phase code picks a precomputed unit vector,
 * its amplitude scales it, and the length and angle of the sum give amplitude and phase. A second
 * sum, taken one microsecond later, gives the frequency from the angle turned in between. init
 * must run first, since calcRealValues only reads its tables.
 */
#include "WaveRealValuesCalc.h"

#include "Err.h"
#include "FilterWindow.h"
#include "NumTools.h"
#include "WaveSpectrum.h"

#include <cmath>

void CWaveRealValuesCalc::init(CWaveSpectrum* pSpec, const std::vector<double>& vTimes)
{
    if (!pSpec)
        ERR("CWaveRealValuesCalc::init - No spectrum specified");
    if (!pSpec->isFFTMode())
        ERR("CWaveRealValuesCalc::init - Spectrum is no FFT spectrum");
    if (vTimes.empty())
        ERR("CWaveRealValuesCalc::init - Time vector size must >= 1");
    m_dDelta = 0.000001;
    m_pSpec = pSpec;
    m_nLines = pSpec->getNumFrqs();
    const int nTimes = int(vTimes.size());
    // 256 phase codes at 16 bytes in two tables cost 8 KiB per time and line, so 513 lines take
    // about 4 MB for each time.
    const size_t nSize = size_t(nTimes) * size_t(m_nLines) * 256;
    m_vKernels.assign(nSize, Cplx());
    m_vShiftedKernels.assign(nSize, Cplx());
    for (int i = 0; i < nTimes; ++i) {
        const double t = vTimes[size_t(i)];
        for (int l = 0; l < m_nLines; ++l) {
            const double f = pSpec->getFrq(l);
            for (int c = 0; c < 256; ++c) {
                const double phi = real8<1>::decode((unsigned char)c);
                m_vKernels[kernelIndex(i, l, c)] = std::polar(1.0, phi - 2.0 * M_PI * f * t);
                m_vShiftedKernels[kernelIndex(i, l, c)] = std::polar(1.0, phi - 2.0 * M_PI * f * (t + m_dDelta));
            }
        }
    }
    // The window's value at each time undoes its attenuation there.
    int nType = 0;
    double dParam = 0.0;
    pSpec->getWindowType(nType, dParam);
    CFilterWindow window;
    window.init(1024, nType, dParam);
    const double T = 1.0 / pSpec->getFrq(1); // FFT window length (s)
    m_vAmplFactors.assign(size_t(nTimes), 0.0);
    for (int i = 0; i < nTimes; ++i) {
        // Phase point plus time is the position from the window's start, scaled to 1024 steps:
        // 0.05 s of 0.1 s reads entry 512.
        const double w = window[RND((pSpec->getPhasePoint() + vTimes[size_t(i)]) / T * 1024.0)];
        // Where the window is 0 the factor 0 avoids a division by zero, and the amplitude there
        // comes out as 0.
        m_vAmplFactors[size_t(i)] = w > 0.0 ? 1.0 / w : 0.0;
    }
    m_bInit = true;
}

CWaveRealValuesCalc::Cplx CWaveRealValuesCalc::sum(const std::vector<Cplx>& vKernels, const CSpecSample& frame,
                                                   int nFirst, int nLast, int nTime) const
{
    double dRe = 0.0, dIm = 0.0;
    for (int l = nFirst; l <= nLast; ++l) {
        const CFrqPhase& line = frame[l];
        const double a = line.getAmpl();
        const Cplx& k = vKernels[kernelIndex(nTime, l, line.m_phase.m_nCode)];
        dRe += a * k.real();
        dIm += a * k.imag();
    }
    return Cplx(dRe, dIm);
}

void CWaveRealValuesCalc::calcRealValues(const CSpecSample& frame, int nFirst, int nLast, int nTime, double* pdAmpl,
                                         double* pdPhase, double* pdFrq) const
{
    if (!m_bInit)
        ERR("CWaveRealValuesCalc::calcRealValues - Not init");
    const Cplx z = sum(m_vKernels, frame, nFirst, nLast, nTime);
    if (pdAmpl)
        *pdAmpl = std::abs(z) * m_vAmplFactors[size_t(nTime)];
    const double dPhase = std::arg(z);
    if (pdPhase)
        *pdPhase = dPhase;
    if (!pdFrq)
        return;
    const Cplx zShifted = sum(m_vShiftedKernels, frame, nFirst, nLast, nTime);
    // Phase falls as time advances, so earlier minus later is positive; normPhase removes the jump
    // when the two angles straddle +-pi. At 440 Hz d is about 0.00276, which divides back to 440.
    const double d = normPhase(dPhase - std::arg(zShifted));
    if (d > 0.0) {
        *pdFrq = d / (2.0 * M_PI * m_dDelta);
        return;
    }
    // No phase advance to measure: the strongest line's true frequency.
    int nBest = -1;
    // Starting below 0 lets a silent group still select its first line; on equal amplitudes the
    // lowest line wins.
    double dBest = -1.0;
    for (int l = nFirst; l <= nLast; ++l) {
        if (frame[l].getAmpl() > dBest) {
            dBest = frame[l].getAmpl();
            nBest = l;
        }
    }
    // Uses the offset stored in the frame, so this result is only as current as the last offset
    // calculation.
    if (nBest >= 0)
        *pdFrq = m_pSpec->getFrq(nBest) + frame[nBest].getFrqOffset();
}
