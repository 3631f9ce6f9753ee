// Document operations: what each changes and which signals it sends, in
// which order, and nothing when nothing changes.

#include "CurveTools.h"
#include "KernelTestTools.h"
#include "WavePool.h"

#include <cmath>

// Lists of signal names print readably.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << l.join(" | ").toStdString();
}
// GoogleTest finds PrintTo through the namespace of the argument's type, so the overload has to
// stand inside Qt's namespace, in case Qt was built with one.
QT_END_NAMESPACE

using namespace curvetest;

namespace {

// The names of the kernel's signals in the order they were emitted.
class CSignalLog : public QObject
{
public:
    // Logging starts with construction, so a test creates the log after its preparations, whose
    // signals would otherwise appear in the list.
    explicit CSignalLog(CKernel* pKernel) { connectAll(pKernel); }
    QStringList m_log;

private:
    void connectAll(CKernel* k)
    {
        // The returned lambda keeps only the pointer, which is fine for the string literals passed
        // below. It takes no parameters, so Qt drops the signal's arguments.
        auto add = [this](const char* sz) { return [this, sz]() { m_log << sz; }; };
        connect(k, &CKernel::si_docModified, this, add("docModified"));
        connect(k, &CKernel::si_docUpdate, this, add("docUpdate"));
        // The range is logged too, which lets a test see how much of the curve was announced as
        // recomputed.
        connect(k, &CKernel::si_docSongSampleUpdate, this,
                [this](int a, int b) { m_log << QStringLiteral("songSample %1 %2").arg(a).arg(b); });
        connect(k, &CKernel::si_docRecogSettUpdate, this, add("recogSett"));
        connect(k, &CKernel::si_docRatingSettUpdate, this, add("ratingSett"));
        connect(k, &CKernel::si_docDisplaySettUpdate, this, add("displaySett"));
        connect(k, &CKernel::si_docSoundSettUpdate, this, add("soundSett"));
        connect(k, &CKernel::si_docClavSettUpdate, this,
                [this](int n) { m_log << QStringLiteral("clavSett %1").arg(n); });
        connect(k, &CKernel::si_spToneRatingUpdate, this,
                [this](int n) { m_log << QStringLiteral("rating %1").arg(n); });
        connect(k, &CKernel::si_configSoundUpdate, this, add("config"));
    }
};

} // namespace

TEST_F(KernelTest, TuningIsLimitedAndShiftsEveryRawPitch)
{
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    sing(v, 0, 49, 70.0f);
    sing(v, 50, 99, 30.0f);
    CSignalLog log(&k());
    // 440 is the tuning already set, so nothing may be sent.
    k().changeTuning(440.0);
    EXPECT_TRUE(log.m_log.isEmpty());
    k().changeTuning(1000.0);
    EXPECT_EQ(doc().m_dStdPitchFrq, 880.0);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "docUpdate"}));
    // 1000 is limited to 880, an octave above 440. The sung frequency stays the same, so its pitch
    // counted from the new reference drops by 12, from 70 to 58.
    EXPECT_FLOAT_EQ(v[10].m_fPitch, 58.0f);
    EXPECT_TRUE(v[10].m_bValid);
    // 30 - 12 leaves the range: off the curve while the tuning keeps it there.
    EXPECT_TRUE(v[60].m_bAboveThr);
    EXPECT_FLOAT_EQ(v[60].m_fPitch, 18.0f);
    EXPECT_FALSE(v[60].m_bValid);
    EXPECT_TRUE(m_pSound->m_calls.contains("adaptSoundToTuning"));
    EXPECT_TRUE(m_pSound->m_calls.contains("clavReset -1"));
    k().changeTuning(100.0);
    EXPECT_EQ(doc().m_dStdPitchFrq, 220.0);
}

