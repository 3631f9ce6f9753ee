#pragma once
// Recombines a group of neighbouring FFT lines, which together describe one
// sinusoid, into that sinusoid's amplitude, phase and frequency at a chosen
// time inside the analysis window. Everything independent of the frame is
// tabled in init (per time, line and phase code the complex factor by which
// a line enters the sum), so a call costs one complex multiply-add per line
// and no trigonometric function.
//
// The tables stay valid while the spectrum's lines, window and phase point
// stay as they were at init; the spectrum is not owned and must outlive the
// calculator. Read-only after init; used on its owner's thread.

#include <complex>
#include <vector>

class CSpecSample;
class CWaveSpectrum;

class CWaveRealValuesCalc
{
public:
    CWaveRealValuesCalc() = default;

    // vTimes: seconds relative to the spectrum's phase point. The spectrum
    // must be in FFT mode and at least one time given (fatal otherwise).
    void init(CWaveSpectrum* pSpec, const std::vector<double>& vTimes);
    bool isInit() const { return m_bInit; }

    // Combines lines nFirst..nLast of a frame of the spectrum at time index
    // nTime. Each output may be null and is then not computed; pdAmpl is a
    // plain sinusoid amplitude (the window's attenuation undone), pdPhase in
    // radians (-pi, pi], pdFrq in Hz. With nLast < nFirst: amplitude 0,
    // phase 0, frequency not written.
    void calcRealValues(const CSpecSample& frame, int nFirst, int nLast, int nTime, double* pdAmpl, double* pdPhase,
                        double* pdFrq) const;

private:
    using Cplx = std::complex<double>;
    size_t kernelIndex(int nTime, int nLine, int nCode) const
    {
        return (size_t(nTime) * size_t(m_nLines) + size_t(nLine)) * 256 + size_t(nCode);
    }
    Cplx sum(const std::vector<Cplx>& vKernels, const CSpecSample& frame, int nFirst, int nLast, int nTime) const;

    bool m_bInit = false;
    double m_dDelta = 0.000001; // s, the small time advance of the frequency
    CWaveSpectrum* m_pSpec = nullptr;
    int m_nLines = 0;
    std::vector<Cplx> m_vKernels;        // [time][line][phase code]: e^(i(phi(c) - 2 pi f t))
    std::vector<Cplx> m_vShiftedKernels; // the same at t + delta
    std::vector<double> m_vAmplFactors;  // per time: 1 / window value, or 0
};
