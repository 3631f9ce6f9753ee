// CSoundManager on stand-in devices and a stand-in kernel: the sound
// states, the lining-up of the outputs, the recording intake and the
// keyboards. Time passes by a clock that the test moves on in 10 ms steps
// (CSteppedClock), each step with its sound from the microphone; timing is
// checked with tolerant bounds only.
#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "FakeSoundHost.h"
#include "MidiRecorder.h"
#include "SongRecording.h"
#include "SoundManager.h"
#include "SoundWizard.h"
#include "SteppedClock.h"
#include "WaitTools.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>

namespace {

class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pClock = std::make_unique<CSteppedClock>(1.0, STEP_SECS);
        m_pClock->setStepWork([this] { pushStep(); });
        m_pOut = std::make_shared<CFakeSinkState>();
        m_pOut->bRealTime = true;
        m_seams.inputFactory = m_mic.makeFactory();
        m_seams.outputFactory = makeFakeSinkFactory(m_pOut);
        m_seams.pMidiSinkUser = &m_midi;
        m_seams.fnMidiSink = &CMidiRecorder::sinkFunc;
        m_pMan.reset(new CSoundManager(&m_host, &m_seams));
        m_host.setManager(m_pMan.get());
    }
    void TearDown() override
    {
        m_pMan.reset();
        m_pClock.reset();
    }

    // Practice with a template: one voice on channel 0 playing 60 from 0 to
    // 2 s and 62 from 2 to 4 s (2 s a whole note), 8 s long.
    void makeTemplate()
    {
        CSongDoc& d = m_host.m_doc;
        d.m_nPractMode = CSongDoc::MODE_SPEC;
        m_host.setDuration(CSongDoc::MODE_SPEC, 8.0);
        CMidiSampleMap map;
        CMidiSample s;
        s.m_notes.push_back(CMidiSampleNote(60, 80, 1));
        map.addSample(0.0, s);
        s.m_notes[0] = CMidiSampleNote(62, 80, 2);
        map.addSample(1.0, s);
        map.addSample(2.0, CMidiSample());
        d.m_vVoiceMaps.assign(1, map);
        d.m_vSpToneStart = {0.0, 2.0};
        d.m_vSpToneEnd = {2.0, 4.0};
        d.m_vSpTonePitch = {60, 62};
        d.m_soundSett.m_bMetrSound = false;
        d.updateSongSampleSpToneTable();
    }
    static constexpr double STEP_SECS = 0.01;
    using Sound = std::function<qint16(qint64)>; // the microphone's sample of a frame
    // The microphone sounds value from now on (frames numbered from its
    // opening); events are processed until cond holds (true) or dSecs pass
    // on the program clock (false).
    bool feedUntil(const Sound& value, const std::function<bool()>& cond, double dSecs)
    {
        {
            std::lock_guard<std::mutex> lock(m_soundMutex);
            m_sound = value;
        }
        const double dEnd = m_pClock->now() + dSecs;
        bool bHolds = false;
        waitUntil([&] { return (bHolds = cond()) || m_pClock->now() >= dEnd; }, HANG_LIMIT_MS);
        return bHolds;
    }
    // The clock's thread: the step's sound arrives when its time has passed.
    void pushStep()
    {
        std::lock_guard<std::mutex> lock(m_soundMutex);
        if (!m_sound || !m_mic.isOpen() || m_mic.m_nRate <= 0)
            return;
        m_dOwedFrames += STEP_SECS * m_mic.m_nRate;
        const int nFrames = int(m_dOwedFrames);
        m_dOwedFrames -= nFrames;
        m_mic.push(nFrames, m_sound);
    }
    // Starts the take; the clock moves on only once the analysis has
    // delivered its first steps. The analysis begins at the newest sound
    // when its thread first runs, and the places the cursor passes before
    // are emptied: a thread that a busy machine starts late must not cost
    // the take its beginning in program time the test's thread lets pass.
    bool startTakeWithAnalysis(QString& sErr)
    {
        std::atomic<bool> bAnalysed{false};
        const QMetaObject::Connection c = QObject::connect(m_pMan.get(), &CSoundManager::si_waveInLevelUpdate, [&] {
            // While recording only the intake of the analysis tells the level.
            if (m_pMan->getSoundState() == 3)
                bAnalysed = true;
        });
        m_pClock->setSettled([&] { return bAnalysed.load(); });
        const bool bOk = m_pMan->setSoundState(3, sErr) && waitUntil([&] { return bAnalysed.load(); }, HANG_LIMIT_MS);
        m_pClock->setSettled(nullptr);
        QObject::disconnect(c);
        return bOk;
    }
    bool hasNoteOn(int nKey)
    {
        for (const MidiMsg& m : m_midi.peek())
            if (m.size() == 3 && (m[0] & 0xF0) == 0x90 && m[1] == nKey && m[2] > 0)
                return true;
        return false;
    }

    CFakeInputDevice m_mic;
    std::unique_ptr<CSteppedClock> m_pClock;
    std::mutex m_soundMutex;
    Sound m_sound;
    double m_dOwedFrames = 0.0; // the fraction of a frame not pushed yet
    std::shared_ptr<CFakeSinkState> m_pOut;
    CMidiRecorder m_midi;
    CSoundDeviceSeams m_seams;
    CFakeSoundHost m_host;
    std::unique_ptr<CSoundManager> m_pMan;
};

