// Whole-frame operations of the spectrum: mono fold, stereo profile,
// regrouping, frequency tables, peak measure and per-line tables.
#include "ErrDeath.h"
#include "NumTools.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Lines 0, 100, ... Hz on an FFT grid of 100 Hz.
CWaveSpectrum gridSpectrum(int nLines, int nFrames = 1)
{
    CWaveSpectrum spec;
    spec.setSize(nFrames, nLines);
    spec.setFFTFrqs(100 * 2 * (nLines - 1), 2 * (nLines - 1));
    spec.setFFTMode(true);
    return spec;
}

// The values are coded on the way in. Tests that need exact results therefore compare with the
// line's own getters or codes, not with the literals passed here.
CFrqPhase line(double dAmpl, double dPhase, double dOffset)
{
    CFrqPhase l;
    l.setAmpl(dAmpl);
    l.setPhase(dPhase);
    l.setFrqOffset(dOffset);
    return l;
}

} // namespace

TEST(SpectrumFrames, MonoFoldTakesTheLouderChannel)
{
    CWaveSpectrum spec = gridSpectrum(3);
    CSpecSample left, right, out;
    left.setSize(3);
    right.setSize(3);
    left[0] = line(0.3, 1.0, 5.0);
    right[0] = line(0.1, 2.0, 6.0);
    // Equal amplitudes with opposite phases and offsets show which channel wins a tie.
    left[1] = line(0.5, 1.0, 5.0);
    right[1] = line(0.5, -1.0, -5.0);
    left[2] = line(0.6, 1.0, 5.0);
    right[2] = line(0.2, -1.0, -5.0);
    spec.getMonoSample(left, right, out);
    EXPECT_EQ(out.getSize(), 3);
    EXPECT_EQ(out[0].m_phase.m_nCode, 127); // 0 Hz: phase 0, offset 0
    EXPECT_EQ(out[0].m_frqOffset.m_nCode, 32767);
    EXPECT_NEAR(out[0].getAmpl(), 0.2, 0.01);
    EXPECT_EQ(out[1].m_phase, right[1].m_phase); // a tie takes the right channel
    EXPECT_EQ(out[1].m_frqOffset, right[1].m_frqOffset);
    EXPECT_EQ(out[2].m_phase, left[2].m_phase);
    EXPECT_NEAR(out[2].getAmpl(), 0.4, 0.01);
    spec.getMonoDifSample(left, right, out);
    EXPECT_NEAR(out[2].getAmpl(), 0.4, 0.01);
    EXPECT_EQ(out[1].getAmpl(), 0.0);
}

TEST(SpectrumFrames, StereoFilterProfile)
{
    CWaveSpectrum spec = gridSpectrum(4);
    CSpecSample left, right;
    left.setSize(4);
    right.setSize(4);
    // 6.2 is a difference just short of a full turn. It wraps to 6.2 - 2 * pi = -0.083 and so must
    // count as a small negative one.
    const double DIFF[] = {0.2, 0.2, 6.2, 1.0}; // left minus right phase
    for (int j = 0; j < 4; ++j) {
        left[j] = line(0.5, 0.0, 0.0);
        right[j] = line(0.25, 0.0, 0.0);
        left[j].setPhase(normPhase(DIFF[j]));
    }
    std::vector<unsigned char> v;
    spec.getStereoFilterProfile(left, right, 1, -0.5, 0.5, v);
    EXPECT_EQ(v, (std::vector<unsigned char>{0, 254, 254, 0}));
    // A range of a whole turn selects nothing, even though the difference 0.2 lies between its
    // limits.
    spec.getStereoFilterProfile(left, right, 1, 0.0, 2 * M_PI, v);
    EXPECT_EQ(v, std::vector<unsigned char>(4, 0));
    // Ratio right/left = 0.25/0.5 in power-ratio decibels: about -3 dB.
    spec.getStereoFilterProfile(left, right, 2, -3.2, -2.8, v);
    EXPECT_EQ(v, (std::vector<unsigned char>{0, 254, 254, 254}));
    spec.getStereoFilterProfile(left, right, 2, 0.0, 3.0, v);
    EXPECT_EQ(v, std::vector<unsigned char>(4, 0));
    // Path differences: 0.2 rad at 100 Hz is 0.109 m.
    const double dMetres = 0.2 * 343.0 / (2 * M_PI * 100.0);
    // Mode 0 turns the phase difference into metres, which depends on the frequency: 1.0 rad on
    // the 300 Hz line is 0.182 m, outside the window around 0.109 m. The margin of 0.01 m absorbs
    // the rounding of the stored phase.
    spec.getStereoFilterProfile(left, right, 0, dMetres - 0.01, dMetres + 0.01, v);
    EXPECT_EQ(v[1], 254);
    EXPECT_EQ(v[3], 0);
}

