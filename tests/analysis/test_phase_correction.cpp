// Phase correction for re-synthesis and the amplitude grouping beneath it.
#include "ErrDeath.h"
#include "NumTools.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// These tests build small spectra, run the phase correction in place and compare phases with those
// of the preceding frame. The rule behind the expected values is that a line of true frequency F
// must have the previous phase minus 2 pi F dt. Phases are stored coarsely, so comparisons allow a
// half, one or two of the steps defined here, depending on how many rounded values take part.
// Locking lines to a peak relies on splitting a frame into groups around its amplitude maxima, and
// the second half tests that splitting, the smoothing used on amplitudes and the tuning estimate.
const double QUANTUM = 2.0 * M_PI / 254.0;

// The difference is wrapped before its size is taken, so phases on both sides of the jump at pi
// count as close: 3.1 and -3.1 are about 0.08 apart, not 6.2.
double phaseDist(double a, double b)
{
    return std::fabs(normPhase(a - b));
}

// Lines 0, 100, ... Hz; frames 0.01 s apart.
CWaveSpectrum makeSpectrum(int nFrames, int nLines)
{
    CWaveSpectrum spec;
    spec.setSize(nFrames, nLines);
    std::vector<double> vFrqs;
    for (int i = 0; i < nLines; ++i)
        vFrqs.push_back(100.0 * i);
    spec.setFrqs(vFrqs);
    // 100 frames per second give the frame distance of 0.01 s that the expected phases below use.
    // Lines at multiples of 100 Hz then advance by whole turns, so only a frequency offset makes a
    // visible change.
    spec.setSampleRate(100.0);
    return spec;
}

} // namespace

TEST(PhaseCorrection, PerLineContinuesEachLineByItsTrueFrequency)
{
    CWaveSpectrum spec = makeSpectrum(3, 4);
    CSpecSample& prev = spec.getSample(0);
    prev[0].setPhase(0.7);
    prev[2].setPhase(1.0);
    prev[2].setFrqOffset(7.0);
    prev[3].setPhase(-2.0);
    spec.getSample(1)[0].setPhase(0.3);
    // The arguments are the first and last frame, then the mode. Mode 1 continues each line on its
    // own, starting from the frame before the area.
    spec.correctPhasesArea(1, 1, 1, 0);
    const CSpecSample& cur = spec.getSample(1);
    // The offset is read back rather than taken as 7.0, because the correction can only use the
    // stored, possibly rounded value. At 207 Hz the line makes 2.07 turns, so 0.07 of a turn
    // remains.
    const double F = 200.0 + prev[2].getFrqOffset();
    EXPECT_LT(phaseDist(cur[2].getPhase(), prev[2].getPhase() - 2 * M_PI * F * 0.01), QUANTUM / 2 + 1e-12);
    EXPECT_LT(phaseDist(cur[3].getPhase(), prev[3].getPhase() - 2 * M_PI * 300.0 * 0.01), QUANTUM / 2 + 1e-12);
    EXPECT_NEAR(cur[0].getPhase(), 0.3, 0.01); // 0 Hz keeps its phase

    // Frame 0 follows the last frame; the time step wraps by the loop length.
    spec.getSample(2)[2].setPhase(0.5);
    spec.getSample(2)[2].setFrqOffset(0.0);
    // At exactly 200 Hz the step is two whole turns, so frame 0 must take over the 0.5 of frame 2.
    // This holds only if the predecessor of frame 0 is the last frame.
    spec.correctPhasesArea(0, 0, 1, 0);
    EXPECT_LT(phaseDist(spec.getSample(0)[2].getPhase(), 0.5 - 2 * M_PI * 200.0 * 0.01), QUANTUM / 2 + 1e-12);
}

// A steady sine played frame after frame: every frame continues the phase
// of the one before by 2 pi F dt, for all frames of the loop.
TEST(PhaseCorrection, SteadySineKeepsAdvancingByItsFrequency)
{
    CWaveSpectrum spec = makeSpectrum(6, 8);
    // line 5 (500 Hz) with an offset of 3 Hz
    for (int k = 0; k < 6; ++k) {
        spec.getSample(k)[5].setAmpl(0.5);
        spec.getSample(k)[5].setFrqOffset(3.0);
        // The phases grow with k squared, so the advance differs from frame to frame and cannot
        // pass the check without a correction.
        spec.getSample(k)[5].setPhase(0.1 * k * k); // analysed phases that do not fit
    }
    spec.correctPhases(1, 0);
    for (int k = 1; k < 6; ++k) {
        // Each advance is measured against the already corrected frame before it, so frames must
        // be corrected in order. At 503 Hz it is 5.03 turns, leaving about -0.19 rad.
        const double dAdvance = normPhase(spec.getSample(k)[5].getPhase() - spec.getSample(k - 1)[5].getPhase());
        EXPECT_NEAR(dAdvance, normPhase(-2 * M_PI * (500.0 + spec.getSample(k - 1)[5].getFrqOffset()) * 0.01), QUANTUM)
            << k;
    }
}