qint16 sine440(qint64 i)
{
    return qint16(std::lround(9000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / 22050.0)));
}

} // namespace

TEST_F(SoundManagerTest, OutputsAreLinedUpByTheirLatencies)
{
    makeTemplate();
    CSongDoc& d = m_host.m_doc;
    d.getRec()->m_vSongSamples[10].m_bValid = true;
    d.m_soundSett.m_bRecSound[1] = true;
    struct Case
    {
        int nWave, nMidi;
        double dWaveDelay, dMidiDelay, dLat;
    } cases[] = {{220, 10, 0.0, 0.21, 0.22}, {10, 220, 0.21, 0.0, 0.22}, {100, 100, 0.0, 0.0, 0.1}};
    for (const Case& c : cases) {
        m_host.m_config.m_nWaveOutLatMs = c.nWave;
        m_host.m_config.m_nMidiOutLatMs = c.nMidi;
        CSoundOutputParams p;
        m_pMan->calcSoundOutputParams(false, p);
        EXPECT_TRUE(p.m_bWaveOut && p.m_bMidiOut && p.m_bMidiPosMaster);
        EXPECT_NEAR(p.m_dWaveOutDelay, c.dWaveDelay, 1e-9);
        EXPECT_NEAR(p.m_dMidiOutDelay, c.dMidiDelay, 1e-9);
        EXPECT_NEAR(p.m_dOutLat, c.dLat, 1e-9);
        m_pMan->calcSoundOutputParams(true, p);
        EXPECT_FALSE(p.m_bWaveOut) << "recording never plays the recording";
        EXPECT_NEAR(p.m_dOutLat, c.nMidi / 1000.0, 1e-9);
    }
    // Free practice: playing uses the wave output only, recording no output.
    d.m_nPractMode = CSongDoc::MODE_FREE;
    CSoundOutputParams p;
    m_pMan->calcSoundOutputParams(false, p);
    EXPECT_TRUE(p.m_bWaveOut);
    EXPECT_FALSE(p.m_bMidiOut);
    m_pMan->calcSoundOutputParams(true, p);
    EXPECT_FALSE(p.m_bWaveOut || p.m_bMidiOut);
    EXPECT_EQ(p.m_dOutLat, 0.0);
}

// Playing plays the take whenever there is one: also while the octave list
// keeps it wholly out of the recognisable range, where no sample is valid.
TEST_F(SoundManagerTest, ATakeShiftedOutOfRangeIsPlayed)
{
    makeTemplate();
    CSongDoc& d = m_host.m_doc;
    d.m_soundSett.m_bRecSound[1] = true;
    CSoundOutputParams p;
    m_pMan->calcSoundOutputParams(false, p);
    EXPECT_FALSE(p.m_bWaveOut) << "no take, nothing to play";
    CSongRecording* pRec = d.getRec();
    CSongSample& s = pRec->m_vSongSamples[10];
    s.m_bAboveThr = true;
    s.m_fPitch = 45.0f;
    pRec->changeOctShift(-6);
    ASSERT_FALSE(pRec->isHeard(s) || s.m_bValid);
    m_pMan->calcSoundOutputParams(false, p);
    EXPECT_TRUE(p.m_bWaveOut);
    EXPECT_TRUE(p.m_bTake);
}

