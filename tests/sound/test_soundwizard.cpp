// CSoundWizard, the engine of the sound set-up, on stand-in devices: a
// recording MIDI sink, a fake wave-output device that drains in real time
// and a scripted microphone. Timing is checked with tolerant bounds only.
#include "Archive.h"
#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "GuiTestSeams.h"
#include "SoundWizard.h"
#include "SteppedClock.h"
#include "WaitTools.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

namespace {

struct CTimedMsg
{
    double m_dTick;
    std::vector<unsigned char> m_vMsg;
};

// Every MIDI message with the clock time it was sent.
class CTimedMidiSink
{
public:
    static bool sinkFunc(void* pUser, const std::vector<unsigned char>& v)
    {
        CTimedMidiSink* p = static_cast<CTimedMidiSink*>(pUser);
        std::lock_guard<std::mutex> lock(p->m_mutex);
        p->m_vMsgs.push_back({getTickSecs(), v});
        return true;
    }
    std::vector<CTimedMsg> msgs()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vMsgs;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vMsgs.clear();
    }
    // Note-ons (velocity > 0) on channel 0, in order.
    std::vector<CTimedMsg> noteOns()
    {
        std::vector<CTimedMsg> v;
        for (const CTimedMsg& m : msgs())
            if (m.m_vMsg.size() == 3 && m.m_vMsg[0] == 0x90 && m.m_vMsg[2] > 0)
                v.push_back(m);
        return v;
    }

private:
    std::mutex m_mutex;
    std::vector<CTimedMsg> m_vMsgs;
};

bool writePool(const QString& sFile, int nRate, int nSize, int nStoredCount = -1)
{
    QFile f(sFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&f);
    CArchive ar(&s, true, true);
    CWavePool pool(nSize);
    pool.setRate(nRate);
    if (nStoredCount < 0) {
        pool.serialize(ar);
        return true;
    }
    // A damaged record: a sample count far beyond the bytes that follow.
    serInt32O(ar, nRate);
    serInt32O(ar, nStoredCount);
    for (int i = 0; i < nSize; ++i)
        serSHORTO(ar, 0);
    return true;
}

QString calibrFile()
{
    return QString(SORVANTA_MODULE_DIR) + "/sounds/SoundWizardWaveOutCalibr22050.bin";
}

class SoundWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pOut = std::make_shared<CFakeSinkState>();
        m_pOut->bRealTime = true;
        m_seams.inputFactory = m_mic.makeFactory();
        m_seams.outputFactory = makeFakeSinkFactory(m_pOut);
        m_seams.pMidiSinkUser = &m_midi;
        m_seams.fnMidiSink = &CTimedMidiSink::sinkFunc;
        m_pWiz.reset(new CSoundWizard(&m_seams));
    }
    void TearDown() override { m_pWiz.reset(); }

    // The output has looked at the device at clock time dNow or later and
    // filled it again to less than two periods of 10 ms.
    bool deviceRefilled(double dNow)
    {
        QMutexLocker lock(&m_pOut->mutex);
        const qint64 nTwoPeriods = 2 * 2 * m_pOut->nChannels * qint64(m_pOut->nRate / 100);
        return m_pOut->dLastSeenTick >= dNow && m_pOut->nBufferBytes - m_pOut->nQueuedBytes < nTwoPeriods;
    }

    // A second of silence, so the input has a time base.
    void feedSilence(int nFrames = 22050)
    {
        m_mic.push(nFrames, [](qint64) { return 0; });
    }

    CFakeInputDevice m_mic;
    std::shared_ptr<CFakeSinkState> m_pOut;
    CTimedMidiSink m_midi;
    CSoundDeviceSeams m_seams;
    std::unique_ptr<CSoundWizard> m_pWiz;
};

} // namespace

