// Exact line values: one sinusoid from a group of FFT lines.
#include "ErrDeath.h"
#include "FilterWindow.h"
#include "FourierTransform.h"
#include "NumTools.h"
#include "WaveRealValuesCalc.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One FFT line is RATE / N = 22050 / 1024 = 21.53 Hz wide, so line k stands for k * 21.53 Hz.
const int RATE = 22050, N = 1024;

void configure(CWaveSpectrum& spec)
{
    // N / 2 + 1 = 513 lines run from 0 Hz up to and including half of RATE.
    spec.setSize(2, N / 2 + 1);
    spec.setFFTFrqs(RATE, N);
    spec.setSampleRate(RATE / 221.0);
    spec.setWaveRate(RATE);
    spec.setFFTMode(true);
    spec.setWindowType(CFilterWindow::GAUSS, 2.0);
    // Phases refer to the window centre, 512 / 22050 = 23.2 ms after the window start; the
    // expected values below count time from there.
    spec.setPhasePoint(N * 0.5 / RATE);
}

} // namespace

TEST(WaveRealValuesCalc, SingleLineGivesItsOwnValues)
{
    CWaveSpectrum spec;
    configure(spec);
    CWaveRealValuesCalc calc;
    const double t = 0.001;
    // The fourth argument of calcRealValues picks one of these times: the centre, 1 ms later, and
    // 1 s later, far beyond the 46 ms window.
    calc.init(&spec, {0.0, t, 1.0});
    CFilterWindow window;
    window.init(1024, CFilterWindow::GAUSS, 2.0);

    CSpecSample& frame = spec.getSample(0);
    frame[10].setAmpl(0.4);
    frame[10].setPhase(1.0);
    const double f = spec.getFrq(10);
    double dAmpl = -1, dPhase = -1, dFrq = -1;
    calc.calcRealValues(frame, 10, 10, 0, &dAmpl, &dPhase, &dFrq);
    EXPECT_NEAR(dAmpl, frame[10].getAmpl() / window[512], 1e-12);
    EXPECT_NEAR(dPhase, normPhase(frame[10].getPhase()), 1e-12);
    EXPECT_NEAR(dFrq, f, 1e-6);

    calc.calcRealValues(frame, 10, 10, 1, &dAmpl, &dPhase, nullptr);
    // The window is read where the time falls: 512 + 0.001 * 22050 = 534.05, rounded to entry 534.
    EXPECT_NEAR(dAmpl, frame[10].getAmpl() / window[RND((N * 0.5 / RATE + t) * RATE / N * 1024)], 1e-12);
    // Phases are delays, so a later time subtracts: f = 215.33 Hz gives 1.0 - 1.353 = -0.353.
    EXPECT_NEAR(dPhase, normPhase(frame[10].getPhase() - 2 * M_PI * f * t), 1e-12);

    // A time outside the window: every amplitude is 0.
    calc.calcRealValues(frame, 10, 10, 2, &dAmpl, nullptr, nullptr);
    EXPECT_EQ(dAmpl, 0.0);

    // Line 0 has no phase advance: the strongest line's frequency plus offset.
    frame[0].setAmpl(0.2);
    frame[0].setFrqOffset(3.0);
    calc.calcRealValues(frame, 0, 0, 0, nullptr, nullptr, &dFrq);
    EXPECT_NEAR(dFrq, 3.0, 0.001);

    // An empty group.
    dFrq = 123.0;
    calc.calcRealValues(frame, 5, 4, 0, &dAmpl, &dPhase, &dFrq);
    EXPECT_EQ(dAmpl, 0.0);
    EXPECT_EQ(dPhase, 0.0);
    EXPECT_EQ(dFrq, 123.0);
}

// A windowed off-bin sine spreads over several lines; the group gives back
// its amplitude and frequency at the window centre.
TEST(WaveRealValuesCalc, GroupOfLinesGivesTheSinusoid)
{
    CWaveSpectrum spec;
    configure(spec);
    CWaveRealValuesCalc calc;
    calc.init(&spec, {0.0});
    CFilterWindow window;
    window.init(N, CFilterWindow::GAUSS, 2.0);
    CFourierTransform fft(N);
    for (double F : {440.0, 447.7, 1000.0}) {
        const double A = 0.3;
        std::vector<std::complex<double>> v(N);
        for (int j = 0; j < N; ++j)
            v[size_t(j)] = A * std::sin(2 * M_PI * F * j / RATE - 0.4) * window[j];
        fft.calcFFT(v);
        spec.fillFromFFT(spec.getSample(0), v);
        const int nCentre = spec.getNearestFrqInd(F);
        double dAmpl = 0, dPhase = 0, dFrq = 0;
        calc.calcRealValues(spec.getSample(0), nCentre - 3, nCentre + 3, 0, &dAmpl, &dPhase, &dFrq);
        EXPECT_NEAR(dAmpl, A, 0.02 * A) << F;
        EXPECT_NEAR(dFrq, F, 1.0) << F;
        const double dCentre = N * 0.5 / RATE; // the sine's phase delay at the window centre
        // The outer normPhase wraps the difference, so two phases just either side of the +-pi
        // seam still count as close.
        EXPECT_NEAR(normPhase(dPhase - normPhase(0.4 - 2 * M_PI * F * dCentre)), 0.0, 0.03) << F;
    }
}

TEST(WaveRealValuesCalcDeathTest, BrokenPreconditionsAreFatal)
{
    CWaveRealValuesCalc calc;
    CWaveSpectrum spec;
    EXPECT_ERR_DEATH(calc.init(nullptr, {0.0}), "CWaveRealValuesCalc::init - No spectrum specified");
    EXPECT_ERR_DEATH(calc.init(&spec, {0.0}), "CWaveRealValuesCalc::init - Spectrum is no FFT spectrum");
    // Needed to get past the FFT check, so that the empty time vector is what fails next.
    spec.setFFTMode(true);
    EXPECT_ERR_DEATH(calc.init(&spec, {}), "CWaveRealValuesCalc::init - Time vector size must >= 1");
    // None of the init calls above succeeded, so calc is still without a spectrum.
    EXPECT_ERR_DEATH(calc.calcRealValues(spec.getSample(0), 0, 0, 0, nullptr, nullptr, nullptr),
                     "CWaveRealValuesCalc::calcRealValues - Not init");
}