TEST(SpectrumFramesDeathTest, ChecksOfFrameOperations)
{
    CWaveSpectrum spec = gridSpectrum(4);
    // small keeps the single line of a new frame, which doesn't match the spectrum's four lines.
    CSpecSample small, ok;
    ok.setSize(4);
    std::vector<unsigned char> v;
    EXPECT_ERR_DEATH(spec.getMonoSample(small, ok, ok), "CWaveSpectrum::getMonoSample - Invalid src-sample-sizes");
    EXPECT_ERR_DEATH(spec.getMonoDifSample(ok, small, ok),
                     "CWaveSpectrum::getMonoDifSample - Invalid src-sample-sizes");
    EXPECT_ERR_DEATH(spec.getStereoFilterProfile(ok, ok, 1, 1.0, 0.0, v),
                     "CWaveSpectrum::getStereoFilterSample - Max filter-value must be >= min value");
    EXPECT_ERR_DEATH(spec.buildFrqTabSample({1.0}, {}, ok), "CWaveSpectrum::buildFrqTabSample - invalid vector sizes");
    // A new spectrum that was never switched to FFT mode. The other arguments are valid, so the
    // missing mode alone ends the call.
    CWaveSpectrum notFFT;
    EXPECT_ERR_DEATH(notFFT.regroupRealFrqs(&spec, ok, ok, 0),
                     "CWaveSpectrum::regroupRealFrqs - this-spectrum is no FFT spectrum");
    EXPECT_ERR_DEATH(spec.regroupRealFrqs(&spec, small, ok, 0),
                     "CWaveSpectrum::regroupRealFrqs - invalid src-sample size");
    EXPECT_ERR_DEATH(spec.regroupRealFrqs(&spec, ok, ok, -1), "CWaveSpectrum::regroupRealFrqs - invalid smooth size");
}

TEST(SpectrumFrames, RegroupPutsEachLineOnItsTrueFrequency)
{
    CWaveSpectrum src;
    src.setSize(1, 3);
    src.setFrqs({0.0, 230.0, 470.0});
    CSpecSample& frame = src.getSample(0);
    frame[0] = line(0.1, 0.0, 0.0);
    frame[1] = line(0.5, 0.0, 12.0);  // 242 Hz: line 2 of the 100 Hz grid
    frame[2] = line(0.3, 0.0, -30.0); // 440 Hz: line 4
    CWaveSpectrum grid = gridSpectrum(8);
    CSpecSample out;
    grid.regroupRealFrqs(&src, frame, out, 0);
    ASSERT_EQ(out.getSize(), 8);
    EXPECT_EQ(out[0].m_ampl, frame[0].m_ampl);
    EXPECT_EQ(out[2].m_ampl, frame[1].m_ampl);
    EXPECT_NEAR(out[2].getFrqOffset(), 230.0 + frame[1].getFrqOffset() - 200.0, 0.01);
    EXPECT_EQ(out[4].m_ampl, frame[2].m_ampl);
    EXPECT_NEAR(out[4].getFrqOffset(), 470.0 + frame[2].getFrqOffset() - 400.0, 0.01);
    EXPECT_EQ(out[3].getAmpl(), 0.0);
    EXPECT_EQ(out[3].getFrqOffset(), 0.0);

    grid.regroupRealFrqs(&src, frame, out, 1); // spread over three lines
    EXPECT_GT(out[1].getAmpl(), 0.0);
    EXPECT_GT(out[3].getAmpl(), 0.0);
    EXPECT_GT(out[2].getAmpl(), out[1].getAmpl());
}

TEST(SpectrumFrames, FrameFromAFrequencyTable)
{
    CWaveSpectrum spec = gridSpectrum(6);
    CSpecSample out;
    spec.buildFrqTabSample({210.0, 330.0, 290.0, 900.0, -5.0}, {0.5, 0.2, 0.7, 1.0, 1.0}, out);
    EXPECT_NEAR(out[2].getAmpl(), 0.5, 0.01);
    EXPECT_NEAR(out[2].getFrqOffset(), 10.0, 0.01);
    EXPECT_NEAR(out[3].getAmpl(), 0.7, 0.02); // 290 Hz came later onto line 3
    EXPECT_NEAR(out[3].getFrqOffset(), -10.0, 0.01);
    EXPECT_EQ(out[5].getAmpl(), 0.0); // 900 Hz lies above the last line
    EXPECT_EQ(out[1].getAmpl(), 0.0);
}

TEST(SpectrumFrames, PeakMeasure)
{
    CWaveSpectrum spec = gridSpectrum(64);
    CSpecSample& frame = spec.getSample(0);
    // Three lines from the centre the amplitude is 0.8 * exp(-2), about 0.11.
    for (int j = 1; j < 64; ++j) // a Gauss peak on line 30, 3 lines to either side at 2 deviations
        frame[j].setAmpl(0.8 * std::exp(-0.5 * std::pow((j - 30) * 2.0 / 3.0, 2)));
    EXPECT_GT(spec.calcPeakMeasure(0, 3000.0, 1.0), 0.95);
    EXPECT_LT(spec.calcPeakMeasure(0, 4000.0, 1.0), 0.0); // beside the peak
    // 0 Hz and 7000 Hz, which is above the last line at 6300 Hz, give 0 instead of an error.
    EXPECT_EQ(spec.calcPeakMeasure(0, 0.0, 1.0), 0.0);
    EXPECT_EQ(spec.calcPeakMeasure(0, 7000.0, 1.0), 0.0);
    CWaveSpectrum flat = gridSpectrum(64);
    // Without any amplitude there is no shape to compare, and the measure must still be exactly 0.
    EXPECT_EQ(flat.calcPeakMeasure(0, 3000.0, 1.0), 0.0);
}