TEST_F(SoundWizardTest, StartsTheDefaultInputMonoAt22050AndRelaysItsLevel)
{
    EXPECT_EQ(m_mic.m_nOpened, 1);
    EXPECT_EQ(m_mic.m_sDevice, QString());
    EXPECT_EQ(m_mic.m_nChannels, 1);
    EXPECT_EQ(m_mic.m_nRate, 22050);
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);

    QSignalSpy level(m_pWiz.get(), &CSoundWizard::si_waveInLevel);
    for (int i = 0; i < 10 && level.isEmpty(); ++i) {
        m_mic.push(2205, [](qint64 i) { return (i / 20) % 2 ? 8000 : -8000; });
        pump(30);
    }
    ASSERT_TRUE(waitUntil([&] { return level.count() > 0; }));
    EXPECT_GT(level.last().at(0).toDouble(), 0.2);

    int nMin = 0, nMax = 0;
    CSoundWizard::getReasLatMsArea(nMin, nMax);
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 700);
    CSoundWizard::getReasWaveInAmplifArea(nMin, nMax);
    EXPECT_EQ(nMin, 5);
    EXPECT_EQ(nMax, 100);
}

// Which calibrations a changed setting invalidates; the input restarts only
// when the input changed.
TEST_F(SoundWizardTest, ChangedDevicesClearTheirCalibrations)
{
    struct Case
    {
        const char* sName;
        std::function<void(CSoundWizardConfig&)> change;
        bool bMidi, bWaveOut, bWaveIn, bRestart;
    };
    const Case cases[] = {
        {"MIDI device", [](CSoundWizardConfig& c) { c.m_sMidiOutDev = "x"; }, false, true, true, false},
        {"wave device", [](CSoundWizardConfig& c) { c.m_sWaveOutDev = "x"; }, true, false, true, false},
        {"wave buffer", [](CSoundWizardConfig& c) { c.m_nWaveOutBufLatMs = 300; }, true, false, true, false},
        {"synthesis rate", [](CSoundWizardConfig& c) { c.m_dSynthRate = 60.0; }, true, false, true, false},
        {"phase smoothing", [](CSoundWizardConfig& c) { c.m_nSynthPhaseSmooth = 2; }, true, false, true, false},
        {"input device", [](CSoundWizardConfig& c) { c.m_sWaveInDev = "y"; }, true, true, false, true},
        {"input buffer", [](CSoundWizardConfig& c) { c.m_nWaveInBufLatMs = 100; }, true, true, false, true},
        {"volumes and latencies",
         [](CSoundWizardConfig& c) {
             c.m_nMidiOutVol = 50;
             c.m_nWaveOutVol = 40;
             c.m_dWaveInAmplif = 5.0;
             c.m_nMidiOutLatMs = 20;
             c.m_nWaveOutLatMs = 30;
             c.m_nWaveInLatMs = 40;
         },
         true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sName);
        m_pWiz->setConfig(CSoundWizardConfig());
        m_pWiz->setCalibrAllTrue();
        const int nOpened = m_mic.m_nOpened;
        QSignalSpy config(m_pWiz.get(), &CSoundWizard::si_configChanged);
        QSignalSpy calibr(m_pWiz.get(), &CSoundWizard::si_calibrChanged);
        CSoundWizardConfig cfg = m_pWiz->getConfig();
        c.change(cfg);
        m_pWiz->setConfig(cfg);
        const CSoundWizardCalibr k = m_pWiz->getCalibr();
        EXPECT_EQ(k.m_bMidiOutCalibr, c.bMidi);
        EXPECT_EQ(k.m_bWaveOutCalibr, c.bWaveOut);
        EXPECT_EQ(k.m_bWaveInCalibr, c.bWaveIn);
        EXPECT_FALSE(k.m_bWaveInCalibrRec); // setAllTrue leaves the recording to be made
        EXPECT_EQ(config.count(), 1);
        EXPECT_EQ(calibr.count(), c.bMidi && c.bWaveOut && c.bWaveIn ? 0 : 1);
        EXPECT_EQ(m_mic.m_nOpened - nOpened, c.bRestart ? 1 : 0);
    }
}

