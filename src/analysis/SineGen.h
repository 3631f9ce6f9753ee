#pragma once
// Sine generator, level conversions and waveform helpers.
// Phase convention (shared with the spectrum): a component of amplitude a
// and phase phi is a * sin(2 pi f t - phi); phi is a phase delay.

#include <vector>

class CInterpolExt;

// Sampled sine a * sin(2 pi f n T - phi), n = 0, 1, 2, ..., by the two-term
// recurrence y[n+1] = 2 cos(2 pi f T) y[n] - y[n-1]: one multiplication and
// one subtraction per sample.
class CSinCreator
{
public:
    CSinCreator() = default;

    // f Hz, a amplitude, phi radians, T sample period in s. False (and idle,
    // yielding 0) unless T > 0 and 0.0005/T < f < 0.4995/T.
    bool init(double dFrq, double dAmpl, double dPhase, double dPeriod);
    double getNextValue();

private:
    int m_nState = -1;     // -1 idle, else the index of the next sample
    double m_dCoeff = 0.0; // 2 cos(2 pi f T)
    double m_dValue0 = 0.0;
    double m_dValue1 = 0.0;
};

// Level meter scale: min(1, sqrt(max(0, rms) * sqrt 2)); a full-scale sine has 1.
double rmsValueToLevel(double dRms);
double levelValueToRms(double dLevel); // max(0, level)^2 / sqrt 2

// Periodic shapes of a phase x in radians, period 2 pi.
double signalSin(double x);
double signalRect(double x);      // +1 on [0, pi], -1 on (pi, 2 pi)
double signalTriangInc(double x); // rising ramp -1..1, 0 at x = 0
double signalTriangDec(double x); // falling ramp 1 at x = 0 to -1

// One period of the waveform with harmonic k (1..K) of amplitude vAmpl[k-1]
// and phase vPhase[k-1], sampled at n points i/(n-1) (both ends included).
void convertOtSpecToSignCurve(const std::vector<double>& vAmpl, const std::vector<double>& vPhase, int n,
                              std::vector<double>& vCurve);
// Amplitudes and phases of harmonics 1..K of one period [x0, x0 + dPeriod)
// of a curve; with dHighest >= dLowest the samples are clamped into that range.
void convertSignCurveToOtSpec(CInterpolExt& curve, double dX0, double dPeriod, int nK, std::vector<double>& vAmpl,
                              std::vector<double>& vPhase, double dLowest, double dHighest);