TEST_F(SoundManagerTest, PlayStartsAtTheCursorInsideTheLoopAndTheCursorFollowsTheMidi)
{
    makeTemplate();
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    CSongDoc& d = m_host.m_doc;
    QSignalSpy state(m_pMan.get(), &CSoundManager::si_soundStateUpdate);
    EXPECT_TRUE(m_pMan->setSoundState(0, sErr));
    EXPECT_EQ(state.count(), 0) << "the same state changes nothing";

    // The area 2..4 s loops: the cursor at 5 s moves to 2 s.
    d.m_dAreaStart[1] = 2.0;
    d.m_dAreaEnd[1] = 4.0;
    d.m_soundSett.m_bLoop = true;
    d.m_dPlayCursor[1] = 5.0;
    QSignalSpy start(m_pMan.get(), &CSoundManager::si_playStartUpdate);
    QSignalSpy cursor(m_pMan.get(), &CSoundManager::si_playCursorUpdate);
    ASSERT_TRUE(m_pMan->setSoundState(1, sErr)) << sErr.toStdString();
    ASSERT_EQ(start.count(), 1);
    EXPECT_EQ(start.at(0).at(0).toDouble(), 2.0);
    ASSERT_EQ(state.count(), 1);
    EXPECT_EQ(state.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(waitUntil([&] { return hasNoteOn(62); }));
    EXPECT_TRUE(waitUntil([&] { return cursor.count() > 20; }));
    EXPECT_GE(d.m_dPlayCursor[1], 2.0);
    EXPECT_LT(d.m_dPlayCursor[1], 4.0);
    ASSERT_TRUE(m_pMan->setSoundState(0, sErr));
    EXPECT_EQ(state.last().at(0).toInt(), 0);

    // Without the loop it starts at the cursor; at the very end at 0.
    d.m_soundSett.m_bLoop = false;
    d.m_dPlayCursor[1] = 5.0;
    ASSERT_TRUE(m_pMan->setSoundState(1, sErr));
    EXPECT_EQ(start.last().at(0).toDouble(), 5.0);
    m_pMan->setSoundState(0, sErr);
    d.m_dPlayCursor[1] = 8.0 - 0.02;
    ASSERT_TRUE(m_pMan->setSoundState(1, sErr));
    EXPECT_EQ(start.last().at(0).toDouble(), 0.0);
    m_pMan->setSoundState(0, sErr);
}

TEST_F(SoundManagerTest, PlayingStopsByItselfAtTheEndOfTheDocument)
{
    makeTemplate();
    m_host.setDuration(CSongDoc::MODE_SPEC, 1.0);
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr));
    ASSERT_TRUE(m_pMan->setSoundState(1, sErr));
    EXPECT_TRUE(waitUntil([&] { return m_pMan->getSoundState() == 0; }));
    EXPECT_NEAR(m_host.m_doc.m_dPlayCursor[1], 0.995, 0.011);
}

TEST_F(SoundManagerTest, RecordingSetsTheTempoBackAndNeedsARunningInput)
{
    makeTemplate();
    CSongDoc& d = m_host.m_doc;
    d.m_soundSett.m_dTempo[1] = 0.8;
    m_mic.m_result = CAudioInputSource::OPEN_NO_SUCH_DEVICE;
    QString sErr;
    EXPECT_FALSE(m_pMan->startDevices(sErr));
    EXPECT_FALSE(sErr.isEmpty());
    QSignalSpy modified(m_pMan.get(), &CSoundManager::si_docModified);
    QSignalSpy sett(m_pMan.get(), &CSoundManager::si_docSoundSettUpdate);
    QSignalSpy state(m_pMan.get(), &CSoundManager::si_soundStateUpdate);
    sErr.clear();
    EXPECT_FALSE(m_pMan->setSoundState(3, sErr));
    EXPECT_EQ(sErr.toStdString(), "Die Aufnahme kann nicht gestartet werden, weil das Sound-Eingabe-Gerät "
                                  "nicht ordnungsgemäß funktioniert.");
    EXPECT_EQ(m_pMan->getSoundState(), 0);
    EXPECT_EQ(d.m_soundSett.m_dTempo[1], 1.0);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(sett.count(), 1);
    EXPECT_EQ(state.count(), 0);

    // A running input that has delivered nothing yet has no time base.
    m_mic.m_result = CAudioInputSource::OPEN_OK;
    ASSERT_TRUE(m_pMan->startDevices(sErr));
    EXPECT_FALSE(m_pMan->setSoundState(3, sErr));
    EXPECT_TRUE(sErr.endsWith("(keine Zeitbasis)."));

    // A first block that hands over more sound than the program clock has
    // run (a backlog of the server's) puts sample 0 before clock zero: that
    // is a time base all the same, and the recording starts.
    m_mic.push(int((getTickSecs() + 1.0) * 22050), [](qint64) { return qint16(0); });
    sErr.clear();
    EXPECT_TRUE(m_pMan->setSoundState(3, sErr)) << sErr.toStdString();
    EXPECT_TRUE(sErr.isEmpty());
    EXPECT_EQ(m_pMan->getSoundState(), 3);
    m_pMan->setSoundState(0, sErr);
}