TEST_F(SoundWizardTest, MidiTestPlaysTheScaleAndTheChordAndEndsByItself)
{
    QSignalSpy started(m_pWiz.get(), &CSoundWizard::si_actionStarted);
    QSignalSpy stopped(m_pWiz.get(), &CSoundWizard::si_actionStopped);
    ASSERT_TRUE(m_pWiz->startMidiOutTest()) << m_pWiz->getLastError().toStdString();
    EXPECT_EQ(m_pWiz->getCurrAction(), 0);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toInt(), 0);
    // 1.375 whole notes at 200 quarters a minute: 1.65 s.
    ASSERT_TRUE(waitUntil([&] { return stopped.count() > 0; }));
    EXPECT_EQ(stopped.at(0).at(0).toInt(), 0);
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
    std::vector<int> keys;
    for (const CTimedMsg& m : m_midi.noteOns())
        keys.push_back(m.m_vMsg[1]);
    EXPECT_EQ(keys, (std::vector<int>{60, 62, 64, 65, 67, 69, 71, 60, 64, 67, 72}));
}

TEST_F(SoundWizardTest, WaveTestPlaysTheSoundOnceThroughTheOutput)
{
    CWavePool tone(22050);
    tone.setRate(22050);
    tone.addSignal(std::sin, 440.0, 0.5, 0.0, 0, 0, 0, 0, 0, 0);
    // The synthesis follows the program clock and skips what it had no time
    // for. Here the clock takes its next 10 ms step only once the output
    // has taken the last one and the device buffer is full again (or the
    // whole tone is out, or the output closed), so a busy machine slows the
    // test down instead of cutting the sound.
    CSteppedClock clock{getTickSecs()};
    clock.setSettled([this, &clock] {
        QMutexLocker lock(&m_pOut->mutex);
        if (!m_pOut->bOpen || m_pOut->vWritten.size() >= 22050)
            return true;
        const qint64 nPeriod = qint64(2 * m_pOut->nRate / 100) * m_pOut->nChannels;
        return m_pOut->dLastSeenTick >= clock.now() && m_pOut->nQueuedBytes >= m_pOut->nBufferBytes - 2 * nPeriod;
    });
    const double t0 = getTickSecs();
    QSignalSpy stopped(m_pWiz.get(), &CSoundWizard::si_actionStopped);
    ASSERT_TRUE(m_pWiz->startWaveOutTest(false, &tone, nullptr)) << m_pWiz->getLastError().toStdString();
    EXPECT_EQ(m_pWiz->getCurrAction(), 1);
    EXPECT_EQ(m_pOut->nRate, 22050);
    EXPECT_EQ(m_pOut->nChannels, 1);
    ASSERT_TRUE(waitUntil([&] { return stopped.count() > 0; }));
    EXPECT_EQ(stopped.at(0).at(0).toInt(), 1);
    // The sound follows the clock: it ends no earlier than its length.
    EXPECT_GE(getTickSecs() - t0, 1.0 - 0.02);
    pump(100);
    EXPECT_EQ(stopped.count(), 1);
    // At its level (volume 100 %). The synthesis follows the clock too and
    // skips what a loaded machine gives it no time for: the sound is long
    // enough that plenty of it is heard even then (fully heard: ~19000
    // samples above the mark; silence or a wrong volume: none).
    int nLoud = 0;
    for (qint16 s : m_pOut->written())
        nLoud += std::abs(s) > 3000;
    EXPECT_GT(nLoud, 400);
    clock.setSettled(nullptr);
}

TEST_F(SoundWizardTest, FailingWaveOutputLeavesItsText)
{
    m_pOut->openResult = CAudioOutputSink::OPEN_NO_SUCH_DEVICE;
    CWavePool tone(1000);
    tone.setRate(22050);
    EXPECT_FALSE(m_pWiz->startWaveOutTest(false, &tone, nullptr));
    EXPECT_FALSE(m_pWiz->getLastError().isEmpty());
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
}