// A tuning and its way back lose no sample, however far the tuning moved
// it out of the recognisable range in between.
TEST_F(KernelTest, TuningAndItsWayBackKeepEverySample)
{
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 1.0);
    // The two halves lie close to the upper and the lower end of the range, so that either
    // direction of tuning pushes one of them out.
    sing(v, 0, 49, 107.0f);
    sing(v, 50, 99, 22.0f);
    k().calcSongSampleAll(-1, -1);
    const auto heard = [&v]() {
        int n = 0;
        for (const CSongSample& s : v)
            n += s.m_bAboveThr && s.m_bValid;
        return n;
    };
    const int nHeard = heard();
    // A few samples may be missing, as the jump between the halves can invalidate some.
    ASSERT_GT(nHeard, 90);
    for (double dFrq : {220.0, 880.0}) {
        SCOPED_TRACE(dFrq);
        k().changeTuning(dFrq);
        // At 220 the upper half moves to 119 and is lost while 22 becomes 34; at 880 the lower
        // half moves to 10. About 50 samples remain each time.
        EXPECT_LT(heard(), 60);
        k().changeTuning(440.0);
        EXPECT_EQ(heard(), nHeard);
        // The shift there and back is float arithmetic, so the pitch is compared with a tolerance.
        EXPECT_NEAR(v[10].m_fPitch, 107.0f, 1e-4);
        EXPECT_NEAR(v[60].m_fPitch, 22.0f, 1e-4);
    }
}

TEST_F(KernelTest, RecognitionSettingsRecomputeOnlyWhatDependsOnTheChange)
{
    std::vector<CSongSample>& v = freshCurve(doc(), 0, 2.0);
    sing(v, 0, 199, 60.2f);
    k().calcSongSampleAll(-1, -1);
    CSignalLog log(&k());

    CRecogSettings s = doc().m_recogSett;
    k().changeDocRecogSett(s);
    EXPECT_TRUE(log.m_log.isEmpty());

    // The displayed range alone: no recomputation.
    s.m_nDisplPitchLow = 40;
    // A planted value shows whether a step ran: it survives only if the step was skipped.
    v[100].m_fSmPitch = 0.0f; // would be recomputed by step 4
    k().changeDocRecogSett(s);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "recogSett"}));
    EXPECT_EQ(v[100].m_fSmPitch, 0.0f);

    // The smoothing window: step 4 and the ratings, not step 3.
    log.m_log.clear();
    v[100].m_nDiscrPitch = 50; // would be recomputed by step 3
    s.m_dSmoothWin = 0.1;
    k().changeDocRecogSett(s);
    // No rating signal follows here, because the document is still in free practice.
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "recogSett", "songSample 0 199"}));
    EXPECT_EQ(v[100].m_nDiscrPitch, 50);
    EXPECT_NE(v[100].m_fSmPitch, 0.0f);

    // In practice with a template the ratings follow.
    doc().m_nPractMode = 1;
    log.m_log.clear();
    s.m_dDiscrPitchWin = 0.1;
    k().changeDocRecogSett(s);
    // The announced range is that of the current practice mode, although v belongs to free
    // practice.
    const QString sAll = QStringLiteral("songSample 0 %1").arg(doc().m_nNumSongSamples[1] - 1);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "recogSett", sAll, "rating -1"}));
    EXPECT_EQ(v[100].m_nDiscrPitch, 60); // free-practice recordings are recomputed too

    log.m_log.clear();
    // The soft tolerance touches no sample, only the ratings.
    s.m_bSoftTol = !s.m_bSoftTol;
    k().changeDocRecogSett(s);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "recogSett", "rating -1"}));
}

TEST_F(KernelTest, RatingSettingsRateAgainOnlyForTheTemplateTolerance)
{
    doc().m_nPractMode = 1;
    CSignalLog log(&k());
    CRatingSettings s = doc().m_ratingSett;
    // Index 0 is stored and announced, but only index 1 counts for the template and leads to a new
    // rating.
    s.m_nTolCent[0] = 30;
    k().changeDocRatingSett(s);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "ratingSett"}));
    s.m_nTolCent[1] = 80;
    k().changeDocRatingSett(s);
    // mid(2) skips the two entries left by the first change.
    EXPECT_EQ(log.m_log.mid(2), (QStringList{"docModified", "ratingSett", "rating -1"}));
    EXPECT_EQ(doc().m_ratingSett.m_nTolCent[1], 80);
}