// Template mode with the record-the-area switch, 4/4: one bar (4 quarters,
// 2 s) before an area from bar 3; in free practice 2 s before; never below 0.
TEST_F(SoundManagerTest, RecordingOfTheAreaStartsWithALeadIn)
{
    makeTemplate();
    CSongDoc& d = m_host.m_doc;
    d.m_soundSett.m_bPunch = true;
    m_mic.m_result = CAudioInputSource::OPEN_NO_SUCH_DEVICE; // the lead-in is set before the input test
    QString sErr;
    const struct
    {
        int nMode;
        double dAreaStart, dCursor;
    } cases[] = {{1, 4.0, 2.0}, {1, 1.0, 0.0}, {0, 5.0, 3.0}, {0, 1.5, 0.0}};
    for (const auto& c : cases) {
        d.m_nPractMode = c.nMode;
        d.m_dAreaStart[c.nMode] = c.dAreaStart;
        d.m_dAreaEnd[c.nMode] = c.dAreaStart + 1.0;
        d.m_dPlayCursor[c.nMode] = 7.0;
        m_pMan->setSoundState(3, sErr);
        EXPECT_EQ(d.m_dPlayCursor[c.nMode], c.dCursor) << c.nMode << " " << c.dAreaStart;
    }
}

// Free practice: no output plays, the first analysis belongs to the play
// cursor, the curve and the audio continue from there and the cursor
// follows the newest sample. A one-second take wraps around.
TEST_F(SoundManagerTest, FreeRecordingTakesPitchAndAudioAndWrapsAround)
{
    CSongDoc& d = m_host.m_doc;
    m_host.setDuration(CSongDoc::MODE_FREE, 1.0);
    d.m_dPlayCursor[0] = 0.2;
    d.getRec()->setOctShift(1);
    m_host.m_config.m_dWaveInThreshold = 0.05;
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    feedUntil(
        sine440, [] { return false; }, 0.3);
    QSignalSpy samples(m_pMan.get(), &CSoundManager::si_docSongSampleUpdate);
    QSignalSpy level(m_pMan.get(), &CSoundManager::si_waveInLevelUpdate);
    ASSERT_TRUE(m_pMan->setSoundState(3, sErr)) << sErr.toStdString();
    // The take continues at its start after its end.
    bool bEnd = false, bWrapped = false;
    feedUntil(
        sine440,
        [&] {
            for (const QList<QVariant>& a : samples) {
                bWrapped = bWrapped || (bEnd && a.at(1).toInt() < 20);
                bEnd = bEnd || a.at(1).toInt() >= 95;
            }
            return bWrapped;
        },
        4.0);
    EXPECT_TRUE(bWrapped);
    EXPECT_LT(d.m_dPlayCursor[0], 0.5) << "the cursor follows the newest sample";
    feedUntil(
        sine440, [] { return false; }, 0.4);
    ASSERT_TRUE(m_pMan->setSoundState(0, sErr));
    EXPECT_EQ(m_host.m_nCalcAll, 1);
    EXPECT_EQ(m_host.m_nExTests, 1);
    ASSERT_FALSE(level.isEmpty());
    EXPECT_GT(level.last().at(0).toDouble(), 0.1);

    const CSongRecording& rec = *d.getRec();
    int nNear = 0;
    for (const CSongSample& s : rec.m_vSongSamples)
        nNear += s.m_bValid && std::fabs(s.m_fPitch - 81.0) < 0.1;
    EXPECT_GT(nNear, 90) << "the whole take holds the sung A4, an octave up";
    int nLoud = 0;
    for (float f : rec.m_pWavePool->m_vValues)
        nLoud += std::fabs(f) > 0.1f;
    EXPECT_GT(nLoud, 14000) << "and its audio";
}

