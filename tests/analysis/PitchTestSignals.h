#pragma once
// Generated test signals for the pitch tests: harmonic tones of a known
// pitch, white noise of a known level.

#include <cmath>
#include <random>
#include <vector>

// Adds a harmonic tone: harmonic k + 1 with amplitude vAmpl[k] (0 leaves it
// out), frequency from MIDI pitch dPitch at 440 Hz, deterministic phases.
inline void addHarmonicTone(std::vector<float>& v, int nRate, double dPitch, const std::vector<double>& vAmpl,
                            double dPhaseSeed = 0.3)
{
    const double f0 = 440.0 * std::pow(2.0, (dPitch - 69.0) / 12.0);
    for (size_t k = 0; k < vAmpl.size(); ++k) {
        const double f = f0 * double(k + 1);
        if (vAmpl[k] == 0.0 || f >= nRate * 0.5)
            continue;
        const double ph = dPhaseSeed * double(k * k + 1);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] += float(vAmpl[k] * std::sin(2.0 * M_PI * f * double(i) / nRate + ph));
    }
}

// Amplitudes 1/k for harmonics nFirst .. nLast (1-based), 0 below, scaled so
// that the largest is dPeak.
inline std::vector<double> harmonicAmpls(int nFirst, int nLast, double dPeak = 0.3)
{
    std::vector<double> v(size_t(nLast), 0.0);
    for (int k = nFirst; k <= nLast; ++k)
        v[size_t(k - 1)] = dPeak * nFirst / double(k);
    return v;
}

inline double rms(const std::vector<float>& v)
{
    double s = 0.0;
    for (float x : v)
        s += double(x) * x;
    return v.empty() ? 0.0 : std::sqrt(s / double(v.size()));
}

// Adds Gaussian white noise of the given RMS.
inline void addNoise(std::vector<float>& v, double dRms, unsigned nSeed)
{
    std::mt19937 gen(nSeed);
    std::normal_distribution<double> dist(0.0, dRms);
    for (float& x : v)
        x += float(dist(gen));
}
