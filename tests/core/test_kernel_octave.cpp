// The recording octave: a shift and its reverse leave the take as it was,
// in the document and through a save and reopen, on a synthetic take and on
// the example projects; what a shift moves out of the recognisable range is
// neither shown nor rated while the shift keeps it there.

#include "CurveTools.h"
#include "FileTestTools.h"
#include "KernelTestTools.h"
#include "RecordRating.h"
#include "SongRecording.h"

#include <QString>

#include <cmath>
#include <string>

using namespace curvetest;

namespace {

// Equal in every bit that is read. The discrete and smoothed pitches of a
// sample off the curve are left from when it was last on it, and nothing
// reads them (every reader asks whether the sample is valid first): a shift
// that put the sample on the curve for a while may leave its own there.
bool sameSample(const CSongSample& a, const CSongSample& b)
{
    if (a.m_bValid || b.m_bValid)
        return a == b;
    CSongSample c = a;
    c.m_nDiscrPitch = b.m_nDiscrPitch;
    c.m_nCurrDiscrPitch = b.m_nCurrDiscrPitch;
    c.m_fSmPitch = b.m_fSmPitch;
    return c == b;
}

// The indices of the samples that differ, at most a few, for the message.
std::string differingSamples(const std::vector<CSongSample>& a, const std::vector<CSongSample>& b)
{
    if (a.size() != b.size())
        return QString("%1 samples against %2").arg(a.size()).arg(b.size()).toStdString();
    int nDiff = 0;
    QString s;
    for (size_t i = 0; i < a.size(); ++i) {
        if (sameSample(a[i], b[i]))
            continue;
        if (++nDiff <= 5)
            s += QString(" %1").arg(i);
    }
    return nDiff == 0 ? std::string() : QString("%1 samples differ, among them%2").arg(nDiff).arg(s).toStdString();
}

void expectSameRating(const CRecordRating& a, const CRecordRating& b)
{
    EXPECT_EQ(a.m_dCompleteness, b.m_dCompleteness);
    EXPECT_EQ(a.m_dToneRating, b.m_dToneRating);
    EXPECT_EQ(a.m_dTotRating, b.m_dTotRating);
}

// Three template tones at the ends and in the middle of the recognisable
// range, each sung as a curve whose pitches use every bit of their floats.
const TTone s_tones[] = {{1.0, 2.0, 30}, {2.5, 3.5, 62}, {4.0, 5.0, 100}};

class OctaveTest : public KernelTest
{
protected:
    QString path(const QString& sName) const { return m_store.path() + "/" + sName; }

    // In free practice (nMode 0) the same curve, without tones to rate.
    void singTake(int nMode)
    {
        if (nMode == CSongDoc::MODE_SPEC)
            setTones(doc(), std::vector<TTone>(std::begin(s_tones), std::end(s_tones)));
        std::vector<CSongSample>& v = freshCurve(doc(), nMode, 6.0);
        for (const TTone& t : s_tones) {
            for (int i = int(t.dStart * 100); i < int(t.dEnd * 100); ++i) {
                CSongSample& s = v[size_t(i)];
                s.m_fPitch = float(t.nPitch + 0.2 * std::sin(0.37 * i) + 1e-7 * i);
                s.m_fLevel = s.m_fStrength = float(0.3 + 0.01 * std::cos(0.1 * i));
                s.m_bAboveThr = true;
            }
        }
        k().calcSongSampleAll(-1, -1);
        if (nMode == CSongDoc::MODE_SPEC) {
            k().calcSpToneRating(-1);
            k().adaptDocRating();
        }
    }

    std::vector<bool> ratedTones()
    {
        std::vector<bool> v;
        for (int i = 0; i < k().getNumSpToneRatings(); ++i) {
            CSpToneRating r;
            k().getSpToneRating(i, r);
            v.push_back(r.m_bRated);
        }
        return v;
    }

    // Whether the curve shows the middle of each tone, as the views and the
    // status bar ask for it.
    std::vector<bool> shownTones(int nOct)
    {
        std::vector<bool> v;
        for (const TTone& t : s_tones) {
            CSongSample s;
            k().getInterpolSongSample(0.5 * (t.dStart + t.dEnd), s, false, -1, -1);
            v.push_back(s.m_bValid);
            if (s.m_bValid) {
                EXPECT_NEAR(s.m_fCorrPitch, t.nPitch + 12 * nOct, 0.25) << t.nPitch;
            }
        }
        return v;
    }
};

} // namespace