// The input goes away (its sound server ended) while the program idles or
// records: a recording ends as if the singer had stopped it and keeps what
// was sung, one message says what happened, and the next recording opens
// the input anew.
TEST_F(SoundManagerTest, AnInputThatGoesAwayEndsTheRecordingAndTheNextOneOpensItAgain)
{
    CSongDoc& d = m_host.m_doc;
    const auto sungA4 = [&d] {
        int n = 0;
        for (const CSongSample& s : d.getRec()->m_vSongSamples)
            n += s.m_bValid && std::fabs(s.m_fPitch - 69.0) < 0.1;
        return n;
    };
    m_host.setDuration(CSongDoc::MODE_FREE, 4.0);
    m_host.m_config.m_dWaveInThreshold = 0.05;
    const struct
    {
        bool bRecording;
        const char* szMessage;
    } cases[] = {
        {false, "Die Sound-Eingabe ist ausgefallen. Die nächste Aufnahme versucht sie wieder zu öffnen."},
        {true, "Die Sound-Eingabe ist ausgefallen. Die Aufnahme wurde beendet; das Aufgenommene bleibt erhalten."},
    };
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bRecording ? "recording" : "idle");
        d.m_dPlayCursor[0] = 0.0;
        feedUntil(
            sine440, [] { return false; }, 0.3);
        const int nCalcAll = m_host.m_nCalcAll;
        if (c.bRecording) {
            // The next recording opens the input that went away in the case
            // before, and waits for its first block.
            const int nOpened = m_mic.m_nOpened;
            ASSERT_TRUE(m_pMan->setSoundState(3, sErr)) << sErr.toStdString();
            EXPECT_EQ(m_mic.m_nOpened, nOpened + 1);
            // On a busy machine the analysis begins late, at the newest
            // sound: the singing goes on until the take holds it.
            feedUntil(
                sine440, [&] { return sungA4() > 20; }, 3.0);
        }
        const int nSungBefore = sungA4();
        QSignalSpy lost(m_pMan.get(), &CSoundManager::si_soundLost);
        QSignalSpy modified(m_pMan.get(), &CSoundManager::si_docModified);
        m_mic.lose();
        ASSERT_TRUE(waitUntil([&] { return !lost.isEmpty(); }, HANG_LIMIT_MS)) << "nothing tells the loss";
        m_mic.lose(); // told once
        waitUntil([] { return false; }, 100);
        ASSERT_EQ(lost.count(), 1);
        EXPECT_EQ(lost[0][0].toString().toStdString(), c.szMessage);
        EXPECT_EQ(m_pMan->getSoundState(), 0);
        EXPECT_EQ(m_host.m_nCalcAll, nCalcAll + (c.bRecording ? 1 : 0)) << "the take is finished as on a stop";
        EXPECT_EQ(modified.isEmpty(), !c.bRecording) << "the take counts as a change";
        if (c.bRecording) {
            EXPECT_GT(nSungBefore, 20) << "the take has the sung A4 before the loss";
            EXPECT_GE(sungA4(), nSungBefore) << "and keeps it";
        }
    }
}

// The wave output's device stops while it plays (its server went away):
// the playing ends as by the singer, one line tells it, and the next Play
// opens the device anew and plays.
TEST_F(SoundManagerTest, AWaveOutputThatGoesAwayEndsThePlayingAndTheNextPlayOpensItAgain)
{
    m_host.setDuration(CSongDoc::MODE_FREE, 4.0);
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun);
        m_host.m_doc.m_dPlayCursor[0] = 0.0;
        const int nOpens = m_pOut->nOpens;
        ASSERT_TRUE(m_pMan->setSoundState(1, sErr)) << sErr.toStdString();
        ASSERT_TRUE(m_pMan->getOutputParams().m_bWaveOut);
        EXPECT_EQ(m_pOut->nOpens, nOpens + 1) << "each Play opens the device";
        ASSERT_TRUE(waitUntil([&] { return !m_pOut->written().empty(); }, HANG_LIMIT_MS)) << "the device is fed";
        QSignalSpy lost(m_pMan.get(), &CSoundManager::si_soundLost);
        QSignalSpy state(m_pMan.get(), &CSoundManager::si_soundStateUpdate);
        {
            QMutexLocker lock(&m_pOut->mutex);
            m_pOut->bStopped = true;
        }
        ASSERT_TRUE(waitUntil([&] { return !lost.isEmpty(); }, HANG_LIMIT_MS)) << "nothing tells the loss";
        waitUntil([] { return false; }, 100);
        ASSERT_EQ(lost.count(), 1);
        EXPECT_EQ(lost[0][0].toString().toStdString(),
                  "Die Sound-Ausgabe ist ausgefallen. Die Wiedergabe wurde beendet.");
        EXPECT_EQ(m_pMan->getSoundState(), 0);
        ASSERT_EQ(state.count(), 1);
        EXPECT_EQ(state[0][0].toInt(), 0);
        EXPECT_TRUE(waitUntil(
            [&] {
                QMutexLocker lock(&m_pOut->mutex);
                return !m_pOut->bOpen;
            },
            HANG_LIMIT_MS))
            << "the dead device is closed";
        QMutexLocker lock(&m_pOut->mutex);
        m_pOut->bStopped = false; // the server is back
    }
}

// A take whose curve the octave shift moved keeps its samples where they
// were recorded; what is recorded into it lands where the curve shows it.
TEST_F(SoundManagerTest, RecordingIntoAShiftedTakeLandsWhereTheCurveShowsIt)
{
    CSongDoc& d = m_host.m_doc;
    m_host.setDuration(CSongDoc::MODE_FREE, 1.0);
    CSongRecording& rec = *d.getRec();
    rec.changeOctShift(1);
    m_host.m_config.m_dWaveInThreshold = 0.05;
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    feedUntil(
        sine440, [] { return false; }, 0.3);
    QSignalSpy samples(m_pMan.get(), &CSoundManager::si_docSongSampleUpdate);
    ASSERT_TRUE(m_pMan->setSoundState(3, sErr)) << sErr.toStdString();
    EXPECT_TRUE(feedUntil(
        sine440, [&] { return !samples.isEmpty() && samples.last().at(1).toInt() >= 60; }, 4.0));
    ASSERT_TRUE(m_pMan->setSoundState(0, sErr));
    int nShown = 0, nOther = 0;
    for (const CSongSample& s : rec.m_vSongSamples) {
        if (!s.m_bValid)
            continue;
        const double p = rec.getShiftedPitch(s.m_fPitch);
        (std::fabs(p - 81.0) < 0.1 ? nShown : nOther) += 1;
    }
    EXPECT_GT(nShown, 40) << "the sung A4 an octave up, as the curve shows it";
    EXPECT_EQ(nOther, 0);
    rec.changeOctShift(0);
    EXPECT_NEAR(rec.getShiftedPitch(rec.m_vSongSamples[30].m_fPitch), 69.0, 0.1) << "and as sung without the shift";
}