TEST(SpectrumFrames, WeightAndCombTables)
{
    CWaveSpectrum spec = gridSpectrum(11);
    std::vector<double> v;
    spec.createFrqWeightTabLin({300.0, 700.0}, {1.0, 3.0, 5.0, 1.0}, v);
    // nodes at lines 1, 3, 7, 10
    const double EXPECT_LIN[] = {0, 1, 2, 3, 3.5, 4, 4.5, 5, 11.0 / 3, 7.0 / 3, 1};
    for (int j = 0; j < 11; ++j)
        EXPECT_NEAR(v[size_t(j)], EXPECT_LIN[j], 1e-12) << j;

    spec.createFrqCombTab({500.0}, 12.0 * std::log2(700.0 / 500.0), 2, 2.0, v);
    // a triangle over lines 3..7, maximum 1 on line 5
    EXPECT_NEAR(v[5], 1.0, 1e-12);
    EXPECT_NEAR(v[4], 0.5, 1e-12);
    EXPECT_NEAR(v[3], 0.0, 1e-12);
    EXPECT_EQ(v[8], 0.0);

    spec.createFrqCombPiTab({300.0}, {500.0}, {0.5}, 0.0, 0.0, 1, 1, 2, 2, v);
    // D = 2, H = 6 (one line added each side), J = 0 -> first line, L = 8
    for (int j = 2; j <= 6; ++j)
        EXPECT_NEAR(v[size_t(j)], 0.5, 1e-12) << j;
    EXPECT_EQ(v[9], 0.0);
    EXPECT_GT(v[7], 0.0);
    EXPECT_LT(v[7], 0.5);
}

TEST(SpectrumFramesDeathTest, TableChecks)
{
    CWaveSpectrum spec = gridSpectrum(11);
    std::vector<double> v;
    // One frequency needs three weights. The next two calls pass matching sizes, so they get as
    // far as the checks of the frequencies themselves.
    EXPECT_ERR_DEATH(spec.createFrqWeightTabLin({300.0}, {1.0}, v),
                     "CWaveSpectrum::createFrqWeightTabLin - Invalid vector sizes");
    // The expected text is a regular expression, so the parentheses of the message are escaped.
    EXPECT_ERR_DEATH(spec.createFrqWeightTabLin({0.0}, {1, 2, 3}, v),
                     "CWaveSpectrum::createFrqWeightTabLin - Invalid frq value \\(<= 0.0\\)");
    EXPECT_ERR_DEATH(spec.createFrqWeightTabLin({300.0, 200.0}, {1, 2, 3, 4}, v),
                     "CWaveSpectrum::createFrqWeightTabLin - Invalid frq value order \\(must be >=\\)");
    EXPECT_ERR_DEATH(spec.createFrqCombTab({300.0}, -1.0, 1, 2.0, v),
                     "CWaveSpectrum::createFrqCombTab - Invalid pitch-window-size");
    EXPECT_ERR_DEATH(spec.createFrqCombPiTab({1.0}, {}, {}, 0, 0, 0, 0, 0, 0, v),
                     "CWaveSpectrum::createFrqCombPiTab - Invalid vector sizes");
    EXPECT_ERR_DEATH(spec.createFrqCombPiTab({5.0}, {4.0}, {1}, 0, 0, 0, 0, 0, 0, v),
                     "CWaveSpectrum::createFrqCombPiTab - Invalid frq values");
    // From here on the three vectors are valid and one setting at a time is wrong: a negative
    // size, a lower index limit above the upper one, or a negative limit.
    EXPECT_ERR_DEATH(spec.createFrqCombPiTab({1.0}, {4.0}, {1}, -1, 0, 0, 0, 0, 0, v),
                     "CWaveSpectrum::createFrqCombPiTab - Invalid add-1-area size");
    EXPECT_ERR_DEATH(spec.createFrqCombPiTab({1.0}, {4.0}, {1}, 0, -1, 0, 0, 0, 0, v),
                     "CWaveSpectrum::createFrqCombPiTab - Invalid fuzzy-area size");
    EXPECT_ERR_DEATH(spec.createFrqCombPiTab({1.0}, {4.0}, {1}, 0, 0, 2, 1, 0, 0, v),
                     "CWaveSpectrum::createFrqCombPiTab - Invalid add-1-area index limits");
    EXPECT_ERR_DEATH(spec.createFrqCombPiTab({1.0}, {4.0}, {1}, 0, 0, 0, 0, -1, 0, v),
                     "CWaveSpectrum::createFrqCombPiTab - Invalid fuzzy-area index limits");
}
