// Microphone capture against a scripted device and a test clock: format and
// sizes, windows by absolute position, level scaling and clipping, the level
// signal (sent without the lock held), stereo, the whole recording in
// chunks and every opening failure.
#include "AudioDeviceFilter.h"
#include "AudioPlugin.h"
#include "ErrorDetail.h"
#include "FakeAudioSource.h"
#include "HangLimit.h"
#include "PluginLib.h"
#include "SoundCapture.h"
#include "WavePool.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>

namespace {

const int RATE = 22050;

class SoundCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakeNow() = 1000.0;
        m_capture.setSourceFactory(m_dev.makeFactory());
        m_capture.setClock(&fakeClock);
    }
    bool start(bool bStereo = false, bool bKeepAll = false, double dLevelSecs = 0.0)
    {
        return m_capture.startCapture("", bStereo, RATE, 0.02, bKeepAll, dLevelSecs);
    }
    // Pushes a mono ramp block of n values from the absolute sample nFrom
    // (value = position mod 20000 - 10000) and moves the clock to its end.
    void pushRamp(qint64 nFrom, int n)
    {
        std::vector<qint16> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = qint16((nFrom + i) % 20000 - 10000);
        m_dev.push(v);
    }
    static float rampValue(qint64 nPos) { return float(((nPos % 20000) - 10000) / 32767.0); }
    void advance(double dSecs) { fakeNow() = fakeNow() + dSecs; }

    CFakeDevice m_dev;
    CSoundCapture m_capture;
};

} // namespace

TEST_F(SoundCaptureTest, OpensTheDeviceWithTheRequestedFormat)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(m_dev.m_nOpened, 1);
    EXPECT_EQ(m_dev.m_sDevice, QString());
    EXPECT_EQ(m_dev.m_nChannels, 1);
    EXPECT_EQ(m_dev.m_nRate, RATE);
    EXPECT_EQ(m_dev.m_nFrames, 441); // 0.02 s
    EXPECT_EQ(m_capture.getRingSize(), 10 * RATE);
    EXPECT_EQ(m_capture.getReadBackLimit(), 9 * RATE);
    EXPECT_TRUE(m_capture.isCapturing());
    EXPECT_FALSE(m_capture.isStereo());
    EXPECT_EQ(m_capture.getSampleRate(), RATE);

    // Before the first block: position 0, no time base, no window.
    EXPECT_EQ(m_capture.getNumReadSamples(), 0);
    EXPECT_EQ(m_capture.getSampleTimeBase(), 0.0);
    CWavePool pool(0);
    qint64 nPos = -1;
    EXPECT_FALSE(m_capture.getCurrSamples(1245, &pool, nullptr, nPos));
    EXPECT_EQ(m_capture.getLastError(), "Fehler beim Lesen Sound-Daten: Ungültiger Sample-Bereich.");

    m_capture.stop();
    EXPECT_FALSE(m_capture.isCapturing());
    EXPECT_EQ(m_capture.getSampleRate(), 0);
    EXPECT_EQ(m_capture.getNumReadSamples(), 0);
    EXPECT_EQ(m_dev.m_nClosed, 1);
    EXPECT_FALSE(m_capture.getCurrSamples(10, &pool, nullptr, nPos));
    EXPECT_EQ(m_capture.getLastError(), "Fehler beim Lesen Sound-Daten: Aufnahme nicht gestartet.");
    m_capture.stop(); // again: nothing
}

// The device goes away (its sound server ended): the owner is told once,
// what came stays readable until the owner stops, and the take keeps it.
// A new start forgets the loss.
TEST_F(SoundCaptureTest, ADeviceThatGoesAwayIsToldOnceAndKeepsWhatCame)
{
    int nLost = 0;
    QObject::connect(&m_capture, &CSoundCapture::si_inputLost, [&nLost] { ++nLost; });
    ASSERT_TRUE(start(false, true));
    pushRamp(0, 2000);
    advance(2000.0 / RATE);
    m_dev.lose();
    m_dev.lose(); // nothing more: the source tells once
    EXPECT_EQ(nLost, 1) << "emitted on the thread that told it (here the test's own)";
    EXPECT_TRUE(m_capture.isInputLost());
    EXPECT_EQ(m_capture.getLastError(), "the fake device went away");
    EXPECT_TRUE(m_capture.isCapturing()) << "readers keep what came until the owner stops";
    CWavePool pool(0);
    qint64 nPos = -1;
    EXPECT_TRUE(m_capture.getCurrSamples(1000, &pool, nullptr, nPos)) << m_capture.getLastError().toStdString();
    EXPECT_EQ(nPos, 1000);
    m_capture.stop();
    CWavePool *p0 = nullptr, *p1 = nullptr;
    ASSERT_TRUE(m_capture.getResult(p0, p1));
    std::unique_ptr<CWavePool> pTake(p0);
    ASSERT_EQ(pTake->m_vValues.size(), 2000u);
    EXPECT_EQ(pTake->m_vValues[1999], rampValue(1999));

    ASSERT_TRUE(start());
    EXPECT_FALSE(m_capture.isInputLost());
}

