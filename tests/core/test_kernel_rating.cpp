// Rating of target tones, the recording's total, the recording octave and
// the exercise test, on synthetic curves.

#include "CurveTools.h"
#include "KernelTestTools.h"

#include <QSignalSpy>

using namespace curvetest;

namespace {

// A sample that rates against tone pitch nPitch with deviation dDev.
void rated(std::vector<CSongSample>& v, int i0, int i1, int nPitch, double dDev)
{
    // Both ends count, so 100 to 149 covers 50 samples. The vector must already reach past i1, as
    // the index is not checked.
    for (int i = i0; i <= i1; ++i) {
        CSongSample& s = v[size_t(i)];
        s.m_bValid = true;
        // The discrete pitches name the target tone whatever the deviation: 60 with 0.9 stays
        // assigned to 60 and only the smoothed pitch becomes 60.9.
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(nPitch);
        s.m_fSmPitch = float(nPitch + dDev);
    }
}

} // namespace

TEST_F(KernelTest, RatingCurveAtTheTolerance)
{
    doc().m_recogSett.m_bSoftTol = false;
    doc().m_ratingSett.m_nTolCent[1] = 50;
    setTones(doc(), {{1.0, 1.5, 60}, {2.0, 2.5, 60}, {3.0, 3.5, 60}, {4.0, 4.5, 60}});
    std::vector<CSongSample>& v = freshCurve(doc(), 1, 5.0);
    // A hundred samples make one second, so the tone from 1.0 s to 1.5 s owns samples 100 to 149.
    rated(v, 100, 149, 60, 0.25);
    rated(v, 200, 249, 60, -0.6);
    rated(v, 300, 349, 60, 0.75);
    rated(v, 400, 449, 60, 0.9);
    k().calcSpToneRating(-1);
    ASSERT_EQ(k().getNumSpToneRatings(), 4);
    // A rating is an error measure: 0 is perfect, 1 is the worst. With 50 cents of tolerance it
    // equals the deviation up to 0.5 and then climbs twice as fast: 0.6 gives 0.5 + 2 * 0.1 = 0.7,
    // 0.75 reaches 1.0, and 0.9 is held there.
    const double dExpected[] = {0.25, 0.7, 1.0, 1.0};
    for (int i = 0; i < 4; ++i) {
        CSpToneRating r;
        k().getSpToneRating(i, r);
        EXPECT_TRUE(r.m_bRated);
        EXPECT_NEAR(r.m_dRating, dExpected[i], 1e-5) << i;
    }
    CSpToneRating r;
    k().getSpToneRating(1, r);
    // The rating uses the size of the deviation, while the deviation itself keeps its sign, so
    // singing flat stays recognisable.
    EXPECT_NEAR(r.m_dDeviation, -0.6, 1e-5);
}

TEST_F(KernelTest, ToneLooksOnlyAtItsOwnSamples)
{
    doc().m_recogSett.m_bSoftTol = false;
    // Tone 0 from 1.00 s to 1.50 s looks at samples 98..152; samples 98 and
    // 99 belong to no tone, 150..152 to tone 1.
    setTones(doc(), {{1.0, 1.5, 60}, {1.5, 2.0, 62}});
    std::vector<CSongSample>& v = freshCurve(doc(), 1, 3.0);
    rated(v, 98, 99, 60, 0.0);
    rated(v, 150, 152, 60, 0.0);
    k().calcSpToneRating(-1);
    CSpToneRating r;
    k().getSpToneRating(0, r);
    EXPECT_FALSE(r.m_bRated);
    // An unrated tone carries the worst rating, not zero, which would read as a perfect one.
    EXPECT_EQ(r.m_dRating, 1.0);
    // One owned sample is enough to rate the tone. The neighbours at deviation 0.0 are still in
    // the curve and would pull the result below 0.1 if they were counted.
    rated(v, 149, 149, 60, 0.1);
    k().calcSpToneRating(0);
    k().getSpToneRating(0, r);
    EXPECT_TRUE(r.m_bRated);
    EXPECT_NEAR(r.m_dDeviation, 0.1, 1e-5);
}

TEST_F(KernelTest, TotalOfTheRecording)
{
    doc().m_recogSett.m_bSoftTol = false;
    doc().m_ratingSett.m_nTolCent[1] = 50;
    setTones(doc(), {{1.0, 1.5, 60}, {2.0, 2.5, 62}, {3.0, 3.5, 64}});
    std::vector<CSongSample>& v = freshCurve(doc(), 1, 4.0);
    rated(v, 100, 149, 60, 0.2);  // rating 0.2
    rated(v, 200, 249, 62, 0.65); // rating 0.8
    k().calcSpToneRating(-1);
    k().adaptDocRating();
    const CRecordRating& rating = doc().getRec()->m_rating;
    // Two of the three tones were sung.
    EXPECT_NEAR(rating.m_dCompleteness, 2.0 / 3.0, 1e-9);
    // The mean runs over the rated tones only: (0.2 + 0.8) / 2 = 0.5.
    EXPECT_NEAR(rating.m_dToneRating, 0.5, 1e-5);
    // Here the missing tone counts with its rating of 1.0: (0.2 + 0.8 + 1.0) / 3 = 2/3.
    EXPECT_NEAR(rating.m_dTotRating, 2.0 / 3.0, 1e-5);

    // Without target tones there is nothing to average: the tone rating becomes -1, which no real
    // rating can be, and the total is the worst value.
    setTones(doc(), {});
    k().calcSpToneRating(-1);
    k().adaptDocRating();
    EXPECT_EQ(k().getNumSpToneRatings(), 0);
    EXPECT_EQ(doc().getRec()->m_rating.m_dCompleteness, 0.0);
    EXPECT_EQ(doc().getRec()->m_rating.m_dToneRating, -1.0);
    EXPECT_EQ(doc().getRec()->m_rating.m_dTotRating, 1.0);
    // An empty list of tones must not count as every tone being within tolerance.
    k().testExPassed();
    EXPECT_FALSE(doc().m_bExPassed);
}