// The record-the-area switch: nothing outside the area is written or
// cleared, and the recording stops half a second after the area's end.
// A pitch above the range moves down by octaves.
TEST_F(SoundManagerTest, AreaRecordingWritesOnlyTheAreaAndStopsAfterIt)
{
    CSongDoc& d = m_host.m_doc;
    m_host.setDuration(CSongDoc::MODE_FREE, 3.0);
    d.m_soundSett.m_bPunch = true;
    d.m_soundSett.m_dPunchPreS = 0.5;
    d.m_dAreaStart[0] = 1.0;
    d.m_dAreaEnd[0] = 1.5;
    CSongRecording& rec = *d.getRec();
    rec.setOctShift(2); // A6 (93) two octaves up is 117, above the range: folded to 105
    for (CSongSample& s : rec.m_vSongSamples)
        s.m_fPitch = 30.0f;
    m_host.m_config.m_dWaveInThreshold = 0.05;
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    auto sine1760 = [](qint64 i) {
        return qint16(std::lround(9000.0 * std::sin(2.0 * M_PI * 1760.0 * double(i) / 22050.0)));
    };
    feedUntil(
        sine1760, [] { return false; }, 0.3);
    ASSERT_TRUE(m_pMan->setSoundState(3, sErr)) << sErr.toStdString();
    EXPECT_NEAR(d.m_dPlayCursor[0], 0.5, 1e-9) << "the lead-in";
    EXPECT_TRUE(feedUntil(
        sine1760, [&] { return m_pMan->getSoundState() == 0; }, 5.0));
    int nInside = 0;
    for (int i = 0; i < 300; ++i) {
        const float f = rec.m_vSongSamples[size_t(i)].m_fPitch;
        if (i < 100 || i > 150)
            EXPECT_EQ(f, 30.0f) << i;
        else
            nInside += std::fabs(f - 105.0f) < 0.1f;
    }
    EXPECT_GT(nInside, 45);
    EXPECT_GE(d.m_dPlayCursor[0], 1.5);
    EXPECT_LT(d.m_dPlayCursor[0], 2.2) << "stops at the area's end + 0.5 s";
}

// With the accompaniment the sound runs ahead of the analysis: the places
// passed are emptied, the cursor's sample repeats the last analysed one,
// and stopping waits until the analysis has caught up.
TEST_F(SoundManagerTest, TemplateRecordingFollowsTheCursorAndRatesFinishedTones)
{
    makeTemplate();
    m_host.setDuration(CSongDoc::MODE_SPEC, 3.0);
    m_host.m_doc.updateSongSampleSpToneTable();
    m_host.m_config.m_dWaveInThreshold = 0.05;
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    feedUntil(
        sine440, [] { return false; }, 0.3);
    QSignalSpy rating(m_pMan.get(), &CSoundManager::si_spToneRatingUpdate);
    ASSERT_TRUE(startTakeWithAnalysis(sErr)) << sErr.toStdString();
    EXPECT_TRUE(feedUntil(
        sine440, [&] { return m_pMan->getSoundState() == 0; }, 6.0))
        << "recording ends at the end of the document";
    EXPECT_EQ(m_host.m_nCalcAll, 1);
    ASSERT_FALSE(m_host.m_vRated.empty());
    EXPECT_EQ(m_host.m_vRated.front(), 0) << "the first tone is rated when finished";
    ASSERT_FALSE(rating.isEmpty());
    EXPECT_EQ(rating.last().at(0).toInt(), -1);
    const CSongRecording& rec = *m_host.m_doc.getRec();
    int nNear = 0;
    std::string sOff; // the steps that are not, as ranges
    const int N = int(rec.m_vSongSamples.size());
    for (int i = 0; i < N; ++i) {
        auto near = [&](int j) {
            const CSongSample& s = rec.m_vSongSamples[size_t(j)];
            return s.m_bValid && std::fabs(s.m_fPitch - 69.0) < 0.1;
        };
        nNear += near(i);
        if (!near(i) && (i == 0 || near(i - 1)))
            sOff += " " + std::to_string(i);
        if (!near(i) && (i == N - 1 || near(i + 1)))
            sOff += "-" + std::to_string(i);
    }
    EXPECT_GT(nNear, 250) << "not near 69 of " << N << ":" << sOff;
}