TEST_F(SoundCaptureTest, PositionIsEstimatedFromTheClockBetweenBlocks)
{
    ASSERT_TRUE(start());
    pushRamp(0, 1000); // arrives at t = 1000
    EXPECT_EQ(m_capture.getNumReadSamples(), 0);
    advance(500.0 / RATE);
    EXPECT_EQ(m_capture.getNumReadSamples(), 500);
    advance(2.0); // never beyond what was received
    EXPECT_EQ(m_capture.getNumReadSamples(), 1000);
    pushRamp(1000, 1000);
    const double dBlockTime = fakeNow();
    EXPECT_EQ(m_capture.getNumReadSamples(), 1000); // the new block's start
    fakeNow() = 0.0;                                // a clock behind the block never goes below its start
    EXPECT_EQ(m_capture.getNumReadSamples(), 1000);
    // Sample 0 lies the received count before the last block's arrival.
    EXPECT_NEAR(m_capture.getSampleTimeBase(), dBlockTime - 2000.0 / RATE, 1e-9);
}

TEST_F(SoundCaptureTest, TimeBaseIsNotMovedByALateBlock)
{
    // Blocks of 20 ms, each arriving as its last sample was captured: sample
    // 0 lay at t = 1000. A block handed over 150 ms late (the capture thread
    // held up on a busy machine) leaves that base; a take started right
    // after it would otherwise lie 150 ms late.
    ASSERT_TRUE(start());
    const int nBlock = RATE / 50;
    qint64 nPos = 0;
    auto pushOnTime = [&](int nBlocks, double dLate) {
        for (int i = 0; i < nBlocks; ++i) {
            nPos += nBlock;
            fakeNow() = 1000.0 + double(nPos) / RATE + dLate;
            pushRamp(nPos - nBlock, nBlock);
        }
    };
    pushOnTime(50, 0.0);
    EXPECT_NEAR(m_capture.getSampleTimeBase(), 1000.0, 1e-9);
    pushOnTime(1, 0.15);
    EXPECT_NEAR(m_capture.getSampleTimeBase(), 1000.0, 1e-9);
    pushOnTime(5, 0.0);
    EXPECT_NEAR(m_capture.getSampleTimeBase(), 1000.0, 1e-9);

    // Sound the device lost (it delivers 150 ms less than the time that
    // passed) moves the base for good: once no block of the last two
    // seconds arrived as early as before, the base follows the blocks.
    pushOnTime(150, 0.15);
    EXPECT_NEAR(m_capture.getSampleTimeBase(), 1000.15, 1e-9);
}

