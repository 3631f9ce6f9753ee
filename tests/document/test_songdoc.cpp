// The practice document: a new document in both modes, durations and
// recordings, the sample-to-tone tables, soft tolerance and bar numbers.

#include "test_songdoc_tools.h"

#include "DisplaySettManager.h"
#include "RecogSettManager.h"

using namespace songdoctest;

namespace {

// Gives the document a new tone list and rebuilds the tables that map song samples to tones, which
// the sample and time lookups in these tests then read. vStart and vEnd must be equally long, as
// entry k of each bounds tone k. The rebuild comes last because it works from the vectors set
// before it. Each test here makes its own CSongDoc, so durations, tones and settings changed in
// one do not reach the next.
void setTones(CSongDoc& doc, const std::vector<double>& vStart, const std::vector<double>& vEnd)
{
    doc.m_vSpToneStart = vStart;
    doc.m_vSpToneEnd = vEnd;
    doc.m_vSpTonePitch.assign(vStart.size(), 60);
    doc.updateSongSampleSpToneTable();
}

} // namespace

TEST(SongDoc, NewDocumentHasOneRecordingPerModeAndOneVoice)
{
    CSongDoc doc;
    const struct
    {
        double dDur;
        int nSongs;
        int nAudio;
        const char* szName;
        bool bOctAuto;
    } modes[2] = {{60.0, 6000, 60 * 22050, "Freies Üben", false}, {5.0, 500, 5 * 22050, "Meine Aufnahme", true}};
    ASSERT_EQ(doc.m_vvRecs.size(), 2u);
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(doc.m_dDocDur[m], modes[m].dDur);
        EXPECT_EQ(doc.m_nNumSongSamples[m], modes[m].nSongs);
        EXPECT_EQ(doc.m_nNumRecordSamples[m], modes[m].nAudio);
        ASSERT_EQ(doc.m_vvRecs[size_t(m)].size(), 1u);
        const CSongRecording& rec = *doc.m_vvRecs[size_t(m)][0];
        EXPECT_EQ(rec.m_sName, QString::fromUtf8(modes[m].szName));
        EXPECT_EQ(int(rec.m_vSongSamples.size()), modes[m].nSongs);
        EXPECT_EQ(rec.getAudioLength(), modes[m].nAudio);
        EXPECT_EQ(rec.m_pWavePool->getSize(), 0); // nothing recorded yet
        EXPECT_EQ(rec.m_pWavePool->getRate(), 22050);
        EXPECT_EQ(rec.m_bOctAuto, modes[m].bOctAuto);
        EXPECT_FALSE(rec.hasTake());
        EXPECT_EQ(doc.m_nCurrRec[m], 0);
        EXPECT_EQ(doc.m_dAreaStart[m], 0.0);
        EXPECT_EQ(doc.m_dAreaEnd[m], -1.0);
        EXPECT_TRUE(doc.m_displaySett[m] == CDisplaySettings());
        EXPECT_TRUE(doc.m_clavSett[m] == CClavSettings());
        EXPECT_FALSE(doc.hasTake(m));
    }
    EXPECT_EQ(doc.getRec(), doc.m_vvRecs[0][0].get());
    EXPECT_EQ(doc.m_nPractMode, 0);
    EXPECT_FALSE(doc.m_bSpecLoaded);
    EXPECT_EQ(doc.m_vVoiceNames, std::vector<QString>{"Übestimme"});
    EXPECT_EQ(doc.m_vVoiceChordDepth, std::vector<int>{1});
    EXPECT_EQ(doc.m_vVoiceMaps.size(), 1u);
    EXPECT_EQ(doc.m_soundSett.getNumAccVoices(), 1);
    EXPECT_EQ(doc.m_soundSett.m_nMetrIntervalP, 1);
    EXPECT_EQ(doc.m_soundSett.m_nMetrIntervalQ, 4);
    EXPECT_EQ(doc.m_nPractChordTone, 1);
    EXPECT_EQ(doc.m_dStdPitchFrq, 440.0);
    EXPECT_EQ(doc.getSpecTempo(1), 1.0);
    EXPECT_TRUE(doc.m_vSpToneStart.empty());
    // The table is sized by mode 1's 5 s even though mode 0 is current, and without tones each
    // entry is -1.
    EXPECT_EQ(doc.m_vSongSampleSpTone, std::vector<int>(500, -1));
    EXPECT_TRUE(doc.isConsistent());
}

