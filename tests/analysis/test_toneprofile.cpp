// Tone and overtone profiles: smoothing, reading harmonic positions, the
// mappings by plausibility and the profile of a real spectrum.
#include "ErrDeath.h"
#include "OTProfileFormat.h"
#include "PitchTools.h"
#include "ToneProfile.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ToneProfile, SmoothGivesTheKernelAroundAPeak)
{
    std::vector<double> v(9, 0.0);
    v[4] = 1.0;
    smoothToneProfile(v, 2, 1, 2.0);
    EXPECT_DOUBLE_EQ(v[4], 1.0);
    EXPECT_NEAR(v[3], std::exp(-0.5), 1e-12);
    EXPECT_NEAR(v[5], std::exp(-0.5), 1e-12);
    EXPECT_NEAR(v[2], std::exp(-2.0), 1e-12);
    EXPECT_EQ(v[1], 0.0);

    // At the first point only the right half of the kernel reaches.
    std::vector<double> w = {1.0, 1.0, 1.0, 0.0};
    smoothToneProfile(w, 2, 1, 2.0);
    EXPECT_NEAR(w[0], 1.0 + std::exp(-0.5) + std::exp(-2.0), 1e-12);

    std::vector<double> empty;
    smoothToneProfile(empty, 2, 1, 2.0);
    EXPECT_TRUE(empty.empty());
}

TEST(ToneProfile, OvertoneProfileReadsTheHarmonicPositions)
{
    COTProfileFormat f;
    f.initExtToneScala(40, 41, 91, 1, 440.0); // 2 base, 52 extended points, step 1
    std::vector<double> v(size_t(f.getNumExt()));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = double(i);
    std::vector<COTStruct> ot;
    getOTProfileFromToneProfile(f, v, ot);
    ASSERT_EQ(ot.size(), 2u);
    for (int k = 1; k <= OT_COUNT; ++k) {
        EXPECT_EQ(ot[0][k - 1], f.getOtShift(k)) << k;
        EXPECT_EQ(ot[1][k - 1], 1 + f.getOtShift(k)) << k;
    }
    COTStruct s;
    f.getOTStruct(v, 1, s);
    EXPECT_EQ(s[15], 1.0 + 48);
    EXPECT_EQ(f.getOTAmpl(v, 51, 15), 0.0); // beyond the profile
}

TEST(ToneProfile, MapOntoTheMostPlausibleFundamental)
{
    // Step 1, base points 40 .. 52; a peak at 64 is harmonic 1 of 64 (not a
    // base point), harmonic 2 of 52 and harmonic 4 of 40.
    COTProfileFormat f;
    f.initExtToneScala(40, 52, 100, 1, 440.0);
    std::vector<double> v(size_t(f.getNumExt()), 0.0);
    v[64 - 40] = 2.0;
    std::vector<COTStruct> plaus(size_t(f.getNumBase()));
    for (COTStruct& p : plaus)
        p.setAllOt(0.0);
    plaus[52 - 40][1] = 1.0;
    plaus[40 - 40][3] = 3.0;
    std::vector<COTStruct> out;
    getOTProfileFromToneProfileMapOT(f, v, 0, plaus, out);
    EXPECT_EQ(out[0][3], 2.0);
    EXPECT_EQ(out[12][1], 0.0);
    getOTProfileFromToneProfileMapOT(f, v, 1, plaus, out);
    EXPECT_DOUBLE_EQ(out[0][3], 1.5);
    EXPECT_DOUBLE_EQ(out[12][1], 0.5);

    // The same through the map between two grids (here one grid twice).
    std::vector<std::vector<COTMapEntry>> map;
    calcOTMap(f, f, map);
    ASSERT_EQ(map.size(), size_t(f.getNumExt()));
    ASSERT_EQ(map[24].size(), 3u); // 64: harmonic 2 of 52, 3 of 45, 4 of 40
    EXPECT_EQ(map[24][0].m_nOtInd, 1);
    EXPECT_EQ(map[24][0].m_nIndA, 12);
    EXPECT_EQ(map[24][1].m_nIndA, 5);
    EXPECT_EQ(map[24][2].m_nIndB, 0);
    getOTProfileFromToneProfileMapOT(f, f, map, v, 1, plaus, out, nullptr);
    EXPECT_DOUBLE_EQ(out[0][3], 1.5);
    EXPECT_DOUBLE_EQ(out[12][1], 0.5);
}

namespace {

// A spectrum on the recogniser's FFT grid (513 lines of 21.533 Hz) with one
// frame that the test fills line by line.
struct CLineSpectrum
{
    CWaveSpectrum spec;
    CLineSpectrum()
    {
        spec.setSize(1, 513);
        spec.setFFTFrqs(22050, 1024);
        spec.setFFTMode(true);
    }
    CSpecSample& frame() { return spec.getSample(0); }
};

} // namespace

