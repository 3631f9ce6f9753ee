// Post-processing of the sung pitch curve on synthetic curves whose answers
// are known, and the conversions of time, pitch and staff position.

#include "CurveTools.h"
#include "KernelTestTools.h"
#include "MusicClef.h"

#include <cmath>

using namespace curvetest;

// Writes raw pitches into a curve of 100 samples per second, runs the post-processing and compares
// the derived values. calcSongSampleAll goes from the raw to the corrected pitch, then to
// validity, the discrete pitch and the smoothed pitch, each step reading what earlier ones left in
// the sample. Some tests call single steps instead, to imitate live recording or to keep values
// set by hand. The last tests cover the conversions between time, index, pitch, frequency and
// staff position.
TEST_F(KernelTest, SilentSampleBecomesInvalidAndKeepsItsDerivedValues)
{
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    sing(v, 0, 99, 60.0f);
    k().calcSongSampleAll(-1, -1);
    ASSERT_TRUE(v[50].m_bValid);
    const CSongSample before = v[50];
    v[50].m_bAboveThr = false;
    // The new raw pitch would show up in the derived values if a silent sample were recomputed.
    v[50].m_fPitch = 70.0f;
    k().calcSongSampleAll(-1, -1);
    EXPECT_FALSE(v[50].m_bValid);
    EXPECT_EQ(v[50].m_fCorrPitch, before.m_fCorrPitch);
    EXPECT_EQ(v[50].m_nDiscrPitch, before.m_nDiscrPitch);
    EXPECT_EQ(v[50].m_fSmPitch, before.m_fSmPitch);
}

TEST_F(KernelTest, WithoutOutlierCorrectionTheRawPitchStands)
{
    doc().m_recogSett.m_bOutlierCorr = false;
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    for (int i = 0; i < 100; ++i)
        sing(v, i, i, i == 40 ? 72.3f : 60.0f + 0.01f * i); // 72.3: an octave above, a corrector would move it
    k().calcSongSampleAll(-1, -1);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(v[size_t(i)].m_fCorrPitch, v[size_t(i)].m_fPitch) << i;

    doc().m_recogSett.m_bOutlierCorr = true;
    // The raw pitches are untouched by the first run, so the same curve can be computed again:
    // 72.3 - 12 = 60.3, close to the neighbours at 60.39 and 60.41.
    k().calcSongSampleAll(-1, -1);
    EXPECT_NEAR(v[40].m_fCorrPitch, 60.3, 0.01); // an octave error among steady neighbours is folded back
}

TEST_F(KernelTest, JumpInvalidatesTheSampleBeforeItCentredAndAfterItLeftSided)
{
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    sing(v, 0, 49, 60.0f);
    sing(v, 50, 99, 63.0f);
    k().calcSongSampleAll(-1, -1);
    EXPECT_FALSE(v[49].m_bValid);
    EXPECT_TRUE(v[50].m_bValid);
    EXPECT_TRUE(v[48].m_bValid);

    // The live path: left-sided steps on each new sample in turn.
    for (int i = 0; i < 100; ++i) {
        // Both steps finish for one sample before the next begins, as the left-sided check may
        // only look back. Sample 49 therefore sees no jump, and 50 takes the mark instead.
        k().calcSongSampleCorrPitch(i, true, -1, -1);
        k().calcSongSamplePostprocValid(i, true, -1, -1);
    }
    EXPECT_TRUE(v[49].m_bValid);
    EXPECT_FALSE(v[50].m_bValid);
}

TEST_F(KernelTest, DiscretePitchTiesGoToTheLowerSemitoneAndEndsAreLimited)
{
    doc().m_recogSett.m_bOutlierCorr = false;
    doc().m_recogSett.m_dDiscrPitchWin = 0.02; // two samples each side
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    sing(v, 0, 1, 60.0f);
    sing(v, 2, 3, 62.0f);
    k().calcSongSampleAll(-1, -1);
    // The window of sample 2 spans 0 to 4: two votes for 60, two for 62 and a silent sample.
    EXPECT_EQ(v[2].m_nDiscrPitch, 60);
    EXPECT_EQ(v[2].m_nCurrDiscrPitch, 60);
    // Corrected pitches beyond the counters' ends, as a damaged file may
    // hold them (a raw pitch out of the range never reaches the curve).
    v[20].m_bValid = v[30].m_bValid = true;
    v[20].m_fCorrPitch = 19.8f;
    v[30].m_fCorrPitch = 109.2f;
    // Only the discrete step runs here, since a full pass would overwrite the corrected pitches
    // set above. 19.8 and 109.2 round to 20 and 109, just outside 21 to 108.
    k().calcSongSampleDiscrPitch(20, false, -1, -1);
    k().calcSongSampleDiscrPitch(30, false, -1, -1);
    EXPECT_EQ(v[20].m_nDiscrPitch, 21);
    EXPECT_EQ(v[30].m_nDiscrPitch, 108);
}