TEST_F(KernelTest, ClearingPartOfARecording)
{
    setTones(doc(), {{0.5, 1.5, 60}});
    std::vector<CSongSample>& v = freshCurve(doc(), 1, 2.0);
    sing(v, 0, 199, 60.0f);
    std::vector<float>& audio = doc().getRec()->m_pWavePool->m_vValues;
    // A constant non-zero level makes each cleared audio sample recognisable as 0.
    std::fill(audio.begin(), audio.end(), 0.5f);
    k().calcSongSampleAll(-1, -1);
    CSignalLog log(&k());

    k().clearRecordArea(2.0, 1.0); // start after end: nothing cleared, still recomputed
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "songSample 0 199", "rating -1"}));
    EXPECT_TRUE(v[150].m_bValid);

    // Both ends are included: the curve loses samples 50 to 100, the audio 11025 to 22050, which
    // is 0.5 and 1.0 times 22050.
    k().clearRecordArea(0.5, 1.0);
    EXPECT_FALSE(v[49].m_bAboveThr == false);
    EXPECT_FALSE(v[50].m_bAboveThr);
    EXPECT_FALSE(v[100].m_bAboveThr);
    EXPECT_TRUE(v[101].m_bAboveThr);
    EXPECT_EQ(audio[11024], 0.5f);
    EXPECT_EQ(audio[11025], 0.0f);
    EXPECT_EQ(audio[22050], 0.0f);
    EXPECT_EQ(audio[22051], 0.5f);
    CSpToneRating r;
    // Samples 101 to 149 of the tone are left and are enough for a rating.
    k().getSpToneRating(0, r);
    EXPECT_TRUE(r.m_bRated); // the rest of the tone still counts

    // A take held to 1.5 s: clearing after it changes none of its samples.
    audio.resize(33075);
    k().clearRecordArea(1.6, 1.9);
    EXPECT_EQ(audio.size(), 33075u);
    EXPECT_EQ(audio[33074], 0.5f);
}

TEST_F(KernelTest, TemplateTempoScalesTimesAndReplacesTheRecording)
{
    doc().m_nPractMode = 1;
    doc().m_bSpecLoaded = true;
    doc().setDocDuration(1, 20.0);
    doc().m_vvRecs[1][0]->m_sName = "Take";
    doc().m_vvRecs[1][0]->setOctShift(-1);
    doc().m_vvRecs[1][0]->m_bOctAuto = false;
    doc().m_vvRecs[1][0]->m_vSongSamples.resize(size_t(doc().m_nNumSongSamples[1]));
    doc().m_soundSett.m_dTempo[1] = 0.9;
    k().setPlayCursor(10.0);
    // The expected duration derives from the calculated one, not from the 20 s set above.
    const double dOldDur = doc().calcSpecDocDuration();
    CSignalLog log(&k());
    k().changeSpecTempo(1.25);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "docUpdate"}));
    EXPECT_DOUBLE_EQ(doc().m_dSpecTempo, 1.25);
    // The playback tempo is divided by the same factor, 0.9 / 1.25 = 0.72, so the product of both
    // tempos stays 0.9.
    EXPECT_DOUBLE_EQ(doc().m_soundSett.m_dTempo[1], 0.9 * 0.8);
    EXPECT_NEAR(doc().m_dDocDur[1], dOldDur / 1.25, 1e-9);
    // The cursor keeps its musical place: 10 / 1.25 = 8, unless the new duration ends earlier.
    EXPECT_DOUBLE_EQ(k().getPlayCursor(), std::min(8.0, doc().m_dDocDur[1]));
    // One recording remains; it takes over name, octave shift and automatic flag, and its curve
    // has the length of the new duration.
    ASSERT_EQ(doc().m_vvRecs[1].size(), 1u);
    EXPECT_EQ(doc().m_vvRecs[1][0]->m_sName, "Take");
    EXPECT_EQ(doc().m_vvRecs[1][0]->getOctShift(), -1);
    EXPECT_FALSE(doc().m_vvRecs[1][0]->m_bOctAuto);
    EXPECT_EQ(int(doc().m_vvRecs[1][0]->m_vSongSamples.size()), doc().m_nNumSongSamples[1]);
}