// The program clock moves only when the test moves it, in steps of 1/16 s,
// and each step waits for the notice of the beat heard then (without a MIDI
// latency, that of the step): a busy machine runs the player thread late
// but never changes what it reports.
TEST_F(SoundWizardTest, MidiCalibrationLoopsAndBallPositionsFollowTheBeats)
{
    CFakeClock clock(1000.0);
    CSoundWizardConfig c = m_pWiz->getConfig();
    c.m_nMidiOutLatMs = 0;
    m_pWiz->setConfig(c);
    QSignalSpy note(m_pWiz.get(), &CSoundWizard::si_midiOutCalibrNote);
    QSignalSpy calibr(m_pWiz.get(), &CSoundWizard::si_calibrChanged);
    ASSERT_TRUE(m_pWiz->startMidiOutCalibr());
    EXPECT_TRUE(m_pWiz->getCalibr().m_bMidiOutCalibr);
    EXPECT_EQ(calibr.count(), 1);
    const auto lastBeat = [&] { return note.isEmpty() ? -1.0 : note.last().at(0).toDouble(); };
    for (int i = 1; i <= 31; ++i) {
        clock.advance(0.0625);
        const double dBeat = 0.0625 * i;
        ASSERT_TRUE(waitUntil([&] { return lastBeat() >= dBeat - 1e-9; })) << "step " << i << ": " << lastBeat();
    }
    for (const QList<QVariant>& a : note) {
        EXPECT_GE(a.at(0).toDouble(), 0.0);
        EXPECT_LT(a.at(0).toDouble(), 4.0);
    }
    // One beat a second.
    EXPECT_NEAR(lastBeat(), 1.9375, 1e-9);

    // A new latency goes on at the same place of the loop. The third beat's
    // note shows that the player took a step at its time; that step's
    // notice is due 20 ms later.
    const double dBefore = lastBeat();
    c.m_nMidiOutLatMs = 20;
    m_pWiz->setConfig(c);
    const int nAt = note.count();
    clock.advance(0.0625);
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<CTimedMsg> ons = m_midi.noteOns();
        return !ons.empty() && ons.back().m_dTick >= clock.now() - 1e-9;
    }));
    clock.advance(0.0625);
    ASSERT_TRUE(waitUntil([&] { return note.count() > nAt; }));
    EXPECT_NEAR(note.at(nAt).at(0).toDouble(), dBefore, 0.25);

    m_pWiz->stop();
    EXPECT_EQ(note.last().at(0).toDouble(), -1.0);
    std::vector<int> keys;
    for (const CTimedMsg& m : m_midi.noteOns())
        keys.push_back(m.m_vMsg[1]);
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], 60);
    EXPECT_EQ(keys[1], 62);
}

TEST_F(SoundWizardTest, WaveCalibrationRefusesMissingDamagedAndWrongFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sTrunc = dir.filePath("trunc.bin"), sShort = dir.filePath("short.bin"),
                  sRate = dir.filePath("rate.bin"), sMissing = dir.filePath("missing.bin");
    ASSERT_TRUE(writePool(sTrunc, 22050, 100, 2000000000));
    ASSERT_TRUE(writePool(sShort, 22050, 22050));
    ASSERT_TRUE(writePool(sRate, 44100, 4 * 44100));
    struct Case
    {
        QString sFile;
        QString sErr;
    } cases[] = {
        {"", "Fehler: Es wurde keine Sound-Datei angegeben."},
        {sMissing, "Fehler: Kann Sound-Datei '" + sMissing + "' nicht laden."},
        {sTrunc, "Fehler: Kann Sound-Datei '" + sTrunc + "' nicht laden."},
        {sShort, "Fehler: Kann Sound-Datei '" + sShort + "' nicht laden."},
        {sRate, "Fehler: Die Sound-Datei '" + sRate + "' besitzt eine falsche Sample-Rate."},
    };
    for (const Case& c : cases) {
        m_pWiz->setWaveOutCalibrPoolFile(c.sFile);
        EXPECT_FALSE(m_pWiz->startWaveOutCalibr());
        EXPECT_EQ(m_pWiz->getLastError(), c.sErr);
        EXPECT_EQ(m_pWiz->getCurrAction(), -1);
        EXPECT_FALSE(m_pWiz->getCalibr().m_bWaveOutCalibr);
    }
}

