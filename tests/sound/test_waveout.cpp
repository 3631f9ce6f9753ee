// Wave output: the mix ring, the conversion to 16-bit periods, the play
// cursor and the clients, run step by step over a fake device; then the
// output thread with its opening failures.
#include "ErrDeath.h"
#include "ErrorDetail.h"
#include "FakeAudioSink.h"
#include "HangLimit.h"
#include "NumTools.h"
#include "PluginLib.h"
#include "SoundOutput.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// At this rate 0.2 s is 4410 frames and 10 ms is 220.5 frames, the two figures behind most
// expected counts below.
const int RATE = 22050;

// Runs the output without its thread: the constructor opens the sink, and audio moves only when a
// test calls step(). Test and output share one CFakeSinkState, so a test can read what arrived in
// written(), drain frames as if they had been played, or stop the device between steps.
struct SteppedRig
{
    std::shared_ptr<CFakeSinkState> pSink = std::make_shared<CFakeSinkState>();
    CSteppedSoundOutput out;
    double dNow = 100.0;

    // A mono or stereo output at 22050 Hz with a 0.2 s buffer, opened by hand.
    explicit SteppedRig(bool bStereo = false, int nPeriodFrames = 0)
    {
        // Samples have two bytes, so a frame takes 2 bytes in mono and 4 in stereo: 100 mono
        // frames give 200. A frame count of 0 stays 0, which stands for a device that names no
        // period.
        pSink->nPeriodBytes = nPeriodFrames * (bStereo ? 4 : 2);
        out.setSinkFactory(makeFakeSinkFactory(pSink));
        out.init(QString(), bStereo, RATE, 10.0, 0.2);
        // A fatal ASSERT_ macro returns from its function and so can't be used in a constructor; a
        // failed opening is recorded here and the test goes on.
        EXPECT_TRUE(out.openSink());
    }
    // Closes by hand what the constructor opened, also when a failed ASSERT_ leaves the test
    // early.
    ~SteppedRig() { out.closeSink(); }

    int enabledClient()
    {
        const int nId = out.addClient();
        out.enableClient(nId, true);
        return nId;
    }
    // Time moves before the output sees it, and only here, so tests don't depend on the speed of
    // the machine. step(0.0) runs another pass at the same instant.
    void step(double dSecs = 0.01)
    {
        dNow += dSecs;
        out.outputStep(dNow);
    }
};

std::vector<float> constBlock(int n, float x)
{
    return std::vector<float>(size_t(n), x);
}

} // namespace

TEST(WaveOutput, ClientsAndCursorsAfterInit)
{
    CSoundOutput out;
    out.init("egal", false, 0, 10.0, 20.0); // rate at least 1, buffer at most the ring
    EXPECT_EQ(out.getSampleRate(), 1);
    // The 20 s buffer is cut to the 10 s ring.
    EXPECT_DOUBLE_EQ(out.getLatTime(), 10.0);
    out.init(QString(), false, RATE, 10.0, 0.2);
    // The latency is that of a whole number of frames, 4410, divided by the rate.
    EXPECT_DOUBLE_EQ(out.getLatTime(), 4410.0 / RATE);
    EXPECT_EQ(out.getPlayCursor(), 0);
    // An id that belongs to no client yields the output's own write position. Later tests ask with
    // 99 or -1 to learn how far the device has been fed.
    EXPECT_EQ(out.getWriteCursor(7), 0);
    EXPECT_FALSE(out.isTimeForNewData(7));

    EXPECT_EQ(out.addClient(), 1);
    EXPECT_EQ(out.addClient(), 2);
    EXPECT_EQ(out.addClient(), 3);
    out.removeClient(2);
    // The index is a position in the client list and shifts when an earlier client goes: id 3
    // moves from 2 to 1. The id is what callers should keep.
    EXPECT_EQ(out.getClientInd(3), 1);
    EXPECT_EQ(out.getClientInd(2), -1);
    out.removeClient(3);
    // Ids are given out again, so one kept after removeClient() may come to name a different
    // client.
    EXPECT_EQ(out.addClient(), 2); // the largest id present plus one
    out.removeClient(99);          // unknown: nothing
    EXPECT_EQ(out.getClientInd(1), 0);
    // A client is due for data while its write cursor is less than one buffer ahead of the play
    // cursor. With the play cursor at 0, 4409 is still below 4410, while 8818 after the second
    // block is not.
    EXPECT_TRUE(out.isTimeForNewData(1));
    const std::vector<float> block = constBlock(4409, 0.1f);
    out.writeBufferData(1, &block, nullptr);
    EXPECT_EQ(out.getWriteCursor(1), 4409);
    EXPECT_TRUE(out.isTimeForNewData(1)); // one frame short of a buffer
    out.writeBufferData(1, &block, nullptr);
    EXPECT_FALSE(out.isTimeForNewData(1));
    // Another init() drops the clients, so ids from before it are no longer found.
    out.init(QString(), false, RATE, 10.0, 0.2);
    EXPECT_EQ(out.getClientInd(1), -1);
}