TEST_F(KernelTest, FreePracticeDurationAndPracticeMode)
{
    doc().setDocDuration(0, 60.0);
    // The curves are brought to 60 s times 100 samples, matching the duration set above.
    for (auto& p : doc().m_vvRecs[0])
        p->m_vSongSamples.resize(6000);
    k().setPlayCursor(30.0);
    k().setArea(10.0, 20.0);
    CSignalLog log(&k());
    k().changeFreeModeDocDuration(90.0); // longer: cursor and area stay
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "docUpdate"}));
    EXPECT_EQ(k().getPlayCursor(), 30.0);
    EXPECT_TRUE(k().areaExists());
    EXPECT_EQ(doc().getRec()->m_vSongSamples.size(), 9000u);
    EXPECT_EQ(doc().getRec()->getAudioLength(), 90 * 22050);
    // Shortening resets cursor and area together, even though the area from 10 to 20 would just
    // fit into 20 s.
    k().changeFreeModeDocDuration(20.0);
    EXPECT_EQ(k().getPlayCursor(), 0.0);
    EXPECT_FALSE(k().areaExists());
    EXPECT_EQ(doc().getRec()->m_vSongSamples.size(), 2000u);
    log.m_log.clear();
    // The same duration and the same mode again count as no change.
    k().changeFreeModeDocDuration(20.0);
    k().changeDocPractMode(0);
    EXPECT_TRUE(log.m_log.isEmpty());
    k().changeDocPractMode(1);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "docUpdate"}));
    k().changeFreeModeDocDuration(30.0); // not in free practice
    EXPECT_EQ(doc().m_dDocDur[0], 20.0);
}

TEST_F(KernelTest, SettingsRecordsAreCommittedWhole)
{
    CSignalLog log(&k());
    CDisplaySettings d = doc().m_displaySett[0];
    d.discrPitch = false;
    k().changeDocDisplaySett(d);
    CClavSettings c;
    c.m_nInstr = 73;
    k().changeDocClavSett(1, c);
    EXPECT_EQ(doc().m_clavSett[1].m_nInstr, 73);
    EXPECT_TRUE(m_pSound->m_calls.contains("adaptSoundToClavSett 1"));
    CNoteSettings n = doc().m_noteSett;
    n.m_time = CMusicTime(6, 8);
    k().changeDocNoteSett(n);
    // The time signature reaches into the sound settings: with 6/8 the metronome interval becomes
    // 8.
    EXPECT_EQ(doc().m_soundSett.m_nMetrIntervalQ, 8);
    EXPECT_EQ(log.m_log,
              (QStringList{"docModified", "displaySett", "docModified", "clavSett 1", "docModified", "docUpdate"}));

    // During a recording the tempo, loop and lead-in stay.
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_RECORD));
    CSoundSettings s = doc().m_soundSett;
    s.m_bLoop = !s.m_bLoop;
    s.m_dTempo[0] = 0.5;
    s.m_nAccVol = 33;
    log.m_log.clear();
    // The value is kept from before the call, because the check must compare with the old state
    // and not with s.
    const bool bLoop = doc().m_soundSett.m_bLoop;
    k().changeDocSoundSett(s);
    EXPECT_EQ(doc().m_soundSett.m_bLoop, bLoop);
    // The tempo of 0.5 is refused and 1.0 stays, while the volume from the same record is taken
    // over.
    EXPECT_EQ(doc().m_soundSett.m_dTempo[0], 1.0);
    EXPECT_EQ(doc().m_soundSett.m_nAccVol, 33);
    EXPECT_EQ(log.m_log, (QStringList{"docModified", "soundSett"}));
    EXPECT_EQ(k().getSoundState(), CKernel::SOUND_RECORD); // the sound goes on
}