TEST_F(OctaveTest, OutOfRangeSamplesAreNeitherShownNorRatedWhileShifted)
{
    singTake(CSongDoc::MODE_SPEC);
    const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
    const CRecordRating rating = doc().getRec()->m_rating;
    ASSERT_EQ(ratedTones(), std::vector<bool>({true, true, true}));
    ASSERT_EQ(rating.m_dCompleteness, 1.0);

    const struct
    {
        int nOct;
        std::vector<bool> inRange; // tones 30, 62 and 100 at that shift
    } cases[] = {
        {1, {true, true, false}},  {-1, {false, true, true}},  {4, {true, false, false}}, {-4, {false, false, true}},
        {6, {true, false, false}}, {-6, {false, false, true}}, {3, {true, true, false}},  {-3, {false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nOct);
        k().changeRecOct(c.nOct, false, false);
        EXPECT_EQ(ratedTones(), c.inRange);
        EXPECT_EQ(shownTones(c.nOct), c.inRange);
        int nIn = 0;
        for (bool b : c.inRange)
            nIn += b;
        EXPECT_DOUBLE_EQ(doc().getRec()->m_rating.m_dCompleteness, nIn / 3.0);

        k().changeRecOct(0, false, false);
        EXPECT_EQ(ratedTones(), std::vector<bool>({true, true, true}));
        EXPECT_EQ(shownTones(0), std::vector<bool>({true, true, true}));
        EXPECT_EQ(differingSamples(doc().getRec()->m_vSongSamples, take), "");
        expectSameRating(doc().getRec()->m_rating, rating);
    }
}

// Each shift of -6..6 and back, in the document and with the project saved
// and reopened at the shift. The file holds the pitches at its shift as
// floats: above the pitches' own octave a float keeps fewer bits, so after
// a reopen the way back may differ in the last bit of a pitch, no more.
TEST_F(OctaveTest, EveryShiftAndItsReverseLeaveTheTakeAsItWas)
{
    singTake(CSongDoc::MODE_FREE);
    const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
    ASSERT_TRUE(k().fileSave(path("take.sorvt")));

    for (int nOct = -6; nOct <= 6; ++nOct) {
        SCOPED_TRACE(nOct);
        ASSERT_TRUE(k().fileOpen(path("take.sorvt"), nullptr));
        k().changeRecOct(nOct, false, false);
        k().changeRecOct(0, false, false);
        EXPECT_EQ(differingSamples(doc().getRec()->m_vSongSamples, take), "");

        k().changeRecOct(nOct, false, false);
        // What the shifted take shows, the reopened one shows too.
        const CSongRecording& rec = *doc().getRec();
        std::vector<CSongSample> shown = rec.m_vSongSamples;
        for (CSongSample& s : shown)
            s.m_fPitch = float(rec.getShiftedPitch(s.m_fPitch));
        ASSERT_TRUE(k().fileSave(path("shifted.sorvt")));
        ASSERT_TRUE(k().fileOpen(path("shifted.sorvt"), nullptr));
        EXPECT_EQ(doc().getRec()->getOctShift(), nOct);
        EXPECT_EQ(differingSamples(doc().getRec()->m_vSongSamples, shown), "");
        // The curve made anew from the reopened take is the same.
        k().calcSongSampleAll(-1, -1);
        EXPECT_EQ(differingSamples(doc().getRec()->m_vSongSamples, shown), "");

        k().changeRecOct(0, false, false);
        const CSongRecording& back = *doc().getRec();
        ASSERT_EQ(back.m_vSongSamples.size(), take.size());
        for (size_t i = 0; i < take.size(); ++i) {
            const CSongSample &a = back.m_vSongSamples[i], &b = take[i];
            // Half a float step at the shifted pitch.
            const double dTol = std::ldexp(1.0, std::ilogb(std::fabs(b.m_fPitch) + 12.0 * std::abs(nOct)) - 24);
            EXPECT_NEAR(back.getShiftedPitch(a.m_fPitch), b.m_fPitch, dTol) << i;
            CSongSample c = a;
            c.m_fPitch = b.m_fPitch;
            c.m_fCorrPitch = b.m_fCorrPitch;
            c.m_fSmPitch = b.m_fSmPitch;
            EXPECT_TRUE(sameSample(c, b)) << i;
            EXPECT_NEAR(a.m_fCorrPitch, b.m_fCorrPitch, 1e-4) << i;
            EXPECT_NEAR(a.m_fSmPitch, b.m_fSmPitch, 1e-4) << i;
        }
    }
}

// The project that the example folder gives the user, with its sung take.
TEST_F(OctaveTest, ExampleTakeComesBackWholeFromEveryShift)
{
    const char* szProjects[] = {"/example/de/Stille Nacht (gesungen).sorvt", "/example/en/Silent Night (sung).sorvt"};
    for (const char* szProject : szProjects) {
        SCOPED_TRACE(szProject);
        const QString sPath = QStringLiteral(SORVANTA_MODULE_DIR) + QString::fromUtf8(szProject);
        ASSERT_TRUE(k().fileOpen(sPath, nullptr)) << qPrintable(k().getLastError());
        const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
        const CRecordRating rating = doc().getRec()->m_rating;
        ASSERT_EQ(rating.m_dCompleteness, 1.0);
        for (int nOct = -6; nOct <= 6; ++nOct) {
            SCOPED_TRACE(nOct);
            ASSERT_TRUE(k().fileOpen(sPath, nullptr));
            k().changeRecOct(nOct, false, false);
            k().changeRecOct(0, false, false);
            EXPECT_EQ(differingSamples(doc().getRec()->m_vSongSamples, take), "");
            expectSameRating(doc().getRec()->m_rating, rating);
        }
    }
}