TEST(SongDoc, NewDocumentTakesTheProfilesOfTheManagers)
{
    CRecogSettManager recog;
    CDisplaySettManager display;
    CRecogSettings def;
    recog.getProfile(1, def);
    recog.setDefaultProfile(def);

    CSongDoc doc;
    // These three values differ from a new document's, so their checks below fail if newDoc leaves
    // old state in place.
    doc.m_bExPassed = true;
    doc.m_nPractMode = 1;
    doc.m_noteSett.m_time = CMusicTime(6, 8);
    doc.newDoc(&recog, &display);
    EXPECT_TRUE(doc.m_recogSett == def);
    CDisplaySettings free, spec;
    display.getProfile(0, free);
    display.getProfile(6, spec);
    EXPECT_TRUE(doc.m_displaySett[0] == free);
    EXPECT_TRUE(doc.m_displaySett[1] == spec);
    EXPECT_FALSE(doc.m_bExPassed);
    EXPECT_EQ(doc.m_nPractMode, 0);
    EXPECT_EQ(doc.m_noteSett.m_time, CMusicTime(4, 4));
}

TEST(SongDoc, DurationsGiveSampleCountsOfAtLeastOne)
{
    CSongDoc doc;
    // 2.345 s works out at 234.5 song samples and 51707.25 audio samples and gives 235 and 51707.
    // Zero seconds still gives one of each. The 600 s case must stay last, because the recording
    // created after the loop takes its size from it.
    const struct
    {
        double dSecs;
        int nSongs;
        int nAudio;
    } cases[] = {{0.001, 1, 22}, {0.0, 1, 1}, {1.0, 100, 22050}, {2.345, 235, 51707}, {600.0, 60000, 13230000}};
    for (const auto& c : cases) {
        doc.setDocDuration(0, c.dSecs);
        EXPECT_EQ(doc.m_nNumSongSamples[0], c.nSongs) << c.dSecs;
        EXPECT_EQ(doc.m_nNumRecordSamples[0], c.nAudio) << c.dSecs;
    }
    // Existing recordings keep their size.
    EXPECT_EQ(doc.m_vvRecs[0][0]->m_vSongSamples.size(), 6000u);

    const std::unique_ptr<CSongRecording> pRec = doc.createRecording("Take", 0);
    EXPECT_EQ(pRec->m_sName, "Take");
    EXPECT_EQ(pRec->m_vSongSamples.size(), 60000u);
    EXPECT_EQ(pRec->getAudioLength(), 13230000);
    EXPECT_FALSE(pRec->m_bOctAuto);
}

TEST(SongDoc, ValidRecordingsAndTheCurrentOne)
{
    CSongDoc doc;
    doc.m_vvRecs[1].push_back(doc.createRecording("Zweite", 1));
    // One valid pitch sample makes a take. It sits in the second recording while the current index
    // is still 0, so hasTake(1) has to look beyond the current recording.
    doc.m_vvRecs[1][1]->m_vSongSamples[499].m_bValid = true;
    EXPECT_FALSE(doc.hasTake(0));
    EXPECT_TRUE(doc.hasTake(1));
    doc.m_nPractMode = 1;
    doc.m_nCurrRec[1] = 1;
    EXPECT_EQ(doc.getRec()->m_sName, "Zweite");
}