TEST_F(SoundManagerTest, KeyboardsSoundHeldKeysOnTheirChannels)
{
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr));
    m_host.m_doc.m_vVoiceChannel = {0, 1};
    m_pMan->adaptSoundToMidiChannels();
    EXPECT_EQ(m_pMan->getClavChannel(0), 2);
    EXPECT_EQ(m_pMan->getClavChannel(1), 3);
    m_midi.take();
    m_pMan->clavKeyPressed(0, 60);
    m_pMan->clavKeyPressed(0, 64);
    m_pMan->clavKeyPressed(0, 200); // ignored
    EXPECT_TRUE(m_pMan->isClavKeyPressed(0, 64));
    EXPECT_FALSE(m_pMan->isAnyClavKeyPressed(1));
    // The keyboard player sends from its own thread, which may wake late on a
    // busy machine: the release is judged only once both keys have sounded.
    ASSERT_TRUE(waitUntil([&] { return hasNoteOn(60) && hasNoteOn(64); }));
    m_midi.take();
    m_pMan->clavKeyReleased(0, 60);
    ASSERT_TRUE(waitUntil([&] {
        for (const MidiMsg& m : m_midi.peek())
            if (m.size() == 3 && (m[0] & 0xF0) == 0x80 && m[1] == 60)
                return true;
        return false;
    }));
    msleep(60); // room for a wrong further message to arrive
    std::vector<MidiMsg> v = m_midi.take();
    int nOff60 = 0, nOther = 0;
    for (const MidiMsg& m : v) {
        if (m.size() == 3 && (m[0] & 0xF0) == 0x80 && m[1] == 60)
            ++nOff60;
        else if (m.size() == 3 && ((m[0] & 0xF0) == 0x80 || (m[0] & 0xF0) == 0x90))
            ++nOther;
    }
    EXPECT_EQ(nOff60, 1);
    EXPECT_EQ(nOther, 0);
    QSignalSpy reset(m_pMan.get(), &CSoundManager::si_clavReset);
    m_pMan->clavReset(-1);
    ASSERT_EQ(reset.count(), 2);
    EXPECT_EQ(reset.at(0).at(0).toInt(), 0);
    EXPECT_EQ(reset.at(1).at(0).toInt(), 1);
    EXPECT_FALSE(m_pMan->isAnyClavKeyPressed(0));
}

// Accepting the set-up without calibration sets the three latencies back
// to their defaults even after the sliders moved.
TEST_F(SoundManagerTest, SoundSetUpTakesItsValuesBack)
{
    m_host.m_config.m_nWaveOutLatMs = 300;
    m_host.m_config.m_bCalibrated = true;
    CSoundWizard* pWiz = m_pMan->prepareSoundWizard();
    ASSERT_NE(pWiz, nullptr);
    EXPECT_EQ(pWiz->getConfig().m_nWaveOutLatMs, 300);
    EXPECT_TRUE(pWiz->getCalibr().m_bWaveOutCalibr);
    CSoundWizardConfig c = pWiz->getConfig();
    c.m_nWaveOutLatMs = 500;
    c.m_nWaveInLatMs = 400;
    c.m_nMidiOutVol = 70;
    pWiz->setConfig(c);
    QSignalSpy config(m_pMan.get(), &CSoundManager::si_configSoundUpdate);
    QString sErr;
    m_pMan->unprepareSoundWizard(pWiz, true, false, sErr);
    const CConfigSound def;
    EXPECT_EQ(m_host.m_config.m_nWaveOutLatMs, def.m_nWaveOutLatMs);
    EXPECT_EQ(m_host.m_config.m_nWaveInLatMs, def.m_nWaveInLatMs);
    EXPECT_EQ(m_host.m_config.m_nMidiOutVol, 70);
    EXPECT_FALSE(m_host.m_config.m_bCalibrated);
    EXPECT_TRUE(m_host.m_config.m_bConfigured);
    EXPECT_EQ(config.count(), 1);
}

