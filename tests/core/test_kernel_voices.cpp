// Operations on the template's voices: practised voice, transposition and
// its reset; WAV export; the mouse cursor and the area helpers; and the
// shared constants that the Parts fix.

#include "FileTestTools.h"
#include "GlobalConst.h"
#include "HelpTargets.h"
#include "KernelTestTools.h"
#include "SpecImport.h"
#include "WavePool.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Pitches sounding at the start of a voice.
std::vector<int> keysOf(const CMidiSampleMap& map)
{
    // The sample at time 0.0 holds the notes sounding there, so a note that starts later is not
    // listed.
    CMidiSample s;
    map.getSample(0.0, s);
    std::vector<int> v;
    s.getNoteVec(v);
    return v;
}

// Three voices of one note each (60, 64, 67); the third on the percussion channel.
void threeVoices(CSpecImport& im)
{
    im.m_time = CMusicTime(4, 4);
    const int nKeys[3] = {60, 64, 67};
    for (int v = 0; v < 3; ++v) {
        CMidiSample on, off;
        // Both lists have one entry for each of the 128 MIDI keys. Only the voice's own key gets a
        // velocity and an id; the others stay at 0 and are silent.
        std::vector<int> vel(128, 0), id(128, 0);
        vel[size_t(nKeys[v])] = 80;
        id[size_t(nKeys[v])] = 1;
        on.setComplNoteVec(vel, id);
        CMidiSampleMap map;
        map.addSample(0.0, on);
        // The off sample was never given notes, so adding it at 1.0 ends the note begun at 0.0.
        map.addSample(1.0, off);
        im.m_vVoiceNames.push_back(QStringLiteral("V%1").arg(v));
        // Channels count from 0, so 9 is the MIDI percussion channel 10.
        im.m_vVoiceChannels.push_back(v == 2 ? 9 : v);
        // The lists of the import run in parallel by voice index, so each pass must add one entry
        // to every one of them.
        im.m_vSampleMaps.push_back(map);
        im.m_vLyricTabs.emplace_back();
        im.m_vChordDepths.push_back(1);
        im.m_vMirStaffs.push_back(0);
        im.m_vMirVoices.push_back(0);
        im.m_vMirTransp.push_back(0);
    }
}

} // namespace

TEST_F(KernelTest, TranspositionOfThePractisedVoiceAndItsReset)
{
    CSpecImport im;
    threeVoices(im);
    im.m_key = CMusicKey(0, false);
    k().importSpec(&im, 0, 1, nullptr);
    QSignalSpy spy(&k(), &CKernel::si_docUpdate);
    // A shift of zero semitones changes nothing and must not announce an update.
    k().transpose(0, true);
    EXPECT_EQ(spy.count(), 0);

    // With true only the practised voice moves, from 60 to 62. The target tones follow it, and the
    // key goes from C major up two semitones to D major with its two sharps.
    k().transpose(2, true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[0]), std::vector<int>{62});
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[1]), std::vector<int>{64}); // accompaniment untouched
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[2]), std::vector<int>{67}); // percussion untouched
    EXPECT_EQ(doc().m_vSpTonePitch, std::vector<int>{62});
    EXPECT_EQ(doc().m_noteSett.m_key.m_nFifths, 2); // D major

    // With false the accompaniment moves too: 62 becomes 61 and 64 becomes 63. The percussion
    // voice stays at 67, since its keys choose instruments and not pitches.
    k().transpose(-1, false);
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[0]), std::vector<int>{61});
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[1]), std::vector<int>{63});
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[2]), std::vector<int>{67});

    // The voices have different sums by now, +2 - 1 = +1 for the first and -1 for the second. The
    // reset must take back each voice's own sum: 61 returns to 60 and 63 to 64.
    k().transposeReset();
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[0]), std::vector<int>{60});
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[1]), std::vector<int>{64});
    EXPECT_EQ(doc().m_vVoiceTransp, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(doc().m_noteSett.m_key, doc().m_key);
    EXPECT_EQ(doc().m_vSpTonePitch, std::vector<int>{60});

    doc().m_nPractMode = 0;
    k().transpose(3, false); // not in free practice
    EXPECT_EQ(keysOf(doc().m_vVoiceMaps[0]), std::vector<int>{60});
}