// A sample is judged at its middle, (n + 0.5) / 100 s, and r is how far that time lies through its
// tone. The cases fit a margin at each end of a quarter of the tone's length but at most 0.3 s:
// the 1 s tone is central from 1.25 to 1.75 s, the 2 s tone from 1.3 to 2.7 s, where a quarter
// would have cut off 0.5 s at each end.
TEST(SongDoc, SampleTablesFollowTheTones)
{
    CSongDoc doc;
    setTones(doc, {1.0, 2.0}, {2.0, 2.2});
    const struct
    {
        int nSample;
        int nTone;
        bool bCentral;
    } cases[] = {
        {99, -1, false},  // 0.995 s, before the first tone
        {100, 0, false},  // 1.005 s
        {124, 0, false},  // 1.245 s, r = 0.245
        {125, 0, true},   // 1.255 s
        {150, 0, true},   // 1.505 s
        {175, 0, false},  // 1.755 s, r = 0.755
        {199, 0, false},  // 1.995 s
        {200, 1, false},  // 2.005 s, r = 0.025
        {210, 1, true},   // 2.105 s, r = 0.525
        {219, 1, false},  // 2.195 s
        {220, -1, false}, // 2.205 s, after the last tone
        {499, -1, false},
    };
    ASSERT_EQ(doc.m_vSongSampleSpTone.size(), 500u);
    ASSERT_EQ(doc.m_vSongSampleInCentral.size(), 500u);
    for (const auto& c : cases) {
        // Starting from the opposite value makes the check fail if the lookup leaves the flag
        // unwritten.
        bool bCentral = !c.bCentral;
        EXPECT_EQ(doc.getSpToneFromSongSampleIndex(c.nSample, &bCentral), c.nTone) << c.nSample;
        EXPECT_EQ(bCentral, c.bCentral) << c.nSample;
        EXPECT_EQ(doc.getSpToneFromSongSampleIndex(c.nSample, nullptr), c.nTone);
    }
    // A long tone: its whole inside from 0.3 s after the start is central.
    setTones(doc, {1.0}, {3.0});
    EXPECT_TRUE(doc.isTimeInSpToneCentralArea(1.3, 0));
    EXPECT_FALSE(doc.isTimeInSpToneCentralArea(1.29, 0));
    EXPECT_TRUE(doc.isTimeInSpToneCentralArea(2.7, 0));
    EXPECT_FALSE(doc.isTimeInSpToneCentralArea(2.71, 0));
    bool bCentral = false;
    EXPECT_EQ(doc.getSpToneFromSongSampleIndex(130, &bCentral), 0);
    EXPECT_TRUE(bCentral);
    // The tables follow the template mode's duration.
    doc.setDocDuration(1, 1.5);
    doc.updateSongSampleSpToneTable();
    EXPECT_EQ(doc.m_vSongSampleSpTone.size(), 150u);
}