// Switching the recording's playback on while playing starts the wave
// output and restarts both outputs at the current place with new delays;
// a volume change only reaches the realtime copy.
TEST_F(SoundManagerTest, SettingsChangedWhilePlayingRestartOnlyWhenTheOutputsChange)
{
    makeTemplate();
    CSongDoc& d = m_host.m_doc;
    d.getRec()->m_vSongSamples[10].m_bValid = true;
    d.m_soundSett.m_bRecSound[1] = false;
    m_host.m_config.m_nWaveOutLatMs = 220;
    m_host.m_config.m_nMidiOutLatMs = 10;
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr));
    ASSERT_TRUE(m_pMan->setSoundState(1, sErr));
    EXPECT_FALSE(m_pMan->getOutputParams().m_bWaveOut);
    passClock(0.3);
    const double dStartTick = m_pMan->getOutputParams().m_dStartTick;
    m_host.m_config.m_nWaveOutVol = 50;
    m_pMan->adaptSoundToConfigAndSoundSettAndArea();
    EXPECT_EQ(m_pMan->getOutputParams().m_dStartTick, dStartTick) << "no restart for a volume";

    d.m_soundSett.m_bRecSound[1] = true;
    m_pMan->adaptSoundToConfigAndSoundSettAndArea();
    const CSoundOutputParams& p = m_pMan->getOutputParams();
    EXPECT_TRUE(p.m_bWaveOut && p.m_bMidiOut);
    EXPECT_NEAR(p.m_dMidiOutDelay, 0.21, 1e-9);
    EXPECT_NEAR(p.m_dStartPos, 0.3, 0.1) << "goes on where it was";
    EXPECT_TRUE(waitUntil([&] { return m_pOut->nOpens > 0; }));
    m_pMan->setSoundState(0, sErr);
}

// A course exercise not sung yet: playing stops at the end of the first tone.
TEST_F(SoundManagerTest, UnsungCourseExercisePlaysOnlyItsFirstTone)
{
    makeTemplate();
    m_host.m_behav.m_bStartToneOnly = true;
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr));
    QSignalSpy cursor(m_pMan.get(), &CSoundManager::si_playCursorUpdate);
    ASSERT_TRUE(m_pMan->setSoundState(1, sErr));
    EXPECT_TRUE(waitUntil([&] { return m_pMan->getSoundState() == 0; }));
    // It stops at the first position at or past the tone's end, which the
    // cursor keeps; how far past depends on when the player thread woke.
    ASSERT_GE(cursor.count(), 2);
    EXPECT_LT(cursor.at(cursor.count() - 2).at(0).toDouble(), 2.0);
    EXPECT_GE(cursor.last().at(0).toDouble(), 2.0);
    EXPECT_EQ(m_host.m_doc.m_dPlayCursor[1], cursor.last().at(0).toDouble());
}

// A receiver of the state that changes it as it hears it (the staff head's
// box, which the sound disables, applies its typed time and so stops the
// sound): every receiver, also one connected after it, hears the state that
// holds last. Each row asks for a state, and the first receiver answers the
// state it hears with another.
TEST_F(SoundManagerTest, EveryReceiverHearsTheStateThatHoldsAlsoWhenAReceiverChangesIt)
{
    makeTemplate();
    QString sErr;
    ASSERT_TRUE(m_pMan->startDevices(sErr)) << sErr.toStdString();
    feedUntil(
        sine440, [] { return false; }, 0.3);
    struct Row
    {
        const char* szWhat;
        int nBefore, nAsked, nAnswer;
    };
    const Row rows[] = {
        {"play, stopped by the receiver", 0, 1, 0},
        {"record, stopped by the receiver", 0, 3, 0},
        {"a recording stopped, and the receiver plays", 3, 0, 1},
        {"play, and the receiver records instead", 0, 1, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        ASSERT_TRUE(m_pMan->setSoundState(r.nBefore, sErr)) << sErr.toStdString();
        bool bAnswered = false;
        std::string sHeard; // by the receiver connected after the one that answers
        const QMetaObject::Connection first =
            QObject::connect(m_pMan.get(), &CSoundManager::si_soundStateUpdate, [&](int n) {
                if (n != r.nAsked || bAnswered)
                    return;
                bAnswered = true;
                QString sAnswerErr;
                EXPECT_TRUE(m_pMan->setSoundState(r.nAnswer, sAnswerErr)) << sAnswerErr.toStdString();
            });
        const QMetaObject::Connection after = QObject::connect(m_pMan.get(), &CSoundManager::si_soundStateUpdate,
                                                               [&](int n) { sHeard += std::to_string(n) + " "; });
        EXPECT_TRUE(m_pMan->setSoundState(r.nAsked, sErr)) << sErr.toStdString();
        QObject::disconnect(first);
        QObject::disconnect(after);
        EXPECT_TRUE(bAnswered);
        EXPECT_EQ(m_pMan->getSoundState(), r.nAnswer);
        EXPECT_EQ(sHeard.substr(sHeard.size() < 2 ? 0 : sHeard.size() - 2), std::to_string(r.nAnswer) + " ")
            << "the later receiver heard, in this order: " << sHeard;
    }
    m_pMan->setSoundState(0, sErr);
}
