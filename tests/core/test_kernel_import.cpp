// Adoption of a template import into a new document, and the round trip of
// every template of the shared test data through a project file.

#include "CourseConst.h"
#include "CourseManager.h"
#include "CurveTools.h"
#include "FileTestTools.h"
#include "KernelTestTools.h"
#include "SpecImport.h"
#include "Tonaris.h"
#include "WavePool.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

using namespace filetest;

namespace {

// An import of nVoices voices of one note each (60 + voice) in nNum/nDenom.
void fakeImport(CSpecImport& im, int nVoices, int nNum, int nDenom)
{
    // The per-voice vectors filled below run in parallel: index v in each one belongs to voice v,
    // so every pass of the loop must append to all of them, or later voices would pair with the
    // wrong entries.
    im.m_time = CMusicTime(nNum, nDenom);
    for (int v = 0; v < nVoices; ++v) {
        CMidiSample on, off;
        std::vector<int> vel(128, 0), id(128, 0);
        // Both vectors are indexed by pitch and have 128 entries, so voice 2 sounds at index 62.
        // An entry left at velocity 0 is a pitch that does not sound.
        vel[size_t(60 + v)] = 80;
        id[size_t(60 + v)] = 1;
        on.setComplNoteVec(vel, id);
        CMidiSampleMap map;
        map.addSample(0.0, on);
        // The sample without notes ends the tone. With it, each voice holds exactly one tone from
        // 0.0 to 2.0, which is why the adoption test expects a single template tone.
        map.addSample(2.0, off);
        im.m_vVoiceNames.push_back(QStringLiteral("Voice %1").arg(v));
        im.m_vVoiceChannels.push_back(v);
        im.m_vSampleMaps.push_back(map);
        im.m_vLyricTabs.emplace_back();
        im.m_vChordDepths.push_back(1);
        im.m_vMirStaffs.push_back(0);
        im.m_vMirVoices.push_back(0);
        im.m_vMirTransp.push_back(0);
    }
}

// The templates of the shared test data; MusicXML copied with the score
// suffix the score library reads.
QStringList testTemplates(const QTemporaryDir& dir)
{
    // The copies go into the caller's temporary directory, so the returned paths are valid only
    // while that directory lives.
    QStringList v;
    QDirIterator it(QStringLiteral(SORVANTA_TESTDATA_DIR), {"*.mid", "*.xml", "*.musicxml", "*.mxl"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // MIDI files are imported from where they lie. Everything else the name filter lets
        // through is a score and is copied under a new suffix, for example "a.musicxml" to "a.mir"
        // and "a.mxl" to "a.mirx".
        if (info.suffix() == QLatin1String("mid")) {
            v << info.filePath();
            continue;
        }
        const QString sCopy =
            dir.filePath(info.completeBaseName() + (info.suffix() == QLatin1String("mxl") ? ".mirx" : ".mir"));
        QFile::copy(info.filePath(), sCopy);
        v << sCopy;
    }
    // QDirIterator promises no order. Sorting makes the templates run in the same sequence each
    // time.
    v.sort();
    return v;
}

// A sung take over the first seconds of the template recording.
void singTake(CSongDoc& doc)
{
    CSongRecording& rec = *doc.m_vvRecs[1][0];
    // A template shorter than 300 samples is sung to its end only, so the loop stays within the
    // curve.
    const int n = std::min(300, int(rec.m_vSongSamples.size()));
    for (int i = 0; i < n; ++i) {
        // The pitch climbs from 60.00 to 60.49 and falls back every 50 samples. Of every 40
        // samples the first four lie below the threshold (0 to 3, 40 to 43, and so on), which
        // gives the take gaps as well as a moving curve.
        rec.m_vSongSamples[size_t(i)].m_fPitch = 60.0f + 0.01f * float(i % 50);
        rec.m_vSongSamples[size_t(i)].m_bAboveThr = i % 40 > 3;
    }
    rec.growAudio(66150);
    std::vector<float>& audio = rec.m_pWavePool->m_vValues;
    // The bound is taken from the vector's real size too, so the loop does not rely on growAudio()
    // having reached the requested length.
    for (size_t i = 0; i < std::min<size_t>(audio.size(), 66150); ++i)
        audio[i] = float(0.2 * std::sin(double(i) * 0.05));
}

} // namespace

TEST_F(KernelTest, AdoptionSetsMetronomeAndAnnouncesTheNewDocument)
{
    const struct
    {
        int nVoices, nNum, nDenom;
        bool bCountInOnly;
    } cases[] = {{1, 4, 4, false}, {3, 6, 8, true}};
    for (const auto& c : cases) {
        CSpecImport im;
        fakeImport(im, c.nVoices, c.nNum, c.nDenom);
        // Set on the old document before the import, so that the check for 5 further down shows
        // the value being carried over into the new one.
        doc().m_noteSett.m_nTransp = 5;
        QStringList log;
        // The connections end with ctx. It is declared after log and so destroyed before it, and
        // no lambda can write to a dead list or stay connected for the next case.
        QObject ctx;
        QObject::connect(&k(), &CKernel::si_docModified, &ctx, [&]() { log << "docModified"; });
        QObject::connect(&k(), &CKernel::si_docUpdate, &ctx, [&]() { log << "docUpdate"; });
        // The last voice is practised: voice 0 in the first case, voice 2 in the second, whose
        // only tone then has pitch 60 + 3 - 1 = 62.
        k().importSpec(&im, c.nVoices - 1, 1, nullptr);
        // Comparing the whole list fixes the order and also rules out a repeated signal.
        EXPECT_EQ(log, (QStringList{"docModified", "docUpdate"}));
        const CSongDoc& d = doc();
        EXPECT_EQ(d.m_nPractMode, 1);
        EXPECT_TRUE(d.m_bSpecLoaded);
        EXPECT_EQ(d.m_nPractVoice, c.nVoices - 1);
        EXPECT_EQ(d.m_soundSett.m_bMetrCountInOnly, c.bCountInOnly);
        EXPECT_EQ(d.m_soundSett.m_nMetrIntervalP, 1);
        EXPECT_EQ(d.m_soundSett.m_nMetrIntervalQ, c.nDenom);
        EXPECT_EQ(d.m_soundSett.getNumAccVoices(), c.nVoices);
        EXPECT_EQ(d.m_noteSett.m_nTransp, 5); // a MIDI template keeps the notation transposition
        ASSERT_EQ(d.m_vvRecs[1].size(), 1u);
        EXPECT_EQ(d.m_vvRecs[1][0]->m_sName, "Meine Aufnahme");
        ASSERT_EQ(d.m_vSpTonePitch.size(), 1u);
        EXPECT_EQ(d.m_vSpTonePitch[0], 60 + c.nVoices - 1);
        EXPECT_EQ(k().getNumSpToneRatings(), 1);
        EXPECT_FALSE(k().getCourseManager()->isOpenEx());
    }
}

TEST_F(KernelTest, ScoreTemplateTakesThePractisedVoicesTransposition)
{
    ASSERT_TRUE(k().getTonaris()->testInit()) << qPrintable(k().getTonaris()->getLastError());
    QTemporaryDir dir;
    const QString sCopy = dir.filePath("transp.mir");
    ASSERT_TRUE(QFile::copy(SORVANTA_TESTDATA_DIR "/musicxml/72a-TransposingInstruments.xml", sCopy));
    CSpecImport im(k().getTonaris());
    ASSERT_TRUE(im.doImport(sCopy, 1, CTonarisFlags())) << qPrintable(im.getLastError());
    int nVoice = -1;
    // The loop does not stop at the first hit, so the last transposing voice is taken. If none
    // transposes, nVoice stays -1 and the assertion ends the test before it is used as an index.
    for (int i = 0; i < int(im.m_vMirTransp.size()); ++i) {
        if (im.m_vMirTransp[size_t(i)] != 0)
            nVoice = i;
    }
    ASSERT_GE(nVoice, 0);
    k().importSpec(&im, nVoice, 1, nullptr);
    EXPECT_EQ(doc().m_noteSett.m_nTransp, im.m_vMirTransp[size_t(nVoice)]);
    EXPECT_TRUE(doc().m_bScoreFile);
    EXPECT_FALSE(doc().m_vSpChords.empty());
}

TEST_F(KernelTest, CourseExerciseOpensWithTheCoursesBehaviour)
{
    CSpecImport im(k().getTonaris());
    ASSERT_TRUE(im.doImport(":/courses/courseVarrel/ex_01_01.mirx", 1, CTonarisFlags()))
        << qPrintable(im.getLastError());
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_01_01";
    QSignalSpy spy(&k(), &CKernel::si_docUpdate);
    k().importSpec(&im, 0, 1, &info);
    EXPECT_EQ(spy.count(), 2); // the new document, then the adopted one
    EXPECT_TRUE(k().getCourseManager()->isOpenEx());
    const CCourseSpecialBehav behav = k().getCourseBehav();
    // A zoom of 0 or less in the course's behaviour means that it sets none. The expected value is
    // then the default of a freshly constructed settings object.
    const CSongDocGuiValues fresh;
    EXPECT_EQ(doc().m_guiValues.m_dXZoom[1], behav.m_dSpecZoomX > 0 ? behav.m_dSpecZoomX : fresh.m_dXZoom[1]);
    EXPECT_EQ(doc().m_guiValues.m_dYZoom[1], behav.m_dSpecZoomY > 0 ? behav.m_dSpecZoomY : fresh.m_dYZoom[1]);
    if (behav.m_bRealtimeOffOnOpen) {
        EXPECT_FALSE(doc().m_noteSett.m_bRealtimeNote);
    }
}

TEST_F(KernelTest, EveryTestTemplateIsAdoptedSavedReopenedAndSavedAlike)
{
    ASSERT_TRUE(k().getTonaris()->testInit()) << qPrintable(k().getTonaris()->getLastError());
    QTemporaryDir dir;
    const QStringList templates = testTemplates(dir);
    int nAdopted = 0;
    bool bLyrics = false, bScore = false;
    for (const QString& sPath : templates) {
        SCOPED_TRACE(qPrintable(QFileInfo(sPath).fileName()));
        CSpecImport im(k().getTonaris());
        if (!im.doImport(sPath, 1, CTonarisFlags()))
            continue; // damaged files and scores without a voice are the import's to refuse
        // Each template starts from a new document, so that settings adopted from the one before
        // cannot reach this one.
        k().fileNew();
        k().importSpec(&im, 0, 1, nullptr);
        singTake(doc());
        // The order matters: the curve is computed from the sung pitches first, then the tones are
        // rated on that curve, then the document's rating follows from the tones.
        k().calcSongSampleAll(-1, -1);
        k().calcSpToneRating(-1);
        k().adaptDocRating();
        bLyrics |= doc().m_bHasLyrics;
        bScore |= doc().m_bScoreFile;
        // Taken before the save, as the reference for what the reopened document must contain.
        const QByteArray body = bodyOf(doc());
        const QString sFile = dir.filePath("t.sorvt");
        ASSERT_TRUE(k().fileSave(sFile)) << qPrintable(k().getLastError());
        const QByteArray saved = readBytes(sFile);
        // Clears the document in memory, so that the comparison after opening can only succeed
        // with what the file holds.
        k().fileNew();
        ASSERT_TRUE(k().fileOpen(sFile, nullptr)) << qPrintable(k().getLastError());
        EXPECT_EQ(bodyOf(doc()), body);
        ASSERT_TRUE(k().fileSave(sFile));
        // The second save overwrites the same path, which is why the first save's bytes were read
        // beforehand.
        EXPECT_EQ(readBytes(sFile), saved);
        ++nAdopted;
    }
    // Refused templates are skipped silently above. This lower bound keeps the test from passing
    // when most imports fail, and the two flags make sure that lyrics and scores were among those
    // adopted.
    EXPECT_GE(nAdopted, 25);
    EXPECT_TRUE(bLyrics);
    EXPECT_TRUE(bScore);
}

TEST_F(KernelTest, PassedCourseExerciseBlinksTheSemitoneBoxesAndShowsTheRealTimeNote)
{
    CSpecImport im(k().getTonaris());
    ASSERT_TRUE(im.doImport(":/courses/courseVarrel/ex_01_01.mirx", 1, CTonarisFlags()));
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_01_01";
    k().importSpec(&im, 0, 1, &info);
    EXPECT_EQ(doc().m_guiValues.m_dXZoom[1], 120.0);
    EXPECT_EQ(doc().m_guiValues.m_dYZoom[1], 10.0);
    // The real-time note has to be off here, so that finding it on after testExPassed() shows that
    // passing switched it on.
    EXPECT_FALSE(doc().m_noteSett.m_bRealtimeNote);
    ASSERT_FALSE(doc().m_vSpToneStart.empty());

    // Every tone sung right.
    std::vector<CSongSample>& v = doc().getRec()->m_vSongSamples;
    // The curve's results are written directly instead of being computed from pitches, so only the
    // tone rating has to follow. Samples between tones give a negative tone index and stay
    // untouched.
    for (int i = 0; i < int(v.size()); ++i) {
        const int nTone = doc().getSpToneFromSongSampleIndex(i, nullptr);
        if (nTone < 0)
            continue;
        v[size_t(i)].m_bValid = true;
        v[size_t(i)].m_nCurrDiscrPitch = short(doc().m_vSpTonePitch[size_t(nTone)]);
        v[size_t(i)].m_fSmPitch = float(doc().m_vSpTonePitch[size_t(nTone)]);
    }
    k().calcSpToneRating(-1);
    QStringList log;
    QObject ctx;
    QObject::connect(&k(), &CKernel::si_docDisplaySettUpdate, &ctx,
                     [&]() { log << (doc().m_displaySett[1].discrPitch ? "on" : "off"); });
    QSignalSpy spyPassed(&k(), &CKernel::si_exPassed);
    k().testExPassed();
    // Five off and on pairs, ending with the boxes shown. The list is complete as soon as
    // testExPassed() returns, so the blinking runs within that call.
    EXPECT_EQ(log, (QStringList{"off", "on", "off", "on", "off", "on", "off", "on", "off", "on"}));
    EXPECT_TRUE(doc().m_bExPassed);
    EXPECT_TRUE(doc().m_noteSett.m_bRealtimeNote);
    EXPECT_EQ(spyPassed.count(), 1);
    k().testExPassed(); // a later take does not blink again
    EXPECT_EQ(log.size(), 10);
}
