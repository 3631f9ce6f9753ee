// Sine generator, level conversions and waveform helpers.
#include "ErrDeath.h"
#include "Interpol.h"
#include "SineGen.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SinCreator, FollowsTheSineWithThePhaseDelay)
{
    // At 8000 samples per second, 1000 Hz takes 8 samples per period, a step of pi / 4 for each
    // value.
    const double T = 0.000125;
    CSinCreator gen;
    EXPECT_EQ(gen.getNextValue(), 0.0); // idle
    ASSERT_TRUE(gen.init(1000.0, 1.0, 0.0, T));
    const double EXPECT[] = {0.0, std::sin(M_PI / 4), 1.0, std::sin(3 * M_PI / 4)};
    for (double d : EXPECT)
        EXPECT_NEAR(gen.getNextValue(), d, 1e-12);

    // A new init starts again at sample 0; the phase is a delay, so the first value is 0.7 *
    // sin(-pi / 2) = -0.7.
    ASSERT_TRUE(gen.init(1000.0, 0.7, M_PI / 2, T));
    EXPECT_NEAR(gen.getNextValue(), -0.7, 1e-12);

    // A long run stays on the formula (the recurrence does not drift off).
    ASSERT_TRUE(gen.init(441.3, 0.5, 0.9, 1.0 / 22050));
    for (int n = 0; n < 22050; ++n)
        ASSERT_NEAR(gen.getNextValue(), 0.5 * std::sin(2 * M_PI * 441.3 * n / 22050 - 0.9), 1e-9) << n;
}

TEST(SinCreator, RefusesFrequenciesOutsideTheBand)
{
    const double T = 0.000125;
    CSinCreator gen;
    const struct
    {
        // With T = 1 / 8000 half the sample rate is 4000 Hz. The upper limit lies a little below
        // it: 3996.1 is refused, 3995 accepted at the end.
        double f, T;
    } BAD[] = {{4000.0, T}, {3996.1, T}, {3.9, T}, {100.0, 0.0}, {100.0, -T}};
    for (const auto& b : BAD) {
        // A running sine first, so that the zeros below show that a refused init also silences the
        // generator.
        ASSERT_TRUE(gen.init(1000.0, 1.0, 0.0, T));
        EXPECT_FALSE(gen.init(b.f, 1.0, 0.0, b.T)) << b.f;
        EXPECT_EQ(gen.getNextValue(), 0.0);
        // The second value is the telling one: the earlier sine would start with 0 too, but go on
        // with sin(pi / 4) = 0.707.
        EXPECT_EQ(gen.getNextValue(), 0.0);
    }
    EXPECT_TRUE(gen.init(3995.0, 1.0, 0.0, T));
}

TEST(SineGen, LevelConversions)
{
    // sqrt(0.5 * sqrt(2)) = 0.8409; a full-scale sine, with RMS 1 / sqrt(2), therefore has level
    // 1.
    EXPECT_NEAR(rmsValueToLevel(0.5), 0.8409, 1e-4);
    EXPECT_EQ(rmsValueToLevel(-1.0), 0.0);
    EXPECT_EQ(rmsValueToLevel(2.0), 1.0);
    EXPECT_NEAR(rmsValueToLevel(1.0 / std::sqrt(2.0)), 1.0, 1e-12);
    for (double d : {0.0, 0.1, 0.5, 0.99})
        EXPECT_NEAR(rmsValueToLevel(levelValueToRms(d)), d, 1e-12);
    EXPECT_EQ(levelValueToRms(-0.5), 0.0);
}