TEST_F(KernelTest, AnotherPractisedVoiceGetsAFreshRecording)
{
    CSpecImport im;
    threeVoices(im);
    k().importSpec(&im, 0, 1, nullptr);
    // These four settings belong to the old practised voice; each is given a value that differs
    // from the one expected after the change.
    doc().m_vvRecs[1][0]->m_sName = "Old";
    doc().m_soundSett.m_bSpecInstrOwn = true;
    doc().m_soundSett.m_nSpecInstr = 40;
    doc().m_displaySett[1].lyricsVoice = 1;
    QSignalSpy spy(&k(), &CKernel::si_docUpdate);
    // Voice 0 is already practised, so choosing it again must not replace the recording.
    k().changeVoicePract(0, 1);
    EXPECT_EQ(spy.count(), 0);
    k().changeVoicePract(1, 1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(doc().m_nPractVoice, 1);
    ASSERT_EQ(doc().m_vvRecs[1].size(), 1u);
    // The default name shows that the old take was replaced, not kept or renamed.
    EXPECT_EQ(doc().m_vvRecs[1][0]->m_sName, "Meine Aufnahme");
    EXPECT_EQ(doc().m_vSpTonePitch, std::vector<int>{64});
    EXPECT_FALSE(doc().m_soundSett.m_bSpecInstrOwn);
    EXPECT_EQ(doc().m_displaySett[1].lyricsVoice, -1);
    // The ratings are laid out anew for the new voice, which has a single target tone.
    EXPECT_EQ(k().getNumSpToneRatings(), 1);
}

TEST_F(KernelTest, WavExportOfTheCurrentRecording)
{
    QTemporaryDir dir;
    // Two seconds, the first of them sung: the file holds both.
    doc().setDocDuration(0, 2.0);
    // At 22050 samples per second 44100 samples are two seconds, while the pool below gets values
    // for the first second only.
    doc().getRec()->setAudioLength(44100);
    doc().getRec()->m_pWavePool->m_vValues.assign(22050, 0.5f);
    ASSERT_TRUE(k().exportWav(dir.filePath("take.wav"))) << qPrintable(k().getLastError());
    const QByteArray wav = filetest::readBytes(dir.filePath("take.wav"));
    // A header of 44 bytes is followed by two bytes for each sample: 44 + 88200 = 88244.
    EXPECT_EQ(wav.size(), 44 + 2 * 44100);
    EXPECT_EQ(wav.mid(44 + 2 * 22050), QByteArray(2 * 22050, '\0')) << "the silence after the take";
    EXPECT_EQ(wav.left(4), "RIFF");
    // The export does not create missing folders; it returns false and leaves a message in
    // getLastError.
    EXPECT_FALSE(k().exportWav(dir.filePath("no/such/folder/take.wav")));
    EXPECT_FALSE(k().getLastError().isEmpty());
}

TEST_F(KernelTest, MouseCursorAndAreaHelpers)
{
    doc().setDocDuration(0, 60.0);
    QSignalSpy spy(&k(), &CKernel::si_mouseCursorUpdate);
    k().setMouseCursor(70.0);
    // Both positions are limited to the end at 60.0, so the second call changes nothing and sends
    // no signal.
    k().setMouseCursor(80.0);
    EXPECT_EQ(k().getMouseCursor(), 60.0);
    EXPECT_EQ(spy.count(), 1);
    double d0 = -1, d1 = -1;
    // No area is set yet, so the whole document from 0 to 60 is returned.
    k().getAreaOrAll(d0, d1);
    EXPECT_EQ(d0, 0.0);
    EXPECT_EQ(d1, 60.0);
    k().selectAll();
    EXPECT_TRUE(k().areaExists());
    // An area whose end lies before its start counts as none.
    k().setArea(30.0, 20.0);
    EXPECT_FALSE(k().areaExists());
    EXPECT_EQ(doc().m_dAreaStart[0], 30.0); // an empty area is kept as given
    k().getSoundInterestArea(d0, d1);
    EXPECT_EQ(d1, 2.0);
    EXPECT_EQ(k().getFuturePlayCursor(0.5), 100.5);
}

TEST(SharedConstants, ValuesTheProgramReliesOn)
{
    EXPECT_EQ(sizeof(VIDEO_FILE) / sizeof(VIDEO_FILE[0]), 2u);
    EXPECT_TRUE(VIDEO_FILE[0].contains("PracticingWithScore"));
    EXPECT_TRUE(VIDEO_FILE[1].contains("FreePracticing"));
    EXPECT_EQ(VIDEO_SIZE, QSize(960, 540));
    EXPECT_EQ(GLOB_SETT_KEY_PAGE_TURN_F.arg(1), "gui/pageTurnF1");
    EXPECT_EQ(HELP_COLL_FILE.arg(1).arg("de"), "sorvanta-1-de.qhc");
    // Each arg call fills the lowest-numbered marker left, so the order of version and language
    // matters.
    EXPECT_TRUE(HELP_URL.arg(1).arg("en").arg(1).arg("en").endsWith("-1-en/doc/sorvanta-1-en.html"));
    EXPECT_EQ(COL_RATING_OK, QColor(0, 255, 0));
    EXPECT_EQ(COL_AREA.alpha(), 80);
    EXPECT_EQ(HELP_transp_sound_score, "transp_sound_score");
}