TEST(PhaseCorrection, LockedToPeaksKeepsInGroupDifferences)
{
    CWaveSpectrum spec = makeSpectrum(2, 9);
    const double AMPL[] = {0.0, 0.1, 0.5, 0.2, 0.05, 0.3, 0.6, 0.2, 0.0};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 9; ++j) {
            spec.getSample(k)[j].setAmpl(AMPL[j]);
            spec.getSample(k)[j].setPhase(0.4 * j - 1.0 * k);
        }
    // A copy is needed because the correction overwrites the frame, and the old differences within
    // each group are compared afterwards.
    const CSpecSample before = spec.getSample(1);
    spec.correctPhasesArea(1, 1, 2, 0);
    const CSpecSample& cur = spec.getSample(1);
    const CSpecSample& prev = spec.getSample(0);
    // Groups: lines 1..3 around peak 2, lines 4..8 around peak 6.
    EXPECT_LT(phaseDist(cur[2].getPhase(), prev[2].getPhase() - 2 * M_PI * 200.0 * 0.01), QUANTUM / 2 + 1e-12);
    // 600 Hz makes six whole turns in 0.01 s, so the peak must go from 1.4 back to the previous
    // 2.4. The whole group is turned by that same 1.0 rad.
    EXPECT_LT(phaseDist(cur[6].getPhase(), prev[6].getPhase() - 2 * M_PI * 600.0 * 0.01), QUANTUM / 2 + 1e-12);
    for (auto pair : {std::make_pair(1, 2), std::make_pair(3, 2), std::make_pair(4, 6), std::make_pair(8, 6)}) {
        const double dBefore = before[pair.first].getPhase() - before[pair.second].getPhase();
        const double dAfter = cur[pair.first].getPhase() - cur[pair.second].getPhase();
        // Both corrected phases may be rounded by half a step, so their difference may be off by
        // one whole step.
        EXPECT_LT(phaseDist(dAfter, dBefore), QUANTUM + 1e-12) << pair.first;
    }
    // The raw stored phase is compared, so not even a rounding change is allowed on this line.
    EXPECT_EQ(cur[0].m_phase, before[0].m_phase); // the 0 Hz line stays
}

TEST(PhaseCorrection, OtherModesChangeNothingAndTheNyquistLineFallsSilent)
{
    CWaveSpectrum spec = makeSpectrum(2, 4);
    // In FFT mode the last line is the Nyquist line, which the later checks in this test depend
    // on.
    spec.setFFTMode(true);
    for (int j = 0; j < 4; ++j) {
        spec.getSample(1)[j].setAmpl(0.5);
        spec.getSample(1)[j].setPhase(0.3 * j);
    }
    const CSpecSample before = spec.getSample(1);
    // Mode 3 is neither per line nor locked to peaks, so it must leave the frame untouched,
    // including its last line.
    spec.correctPhasesArea(1, 1, 3, 0);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(spec.getSample(1)[j], before[j]);

    // The mask holds one flag per line, and a line with 0 is left alone. This also spares the last
    // line from being silenced, which the next call without a mask then does.
    std::vector<unsigned char> vMask{1, 1, 0, 0};
    spec.correctPhasesArea(1, 1, 1, 0, &vMask);
    EXPECT_EQ(spec.getSample(1)[2], before[2]);               // masked out
    EXPECT_EQ(spec.getSample(1)[3].m_ampl, before[3].m_ampl); // mask excludes the last line
    spec.correctPhasesArea(1, 1, 1, 0);
    EXPECT_EQ(spec.getSample(1)[3].getAmpl(), 0.0);
}

