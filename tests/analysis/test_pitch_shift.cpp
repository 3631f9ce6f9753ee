// Spectral pitch shift, harmonic amplitudes, envelope and pitch search.
#include "ErrDeath.h"
#include "FrqEnvelope.h"
#include "NumTools.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One frame on an FFT grid of 100 Hz with 40 lines.
CWaveSpectrum gridSpectrum(int nLines = 40)
{
    CWaveSpectrum spec;
    spec.setSize(1, nLines);
    // An FFT of size N has N / 2 + 1 lines, so 40 lines need size 78. The rate 7800 then gives a
    // spacing of 100 Hz, with the last line at 3900 Hz.
    spec.setFFTFrqs(100 * 2 * (nLines - 1), 2 * (nLines - 1));
    spec.setFFTMode(true);
    return spec;
}

// A peak around line nPeak: 0.2, 0.8, 0.2 with phases 0.1 j.
void addPeak(CWaveSpectrum& spec, int nPeak, double dScale = 1.0)
{
    // The scale changes the amplitudes only, never the phases. The peak needs a neighbour on both
    // sides, since the lines before and after it are written without a check.
    const double A[] = {0.2, 0.8, 0.2};
    for (int d = -1; d <= 1; ++d) {
        spec.getSample(0)[nPeak + d].setAmpl(A[d + 1] * dScale);
        spec.getSample(0)[nPeak + d].setPhase(0.1 * (nPeak + d));
    }
}

double q(double a)
{
    // Encoding and decoding applies the rounding of a stored amplitude, so expected values can be
    // compared exactly with what getAmpl() returns.
    return realc8<0>::decode(realc8<0>::encode(a));
}

} // namespace

TEST(PitchShift, OctaveUpMovesTheGroupToTwiceItsFrequency)
{
    CWaveSpectrum spec = gridSpectrum();
    addPeak(spec, 10);
    spec.getSample(0)[0].setAmpl(0.3);
    const CSpecSample before = spec.getSample(0);
    spec.shiftPitch(0, 0, 12.0, 1, 0);
    const CSpecSample& f = spec.getSample(0);
    EXPECT_EQ(f[0], before[0]); // line 0 stays
    for (int j = 1; j < 40; ++j) {
        const double dExpect = j == 20 ? q(0.8) : (j == 19 || j == 21 ? q(0.2) : 0.0);
        EXPECT_EQ(f[j].getAmpl(), dExpect) << j;
    }
    EXPECT_EQ(f[20].m_phase, before[10].m_phase); // moved with its line
    EXPECT_NEAR(f[20].getFrqOffset(), 0.0, 0.002);
    EXPECT_EQ(f[19].getFrqOffset(), 60.0); // 2000 Hz on line 19: clamped offset
}

TEST(PitchShift, NoShiftKeepsTheRunAndGivesItThePeaksFrequency)
{
    CWaveSpectrum spec = gridSpectrum();
    addPeak(spec, 10);
    spec.getSample(0)[10].setFrqOffset(5.0);
    const CSpecSample before = spec.getSample(0);
    // A shift of 0 is not skipped: amplitudes and phases stay, but the neighbours still get the
    // peak's 1005 Hz as their frequency.
    spec.shiftPitch(0, 0, 0.0, 1, 0);
    const CSpecSample& f = spec.getSample(0);
    for (int j = 9; j <= 11; ++j) {
        EXPECT_EQ(f[j].m_ampl, before[j].m_ampl) << j;
        EXPECT_EQ(f[j].m_phase, before[j].m_phase) << j;
    }
    EXPECT_NEAR(f[10].getFrqOffset(), before[10].getFrqOffset(), 0.002);
    EXPECT_EQ(f[11].getFrqOffset(), -60.0); // 1005 Hz on the 1100 Hz line: clamped
}

TEST(PitchShift, GroupsBeyondTheLastLineAreDropped)
{
    CWaveSpectrum spec = gridSpectrum();
    addPeak(spec, 5);
    // The peak at 3000 Hz would move to 6000 Hz, past the last line at 3900 Hz, so it must vanish
    // instead of piling up at the end.
    addPeak(spec, 30, 0.5);
    spec.shiftPitch(0, 0, 12.0, 2, 1); // the upper group lands beyond line 39
    const CSpecSample& f = spec.getSample(0);
    EXPECT_GT(f[10].getAmpl(), 0.5);
    for (int j = 20; j < 40; ++j)
        EXPECT_EQ(f[j].getAmpl(), 0.0) << j;
}

