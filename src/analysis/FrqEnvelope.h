#pragma once
// Spectral envelope over overtone numbers: the amplitudes of harmonics
// 1..K of a fundamental f0, interpolated linearly (mode 0) or by a spline
// (mode 1), so that a pitch shift can keep the formants where they were.

#include <memory>
#include <vector>

class CInterLin;
class CInterSpline;
class CSpecSample;
class CWaveSpectrum;

class CFrqEnvelope
{
public:
    CFrqEnvelope();
    ~CFrqEnvelope();
    CFrqEnvelope(const CFrqEnvelope&) = delete;
    CFrqEnvelope& operator=(const CFrqEnvelope&) = delete;

    // vAmpl[k - 1] belongs to harmonic k. f0 > 0, at least one amplitude,
    // mode 0 or 1 (fatal otherwise).
    void initFromOT(double dF0, const std::vector<double>& vAmpl, int nMode);
    // The harmonic amplitudes of a frame (and a second one) as the nodes.
    void initFromSpec(double dF0, int nOTCount, CWaveSpectrum* pSpec, const CSpecSample& frame,
                      const CSpecSample* pSecond, int nMode);
    bool isInit() const { return m_nMode >= 0; }

    // The envelope at a frequency (Hz), never negative; beyond the last
    // harmonic it stays at the curve's value one overtone further.
    double calcValue(double dFrq) const;

private:
    int m_nMode = -1; // -1 not initialised
    double m_dF0 = 0.0;
    int m_nCount = 0;
    std::unique_ptr<CInterLin> m_pLin;
    std::unique_ptr<CInterSpline> m_pSpline;
};