TEST_F(KernelTest, CentralAreaOfATargetToneSetsTheCurrentDiscretePitch)
{
    doc().m_recogSett.m_bOutlierCorr = false;
    setTones(doc(), {{0.5, 1.5, 67}});
    std::vector<CSongSample>& v = freshCurve(doc(), 1, 2.0);
    sing(v, 50, 149, 66.2f);
    sing(v, 100, 100, 67.4f);
    k().calcSongSampleAll(-1, -1);
    // Central area: 25..75 % of the tone, i.e. 0.75 s to 1.25 s.
    EXPECT_EQ(v[100].m_nDiscrPitch, 66);
    // Sample 90, at 0.905 s, was sung at 66.2 and still gets the target's 67, because its time
    // decides. Sample 55, at 0.555 s, keeps the sung semitone.
    EXPECT_EQ(v[100].m_nCurrDiscrPitch, 67);
    EXPECT_EQ(v[90].m_nCurrDiscrPitch, 67);
    EXPECT_EQ(v[55].m_nCurrDiscrPitch, 66); // outside the central area
    // Every sample of the group counts limited to its own discrete pitch
    // +-1.5: 67.4 stays 67.4 (66 + 1.5 = 67.5); the mean stays near 66.2.
    EXPECT_GT(v[100].m_fSmPitch, 66.2f);
    EXPECT_LT(v[100].m_fSmPitch, 66.3f);
}

TEST_F(KernelTest, SmoothingWindowOfZeroLimitsTheOwnPitchToItsSemitoneBand)
{
    doc().m_recogSett.m_bOutlierCorr = false;
    doc().m_recogSett.m_dSmoothWin = 0.0;
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    sing(v, 0, 99, 59.0f);
    sing(v, 50, 50, 61.0f);
    sing(v, 60, 60, 59.3f);
    k().calcSongSampleAll(-1, -1);
    ASSERT_EQ(v[50].m_nDiscrPitch, 59);
    // The neighbours make the discrete pitch 59, so 61 is cut to 59 + 1.5 = 60.5, while 59.3 lies
    // inside the band and passes unchanged.
    EXPECT_FLOAT_EQ(v[50].m_fSmPitch, 60.5f);
    EXPECT_FLOAT_EQ(v[60].m_fSmPitch, 59.3f);
}

TEST_F(KernelTest, WindowsFromADamagedFileAreLimited)
{
    doc().m_recogSett.m_dDiscrPitchWin = 1e12;
    doc().m_recogSett.m_dSmoothWin = std::nan("");
    // Window sizes are counted in samples: a huge one stops at 1000 and NaN becomes 0. The pass
    // below then works with a window longer than the curve itself.
    EXPECT_EQ(k().getSongDiscrPitchWindSize(), 1000);
    EXPECT_EQ(k().getSongSmPitchWindSize(), 0);
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    sing(v, 0, 99, 60.0f);
    k().calcSongSampleAll(-1, -1);
    EXPECT_EQ(v[99].m_nDiscrPitch, 60);
}

TEST_F(KernelTest, TimeAndIndexConversions)
{
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 10.0);
    EXPECT_EQ(k().timeToSongSampleInd(-0.3), 0);
    EXPECT_EQ(k().timeToSongSampleInd(5.678), 567);
    // Times outside the curve, even those too large for an int, give the first or last index; 10 s
    // hold 1000 curve samples and 220500 audio samples.
    EXPECT_EQ(k().timeToSongSampleInd(1e300), 999);
    EXPECT_EQ(k().timeToSongSampleInd(std::nan("")), 0);
    EXPECT_EQ(k().timeToRecordSampleInd(1.0), 22050);
    EXPECT_EQ(k().timeToRecordSampleInd(99.0), 220499);
    // An index stands for the middle of its sample: (3 + 0.5) / 100 = 0.035.
    EXPECT_DOUBLE_EQ(CKernel::songSampleIndToTime(3), 0.035);
    EXPECT_DOUBLE_EQ(CKernel::recordSampleIndToTime(0), 0.5 / 22050);

    v[0].m_fPitch = 50.0f;
    v[1].m_fPitch = 52.0f;
    v[999].m_fPitch = 70.0f;
    CSongSample s;
    k().getInterpolSongSample(0.001, s, false, -1, -1);
    EXPECT_FLOAT_EQ(s.m_fPitch, 50.0f);
    // 0.010 s lies halfway between the sample centres 0.005 and 0.015, hence 51. Before the first
    // centre and after the last one the end sample is taken as it is.
    k().getInterpolSongSample(0.010, s, false, -1, -1);
    EXPECT_FLOAT_EQ(s.m_fPitch, 51.0f);
    k().getInterpolSongSample(20.0, s, false, -1, -1);
    EXPECT_FLOAT_EQ(s.m_fPitch, 70.0f);
}

TEST_F(KernelTest, PitchFrequencyAndStaffLine)
{
    EXPECT_DOUBLE_EQ(k().pitchToFrq(69.0), 440.0);
    doc().m_dStdPitchFrq = 442.0;
    // 81 is an octave above 69, so 442 doubles to 884; 221 is half of 442 and gives 69 - 12 = 57.
    EXPECT_DOUBLE_EQ(k().pitchToFrq(81.0), 884.0);
    EXPECT_NEAR(k().frqToPitch(221.0), 57.0, 1e-12);

    const int nPos = doc().m_noteSett.m_clef.getPitchLinePos(60);
    // Neighbouring positions are 12/7, about 1.714, semitones apart, as seven of them make an
    // octave. A transposition of 12 lowers the result by 12.
    EXPECT_NEAR(k().linePosToPitch(nPos), 60.357, 0.001);
    EXPECT_NEAR(k().linePosToPitch(nPos + 1), 62.071, 0.001);
    doc().m_noteSett.m_nTransp = 12;
    EXPECT_NEAR(k().linePosToPitch(nPos), 48.357, 0.001);
    EXPECT_NEAR(k().linePosToPitch(nPos + 1), 50.071, 0.001);
}