TEST(ToneProfile, LinesLandAtTheirTruePitch)
{
    CLineSpectrum s;
    s.frame()[0].setAmpl(0.3);       // the constant level never counts
    s.frame()[20].setFrqOffset(5.0); // amplitude 0: nothing
    s.frame()[10].setAmpl(0.5);
    s.frame()[10].setFrqOffset(4.0);
    s.frame()[11].setAmpl(0.25);
    s.frame()[11].setFrqOffset(-17.5); // the same sinusoid seen from the next line
    COTProfileFormat f;
    f.initExtToneScala(30, 60, 110, 3, 440.0);
    std::vector<double> v;
    getToneProfileFromSpectrum(&s.spec, s.frame(), f, v);
    ASSERT_EQ(v.size(), size_t(f.getNumExt()));
    const double dTrue10 = s.spec.getFrq(10) + s.frame()[10].getFrqOffset();
    const double dTrue11 = s.spec.getFrq(11) + s.frame()[11].getFrqOffset();
    const int i10 = f.getExtPitchInd(frqToPitch(440.0, dTrue10), true);
    const int i11 = f.getExtPitchInd(frqToPitch(440.0, dTrue11), true);
    ASSERT_EQ(i10, i11);
    double dSum = 0.0;
    for (double x : v)
        dSum += x;
    EXPECT_NEAR(v[size_t(i10)], s.frame()[10].getAmpl() + s.frame()[11].getAmpl(), 1e-12);
    EXPECT_NEAR(dSum, v[size_t(i10)], 1e-12);

    // Straight onto the overtone profile: the line is harmonic k of the point
    // about 12 log2 k below it.
    std::vector<COTStruct> ot;
    getOTProfileFromSpectrum(&s.spec, s.frame(), f, ot);
    const double p = frqToPitch(440.0, dTrue10);
    for (int k = 1; k <= 4; ++k) {
        const int j = f.getBasePitchInd(p - 12.0 * std::log2(double(k)), true);
        ASSERT_GE(j, 0);
        EXPECT_NEAR(ot[size_t(j)][k - 1], s.frame()[10].getAmpl() + s.frame()[11].getAmpl(), 1e-12) << k;
    }
}

TEST(ToneProfile, SpectrumMapSharesALineByPlausibility)
{
    CLineSpectrum s;
    s.frame()[20].setAmpl(0.5);
    COTProfileFormat f;
    f.initExtToneScala(40, 80, 130, 1, 440.0);
    const double p = frqToPitch(440.0, s.spec.getFrq(20));
    const int j1 = f.getBasePitchInd(p, true);        // as the fundamental
    const int j2 = f.getBasePitchInd(p - 12.0, true); // as harmonic 2
    std::vector<double> plaus(size_t(f.getNumBase()), 0.0);
    plaus[size_t(j1)] = 1.0;
    plaus[size_t(j2)] = 3.0;
    const double a = s.frame()[20].getAmpl();
    std::vector<COTStruct> ot;
    getOTProfileFromSpectrumMap(&s.spec, s.frame(), f, 1, plaus, ot);
    EXPECT_NEAR(ot[size_t(j1)][0], a * 0.25, 1e-12);
    EXPECT_NEAR(ot[size_t(j2)][1], a * 0.75, 1e-12);
    getOTProfileFromSpectrumMap(&s.spec, s.frame(), f, 0, plaus, ot);
    EXPECT_EQ(ot[size_t(j1)][0], 0.0);
    EXPECT_NEAR(ot[size_t(j2)][1], a, 1e-12);
}

TEST(ToneProfileDeathTest, BrokenArgumentsAreFatal)
{
    std::vector<double> w(4, 1.0);
    EXPECT_ERR_DEATH(smoothToneProfile(w, -1, 1, 2.0), "smoothToneProfile - Invalid smooth size");

    COTProfileFormat f;
    f.initExtToneScala(40, 52, 100, 1, 440.0);
    std::vector<double> v(size_t(f.getNumExt()), 0.0);
    std::vector<double> shortV(v.size() - 1, 0.0);
    std::vector<COTStruct> ot;
    EXPECT_ERR_DEATH(getOTProfileFromToneProfile(f, shortV, ot),
                     "getOTProfileFromToneProfile - Invalid tone profile size");
    std::vector<COTStruct> plaus(size_t(f.getNumBase()));
    EXPECT_ERR_DEATH(getOTProfileFromToneProfileMapOT(f, v, 2, plaus, ot),
                     "getOTProfileFromToneProfileMapOT - Invalid map strategy");

    CLineSpectrum s;
    CSpecSample wrong;
    wrong.setSize(12);
    EXPECT_ERR_DEATH(getToneProfileFromSpectrum(&s.spec, wrong, f, v),
                     "getToneProfileFromSpectrum - Invalid sample size");
    EXPECT_ERR_DEATH(getToneProfileFromSpectrum(nullptr, wrong, f, v),
                     "getToneProfileFromSpectrum - No wave spectrum specified");
    std::vector<double> shortPlaus(size_t(f.getNumBase()) - 1, 0.0);
    EXPECT_ERR_DEATH(getOTProfileFromSpectrumMap(&s.spec, s.frame(), f, 0, shortPlaus, ot),
                     "getOTProfileFromSpectrumMap - Invalid size of tone-plausibility-vector");
}