TEST_F(SoundCaptureTest, TimeBaseAtOrBeforeClockZeroIsStillATimeBase)
{
    // Before clock zero: a first block holding more sound than the clock has
    // run; at zero exactly: the block arrives when the clock shows 0.
    const struct
    {
        double dNow;
        double dBase;
    } cases[] = {{0.5, 0.5 - 22050.0 / RATE}, {22050.0 / RATE, 0.0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(start());
        EXPECT_FALSE(m_capture.hasSampleTimeBase());
        fakeNow() = c.dNow;
        std::vector<qint16> v(22050, 100);
        m_dev.push(v);
        EXPECT_TRUE(m_capture.hasSampleTimeBase()) << c.dNow;
        EXPECT_NEAR(m_capture.getSampleTimeBase(), c.dBase, 1e-9) << c.dNow;
        m_capture.stop();
        EXPECT_FALSE(m_capture.hasSampleTimeBase());
    }
}

TEST_F(SoundCaptureTest, WindowsByAbsolutePosition)
{
    ASSERT_TRUE(start());
    // 12 s in blocks of 441: the ring (10 s) has wrapped.
    qint64 n = 0;
    while (n < 12 * RATE) {
        pushRamp(n, 441);
        n += 441;
    }
    advance(10.0);
    ASSERT_EQ(m_capture.getNumReadSamples(), n);
    CWavePool pool(0);
    qint64 nPos = -1;
    ASSERT_TRUE(m_capture.getCurrSamples(1245, &pool, nullptr, nPos));
    EXPECT_EQ(nPos, n - 1245);
    EXPECT_EQ(pool.getSize(), 1245);
    EXPECT_EQ(pool.getRate(), RATE);
    for (int i = 0; i < 1245; i += 97)
        EXPECT_EQ(pool.m_vValues[size_t(i)], rampValue(nPos + i)) << i;

    const qint64 nOldest = n - 9 * RATE;
    const struct
    {
        qint64 nPos;
        int n;
        bool bOk;
    } cases[] = {
        {nOldest, 100, true},      // exactly 9 s back
        {nOldest - 1, 100, false}, // further back
        {n - 100, 100, true},      // ends at the current position
        {n - 99, 100, false},      // ends after it
        {n - 100, 0, false},       // nothing asked
    };
    for (const auto& c : cases) {
        qint64 p = c.nPos;
        EXPECT_EQ(m_capture.getCurrSamples(c.n, &pool, nullptr, p), c.bOk) << c.nPos - n;
        if (c.bOk)
            EXPECT_EQ(pool.m_vValues[0], rampValue(c.nPos));
        else
            EXPECT_EQ(m_capture.getLastError(), "Fehler beim Lesen Sound-Daten: Ungültiger Sample-Bereich.");
    }
    CWavePool other(0);
    nPos = -1;
    EXPECT_FALSE(m_capture.getCurrSamples(10, &pool, &other, nPos)); // a second pool in mono
    EXPECT_EQ(m_capture.getLastError(), "Fehler beim Lesen Sound-Daten: Ungültige Angabe Wave-Pools.");
    EXPECT_FALSE(m_capture.getCurrSamples(10, nullptr, nullptr, nPos));
}

TEST_F(SoundCaptureTest, AmplificationAndClipping)
{
    const struct
    {
        qint16 nSample;
        double dAmplif;
        float fExpected;
    } cases[] = {
        {32767, 1.0, 1.0f},
        {32767, 2.0, 1.0f},
        {-32768, 1.0, -1.0f},
        {-32768, 2.0, -1.0f},
        {16384, 0.5, float(16384 / 32767.0 * 0.5)},
        {-1000, 3.0, float(-3000 / 32767.0)},
    };
    m_capture.setAmplification(5.0);
    ASSERT_TRUE(start());
    EXPECT_EQ(m_capture.getAmplification(), 5.0); // survives the start
    qint64 n = 0;
    for (const auto& c : cases) {
        m_capture.setAmplification(c.dAmplif);
        m_dev.push({c.nSample});
        advance(1.0);
        CWavePool pool(0);
        qint64 nPos = n;
        ASSERT_TRUE(m_capture.getCurrSamples(1, &pool, nullptr, nPos));
        EXPECT_FLOAT_EQ(pool.m_vValues[0], c.fExpected) << c.nSample << " x " << c.dAmplif;
        ++n;
    }
}

TEST_F(SoundCaptureTest, LevelSignalMergesBlocksOverTheInterval)
{
    std::vector<std::pair<double, double>> vLevels;
    QObject::connect(
        &m_capture, &CSoundCapture::si_newData, &m_capture, [&](double d0, double d1) { vLevels.emplace_back(d0, d1); },
        Qt::DirectConnection);
    ASSERT_TRUE(start(false, false, 0.05));
    // First block: emitted at once. A constant offset does not count.
    std::vector<qint16> v(441);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = qint16(5000 + (i % 2 ? 3000 : -3000));
    m_dev.push(v);
    ASSERT_EQ(vLevels.size(), 1u);
    EXPECT_NEAR(vLevels[0].first, 3000 / 32767.0, 1e-6);
    EXPECT_EQ(vLevels[0].second, 0.0); // mono
    // Two blocks of different level within the interval, the second emits.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = qint16(i % 2 ? 1000 : -1000);
    advance(0.02);
    m_dev.push(v);
    EXPECT_EQ(vLevels.size(), 1u);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = qint16(i % 2 ? 2000 : -2000);
    advance(0.04);
    m_dev.push(v);
    ASSERT_EQ(vLevels.size(), 2u);
    EXPECT_NEAR(vLevels[1].first, std::sqrt((1000.0 * 1000 + 2000.0 * 2000) / 2) / 32767.0, 1e-6);
    m_capture.stop();

    // Interval 0: no level signal at all.
    vLevels.clear();
    ASSERT_TRUE(start(false, false, 0.0));
    for (int i = 0; i < 5; ++i) {
        m_dev.push(v);
        advance(1.0);
    }
    EXPECT_TRUE(vLevels.empty());
}

TEST_F(SoundCaptureTest, StereoKeepsTheChannelsApart)
{
    std::vector<std::pair<double, double>> vLevels;
    QObject::connect(
        &m_capture, &CSoundCapture::si_newData, &m_capture, [&](double d0, double d1) { vLevels.emplace_back(d0, d1); },
        Qt::DirectConnection);
    ASSERT_TRUE(start(true, false, 0.05));
    EXPECT_TRUE(m_capture.isStereo());
    EXPECT_EQ(m_dev.m_nChannels, 2);
    std::vector<qint16> v;
    for (int i = 0; i < 300; ++i) {
        v.push_back(qint16(i % 2 ? 3276 : -3276)); // left
        v.push_back(qint16(i));                    // right
    }
    m_dev.push(v);
    advance(1.0);
    ASSERT_EQ(vLevels.size(), 1u);
    EXPECT_NEAR(vLevels[0].first, 3276 / 32767.0, 1e-6);
    EXPECT_GT(vLevels[0].second, 0.0);
    CWavePool left(0), right(0);
    qint64 nPos = -1;
    EXPECT_FALSE(m_capture.getCurrSamples(100, &left, nullptr, nPos)); // the right pool is missing
    nPos = -1;
    ASSERT_TRUE(m_capture.getCurrSamples(100, &left, &right, nPos));
    EXPECT_EQ(nPos, 200);
    EXPECT_FLOAT_EQ(left.m_vValues[1], float(3276 / 32767.0));
    EXPECT_FLOAT_EQ(right.m_vValues[5], float(205 / 32767.0));
}

TEST_F(SoundCaptureTest, WholeRecordingIsHandedOverAfterStop)
{
    CWavePool* p0 = nullptr;
    CWavePool* p1 = nullptr;
    ASSERT_TRUE(start(false, true));
    EXPECT_FALSE(m_capture.getResult(p0, p1));
    EXPECT_EQ(m_capture.getLastError(), "Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist noch gestartet.");
    m_capture.stop();
    EXPECT_FALSE(m_capture.getResult(p0, p1));
    EXPECT_EQ(m_capture.getLastError(), "Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist leer.");

    ASSERT_TRUE(start(false, true));
    for (int b = 0; b < 30; ++b) // 13230 samples: beyond nothing, the ring holds them too
        pushRamp(b * 441, 441);
    m_capture.stop();
    ASSERT_TRUE(m_capture.getResult(p0, p1));
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(p0->getSize(), 30 * 441);
    EXPECT_EQ(p0->getRate(), RATE);
    EXPECT_EQ(p0->m_vValues[12345], rampValue(12345));
    delete p0;
    EXPECT_FALSE(m_capture.getResult(p0, p1));
    EXPECT_EQ(m_capture.getLastError(), "Fehler beim Lesen Sound-Ergebnis-Daten: Keine Daten verfügbar.");
}

TEST_F(SoundCaptureTest, RestartBeginsAtSampleZero)
{
    ASSERT_TRUE(start());
    pushRamp(0, 5000);
    advance(1.0);
    EXPECT_EQ(m_capture.getNumReadSamples(), 5000);
    ASSERT_TRUE(start()); // stops the running capture first
    EXPECT_EQ(m_dev.m_nOpened, 2);
    EXPECT_EQ(m_dev.m_nClosed, 1);
    EXPECT_EQ(m_capture.getNumReadSamples(), 0);
    EXPECT_EQ(m_capture.getSampleTimeBase(), 0.0);
}

TEST_F(SoundCaptureTest, OpeningFailuresSayWhatWentWrong)
{
    using S = CAudioInputSource;
    const struct
    {
        S::EOpenResult result;
        const char* device;
        bool bStereo;
        QString expected;
    } cases[] = {
        {S::OPEN_NO_SUCH_DEVICE, "Mic X", false,
         QString::fromUtf8("Fehler beim Öffnen von Sound-Eingabe: 'Mic X' ist kein gültiges Gerät.")},
        {S::OPEN_FORMAT, "", false,
         QString::fromUtf8("Fehler beim Öffnen von Sound-Eingabe: Das gewünschte Format (Mono, "
                           "Sample-Rate 22050) wird nicht unterstützt.")},
        {S::OPEN_FORMAT, "Mic X", true,
         QString::fromUtf8("Fehler beim Öffnen von Sound-Eingabe: Das gewünschte Format (Stereo, "
                           "Sample-Rate 22050) wird nicht unterstützt.")},
        {S::OPEN_FAILED, "", false, QString::fromUtf8("Fehler beim Öffnen von Standard-Sound-Eingabe-Gerät.")},
        {S::OPEN_FAILED, "Mic X", false, QString::fromUtf8("Fehler beim Öffnen von Sound-Eingabe-Gerät 'Mic X'.")},
    };
    for (const auto& c : cases) {
        m_dev.m_result = c.result;
        EXPECT_FALSE(m_capture.startCapture(c.device, c.bStereo, RATE, 0.02, false, 0.05));
        EXPECT_EQ(m_capture.getLastError(), c.expected);
        EXPECT_FALSE(m_capture.isCapturing());
        EXPECT_FALSE(m_capture.isRunning());
    }
}

// The real device path: a name that matches no input device fails at once,
// without falling back to the default; the default device either opens or
// fails with a text, and never hangs (CI machines have no sound card).
TEST(SoundCaptureDevice, UnknownDeviceAndDefaultDeviceNeverHang)
{
    // A hang is the entry's time limit to catch.
    CSoundCapture capture;
    EXPECT_FALSE(capture.startCapture("Sorvanta: no such input", false, RATE, 0.02, false, 0.05));
    EXPECT_EQ(capture.getLastError(),
              QString::fromUtf8("Fehler beim Öffnen von Sound-Eingabe: 'Sorvanta: no such input' "
                                "ist kein gültiges Gerät."));
    std::vector<QString> vNames;
    CSoundCapture::getDeviceList(vNames);
    if (capture.startCapture("", false, RATE, 0.02, false, 0.05))
        capture.stop();
    else
        EXPECT_FALSE(capture.getLastError().isEmpty());
}

// The microphone list offers what a user can record from: the sound
// server's sources, ALSA's default and the devices of a card, not ALSA's
// plug-ins that belong to no card.
TEST(SoundCaptureDevice, ListOffersRecordableInputsOnly)
{
    const struct
    {
        const char* szRealm;
        const char* szName;
        bool bOffered;
    } cases[] = {
        {"alsa", "default", true},
        {"alsa", "sysdefault:CARD=PCH", true},
        {"alsa", "hw:CARD=PCH,DEV=0", true},
        {"alsa", "plughw:CARD=PCH,DEV=0", true},
        {"alsa", "front:CARD=Device,DEV=0", true},
        {"alsa", "dsnoop:CARD=PCH,DEV=0", true},
        {"alsa", "lavrate", false},
        {"alsa", "samplerate", false},
        {"alsa", "speexrate", false},
        {"alsa", "speex", false},
        {"alsa", "jack", false},
        {"alsa", "oss", false},
        {"alsa", "pulse", false}, // the sound server's own sources stand in the list
        {"alsa", "upmix", false},
        {"alsa", "vdownmix", false},
        {"alsa", "", false},
        {"default", "alsa_input.pci-0000_00_1f.3.analog-stereo", true},
        {"default", "sv_mic", true},
        {"default", "sv_null.monitor", true},
        {"default", "default", true},
        {"default", "", false}, // what Qt lists when no server answers
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bOffered, isRecordableInput(c.szRealm, c.szName)) << c.szRealm << " " << c.szName;
}

// The real device comes from the audio plugin. Where it is missing, is no
// library or lacks the entries, opening the input fails with the loader's
// reason behind the capture's own words, the list is empty, and the real
// plugin still serves once its folder is named again.
TEST(SoundCaptureDevice, MissingOrBrokenAudioPluginIsTheInputsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sPlugin = QStringLiteral(SV_AUDIO_PLUGIN_FILE);
    QDir(dir.path()).mkpath("notalib");
    QFile f(dir.path() + "/notalib/" + sPlugin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("not a library") > 0);
    f.close();
    QDir(dir.path()).mkpath("noentries");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(SORVANTA_BUILD_MODULE_DIR "/libtonaris.so"), dir.path() + "/noentries/" + sPlugin));
    struct Case
    {
        const char* szFolder;
        const char* szReason; // part of the loader's message
    } const cases[] = {
        {"missing", "/missing/libsorvanta-audio.so"},
        {"notalib", "/notalib/libsorvanta-audio.so"},
        {"noentries", "svNewAudioInputSource"},
    };
    const QString sReal = getPluginDirPath();
    for (const Case& c : cases) {
        setPluginDirPath(dir.path() + "/" + c.szFolder);
        CSoundCapture capture;
        EXPECT_FALSE(capture.startCapture("", false, RATE, 0.02, false, 0.05)) << c.szFolder;
        EXPECT_FALSE(capture.isCapturing());
        const QString sErr = capture.getLastError();
        const CErrorParts parts = splitErrorDetails(sErr);
        EXPECT_TRUE(parts.sText.startsWith(
            QString::fromUtf8("Fehler beim Öffnen von Sound-Eingabe: Die Audio-Geräte können nicht geladen werden.")))
            << qPrintable(sErr);
        EXPECT_TRUE(parts.sDetails.contains(c.szReason)) << qPrintable(sErr);
        std::vector<QString> vNames{"stale"};
        CSoundCapture::getDeviceList(vNames);
        EXPECT_TRUE(vNames.empty()) << c.szFolder;
    }
    setPluginDirPath(sReal);
    CSoundCapture capture;
    if (capture.startCapture("", false, RATE, 0.02, false, 0.05))
        capture.stop();
    else
        EXPECT_FALSE(capture.getLastError().contains("libsorvanta-audio")) << qPrintable(capture.getLastError());
}