// With a wave latency of 220 ms and a MIDI latency of 10 ms the MIDI phrase
// goes out 0.21 s late, fading in; the file sounds at once. The program clock
// moves only when the test moves it, so the delay is checked exactly however
// late a busy machine runs the player thread.
TEST_F(SoundWizardTest, WaveCalibrationDelaysTheFasterPathAndFadesIn)
{
    CFakeClock clock(1000.0);
    CSoundWizardConfig c;
    c.m_nWaveOutLatMs = 220;
    c.m_nMidiOutLatMs = 10;
    m_pWiz->setConfig(c);
    m_pWiz->setWaveOutCalibrPoolFile(calibrFile());
    ASSERT_TRUE(m_pWiz->startWaveOutCalibr()) << m_pWiz->getLastError().toStdString();
    EXPECT_EQ(m_pWiz->getCurrAction(), 3);
    EXPECT_TRUE(m_pWiz->getCalibr().m_bWaveOutCalibr);
    pump(50);
    EXPECT_TRUE(m_midi.noteOns().empty());
    clock.set(1000.2);
    pump(50);
    EXPECT_TRUE(m_midi.noteOns().empty()) << "the MIDI phrase comes before its delay";
    clock.set(1000.21);
    ASSERT_TRUE(waitUntil([&] { return !m_midi.noteOns().empty(); }));
    const std::vector<CTimedMsg> ons = m_midi.noteOns();
    EXPECT_EQ(ons[0].m_vMsg[1], 60);
    EXPECT_DOUBLE_EQ(ons[0].m_dTick, 1000.21);
    // A second and a half more, in steps of 50 ms. Each step waits until the
    // output has taken the new time and the synthesiser has filled the
    // device again: a fixed pause let a busy machine fall steps behind, and
    // the late steps, those after the fade, never sounded.
    for (int i = 0; i < 32; ++i) {
        clock.advance(0.05);
        ASSERT_TRUE(waitUntil([&] { return deviceRefilled(clock.now()); })) << "step " << i;
    }
    // Expression (controller 11) on channel 0 of each beat's state rises
    // from 0 within a second.
    std::vector<int> expr;
    for (const CTimedMsg& m : m_midi.msgs())
        if (m.m_dTick >= ons[0].m_dTick && m.m_vMsg.size() == 3 && m.m_vMsg[0] == 0xB0 && m.m_vMsg[1] == 11)
            expr.push_back(m.m_vMsg[2]);
    ASSERT_GE(expr.size(), 2u);
    EXPECT_LT(expr.front(), 20);
    EXPECT_GT(expr.back(), 60);
    m_pWiz->stop();
    int nLoud = 0;
    for (qint16 s : m_pOut->written())
        nLoud += std::abs(s) > 2000;
    EXPECT_GT(nLoud, 500);
}