TEST(PhaseCorrection, StereoPairsKeepTheirRelation)
{
    CWaveSpectrum left = makeSpectrum(2, 4), right = makeSpectrum(2, 4);
    CWaveSpectrum* pair[2] = {&left, &right};
    left.getSample(0)[1].setPhase(1.0);
    right.getSample(0)[1].setPhase(-1.0);
    left.getSample(1)[1].setAmpl(0.2);
    right.getSample(1)[1].setAmpl(0.6); // right is louder: it is continued
    left.getSample(1)[1].setPhase(0.5);
    right.getSample(1)[1].setPhase(0.2);
    correctPhasesAreaStereo(pair, 1, 1, 1);
    // 100 Hz makes one whole turn, so the louder right channel returns to its previous -1.0.
    EXPECT_LT(phaseDist(right.getSample(1)[1].getPhase(), -1.0 - 2 * M_PI * 100.0 * 0.01), QUANTUM);
    // The left channel follows at its old distance of 0.5 - 0.2 = 0.3 and ends near -0.7, not at
    // its own previous phase of 1.0.
    EXPECT_LT(phaseDist(left.getSample(1)[1].getPhase() - right.getSample(1)[1].getPhase(), 0.3), QUANTUM);

    // Mode 2 turns a group of both channels by the louder channel's correction.
    for (CWaveSpectrum* p : pair)
        for (int k = 0; k < 2; ++k)
            for (int j = 1; j < 4; ++j) {
                p->getSample(k)[j].setAmpl(j == 2 ? 0.8 : 0.3);
                p->getSample(k)[j].setPhase(0.2 * j + (p == &left ? 0.0 : 0.5));
            }
    // The difference is taken across both channels and two different lines, so it survives only if
    // the whole group is turned by one common angle.
    const double dDiffBefore = left.getSample(1)[3].getPhase() - right.getSample(1)[1].getPhase();
    correctPhasesAreaStereo(pair, 1, 1, 2, 0);
    // Both frames were given the same phases and 200 Hz makes two whole turns, so the peak is
    // expected at the 0.4 it already had.
    EXPECT_LT(phaseDist(left.getSample(1)[2].getPhase(), 0.4 - 2 * M_PI * 200.0 * 0.01), QUANTUM);
    EXPECT_LT(phaseDist(left.getSample(1)[3].getPhase() - right.getSample(1)[1].getPhase(), dDiffBefore), 2 * QUANTUM);
}

TEST(PhaseCorrectionDeathTest, StereoNeedsEqualFrameCounts)
{
    CWaveSpectrum left = makeSpectrum(2, 4), right = makeSpectrum(3, 4);
    CWaveSpectrum* pair[2] = {&left, &right};
    // The frame counts are 2 and 3 with equal line counts, so the mismatch in frames alone must be
    // fatal.
    EXPECT_ERR_DEATH(correctPhasesStereo(pair, 1), "correctPhasesStereo - Invalid spectrum sizes");
}

// ---- Amplitude shape ----

TEST(AmplitudeGroups, SplitAroundStrictMaxima)
{
    CWaveSpectrum spec = makeSpectrum(1, 5);
    spec.setFrqs({50, 100, 150, 200, 250}); // no constant line
    std::vector<int> vPeak, vStart, vEnd;
    spec.splitAmplInGroups({0, 1, 0, 2, 0}, vPeak, &vStart, &vEnd);
    EXPECT_EQ(vPeak, (std::vector<int>{1, 1, 3, 3, 3}));
    EXPECT_EQ(vStart, (std::vector<int>{0, 0, 2, 2, 2}));
    EXPECT_EQ(vEnd, (std::vector<int>{2, 2, 4, 4, 4}));

    spec.splitAmplInGroups({1, 2, 3, 4, 5}, vPeak, &vStart, &vEnd); // no maximum: one group
    EXPECT_EQ(vPeak, (std::vector<int>(5, 2)));
    EXPECT_EQ(vEnd, (std::vector<int>(5, 4)));

    CWaveSpectrum fft = makeSpectrum(1, 7); // line 0 at 0 Hz stays alone
    fft.splitAmplInGroups({9, 0, 3, 1, 1, 4, 0}, vPeak, &vStart, nullptr);
    EXPECT_EQ(vPeak, (std::vector<int>{0, 2, 2, 5, 5, 5, 5}));
    EXPECT_EQ(vStart, (std::vector<int>{0, 1, 1, 3, 3, 3, 3})); // first minimum on a tie
}

TEST(AmplitudeGroups, SmoothedAmplitudes)
{
    CWaveSpectrum spec = makeSpectrum(1, 6);
    for (int j = 0; j < 6; ++j)
        spec.getSample(0)[j].setAmpl(0.1 * (j + 1));
    std::vector<double> v;
    spec.getSmoothedAmpl(spec.getSample(0), 2, v);
    EXPECT_EQ(v[0], spec.getSample(0)[0].getAmpl());
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(v[2], 0.0);
    EXPECT_GT(v[3], 0.0);
    EXPECT_EQ(v[4], 0.0);
    EXPECT_EQ(v[5], 0.0);
    // triangle 1/9, 2/9, 3/9, 2/9, 1/9 over lines 1..5
    double dExpect = 0.0;
    const double W[] = {1, 2, 3, 2, 1};
    for (int d = 0; d < 5; ++d)
        dExpect += W[d] / 9.0 * spec.getSample(0)[1 + d].getAmpl();
    EXPECT_NEAR(v[3], dExpect, 1e-12);

    CWaveSpectrum five = makeSpectrum(1, 5);
    five.getSmoothedAmpl(five.getSample(0), 2, v);
    EXPECT_EQ(v, std::vector<double>(5, 0.0));

    CWaveSpectrum flat = makeSpectrum(1, 3);
    flat.setFrqs({100, 200, 300});
    for (int j = 0; j < 3; ++j)
        flat.getSample(0)[j].setAmpl(0.2);
    flat.getSmoothedAmpl(flat.getSample(0), 0, v);
    const double a = flat.getSample(0)[0].getAmpl();
    // Equal amplitudes have no strict maximum, so the middle line is raised by 1e-9, which gives
    // the group splitting a peak to find.
    EXPECT_EQ(v, (std::vector<double>{a, a + 1e-9, a}));

    // With a second frame the mean of both.
    CSpecSample second = flat.getSample(0);
    second.scaleAmpl(0.0);
    flat.getSmoothedAmpl(flat.getSample(0), 0, v, &second);
    EXPECT_NEAR(v[0], a * 0.5, 1e-12);
}