// A long stereo take in blocks of odd sizes: every sample of both channels
// comes back across the take's chunk boundaries, and the ring's window is the
// same.
TEST_F(SoundCaptureTest, LongStereoTakeComesBackWhole)
{
    ASSERT_TRUE(start(true, true));
    auto left = [](qint64 i) { return qint16(i % 30001 - 15000); };
    auto right = [](qint64 i) { return qint16(-(i % 7919)); };
    const int sizes[] = {1, 441, 7777, 65535, 2, 65536, 30000, 4099};
    qint64 nTotal = 0;
    for (int n : sizes) {
        std::vector<qint16> v;
        for (qint64 i = nTotal; i < nTotal + n; ++i) {
            v.push_back(left(i));
            v.push_back(right(i));
        }
        m_dev.push(v);
        nTotal += n;
    }
    advance(100.0);
    CWavePool w0(0), w1(0);
    qint64 nPos = 65530;
    ASSERT_TRUE(m_capture.getCurrSamples(20, &w0, &w1, nPos));
    for (int j = 0; j < 20; ++j) {
        EXPECT_EQ(w0.m_vValues[size_t(j)], float(left(nPos + j) / 32767.0)) << j;
        EXPECT_EQ(w1.m_vValues[size_t(j)], float(right(nPos + j) / 32767.0)) << j;
    }
    m_capture.stop();

    CWavePool* p0 = nullptr;
    CWavePool* p1 = nullptr;
    ASSERT_TRUE(m_capture.getResult(p0, p1));
    std::unique_ptr<CWavePool> pool0(p0), pool1(p1);
    ASSERT_NE(p1, nullptr);
    ASSERT_EQ(p0->getSize(), nTotal);
    ASSERT_EQ(p1->getSize(), nTotal);
    EXPECT_EQ(p1->getRate(), RATE);
    int nWrong = 0;
    for (qint64 i = 0; i < nTotal; ++i) {
        nWrong += p0->m_vValues[size_t(i)] != float(left(i) / 32767.0);
        nWrong += p1->m_vValues[size_t(i)] != float(right(i) / 32767.0);
    }
    EXPECT_EQ(nWrong, 0);
}

// The level is signalled without the capture's lock held: a receiver that
// is called directly can have another thread read the capture meanwhile.
TEST_F(SoundCaptureTest, LevelReceiverCanHaveOtherThreadsReadTheCapture)
{
    std::vector<bool> vReadInTime;
    std::vector<std::future<qint64>> vReaders; // outlive the receiver, so a held lock cannot hang the test
    QObject::connect(
        &m_capture, &CSoundCapture::si_newData, &m_capture,
        [&](double, double) {
            vReaders.push_back(std::async(std::launch::async, [&] { return m_capture.getNumReadSamples(); }));
            vReadInTime.push_back(vReaders.back().wait_for(std::chrono::milliseconds(HANG_LIMIT_MS)) ==
                                  std::future_status::ready);
        },
        Qt::DirectConnection);
    ASSERT_TRUE(start(false, false, 0.05));
    pushRamp(0, 441);
    m_capture.stop();
    EXPECT_EQ(vReadInTime, std::vector<bool>{true});
}