TEST_F(SoundWizardTest, InputRecordingStoresTenSecondsOfTheMicrophoneThenSyncPlaysIt)
{
    EXPECT_FALSE(m_pWiz->startWaveInCalibrSync());
    EXPECT_EQ(m_pWiz->getLastError(), "Fehler: Es muss zunächst eine Aufnahme angefertigt werden.");

    feedSilence();
    QSignalSpy progr(m_pWiz.get(), &CSoundWizard::si_waveInCalibrRecProgr);
    QSignalSpy stopped(m_pWiz.get(), &CSoundWizard::si_actionStopped);
    QSignalSpy note(m_pWiz.get(), &CSoundWizard::si_waveInCalibrRecNote);
    ASSERT_TRUE(m_pWiz->startWaveInCalibrRec()) << m_pWiz->getLastError().toStdString();
    EXPECT_EQ(m_pWiz->getCurrAction(), 4);
    ASSERT_EQ(progr.count(), 1);
    EXPECT_EQ(progr.at(0).at(0).toInt(), 0);
    // The microphone delivers a counting pattern four times faster than real time.
    auto pattern = [](qint64 i) { return int(i % 1000) * 10; };
    QElapsedTimer t;
    t.start();
    while (stopped.isEmpty() && t.elapsed() < HANG_LIMIT_MS) {
        m_mic.push(441 * 4, pattern);
        QCoreApplication::processEvents();
        msleep(20);
    }
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_EQ(stopped.at(0).at(0).toInt(), 4);
    EXPECT_EQ(note.last().at(0).toDouble(), -1.0);
    const CSoundWizardCalibr k = m_pWiz->getCalibr();
    EXPECT_TRUE(k.m_bWaveInCalibrRec);
    const CWavePool& rec = m_pWiz->getWaveInCalibrRec();
    ASSERT_EQ(rec.getSize(), 220500);
    // Contiguous input: each sample continues the pattern of the one before.
    int nBreaks = 0;
    for (int j = 1; j < rec.getSize(); ++j) {
        const int a = std::lround(rec.m_vValues[size_t(j - 1)] * 32767.0 / 10.0);
        const int b = std::lround(rec.m_vValues[size_t(j)] * 32767.0 / 10.0);
        nBreaks += b != (a + 1) % 1000;
    }
    EXPECT_EQ(nBreaks, 0);
    for (const QList<QVariant>& a : progr) {
        EXPECT_GE(a.at(0).toInt(), 0);
        EXPECT_LE(a.at(0).toInt(), 100);
        EXPECT_EQ(a.at(0).toInt() % 10, 0);
    }

    ASSERT_TRUE(m_pWiz->startWaveInCalibrSync()) << m_pWiz->getLastError().toStdString();
    EXPECT_EQ(m_pWiz->getCurrAction(), 5);
    EXPECT_TRUE(m_pWiz->getCalibr().m_bWaveInCalibr);
    pump(300);
    m_pWiz->stop();
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
}

// A recording that heard nothing (a muted or dead microphone) gives nothing
// to synchronise: the input calibration refuses it with a reason and does not
// mark the input latency as calibrated.
TEST_F(SoundWizardTest, SilentRecordingIsRefusedByTheInputCalibration)
{
    feedSilence();
    QSignalSpy stopped(m_pWiz.get(), &CSoundWizard::si_actionStopped);
    ASSERT_TRUE(m_pWiz->startWaveInCalibrRec()) << m_pWiz->getLastError().toStdString();
    QElapsedTimer t;
    t.start();
    while (stopped.isEmpty() && t.elapsed() < HANG_LIMIT_MS) {
        m_mic.push(441 * 4, [](qint64 i) { return int(i % 2); }); // a step of rounding noise at most
        QCoreApplication::processEvents();
        msleep(20);
    }
    ASSERT_EQ(stopped.count(), 1);
    ASSERT_TRUE(m_pWiz->getCalibr().m_bWaveInCalibrRec);
    EXPECT_FALSE(m_pWiz->startWaveInCalibrSync());
    EXPECT_EQ(m_pWiz->getLastError(), "Fehler: Die Aufnahme ist stumm, das Mikrofon hat nichts gehört. Prüfen Sie "
                                      "Mikrofon und Eingangslautstärke, und wiederholen Sie die Aufnahme.");
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
    EXPECT_FALSE(m_pWiz->getCalibr().m_bWaveInCalibr);
}