TEST(PitchShift, EnvelopeCorrection)
{
    CFrqEnvelope flat;
    flat.initFromOT(100.0, {0.25, 0.25, 0.25}, 0);
    CWaveSpectrum spec = gridSpectrum();
    addPeak(spec, 10);
    // With a constant envelope c = 0.25 the correction factor is 1, leaving only the limit of 0.5.
    // It cuts the peak from 0.8 but does not touch the neighbours at 0.2.
    spec.shiftPitch(0, 0, 12.0, 1, 0, &flat); // a constant envelope only limits to 2c
    EXPECT_EQ(spec.getSample(0)[20].getAmpl(), q(0.5));
    EXPECT_EQ(spec.getSample(0)[19].getAmpl(), q(0.2));

    CFrqEnvelope falling; // formant falling with frequency: 1 at 100 Hz .. 0.1 at 2000 Hz
    std::vector<double> vAmpl;
    for (int k = 1; k <= 20; ++k)
        vAmpl.push_back(1.0 - 0.9 * (k - 1) / 19.0);
    falling.initFromOT(100.0, vAmpl, 0);
    CWaveSpectrum spec2 = gridSpectrum();
    addPeak(spec2, 10);
    spec2.shiftPitch(0, 0, 12.0, 1, 0, &falling);
    const double e1 = falling.calcValue(1000.0), e2 = falling.calcValue(2000.0);
    // The envelope is about 0.574 at the old frequency and 0.1 at the new one, so 0.8 becomes
    // about 0.139, below the limit of 0.2. The rounding is applied twice because the amplitude is
    // stored before and after the scaling.
    EXPECT_NEAR(spec2.getSample(0)[20].getAmpl(), q(q(0.8) * e2 / e1), 1e-9);
}

TEST(PitchShift, StereoKeepsThePhaseRelationScaled)
{
    CWaveSpectrum left = gridSpectrum(), right = gridSpectrum();
    addPeak(left, 10);
    addPeak(right, 10, 0.5); // left is louder and leads
    for (int j = 9; j <= 11; ++j)
        right.getSample(0)[j].setPhase(0.1 * j + 0.4);
    CWaveSpectrum* pair[2] = {&left, &right};
    const CSpecSample l0 = left.getSample(0);
    // The difference is read from the stored phases, so it already contains their rounding and the
    // later comparison needs only half a phase step of tolerance.
    const double dDiff = right.getSample(0)[10].getPhase() - l0[10].getPhase();
    shiftPitchStereo(pair, 0, 0, 12.0, 1);
    // The louder channel keeps its phase exactly, and the quieter one is placed relative to it.
    EXPECT_EQ(left.getSample(0)[20].m_phase, l0[10].m_phase);
    EXPECT_EQ(right.getSample(0)[20].getAmpl(), q(0.4));
    // the difference of 0.4 rad is scaled by the frequency factor 2
    EXPECT_NEAR(normPhase(right.getSample(0)[20].getPhase() - left.getSample(0)[20].getPhase()), 2 * dDiff,
                M_PI / 254 + 1e-9);
}

TEST(PitchShiftDeathTest, NeedsFFTSpectra)
{
    CWaveSpectrum plain;
    CWaveSpectrum fft = gridSpectrum();
    // One spectrum without FFT mode in the pair is enough for the stereo call to fail, even though
    // the other one is valid.
    CWaveSpectrum* pair[2] = {&fft, &plain};
    EXPECT_ERR_DEATH(plain.shiftPitch(0, 0, 1.0, 1, 0), "CWaveSpectrum::shiftPitch - Spectrum is no FFT spectrum");
    EXPECT_ERR_DEATH(shiftPitchStereo(pair, 0, 0, 1.0, 1), "shiftPitchStereo - Spectrums are no FFT spectrums");
}