TEST(WaveOutput, ConversionRoundsAndClampsAfterTheGlobalVolume)
{
    struct Case
    {
        float fGlobal, x;
        qint16 n;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The scale is 32767 on both sides, so -32768 doesn't occur: 0.5 gives 16383.5 and rounds away
    // from zero to 16384, and -3.0 stops at -32767. The volume comes before the clamp: 2.0 x 0.75
    // = 1.5 ends at 32767. A NaN sample lands on the lower limit, whereas a negative or NaN volume
    // mutes.
    const Case cases[] = {
        {1.0f, 0.5f, 16384},   {1.0f, -0.5f, -16384}, {1.0f, 1.0f, 32767}, {1.0f, 3.0f, 32767},
        {1.0f, -3.0f, -32767}, {1.0f, fNaN, -32767},  {0.5f, 1.0f, 16384}, {2.0f, 0.75f, 32767},
        {-1.0f, 0.5f, 0},      {fNaN, 0.5f, 0},       {1.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        // A block as long as the period goes out whole in a single step.
        SteppedRig rig(false, 100);
        rig.out.setGlobalVolume(c.fGlobal);
        const int nId = rig.enabledClient();
        const std::vector<float> block = constBlock(100, c.x);
        rig.out.writeBufferData(nId, &block, nullptr);
        rig.step();
        const std::vector<qint16> w = rig.pSink->written();
        ASSERT_EQ(w.size(), 100u);
        EXPECT_EQ(w[0], c.n) << c.fGlobal << " x " << c.x;
        EXPECT_EQ(w[99], c.n);
    }
}

TEST(WaveOutput, ClientsAddUpInMonoAndStereo)
{
    // 0.25 and 0.125 are exact in binary, so the sums below carry no float error of their own.
    const std::vector<float> a = constBlock(100, 0.25f);
    const std::vector<float> b = constBlock(100, 0.125f);
    {
        // Mono: a block given as both channels counts once; two blocks are
        // averaged; a second client adds with its volume.
        SteppedRig rig(false, 100);
        const int n1 = rig.out.addClient(), n2 = rig.out.addClient();
        // Only n1 is enabled. The blocks of n2 are still expected in the mix, because one enabled
        // client keeps the output going.
        rig.out.enableClient(n1, true);
        rig.out.setClientVolume(n2, 2.0f);
        rig.out.writeBufferData(n1, &a, &a);
        rig.out.writeBufferData(n2, &b, nullptr);
        // Each client writes on from its own cursor, so this second pair of blocks covers frames
        // 100 to 199.
        rig.out.writeBufferData(n1, &a, &b);
        // In mono a lone block counts in full, whichever channel it is given for; it isn't halved
        // as if the other were silent.
        rig.out.writeBufferData(n2, nullptr, &b);
        rig.step();
        const std::vector<qint16> w = rig.pSink->written();
        ASSERT_EQ(w.size(), 200u);
        EXPECT_EQ(w[0], RND(0.5 * 32767.0));      // 0.25 + 2 * 0.125
        EXPECT_EQ(w[100], RND(0.4375 * 32767.0)); // (0.25 + 0.125) / 2 + 2 * 0.125
    }
    {
        // Stereo: frames interleave left and right; a missing block leaves silence.
        SteppedRig rig(true, 100);
        const int n1 = rig.enabledClient();
        rig.out.writeBufferData(n1, &a, &b);
        rig.out.writeBufferData(n1, &a, nullptr);
        rig.step();
        const std::vector<qint16> w = rig.pSink->written();
        // Counted in samples: 200 frames of two channels. Index 200 is therefore the left sample
        // of frame 100, the first of the second block.
        ASSERT_EQ(w.size(), 400u);
        EXPECT_EQ(w[0], RND(0.25 * 32767.0));
        EXPECT_EQ(w[1], RND(0.125 * 32767.0));
        EXPECT_EQ(w[200], RND(0.25 * 32767.0));
        EXPECT_EQ(w[201], 0);
    }
}

TEST(WaveOutput, WholePeriodsOnlyAndAZeroPeriodMeansTenMilliseconds)
{
    SteppedRig rig(false, 0); // the back end reports no period
    const int nId = rig.enabledClient();
    const std::vector<float> block = constBlock(219, 0.1f);
    rig.out.writeBufferData(nId, &block, nullptr);
    rig.step();
    // 220.5 rounds up to 221, so 219 frames have to wait in the ring.
    EXPECT_TRUE(rig.pSink->written().empty()); // less than one period of RND(220.5) frames
    EXPECT_EQ(rig.out.getWriteCursor(99), 0);
    rig.out.writeBufferData(nId, &block, nullptr); // 438 frames: one period goes out
    rig.step();
    // Of the 438 frames one period leaves; the other 217 stay behind, too few for a second.
    EXPECT_EQ(rig.pSink->written().size(), 221u);
    EXPECT_EQ(rig.out.getWriteCursor(99), 221);

    // A full device takes no period until it has room for a whole one.
    SteppedRig full(false, 100);
    const int nFull = full.enabledClient();
    // More than the device buffer holds, so that room in the device, not lack of data, is what
    // limits the output.
    const std::vector<float> big = constBlock(6000, 0.1f);
    full.out.writeBufferData(nFull, &big, nullptr);
    full.step();
    EXPECT_EQ(full.pSink->written().size(), 4400u); // 44 periods fill the 4410-frame buffer
    // After 44 periods 10 frames were free; 89 more make 99, one short of a period. The next
    // single frame lets exactly one period through.
    full.pSink->drainFrames(89);                    // 99 frames free
    full.step();
    EXPECT_EQ(full.pSink->written().size(), 4400u);
    full.pSink->drainFrames(1);
    full.step();
    EXPECT_EQ(full.pSink->written().size(), 4500u);
}

TEST(WaveOutput, PlayCursorNeverGoesBackNorPastWhatWasWritten)
{
    SteppedRig rig(false, 256);
    const int nId = rig.enabledClient();
    // The fixed seed makes a failing step come up again on the next run with the same standard
    // library.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> drain(0, 600), write(0, 700), dt(0, 30);
    int64_t nLast = 0;
    const std::vector<float> block = constBlock(700, 0.0f);
    for (int i = 0; i < 3000; ++i) {
        if (rig.out.isTimeForNewData(nId)) {
            // The length can be 0, so empty blocks are covered too; they must be accepted and
            // leave the cursors in order.
            const std::vector<float> part(block.begin(), block.begin() + write(rng));
            rig.out.writeBufferData(nId, &part, nullptr);
        }
        // The drain may ask for more than the device holds, and the time step is drawn
        // independently of it. The clock and the fill level thus disagree often, which is when a
        // cursor could jump back or overshoot.
        rig.pSink->drainFrames(drain(rng));
        rig.step(dt(rng) * 0.001);
        const int64_t nPlay = rig.out.getPlayCursor();
        const int64_t nWritten = rig.out.getWriteCursor(-1);
        ASSERT_GE(nPlay, nLast) << "step " << i;
        ASSERT_LE(nPlay, nWritten) << "step " << i;
        nLast = nPlay;
    }
    // The clock moves the cursor on between coarse fill-level changes.
    SteppedRig smooth(false, 256);
    const int nS = smooth.enabledClient();
    const std::vector<float> second = constBlock(RATE, 0.0f);
    // The first step hands over 17 periods of 256, or 4352 frames, as many as fit into 4410.
    smooth.out.writeBufferData(nS, &second, nullptr);
    smooth.step();
    EXPECT_EQ(smooth.out.getPlayCursor(), 0);
    smooth.pSink->drainFrames(1000);
    // No time passes, so the move to 1000 comes from the fill level alone: 4352 written less 3352
    // still in the device.
    smooth.step(0.0);
    EXPECT_EQ(smooth.out.getPlayCursor(), 1000);
    smooth.step(0.01); // no new fill level: 10 ms later by the clock
    // 10 ms are 220.5 frames, rounded to 221.
    EXPECT_EQ(smooth.out.getPlayCursor(), 1000 + 221);
}

TEST(WaveOutput, WithoutEnabledClientsTheDeviceRunsDry)
{
    SteppedRig rig(false, 100);
    const int nId = rig.enabledClient();
    const std::vector<float> block = constBlock(1000, 0.2f);
    rig.out.writeBufferData(nId, &block, nullptr);
    rig.step();
    ASSERT_EQ(rig.pSink->written().size(), 1000u);
    rig.out.enableClient(nId, false);
    // The disabled client may still write, but with no other client enabled its block must not
    // reach the device.
    rig.out.writeBufferData(nId, &block, nullptr);
    // Draining 50 x 100 frames is far more than the 1000 handed over, so the play cursor has to
    // stop at the end of the written sound although the clock runs on.
    for (int i = 0; i < 50; ++i) {
        rig.pSink->drainFrames(100);
        rig.step();
    }
    EXPECT_EQ(rig.pSink->written().size(), 1000u);
    EXPECT_EQ(rig.out.getPlayCursor(), 1000);
    EXPECT_EQ(rig.out.getWriteCursor(-1), 1000);
}

TEST(WaveOutput, IdleClientsAreMovedUpAndNewClientsStartAtTheDevice)
{
    SteppedRig rig(false, 100);
    const int nFast = rig.out.addClient(), nIdle = rig.out.addClient();
    rig.out.enableClient(nFast, true);
    const std::vector<float> block = constBlock(500, 0.1f);
    rig.out.writeBufferData(nFast, &block, nullptr);
    rig.step();
    // The idle client wrote nothing, yet its cursor was carried along with the output. Left at 0,
    // its next block would be mixed into frames already sent.
    EXPECT_EQ(rig.out.getWriteCursor(nIdle), 500); // never writes into the past
    const int nNew = rig.out.addClient();
    EXPECT_EQ(rig.out.getWriteCursor(nNew), 500);
    // A slower client's part of a period that went out sounds as silence;
    // its next block starts at the next period.
    const std::vector<float> one = constBlock(50, 0.3f);
    rig.out.writeBufferData(nFast, &block, nullptr);
    // Covers frames 500 to 549 only. The period is sent without waiting for the rest, so frame 500
    // holds 0.1 + 0.3 and frame 550 just 0.1.
    rig.out.writeBufferData(nNew, &one, nullptr);
    rig.step();
    const std::vector<qint16> w = rig.pSink->written();
    ASSERT_EQ(w.size(), 1000u);
    EXPECT_EQ(w[500], RND(0.4 * 32767.0));
    EXPECT_EQ(w[550], RND(0.1 * 32767.0));
}

TEST(WaveOutput, StoppedDeviceMovesNothing)
{
    SteppedRig rig(false, 100);
    const int nId = rig.enabledClient();
    const std::vector<float> block = constBlock(300, 0.1f);
    rig.out.writeBufferData(nId, &block, nullptr);
    rig.pSink->bStopped = true;
    rig.step();
    EXPECT_TRUE(rig.pSink->written().empty());
    // The output's position must stay put along with the device. Had it advanced, the 300 frames
    // would be lost when the device runs again.
    EXPECT_EQ(rig.out.getWriteCursor(-1), 0);
    rig.pSink->bStopped = false;
    rig.step();
    EXPECT_EQ(rig.pSink->written().size(), 300u);
}

TEST(WaveOutput, ShortDeviceWritesLoseNothing)
{
    SteppedRig rig(false, 100);
    // A period of 100 frames can't go out in one write, so the output has to keep the remainder
    // and send it before anything newer.
    rig.pSink->nMaxWrite = 150; // bytes: 75 frames a write
    const int nId = rig.enabledClient();
    // Neighbouring samples differ by about 16 after conversion, so a lost, repeated or swapped
    // frame shows up at its index.
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / 2000.0f;
    rig.out.writeBufferData(nId, &ramp, nullptr);
    // Even at one write of 75 frames per step, 40 steps are enough for 1000 frames. They fit into
    // the 4410-frame buffer, so nothing needs draining.
    for (int i = 0; i < 40; ++i)
        rig.step();
    const std::vector<qint16> w = rig.pSink->written();
    ASSERT_EQ(w.size(), 1000u);
    for (size_t i = 0; i < w.size(); ++i)
        ASSERT_EQ(w[i], RND(double(ramp[i]) * 32767.0)) << i;
    // The clock has moved on by 0.4 s, or 8820 frames, but the cursor may not pass what was
    // written.
    EXPECT_LE(rig.out.getPlayCursor(), 1000);
}

TEST(WaveOutput, ThreadOpensTheDeviceAndFeedsIt)
{
    auto pSink = std::make_shared<CFakeSinkState>();
    // Nothing in this test drains the fake by hand; it has to play by the real clock while the
    // thread feeds it.
    pSink->bRealTime = true;
    // 441 frames divide the 2205-frame block into exactly five periods, so no tail is left waiting
    // in the ring.
    pSink->nPeriodBytes = 441 * 2;
    CSoundOutput out;
    out.setSinkFactory(makeFakeSinkFactory(pSink));
    out.init("Fake", false, RATE, 10.0, 0.1);
    ASSERT_TRUE(out.openAndStart());
    EXPECT_EQ(pSink->sDevice, QString("Fake"));
    EXPECT_EQ(pSink->nChannels, 1);
    EXPECT_EQ(pSink->nRate, RATE);
    EXPECT_EQ(pSink->nBufferBytes, 2 * 2205);
    const int nId = out.addClient();
    out.enableClient(nId, true);
    ASSERT_TRUE(out.openAndStart()); // running: nothing reopened, the client stays
    EXPECT_EQ(pSink->nOpens, 1);
    EXPECT_EQ(out.getClientInd(nId), 0);
    const std::vector<float> block = constBlock(2205, 0.5f);
    out.writeBufferData(nId, &block, nullptr);
    QElapsedTimer timer;
    timer.start();
    // The output thread works alongside, so the test polls. One timer bounds both loops, and the
    // checks after them show how far things got if the limit is reached.
    while (pSink->written().size() < 2205 && timer.elapsed() < HANG_LIMIT_MS)
        QThread::msleep(5);
    EXPECT_EQ(pSink->written().size(), 2205u);
    while (out.getPlayCursor() < 2205 && timer.elapsed() < HANG_LIMIT_MS)
        QThread::msleep(5);
    EXPECT_EQ(out.getPlayCursor(), 2205);
    out.stopAndClose();
    EXPECT_FALSE(pSink->bOpen);
    // Stopping drops the clients as init() does, so they must be added again after a restart.
    EXPECT_EQ(out.getClientInd(nId), -1);
    EXPECT_EQ(out.getPlayCursor(), 2205); // the cursors keep their values
}

TEST(WaveOutput, OpeningFailuresAreReported)
{
    struct Case
    {
        CAudioOutputSink::EOpenResult result;
        QString sDevice;
        bool bStereo;
        QString sErr;
    };
    // A wrong format is reported with channels and rate but without the device; a general failure
    // names the device, or the standard device when the name is empty.
    const Case cases[] = {
        {CAudioOutputSink::OPEN_NO_SUCH_DEVICE, "Weg", false,
         "Fehler beim Öffnen von Sound-Ausgabe: 'Weg' ist kein gültiges Gerät."},
        {CAudioOutputSink::OPEN_FORMAT, "", false,
         "Fehler beim Öffnen von Sound-Ausgabe: Das gewünschte Format (Mono, Sample-Rate 22050) wird nicht "
         "unterstützt."},
        {CAudioOutputSink::OPEN_FORMAT, "", true,
         "Fehler beim Öffnen von Sound-Ausgabe: Das gewünschte Format (Stereo, Sample-Rate 22050) wird nicht "
         "unterstützt."},
        {CAudioOutputSink::OPEN_FAILED, "Karte", false, "Fehler beim Öffnen von Sound-Ausgabe-Gerät 'Karte'."},
        {CAudioOutputSink::OPEN_FAILED, "", false, "Fehler beim Öffnen von Standard-Sound-Ausgabe-Gerät."},
    };
    for (const Case& c : cases) {
        auto pSink = std::make_shared<CFakeSinkState>();
        pSink->openResult = c.result;
        CSoundOutput out;
        out.setSinkFactory(makeFakeSinkFactory(pSink));
        out.init(c.sDevice, c.bStereo, RATE, 10.0, 0.2);
        EXPECT_FALSE(out.openAndStart());
        EXPECT_EQ(out.getLastError(), c.sErr);
        // A failed opening must leave no thread running.
        EXPECT_FALSE(out.isRunning());
    }
}

TEST(WaveOutput, RealDevicesAnswerWithoutHanging)
{
    // Whatever this machine has (CI has no sound card): a name that is no
    // device fails with that name, the default device opens or says why.
    // A hang is the entry's time limit to catch.
    CSoundOutput out;
    // No sink factory is set here, so the output goes to the real audio back end.
    out.init("Sorvanta-kein-Geraet", false, RATE, 10.0, 0.2);
    EXPECT_FALSE(out.openAndStart());
    EXPECT_TRUE(out.getLastError().contains("Sorvanta-kein-Geraet"));
    out.init(QString(), false, RATE, 10.0, 0.2);
    if (!out.openAndStart()) {
        EXPECT_FALSE(out.getLastError().isEmpty());
    } else {
        // A real device plays what a client wrote, and the cursor follows it.
        const int nId = out.addClient();
        out.enableClient(nId, true);
        // Half a second of silence, longer than the 0.2 s buffer, so the device must be refilled
        // while it plays.
        const std::vector<float> block = constBlock(RATE / 2, 0.0f);
        out.writeBufferData(nId, &block, nullptr);
        QElapsedTimer played;
        played.start();
        while (out.getPlayCursor() < RATE / 2 && played.elapsed() < HANG_LIMIT_MS)
            QThread::msleep(10);
        EXPECT_EQ(out.getPlayCursor(), RATE / 2);
        // The 11025 frames last 500 ms; a cursor that ran well ahead of the sound would end the
        // loop too early.
        EXPECT_GT(played.elapsed(), 300);
    }
    // Reached from both branches, so it must also cope with an output that failed to open.
    out.stopAndClose();
    // The old entry shows that the list is replaced, not appended to.
    std::vector<QString> vNames{"alt"};
    CSoundOutput::getDeviceList(vNames);
    for (const QString& s : vNames)
        EXPECT_NE(s, QString("alt"));
}

TEST(WaveOutput, MissingAudioPluginIsTheOutputsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The plugin path outlives this test and is put back at the end. Until then only EXPECT_
    // checks are used, since a fatal one would return before that and leave later tests without
    // audio.
    const QString sReal = getPluginDirPath();
    setPluginDirPath(dir.path());
    CSoundOutput out;
    out.init(QString(), true, RATE, 10.0, 0.2);
    EXPECT_FALSE(out.openAndStart());
    EXPECT_FALSE(out.isRunning());
    const QString sErr = out.getLastError();
    // The message for the user and the technical details travel in one string; the path that was
    // tried belongs in the details.
    const CErrorParts parts = splitErrorDetails(sErr);
    EXPECT_TRUE(parts.sText.startsWith(
        QString::fromUtf8("Fehler beim Öffnen von Sound-Ausgabe: Die Audio-Geräte können nicht geladen werden.")))
        << qPrintable(sErr);
    EXPECT_TRUE(parts.sDetails.contains(dir.path() + "/libsorvanta-audio.so")) << qPrintable(sErr);
    std::vector<QString> vNames{"stale"};
    CSoundOutput::getDeviceList(vNames);
    // With no plugin to ask, the list comes back empty instead of keeping its old entries.
    EXPECT_TRUE(vNames.empty());
    setPluginDirPath(sReal);
}

// One missing block is allowed, as the mixing tests show, but not both, since nothing would then
// give the length. GoogleTest runs suites whose names end in DeathTest before the others.
TEST(WaveOutputDeathTest, BlocksWithoutDataOrOfDifferentLengthsAreFatal)
{
    CSoundOutput out;
    const int nId = out.addClient();
    const std::vector<float> a(3), b(4);
    EXPECT_ERR_DEATH(out.writeBufferData(nId, nullptr, nullptr), "No data specified");
    EXPECT_ERR_DEATH(out.writeBufferData(nId, &a, &b), "Different vector sizes");
}