// A new recording that fails to start takes the old one with it: no
// complete take is left behind whose flag would let the input calibration
// replay it (or the silence its start already left in its place). Here the
// input's clock stamps lie ahead of the program clock, so the new take
// would begin before the input's first sample.
TEST_F(SoundWizardTest, FailedRecordingStartLeavesNoTakeToCalibrateAgainst)
{
    feedSilence();
    QSignalSpy stopped(m_pWiz.get(), &CSoundWizard::si_actionStopped);
    ASSERT_TRUE(m_pWiz->startWaveInCalibrRec()) << m_pWiz->getLastError().toStdString();
    QElapsedTimer t;
    t.start();
    while (stopped.isEmpty() && t.elapsed() < HANG_LIMIT_MS) {
        m_mic.push(441 * 4, [](qint64 i) { return int(i % 1000) * 10; });
        QCoreApplication::processEvents();
        msleep(20);
    }
    ASSERT_EQ(stopped.count(), 1);
    ASSERT_TRUE(m_pWiz->getCalibr().m_bWaveInCalibrRec);
    const CWavePool& rec = m_pWiz->getWaveInCalibrRec();
    ASSERT_FALSE(std::all_of(rec.m_vValues.begin(), rec.m_vValues.end(), [](float f) { return f == 0.0f; }));

    QSignalSpy calibr(m_pWiz.get(), &CSoundWizard::si_calibrChanged);
    {
        CFakeClock clock(1.0e6);
        feedSilence(); // dated by the clock's present
        clock.set(1.0e6 - 100.0);
        EXPECT_FALSE(m_pWiz->startWaveInCalibrRec());
    }
    EXPECT_EQ(m_pWiz->getLastError(), "Fehler: Sound-Eingabe läuft noch nicht lange genug.");
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
    EXPECT_FALSE(m_pWiz->getCalibr().m_bWaveInCalibrRec);
    EXPECT_GE(calibr.count(), 1);
    EXPECT_TRUE(std::all_of(rec.m_vValues.begin(), rec.m_vValues.end(), [](float f) { return f == 0.0f; }));

    EXPECT_FALSE(m_pWiz->startWaveInCalibrSync());
    EXPECT_EQ(m_pWiz->getLastError(), "Fehler: Es muss zunächst eine Aufnahme angefertigt werden.");
    EXPECT_FALSE(m_pWiz->getCalibr().m_bWaveInCalibr);
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
}

TEST_F(SoundWizardTest, InputRecordingNeedsEqualRatesAndARunningInput)
{
    CSoundWizardConfig c;
    c.m_nWaveInRate = 44100;
    m_pWiz->setConfig(c);
    EXPECT_FALSE(m_pWiz->startWaveInCalibrRec());
    EXPECT_EQ(m_pWiz->getLastError(), "Fehler: Sample-Rate von Wave-Eingabe und Wave-Ausgabe sind unterschiedlich.");
    m_pWiz->setConfig(CSoundWizardConfig());
    // No block yet: no time base.
    EXPECT_FALSE(m_pWiz->startWaveInCalibrRec());
    EXPECT_EQ(m_pWiz->getLastError(), "Fehler: Sound-Eingabe läuft noch nicht lange genug.");

    m_mic.m_result = CAudioInputSource::OPEN_NO_SUCH_DEVICE;
    QSignalSpy level(m_pWiz.get(), &CSoundWizard::si_waveInLevel);
    c = CSoundWizardConfig();
    c.m_sWaveInDev = "gone";
    m_pWiz->setConfig(c);
    ASSERT_EQ(level.count(), 1);
    EXPECT_EQ(level.at(0).at(0).toDouble(), 0.0);
    EXPECT_FALSE(m_pWiz->startWaveInCalibrRec());
    EXPECT_FALSE(m_pWiz->getLastError().isEmpty());
}

