// The wave output on the program's own device (the audio plugin) on a
// private PulseAudio server whose speakers go away while it plays: the
// output stops feeding the dead device, closes promptly, reports the failed
// device when it is opened again without speakers, plays again once there
// are speakers, and the process exits.
//
// Qt's PulseAudio backend binds to a server once per process: the output
// runs in a child process of this binary that sees only the private server.
#include "HangLimit.h"
#include "SoundOutput.h"
#include "TestChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

#include <functional>
#include <vector>

namespace {

const char* const CHILD_ENV = "SORVANTA_WAVEOUT_GONE_CHILD";
const int RATE = 22050;
const int BUFFER_FRAMES = RATE / 10; // 0.1 s

bool pactl(const QStringList& args)
{
    QProcess p;
    p.start("pactl", args);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Feeds the output's client with a quiet tone while it wants data, until
// cond holds (true) or nMs pass (false).
bool feedUntil(CSoundOutput& out, int nId, const std::function<bool()>& cond, int nMs)
{
    const std::vector<float> block(size_t(RATE / 100), 0.1f);
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > nMs)
            return false;
        while (out.isTimeForNewData(nId))
            out.writeBufferData(nId, &block, nullptr);
        QThread::msleep(5);
    }
    return true;
}

// Starts the output on the default device with one enabled client.
const char* CLOSE_LINE = "closing a dead device took";

int startWithClient(CSoundOutput& out)
{
    out.init(QString(), false, RATE, 10.0, double(BUFFER_FRAMES) / RATE);
    if (!out.openAndStart())
        return -1;
    const int nId = out.addClient();
    out.enableClient(nId, true);
    return nId;
}

} // namespace

TEST(WaveOutputOnARealDevice, SpeakersThatGoAwayStopTheOutput)
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "runs as the child of WaveOutputOnARealDevice.RunsOnAPrivateServer";
    CSoundOutput out;
    int nId = startWithClient(out);
    ASSERT_GE(nId, 0) << out.getLastError().toStdString();
    ASSERT_TRUE(feedUntil(
        out, nId, [&] { return out.getPlayCursor() >= RATE / 4; }, HANG_LIMIT_MS))
        << "the device plays: " << out.getPlayCursor();

    ASSERT_TRUE(pactl({"unload-module", "module-null-sink"}));
    const int64_t nAtLoss = out.getWriteCursor(-1);
    // Two seconds on: a device that plays would have taken 2 * RATE frames;
    // a dead one at most what was free in its buffer when it went.
    feedUntil(
        out, nId, [] { return false; }, 2000);
    const int64_t nAfter = out.getWriteCursor(-1);
    EXPECT_LE(nAfter - nAtLoss, 2 * BUFFER_FRAMES) << "frames handed to a device that went away";
    EXPECT_LE(out.getPlayCursor(), nAfter);
    QElapsedTimer t;
    t.start();
    out.stopAndClose();
    // At once (scripts/measure-latency.sh judges the figure); a close that
    // waited for the dead device to drain would never end, which the
    // entry's time limit catches.
    std::printf("%s %lld ms\n", CLOSE_LINE, static_cast<long long>(t.elapsed()));
    std::fflush(stdout);

    // Played again without speakers: the failed device is reported as the
    // program reports any output that does not open.
    CSoundOutput again;
    EXPECT_LT(startWithClient(again), 0);
    EXPECT_EQ(again.getLastError(),
              QCoreApplication::translate("QThread", "Fehler beim Öffnen von Standard-Sound-Ausgabe-Gerät."));

    // Speakers again: the same output plays.
    ASSERT_TRUE(pactl({"load-module", "module-null-sink", "sink_name=sv_null2"}));
    ASSERT_TRUE(pactl({"set-default-sink", "sv_null2"}));
    nId = startWithClient(out);
    ASSERT_GE(nId, 0) << out.getLastError().toStdString();
    const int64_t nStart = out.getPlayCursor();
    EXPECT_TRUE(feedUntil(
        out, nId, [&] { return out.getPlayCursor() >= nStart + RATE / 4; }, HANG_LIMIT_MS))
        << out.getPlayCursor();
    out.stopAndClose();
}

TEST(WaveOutputOnARealDevice, RunsOnAPrivateServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child runs the output's case only";
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy, RATE))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(CHILD_ENV, "1");
    const CChildResult r = child.runCases("WaveOutputOnARealDevice.SpeakersThatGoAwayStopTheOutput", 60000);
    for (const QString& sLine : r.m_sOut.split('\n'))
        if (sLine.startsWith(CLOSE_LINE))
            std::printf("%s\n", qPrintable(sLine));
    const std::string sFail = child.failure(r, 1, "the output's process");
    EXPECT_TRUE(sFail.empty()) << sFail;
    EXPECT_FALSE(r.m_sOut.contains("pa_stream_write")) << "a write reached the dead device:\n"
                                                       << r.m_sOut.toStdString();
}
