/*
 * Generates sampled sines, converts between RMS and meter level, and translates a waveform period
 * to harmonics and back. CSinCreator needs a successful init before getNextValue yields the sine;
 * the other functions keep no state. Both conversions of a period use harmonic k at index k - 1
 * and treat a phase as a delay.
 */
#include "SineGen.h"

#include "Err.h"
#include "FourierTransform.h"
#include "Interpol.h"
#include "NumTools.h"

#include <algorithm>
#include <cmath>
#include <complex>

bool CSinCreator::init(double dFrq, double dAmpl, double dPhase, double dPeriod)
{
    // The negated comparisons also reject NaN, which fails every comparison.
    if (!(dPeriod > 0.0) || !(dFrq > 0.0005 / dPeriod) || !(dFrq < 0.4995 / dPeriod)) {
        m_nState = -1;
        return false;
    }
    const double w = 2.0 * M_PI * dFrq * dPeriod;
    m_dCoeff = 2.0 * std::cos(w);
    m_dValue0 = dAmpl * std::sin(-dPhase);
    m_dValue1 = dAmpl * std::sin(w - dPhase);
    m_nState = 0;
    return true;
}

double CSinCreator::getNextValue()
{
    switch (m_nState) {
    case -1:
        return 0.0;
    case 0:
        m_nState = 1;
        return m_dValue0;
    case 1:
        m_nState = 2;
        return m_dValue1;
    default: {
        // From sin(a + w) + sin(a - w) = 2 cos(w) sin(a). With w = pi / 2, phase 0 and amplitude 1
        // the factor is 0 and the samples run 0, 1, 0, -1.
        const double y = m_dCoeff * m_dValue1 - m_dValue0;
        m_dValue0 = m_dValue1;
        m_dValue1 = y;
        ++m_nState;
        return y;
    }
    }
}

double rmsValueToLevel(double dRms)
{
    // Inverse of levelValueToRms for levels 0..1: an RMS of 0.1768 gives sqrt(0.25) = 0.5, and the
    // level 0.5 gives 0.1768 back.
    return std::min(1.0, std::sqrt(std::max(0.0, dRms) * M_SQRT2));
}

double levelValueToRms(double dLevel)
{
    const double d = std::max(0.0, dLevel);
    return d * d / M_SQRT2;
}

double signalSin(double x)
{
    return std::sin(x);
}

double signalRect(double x)
{
    return fmodPos(x, 2.0 * M_PI) <= M_PI ? 1.0 : -1.0;
}

double signalTriangInc(double x)
{
    // The shift by 1 puts the jump at x = pi: x = pi / 2 gives 1.5 - 1 = 0.5, and x = pi gives -1.
    return fmodPos(x / M_PI - 1.0, 2.0) - 1.0;
}

double signalTriangDec(double x)
{
    return 1.0 - fmodPos(x / M_PI, 2.0);
}

void convertOtSpecToSignCurve(const std::vector<double>& vAmpl, const std::vector<double>& vPhase, int n,
                              std::vector<double>& vCurve)
{
    if (vAmpl.size() != vPhase.size())
        ERR("convertOtSpecToSignCurve - Invalid vector sizes");
    // At least two points are needed, as the step below divides by n - 1.
    if (n <= 1)
        ERR("convertOtSpecToSignCurve - Invalid div-count");
    vCurve.assign(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        double d = 0.0;
        for (size_t k = 1; k <= vAmpl.size(); ++k)
            d += vAmpl[k - 1] * std::sin(2.0 * M_PI * k * t - vPhase[k - 1]);
        vCurve[size_t(i)] = d;
    }
}

void convertSignCurveToOtSpec(CInterpolExt& curve, double dX0, double dPeriod, int nK, std::vector<double>& vAmpl,
                              std::vector<double>& vPhase, double dLowest, double dHighest)
{
    if (dPeriod <= 0.0)
        ERR("convertSignCurveToOtSpec - Invalid period length");
    if (nK < 1)
        ERR("convertSignCurveToOtSpec - Invalid overtone count");
    int n = 4;
    // n must exceed twice the highest harmonic so that bin nK stays below the middle of the
    // spectrum: nK = 2 gives 8, nK = 5 gives 16.
    while (n <= 2 * nK)
        n *= 2;
    std::vector<std::complex<double>> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double y = curve.getValue(dX0 + (i + 0.5) * dPeriod / n);
        if (dHighest >= dLowest)
            y = std::min(dHighest, std::max(dLowest, y));
        v[size_t(i)] = std::complex<double>(y, 0.0);
    }
    CFourierTransform fft(n);
    fft.calcFFT(v);
    vAmpl.assign(size_t(nK), 0.0);
    vPhase.assign(size_t(nK), 0.0);
    for (int k = 1; k <= nK; ++k) {
        // A real harmonic is split equally between bins k and n - k; only bin k is read, hence the
        // factor 2. Bin 0, the mean, is dropped.
        vAmpl[size_t(k - 1)] = 2.0 * std::abs(v[size_t(k)]);
        // a * sin(t - phi) has the coefficient a * exp(-i phi) / (2i) at exp(i t). Its conjugate
        // times -i is a / 2 * exp(i phi), whose angle is phi.
        vPhase[size_t(k - 1)] = std::arg(std::complex<double>(0.0, -1.0) * std::conj(v[size_t(k)]));
    }
}