// The input goes away (its server ended, a headset unplugged) and comes
// back, or is missing from the start: the level falls to nothing, the
// wizard says that the input is down and opens it again by itself, once a
// second, until a device is there; the level then moves again.
TEST_F(SoundWizardTest, InputThatGoesAwayIsOpenedAgainOnceADeviceIsBack)
{
    // What the wizard said last: whether the input is down, and its level.
    int nDownSaid = 0;
    bool bDownSaid = false;
    double dLevel = -1.0;
    auto watch = [&] {
        QObject::connect(m_pWiz.get(), &CSoundWizard::si_waveInDownChanged, [&](bool b) {
            ++nDownSaid;
            bDownSaid = b;
        });
        QObject::connect(m_pWiz.get(), &CSoundWizard::si_waveInLevel, [&](double d, double) { dLevel = d; });
    };
    auto levelMoves = [&] {
        dLevel = -1.0;
        return waitUntil([&] {
            m_mic.push(2205, [](qint64 i) { return (i / 20) % 2 ? 8000 : -8000; });
            pump(30);
            return dLevel > 0.2;
        });
    };
    watch();
    ASSERT_TRUE(levelMoves());
    EXPECT_FALSE(m_pWiz->isWaveInDown());

    struct
    {
        const char* szWhen;
        bool bGoneAtStart; // missing when the wizard starts, rather than lost while it runs
    } cases[] = {{"lost while it runs", false}, {"missing at the start", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhen);
        nDownSaid = 0;
        m_mic.m_result = CAudioInputSource::OPEN_FAILED;
        if (c.bGoneAtStart) {
            m_pWiz.reset(new CSoundWizard(&m_seams));
            watch();
            EXPECT_TRUE(m_pWiz->isWaveInDown());
        } else {
            m_mic.lose();
            ASSERT_TRUE(waitUntil([&] { return nDownSaid > 0; })) << "nothing tells that the input went away";
            EXPECT_TRUE(bDownSaid);
            EXPECT_TRUE(m_pWiz->isWaveInDown());
            EXPECT_EQ(dLevel, 0.0) << "the level falls to nothing";
            EXPECT_FALSE(m_pWiz->startWaveInCalibrRec());
            EXPECT_EQ(m_pWiz->getLastError(), "Fehler: Die Sound-Eingabe ist ausgefallen.");
        }
        // Tried again while the device stays away: still down, said once.
        const int nOpened = m_mic.m_nOpened;
        EXPECT_TRUE(waitUntil([&] { return m_mic.m_nOpened > nOpened; })) << "the input is not tried again";
        EXPECT_TRUE(m_pWiz->isWaveInDown());
        EXPECT_LE(nDownSaid, 1);
        // The device is back: the next try opens it.
        m_mic.m_result = CAudioInputSource::OPEN_OK;
        EXPECT_TRUE(waitUntil([&] { return !m_pWiz->isWaveInDown(); })) << "the input does not come back";
        EXPECT_FALSE(bDownSaid) << "the wizard does not say that the input runs again";
        EXPECT_TRUE(levelMoves()) << "the level does not move again";
    }
}

// The generated calibration sound: four strikes on the beats of the loop.
TEST(SoundWizardData, CalibrationSoundStrikesOnTheFourBeats)
{
    QFile f(calibrFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDataStream s(&f);
    CArchive ar(&s, false, true);
    CWavePool pool(0);
    pool.serialize(ar);
    ASSERT_EQ(s.status(), QDataStream::Ok);
    EXPECT_EQ(pool.getRate(), 22050);
    ASSERT_GE(pool.getSize(), 88200);
    // RMS in 20 ms windows; each beat's onset is where the level jumps.
    const int w = 441;
    std::vector<double> rms;
    for (int i = 0; i + w <= 88200; i += w)
        rms.push_back(pool.getRMS(i, i + w - 1));
    for (int nBeat = 0; nBeat < 4; ++nBeat) {
        const int b = nBeat * 50; // 50 windows a second
        double dBefore = 1e9;
        for (int k = b - 5; k < b - 1; ++k)
            dBefore = std::min(dBefore, rms[size_t((k + 200) % 200)]);
        double dAfter = 0.0;
        for (int k = b; k < b + 3; ++k)
            dAfter = std::max(dAfter, rms[size_t(k)]);
        EXPECT_GT(dAfter, 3.0 * dBefore) << "beat " << nBeat;
        EXPECT_GT(dAfter, 0.05) << "beat " << nBeat;
    }
}

// The generated test melody: one record, mono 22050 Hz, a few seconds of
// sound at a comfortable level that never clips.
TEST(SoundWizardData, TestMelodyIsAStoredPoolOfSound)
{
    QFile f(QString(SORVANTA_MODULE_DIR) + "/sounds/forelle22050.bin");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDataStream s(&f);
    CArchive ar(&s, false, true);
    CWavePool pool(0);
    pool.serialize(ar);
    ASSERT_EQ(s.status(), QDataStream::Ok);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(pool.getRate(), 22050);
    EXPECT_GT(pool.getSize(), 5 * 22050);
    float fMax = 0.0f;
    for (float x : pool.m_vValues)
        fMax = std::max(fMax, std::fabs(x));
    EXPECT_GT(fMax, 0.3f);
    EXPECT_LT(fMax, 0.9f);
    EXPECT_GT(pool.getRMS(), 0.05);
}