TEST(PitchShift, HarmonicAmplitudesAndEnvelope)
{
    CWaveSpectrum spec = gridSpectrum();
    CSpecSample& f = spec.getSample(0);
    f[2].setAmpl(0.3);
    f[3].setAmpl(0.5);
    f[3].setFrqOffset(-40.0); // 260 Hz: harmonic 2 of 130 Hz, like line 2 (200 Hz)
    f[6].setAmpl(0.4);
    std::vector<double> v;
    // Each line goes to the harmonic nearest to its true frequency: 200 / 130 = 1.54 and 260 / 130
    // = 2 both give harmonic 2. The result starts with harmonic 1 at index 0.
    spec.calcOTAmpl(f, 130.0, 3, v);
    EXPECT_EQ(v, (std::vector<double>{0.0, q(0.5), 0.0})); // the larger, not the sum
    spec.calcOTAmpl(f, 100.0, 6, v);
    EXPECT_EQ(v[1], q(0.3));
    EXPECT_EQ(v[5], q(0.4));
    CSpecSample silent = f;
    silent.scaleAmpl(0.0);
    spec.calcOTAmpl(f, 100.0, 6, v, &silent);
    // With a second sample the result is the mean of both, so a silent one halves the amplitude.
    EXPECT_NEAR(v[5], q(0.4) / 2, 1e-12);

    CFrqEnvelope env;
    env.initFromSpec(100.0, 6, &spec, f, nullptr, 1);
    EXPECT_NEAR(env.calcValue(200.0), q(0.3), 1e-12);
    CFrqEnvelope lin;
    // The envelope is a line over the harmonics, with 100 Hz at x = 0. At 150 Hz, x = 0.5 gives
    // 0.4; at 300 Hz, x = 2 would give -0.2.
    lin.initFromOT(100.0, {0.6, 0.2}, 0);
    EXPECT_NEAR(lin.calcValue(100.0), 0.6, 1e-12);
    EXPECT_NEAR(lin.calcValue(150.0), 0.4, 1e-12);
    EXPECT_NEAR(lin.calcValue(1000.0), lin.calcValue(300.0), 1e-12); // held at x = count
    EXPECT_NEAR(lin.calcValue(300.0), 0.0, 1e-12);                   // -0.2 clipped at 0
}

TEST(PitchShiftDeathTest, EnvelopeAndHarmonicChecks)
{
    CWaveSpectrum spec = gridSpectrum();
    CSpecSample wrong;
    std::vector<double> v;
    CFrqEnvelope env;
    // This check relies on env having had no successful init before it.
    EXPECT_ERR_DEATH(env.calcValue(100.0), "CFrqEnvelope::calcValue - Not init");
    EXPECT_ERR_DEATH(env.initFromOT(0.0, {1.0}, 0), "CFrqEnvelope::initFromOT - Invalid f0 value");
    EXPECT_ERR_DEATH(env.initFromOT(100.0, {}, 0), "CFrqEnvelope::initFromOT - Invalid ampl count");
    EXPECT_ERR_DEATH(env.initFromOT(100.0, {1.0}, 2), "CFrqEnvelope::initFromOT - Invalid mode");
    // The missing spectrum must be reported before the sample is looked at, since the sample
    // passed here is unusable too.
    EXPECT_ERR_DEATH(env.initFromSpec(100.0, 3, nullptr, wrong, nullptr, 0),
                     "CFrqEnvelope::initFromSpec - No spectrum specified");
    EXPECT_ERR_DEATH(spec.calcOTAmpl(wrong, 100.0, 3, v), "CWaveSpectrum::calcOTAmpl - Invalid sample0 size");
    EXPECT_ERR_DEATH(spec.calcOTAmpl(spec.getSample(0), 0.0, 3, v), "CWaveSpectrum::calcOTAmpl - Invalid f0 value");
    EXPECT_ERR_DEATH(spec.calcOTAmpl(spec.getSample(0), 100.0, 0, v), "CWaveSpectrum::calcOTAmpl - Invalid ot count");
    EXPECT_ERR_DEATH(spec.calcOTAmpl(spec.getSample(0), 100.0, 3, v, &wrong),
                     "CWaveSpectrum::calcOTAmpl - Invalid sample1 size");
}

TEST(PitchShift, PitchSearch)
{
    CWaveSpectrum spec;
    spec.setSize(1, 2);
    spec.setFrqs({0.0, 220.0});
    spec.getSample(0)[1].setAmpl(0.5);
    // With a single step or none there is nothing to compare, so the start pitch is returned as it
    // is, without snapping to the line at pitch 57.
    EXPECT_EQ(spec.calcPitch(0, 57.3, 1.0, 1), 57.3);
    EXPECT_EQ(spec.calcPitch(0, 57.3, 1.0, 0), 57.3);
    // The search covers pitches 40 to 69 in steps of 1. Pitch 45 wins although 57 fits the line
    // directly, so the lower of these two candidates is preferred.
    EXPECT_EQ(spec.calcPitch(0, 40.0, 1.0, 30), 45.0); // 110 Hz: 220 Hz is its second harmonic
    // Starting at 50 leaves pitch 45 out of the range, so the line's own pitch is found.
    EXPECT_EQ(spec.calcPitch(0, 50.0, 1.0, 20), 57.0);
    EXPECT_EQ(spec.calcPitch(0, 69.0, 1.0, 1), 69.0);
}