TEST(AmplitudeGroupsDeathTest, SizesAreChecked)
{
    CWaveSpectrum spec = makeSpectrum(1, 5);
    // A sample that was never sized does not match the five lines, which is enough to trigger both
    // size checks.
    CSpecSample wrong;
    std::vector<double> v;
    std::vector<int> vPeak;
    EXPECT_ERR_DEATH(spec.getSmoothedAmpl(wrong, 0, v), "CWaveSpectrum::getSmoothedAmpl - Invalid sample size");
    EXPECT_ERR_DEATH(spec.getSmoothedAmpl(spec.getSample(0), 0, v, &wrong),
                     "CWaveSpectrum::getSmoothedAmpl - Invalid chan1-sample size");
    EXPECT_ERR_DEATH(spec.splitAmplInGroups({1, 2}, vPeak), "CWaveSpectrum::splitAmplInGroups - Invalid vector length");
}

TEST(AmplitudeGroups, PitchScaledSmoothing)
{
    CWaveSpectrum spec = makeSpectrum(1, 9);
    std::vector<int> vSizes;
    spec.getPitchAreaSizes(12.0, vSizes); // an octave above each line
    // An octave above line j lies j lines further up. The half-width is capped at 4, where the
    // window of 2 * 4 + 1 lines equals the 9 lines of the spectrum.
    EXPECT_EQ(vSizes, (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 4, 4}));
    spec.getPitchAreaSizes(0.0, vSizes);
    EXPECT_EQ(vSizes, std::vector<int>(9, 0));

    for (int j = 0; j < 9; ++j)
        spec.getSample(0)[j].setAmpl(j == 4 ? 0.9 : 0.0);
    std::vector<double> v;
    spec.getSmoothedPitchAmpl(0, 0.0, 0, 0.0, v); // half-width 0: the amplitudes
    EXPECT_NEAR(v[4], spec.getSample(0)[4].getAmpl(), 1e-12);
    spec.getSmoothedPitchAmpl(0, 12.0, 0, 0.0, v); // rectangles of 2h + 1 lines
    EXPECT_NEAR(v[2], spec.getSample(0)[4].getAmpl() / 5.0, 1e-12);
    EXPECT_NEAR(v[1], 0.0, 1e-12);
    EXPECT_NEAR(v[8], spec.getSample(0)[4].getAmpl() / 9.0, 1e-12); // no renormalisation at the end
}

TEST(AmplitudeGroups, TuningEstimate)
{
    CWaveSpectrum spec = makeSpectrum(1, 5);
    spec.setFrqs({0.0, 220.0, 440.0, 880.0, 1000.0});
    const double dCents = 0.3; // all loud lines 30 cents sharp
    for (int j = 1; j <= 3; ++j) {
        spec.getSample(0)[j].setAmpl(0.8);
        // The offset raises each line by 0.3 semitones, for example 440 Hz by about 7.7 Hz, so the
        // estimate must come out near 447.7 Hz.
        spec.getSample(0)[j].setFrqOffset(spec.getFrq(j) * (std::pow(2.0, dCents / 12.0) - 1.0));
    }
    // 1000 Hz lies about 0.21 semitones above a tone of the 440 Hz scale, so counting this line
    // would pull the estimate away from 0.3.
    spec.getSample(0)[4].setAmpl(0.1); // too quiet to count
    double dFrq = 0, dDev = 0;
    // ASSERT stops the test on failure, because the two values read next are only meaningful when
    // the estimate succeeded.
    ASSERT_TRUE(spec.calcStdPitchFrq(0, 0, dFrq, dDev));
    EXPECT_NEAR(12.0 * std::log2(dFrq / 440.0), dCents, 0.02);
    EXPECT_LT(dDev, 0.02);

    CWaveSpectrum silent = makeSpectrum(1, 5);
    // A spectrum without any amplitude gives no estimate, which is reported by the return value.
    EXPECT_FALSE(silent.calcStdPitchFrq(0, 0, dFrq, dDev));
}