TEST(SineGen, SignalShapes)
{
    EXPECT_EQ(signalRect(M_PI), 1.0);
    EXPECT_EQ(signalRect(1.5 * M_PI), -1.0);
    // Negative angles wrap by a full period: -0.5 pi counts as 1.5 pi, in the low half.
    EXPECT_EQ(signalRect(-0.5 * M_PI), -1.0);
    EXPECT_EQ(signalTriangInc(0.0), 0.0);
    EXPECT_NEAR(signalTriangInc(0.5 * M_PI), 0.5, 1e-12);
    EXPECT_NEAR(signalTriangInc(-0.5 * M_PI), -0.5, 1e-12);
    EXPECT_EQ(signalTriangDec(0.0), 1.0);
    EXPECT_NEAR(signalTriangDec(M_PI), 0.0, 1e-12);
    EXPECT_NEAR(signalSin(M_PI / 2), 1.0, 1e-15);
}

TEST(SineGen, OvertoneSpectrumToCurveAndBack)
{
    std::vector<double> vCurve;
    // The 5 points include both ends of the period, so they lie pi / 2 apart and the last repeats
    // the first.
    convertOtSpecToSignCurve({1.0}, {0.0}, 5, vCurve);
    const double EXPECT[] = {0.0, 1.0, 0.0, -1.0, 0.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(vCurve[size_t(i)], EXPECT[i], 1e-12);

    // One period of sin(2 pi (x - x0) / L) gives amplitude 1 at K = 1.
    const double x0 = 0.3, L = 2.0;
    std::vector<double> vX, vY;
    for (int i = 0; i <= 400; ++i) {
        vX.push_back(x0 + L * i / 400.0);
        vY.push_back(std::sin(2 * M_PI * i / 400.0));
    }
    CInterpolExt curve(1);
    curve.init(vX, vY);
    std::vector<double> vAmpl, vPhase;
    // A lower bound above the upper one (1.0, 0.0) turns clamping off; otherwise amplitude 1 could
    // not come back.
    convertSignCurveToOtSpec(curve, x0, L, 1, vAmpl, vPhase, 1.0, 0.0);
    ASSERT_EQ(vAmpl.size(), 1u);
    EXPECT_NEAR(vAmpl[0], 1.0, 1e-6);

    // Three harmonics: their amplitudes come back; clamping flattens the curve.
    std::vector<double> vA{0.5, 0.25, 0.125}, vP{0.0, 1.0, -2.0};
    convertOtSpecToSignCurve(vA, vP, 801, vCurve);
    vX.clear();
    // 801 points make 800 steps, so x runs from 0 to exactly 1, the period length passed below.
    for (int i = 0; i <= 800; ++i)
        vX.push_back(i / 800.0);
    curve.init(vX, vCurve);
    convertSignCurveToOtSpec(curve, 0.0, 1.0, 3, vAmpl, vPhase, 1.0, 0.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(vAmpl[size_t(k)], vA[size_t(k)], 1e-4) << k;
    std::vector<double> vClampedAmpl;
    convertSignCurveToOtSpec(curve, 0.0, 1.0, 3, vClampedAmpl, vPhase, -0.1, 0.1);
    // A curve held within +-0.1 has a fundamental of at most 4 / pi * 0.1 = 0.127, against 0.5
    // without clamping.
    EXPECT_LT(vClampedAmpl[0], 0.3);
}

TEST(SineGenDeathTest, BrokenPreconditionsAreFatal)
{
    std::vector<double> vCurve, vA, vP;
    EXPECT_ERR_DEATH(convertOtSpecToSignCurve({1.0}, {}, 5, vCurve), "convertOtSpecToSignCurve - Invalid vector sizes");
    // A single point cannot span a period, as the step divides by the count less one.
    EXPECT_ERR_DEATH(convertOtSpecToSignCurve({1.0}, {0.0}, 1, vCurve), "convertOtSpecToSignCurve - Invalid div-count");
    CInterpolExt curve(0);
    EXPECT_ERR_DEATH(convertSignCurveToOtSpec(curve, 0, 0.0, 1, vA, vP, 1, 0),
                     "convertSignCurveToOtSpec - Invalid period length");
    EXPECT_ERR_DEATH(convertSignCurveToOtSpec(curve, 0, 1.0, 0, vA, vP, 1, 0),
                     "convertSignCurveToOtSpec - Invalid overtone count");
}
