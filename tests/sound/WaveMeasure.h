#pragma once
// Measures of a sound the wave path produced: pitch by the rising zero
// crossings, amplitude by the RMS, the amplitude of one frequency by a
// correlation, and the analysed test frames the synthesiser tests sound.

#include "FilterWindow.h"
#include "FourierTransform.h"
#include "WaveSpectrum.h"

#include <QtGlobal>

#include <cmath>
#include <complex>
#include <vector>

namespace wavemeasure {

const int RATE = 22050;

inline std::vector<double> toDouble(const std::vector<qint16>& v, int nChannels = 1, int nChannel = 0)
{
    std::vector<double> out;
    for (size_t i = size_t(nChannel); i < v.size(); i += size_t(nChannels))
        out.push_back(v[i] / 32767.0);
    return out;
}

// Frequency (Hz) from a least-squares line through the interpolated rising
// zero crossings of x[n0 .. n1); 0 with fewer than 3 crossings.
inline double zeroCrossFrq(const std::vector<double>& x, size_t n0, size_t n1, int nRate = RATE)
{
    std::vector<double> t;
    for (size_t i = n0 + 1; i < n1 && i < x.size(); ++i)
        if (x[i - 1] < 0.0 && x[i] >= 0.0)
            t.push_back(double(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
    if (t.size() < 3)
        return 0.0;
    const double n = double(t.size());
    double sk = 0, st = 0, skk = 0, skt = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        sk += double(k);
        st += t[k];
        skk += double(k) * double(k);
        skt += double(k) * t[k];
    }
    const double dPeriod = (n * skt - sk * st) / (n * skk - sk * sk);
    return nRate / dPeriod;
}

inline double rms(const std::vector<double>& x, size_t n0, size_t n1)
{
    double s = 0.0;
    for (size_t i = n0; i < n1; ++i)
        s += x[i] * x[i];
    return n1 > n0 ? std::sqrt(s / double(n1 - n0)) : 0.0;
}

inline double mean(const std::vector<double>& x, size_t n0, size_t n1)
{
    double s = 0.0;
    for (size_t i = n0; i < n1; ++i)
        s += x[i];
    return n1 > n0 ? s / double(n1 - n0) : 0.0;
}

// Amplitude of the frequency f in x[n0 .. n1) (a whole number of periods is not needed
// for long stretches).
inline double amplAt(const std::vector<double>& x, size_t n0, size_t n1, double f, int nRate = RATE)
{
    std::complex<double> c;
    for (size_t i = n0; i < n1; ++i)
        c += x[i] * std::polar(1.0, -2.0 * M_PI * f * double(i) / nRate);
    return 2.0 * std::abs(c) / double(n1 - n0);
}

inline double cents(double f, double fRef)
{
    return 1200.0 * std::log2(f / fRef);
}

// A sine of amplitude a at f Hz.
inline std::vector<double> sine(int n, double f, double a, int nRate = RATE)
{
    std::vector<double> v(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = a * std::sin(2.0 * M_PI * f * i / nRate);
    return v;
}

// The re-synthesiser's analysis of a wave at 22050 Hz: two Gauss-windowed
// frames of 1024 samples, 221 apart, the second giving the true frequencies.
struct AnalysedFrame
{
    CWaveSpectrum spec;

    AnalysedFrame()
    {
        spec.setSize(2, 513);
        spec.setFFTFrqs(RATE, 1024);
        spec.setSampleRate(double(RATE) / 221);
        spec.setWaveRate(RATE);
        spec.setFFTMode(true);
        spec.setWindowType(CFilterWindow::GAUSS, 2.0);
        spec.setPhasePoint(512.0 / RATE);
    }
    // Frame 0 from wave[0 .. 1024), frame 1 from wave[221 .. 1245).
    CSpecSample& analyse(const std::vector<double>& wave)
    {
        CFilterWindow window;
        window.init(1024, CFilterWindow::GAUSS, 2.0);
        CFourierTransform fft(1024);
        for (int k = 0; k < 2; ++k) {
            std::vector<std::complex<double>> buf(1024);
            for (int i = 0; i < 1024; ++i)
                buf[size_t(i)] = window[i] * wave[size_t(i + 221 * k)];
            fft.calcFFT(buf);
            spec.fillFromFFT(spec.getSample(k), buf);
        }
        spec.calcRealFrqOffsets(0);
        return spec.getSample(0);
    }
};

} // namespace wavemeasure