TEST(SongDoc, ToneAtATime)
{
    CSongDoc doc;
    setTones(doc, {1.0, 2.0, 3.5}, {2.0, 3.0, 4.0});
    // A tone includes its start and excludes its end, so 2.0 s, shared by two tones, belongs to
    // the second, while 3.0 s opens a gap and gives -1.
    const struct
    {
        double t;
        int nTone;
    } cases[] = {{0.999, -1}, {1.0, 0}, {1.999, 0}, {2.0, 1}, {3.0, -1}, {3.2, -1}, {3.5, 2}, {4.0, -1}, {100.0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(doc.getSpToneFromTime(c.t), c.nTone) << c.t;
    setTones(doc, {}, {});
    EXPECT_EQ(doc.getSpToneFromTime(1.0), -1);
}

TEST(SongDoc, SoftToleranceWidensShortTones)
{
    CSongDoc doc;
    // Lengths of 0.1, 0.25, 0.5 and 0.2 s give factors 2, 1.5, 1 and 2: the factor is already 2 at
    // 0.2 s and is no larger at 0.1 s. The comparison allows 1e-9 because lengths such as 3.2 -
    // 3.0 are not exact in binary.
    setTones(doc, {0.0, 1.0, 2.0, 3.0}, {0.1, 1.25, 2.5, 3.2});
    const double dOn[] = {2.0, 1.5, 1.0, 2.0};
    for (int k = 0; k < 4; ++k) {
        doc.m_recogSett.m_bSoftTol = true;
        EXPECT_NEAR(doc.getSpToneSoftTolF(k), dOn[k], 1e-9) << k;
        doc.m_recogSett.m_bSoftTol = false;
        EXPECT_EQ(doc.getSpToneSoftTolF(k), 1.0) << k;
    }
}

TEST(SongDoc, FirstBarNumberCountsTheCountIn)
{
    CSongDoc doc;
    // The first bar is 1, or 0 with an upbeat, less the count-in in bars rounded up. 3/2 in 3/4
    // time is two bars, so with an upbeat 0 - 2 = -2; 9/8 in 6/8 time is one and a half bars,
    // counted as two, so 1 - 2 = -1.
    const struct
    {
        bool bUpBeat;
        rational countIn;
        CMusicTime time;
        int nFirst;
    } cases[] = {
        {false, rational(0, 1), CMusicTime(4, 4), 1},  {true, rational(0, 1), CMusicTime(4, 4), 0},
        {true, rational(3, 2), CMusicTime(3, 4), -2},  {false, rational(1, 1), CMusicTime(4, 4), 0},
        {false, rational(9, 8), CMusicTime(6, 8), -1},
    };
    for (const auto& c : cases) {
        doc.m_bUpBeat = c.bUpBeat;
        doc.m_countInOffset = c.countIn;
        doc.m_noteSett.m_time = c.time;
        EXPECT_EQ(doc.getFirstBarNr(), c.nFirst) << c.bUpBeat << " " << c.countIn.getD();
    }
}

TEST(SongDoc, TemplateDurationIsTheLongestVoiceAndAtLeastOneWholeNote)
{
    CSongDoc doc;
    doc.m_tempoMap = CTempoMap(2.0);
    // At 2 s per whole note the longest voice ends at 0.5, which is 1 s, so the minimum of one
    // whole note decides and gives 2 s.
    doc.m_vVoiceMaps = {buildMap({{0.0, 0.25, 60, 1}}), buildMap({{0.25, 0.5, 62, 1}})};
    EXPECT_DOUBLE_EQ(doc.calcSpecDocDuration(), 2.0);
    doc.m_vVoiceMaps.push_back(buildMap({{0.0, 1.0, 64, 1}, {1.0, 2.75, 65, 2}}));
    EXPECT_DOUBLE_EQ(doc.calcSpecDocDuration(), 5.5);
    // Two whole notes at 2 s and the remaining 0.75 at 1 s give 4 + 0.75 = 4.75 s.
    doc.m_tempoMap.setFromRhythmT({0.0, 2.0}, {2.0, 1.0});
    EXPECT_DOUBLE_EQ(doc.calcSpecDocDuration(), 4.75);
}

TEST(SongDoc, ChordToneRulePicksFromTheTopOrTheBottom)
{
    // Positive numbers count from index 0, negative ones back from the last, and both stop at the
    // ends: with three notes 5 gives 2 and -5 gives 0. Zero gives the last index.
    const struct
    {
        int nNotes;
        int nChordTone;
        int nIndex;
    } cases[] = {{3, 1, 0},  {3, 2, 1},  {3, 3, 2}, {3, 5, 2},  {3, -1, 2}, {3, -2, 1},
                 {3, -3, 0}, {3, -5, 0}, {1, 4, 0}, {1, -4, 0}, {2, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CSongDoc::getChordToneIndex(c.nNotes, c.nChordTone), c.nIndex) << c.nNotes << " " << c.nChordTone;
}

TEST(SongDocDeath, IndicesOutsideTheTablesAreFatal)
{
    CSongDoc doc;
    // A new document has 500 table entries, no tones and one voice, so each index here is the
    // first one outside its range.
    EXPECT_DEATH(doc.getSpToneFromSongSampleIndex(500, nullptr), "getSpToneFromSongSampleIndex - Invalid sample index");
    EXPECT_DEATH(doc.getSpToneSoftTolF(0), "getSpToneSoftTolF - Invalid tone index");
    EXPECT_DEATH(doc.setSpTonesFromMidiVoice(1, 1), "setSpTonesFromMidiVoice - Invalid voice");
}