TEST_F(KernelTest, RecordingOctaveIsLimitedAndARepeatEmitsNothing)
{
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    sing(v, 0, 49, 100.0f);
    sing(v, 50, 99, 60.0f);
    QSignalSpy spyOct(&k(), &CKernel::si_recOctUpdate);
    QSignalSpy spyMod(&k(), &CKernel::si_docModified);
    QSignalSpy spySam(&k(), &CKernel::si_docSongSampleUpdate);
    k().changeRecOct(9, false, false);
    EXPECT_EQ(doc().getRec()->getOctShift(), 6);
    ASSERT_EQ(spyOct.count(), 1);
    EXPECT_EQ(spyOct[0][0].toInt(), 6);
    EXPECT_EQ(spySam.count(), 1);
    // The second argument is the last sample index of the curve: one second holds samples 0 to 99.
    EXPECT_EQ(spySam[0][1].toInt(), 99);
    // 60 + 72 leaves the range: out of the curve while shifted, not
    // folded; the sample itself stays as it was recorded.
    EXPECT_FALSE(v[60].m_bValid);
    EXPECT_TRUE(v[60].m_bAboveThr);
    EXPECT_EQ(v[60].m_fPitch, 60.0f);
    EXPECT_FALSE(v[10].m_bValid);

    // Shift and switch are already as asked for, so neither the octave signal nor the modified
    // signal comes again.
    k().changeRecOct(6, false, false);
    EXPECT_EQ(spyOct.count(), 1);
    EXPECT_EQ(spyMod.count(), 1);
    // The octave signal also reports a change of the automatic switch alone; the curve is not
    // announced again because the shift stays at 6.
    k().changeRecOct(6, true, true); // only the switch
    EXPECT_EQ(spyOct.count(), 2);
    EXPECT_EQ(spySam.count(), 1);
    EXPECT_TRUE(doc().getRec()->m_bOctAuto);
}

TEST_F(KernelTest, AutomaticRecordingOctave)
{
    doc().m_recogSett.m_bSoftTol = false;
    // Two tones sung an octave low are too few to move the octave, three are enough. The border
    // lies at half an octave: 60 - 54.1 = 5.9 semitones keeps the shift at 0, 60 - 53.9 = 6.1
    // raises it to 1.
    const struct
    {
        int nTones;
        float fSung; // below each tone of pitch 60
        int nShift;  // expected afterwards
    } cases[] = {{2, 48.0f, 0}, {3, 48.0f, 1}, {3, 54.1f, 0}, {3, 53.9f, 1}};
    for (const auto& c : cases) {
        std::vector<TTone> tones;
        for (int i = 0; i < c.nTones; ++i)
            tones.push_back({1.0 + i, 2.0 + i, 60});
        setTones(doc(), tones);
        std::vector<CSongSample>& v = freshCurve(doc(), 1, 5.0);
        // The cases share one document, so a shift left by the case before has to be cleared.
        doc().getRec()->setOctShift(0);
        doc().getRec()->m_bOctAuto = true;
        sing(v, 100, 100 + 100 * c.nTones - 1, c.fSung);
        k().calcSongSampleAll(-1, -1);
        k().calcSpToneRating(-1);
        k().adaptRecOctAuto();
        EXPECT_EQ(doc().getRec()->getOctShift(), c.nShift) << c.nTones << " " << c.fSung;
    }
}

TEST_F(KernelTest, ExercisePassesOnceWhenEveryToneIsWithinTolerance)
{
    doc().m_recogSett.m_bSoftTol = false;
    doc().m_ratingSett.m_nTolCent[1] = 50;
    setTones(doc(), {{1.0, 1.5, 60}, {2.0, 2.5, 62}});
    std::vector<CSongSample>& v = freshCurve(doc(), 1, 3.0);
    QSignalSpy spy(&k(), &CKernel::si_exPassed);
    rated(v, 100, 149, 60, 0.1);
    // One tone just past the border of 0.5 is enough to fail the exercise, although the other is
    // good.
    rated(v, 200, 249, 62, 0.505); // rating 0.51
    k().calcSpToneRating(-1);
    k().testExPassed();
    EXPECT_FALSE(doc().m_bExPassed);
    rated(v, 200, 249, 62, 0.2);
    // The test for passing goes by the stored ratings, so they must be calculated anew after the
    // curve changed.
    k().calcSpToneRating(-1);
    k().testExPassed();
    EXPECT_TRUE(doc().m_bExPassed);
    k().testExPassed();
    EXPECT_EQ(spy.count(), 1);
}
