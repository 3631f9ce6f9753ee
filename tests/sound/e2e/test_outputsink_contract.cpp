// The contract of the wave output's device (CAudioOutputSink): the same
// cases run against the sound tests' stand-in (FakeAudioSink.h, draining by
// the clock like a device) and the program's device on a private PulseAudio
// server whose speakers are a null sink. What a case needs of the device's
// surroundings (a device that goes away) each side does its own way; the
// checks are the same.
//
// Qt's PulseAudio backend binds to a server once per process: the real
// device's cases run in a child process of this binary that sees only the
// private server. The stand-in's cases run here.
#include "EventWait.h"
#include "FakeAudioSink.h"
#include "HangLimit.h"
#include "RealAudioDevices.h"
#include "TestChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const CHILD_ENV = "SORVANTA_SINK_CONTRACT_CHILD";
const int RATE = 22050;
const int BUFFER_BYTES = RATE / 10 * 2; // 0.1 s mono
// The most the null sink's server takes from a stream at once, in ms; the
// stand-in's checks keep the same margin.
const qint64 SERVER_BLOCK_MS = 50;
// Kills of the stream in one run: each lands at another point of a write.
const int KILL_ROUNDS = 40;

class OutputSinkContract : public ::testing::TestWithParam<bool>
{
protected:
    bool real() const { return GetParam(); }

    void SetUp() override
    {
        if (real() && !qEnvironmentVariableIsSet(CHILD_ENV))
            GTEST_SKIP() << "runs as the child of OutputSink.RealDeviceOnAPrivateServer";
        if (real()) {
            QString sErr;
            m_pSink.reset(newRealOutputSink(sErr));
            ASSERT_TRUE(m_pSink) << "the audio plugin: " << sErr.toStdString();
        } else {
            m_pState = std::make_shared<CFakeSinkState>();
            m_pState->bRealTime = true;
            m_pSink.reset(new CFakeAudioSink(m_pState));
        }
    }
    void TearDown() override { m_pSink.reset(); }

    // The device goes away while open: the server loses its speakers, or
    // the stand-in is told.
    void removeDevice()
    {
        if (!real()) {
            QMutexLocker lock(&m_pState->mutex);
            m_pState->bStopped = true;
            return;
        }
        QProcess pactl;
        pactl.start("pactl", {"unload-module", "module-null-sink"});
        ASSERT_TRUE(pactl.waitForFinished(5000));
        ASSERT_EQ(pactl.exitCode(), 0) << pactl.readAll().toStdString();
    }
    // Real device: the server kills the device's stream as its speakers go
    // away, from another process that runs meanwhile; then it gets them back.
    void startKillingStream()
    {
        m_killer.start("pactl", {"unload-module", "module-null-sink"});
        ASSERT_TRUE(m_killer.waitForStarted(5000));
    }
    void finishKillingStream()
    {
        ASSERT_TRUE(m_killer.waitForFinished(5000));
        ASSERT_EQ(m_killer.exitCode(), 0) << m_killer.readAll().toStdString();
        // The server makes them its default again, by their name.
        QProcess pactl;
        pactl.start("pactl", {"load-module", "module-null-sink", "sink_name=sv_null"});
        ASSERT_TRUE(pactl.waitForFinished(5000));
        ASSERT_EQ(pactl.exitCode(), 0) << pactl.readAll().toStdString();
    }
    std::shared_ptr<CFakeSinkState> m_pState;
    std::unique_ptr<CAudioOutputSink> m_pSink;
    QProcess m_killer;
};

std::vector<qint16> sine(int nFrames)
{
    std::vector<qint16> v(size_t(nFrames), 0);
    for (int i = 0; i < nFrames; ++i)
        v[size_t(i)] = qint16(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / RATE));
    return v;
}

// A name that is no device is refused as such; the default device opens
// with an empty buffer that it reports in whole frames.
TEST_P(OutputSinkContract, OpensTheDefaultDeviceAndRefusesAnUnknownName)
{
    if (!real())
        m_pState->openResult = CAudioOutputSink::OPEN_NO_SUCH_DEVICE;
    EXPECT_EQ(m_pSink->open("Sorvanta: kein Gerät", 1, RATE, BUFFER_BYTES), CAudioOutputSink::OPEN_NO_SUCH_DEVICE);
    if (!real())
        m_pState->openResult = CAudioOutputSink::OPEN_OK;
    ASSERT_EQ(m_pSink->open(QString(), 1, RATE, BUFFER_BYTES), CAudioOutputSink::OPEN_OK);
    EXPECT_FALSE(m_pSink->isStopped());
    const int nBuffer = m_pSink->getBufferSize();
    EXPECT_GT(nBuffer, 0);
    EXPECT_EQ(nBuffer % 2, 0);
    EXPECT_EQ(m_pSink->getBytesFree(), nBuffer) << "nothing written yet";
    EXPECT_GE(m_pSink->getPeriodSize(), 0);
    EXPECT_LE(m_pSink->getPeriodSize(), nBuffer);
    m_pSink->close();
}

// Writes take at most what is free, in whole frames; the device drains
// them at the sample rate, not faster, and then idles without stopping.
TEST_P(OutputSinkContract, TakesWhatIsFreeAndDrainsInRealTime)
{
    ASSERT_EQ(m_pSink->open(QString(), 1, RATE, BUFFER_BYTES), CAudioOutputSink::OPEN_OK);
    const int nBuffer = m_pSink->getBufferSize();
    const std::vector<qint16> v = sine(RATE); // a second: more than fits
    QElapsedTimer t;
    t.start();
    const qint64 nTaken = m_pSink->write(reinterpret_cast<const char*>(v.data()), qint64(v.size() * 2));
    EXPECT_GT(nTaken, 0);
    EXPECT_LE(nTaken, nBuffer);
    EXPECT_EQ(nTaken % 2, 0);
    const int nFreeAfter = m_pSink->getBytesFree();
    const qint64 nMsToQuery = t.elapsed(); // at most this passed between the write and the query
    // What drained meanwhile, at the sample rate, and a period's rounding.
    const qint64 nDrained = qint64(nMsToQuery + 20) * RATE / 1000 * 2;
    EXPECT_LE(nFreeAfter, nBuffer - nTaken + nDrained + m_pSink->getPeriodSize());
    // What was taken is held, not dropped: part of it is still there, unless
    // the query came so late that all of it could have played. The stand-in
    // drains by the clock; how much the real device's server takes at once
    // and when is its timing, measured by bench/sound_latency.cpp.
    const qint64 nTakenMs = nTaken * 1000 / (2 * RATE);
    if (!real() && nMsToQuery + SERVER_BLOCK_MS < nTakenMs) {
        EXPECT_LT(nFreeAfter, nBuffer) << nMsToQuery << " ms between the write and the query";
    }

    // The server's device tells what it played in coarse steps (up to about
    // a second apart on the null sink). The stand-in empties at the sample
    // rate; the real device's pace is the server's (measured likewise).
    ASSERT_TRUE(waitFor([&] { return m_pSink->getBytesFree() >= nBuffer; }, HANG_LIMIT_MS)) << m_pSink->getBytesFree();
    const double dSecs = t.elapsed() / 1000.0;
    if (!real()) {
        EXPECT_GE(dSecs, 0.7 * double(nTaken) / (2.0 * RATE)) << "drained faster than the sample rate";
    }
    EXPECT_FALSE(m_pSink->isStopped()) << "an empty device idles";
    m_pSink->close();
}

// A closed device is stopped, has no buffer and takes nothing.
TEST_P(OutputSinkContract, ClosedDeviceTakesNothing)
{
    ASSERT_EQ(m_pSink->open(QString(), 2, RATE, 2 * BUFFER_BYTES), CAudioOutputSink::OPEN_OK);
    m_pSink->close();
    EXPECT_TRUE(m_pSink->isStopped());
    EXPECT_EQ(m_pSink->getBufferSize(), 0);
    EXPECT_EQ(m_pSink->getBytesFree(), 0);
    const std::vector<qint16> v = sine(100);
    EXPECT_EQ(m_pSink->write(reinterpret_cast<const char*>(v.data()), qint64(v.size() * 2)), 0);
    m_pSink->close(); // twice is harmless
}

// The server kills the stream (its speakers go away, it restarts, a mixer
// ends the stream) at any moment while the device is written to, round after
// round: each time the device reports itself stopped, takes nothing more and
// closes, and the next open plays again. The kill reaches the real device
// from another process while it is written to without a pause, so over the
// rounds it lands at every point of a write.
TEST_P(OutputSinkContract, StreamKilledWhileWrittenToStopsTheDevice)
{
    const std::vector<qint16> v = sine(RATE / 10);
    for (int nRound = 0; nRound < KILL_ROUNDS; ++nRound) {
        SCOPED_TRACE(nRound);
        ASSERT_EQ(m_pSink->open(QString(), 1, RATE, BUFFER_BYTES), CAudioOutputSink::OPEN_OK);
        ASSERT_FALSE(m_pSink->isStopped());
        if (real()) {
            startKillingStream();
            ASSERT_FALSE(HasFatalFailure());
        }
        // The stand-in is killed after a number of writes that changes from
        // round to round.
        const int nKillAt = nRound % 7;
        int nWrites = 0;
        size_t nPos = 0;
        while (!m_pSink->isStopped()) {
            const qint64 n =
                m_pSink->write(reinterpret_cast<const char*>(v.data() + nPos), qint64(v.size() - nPos) * 2);
            ASSERT_GE(n, 0);
            nPos = (nPos + size_t(n / 2)) % v.size();
            if (!real() && ++nWrites > nKillAt) {
                QMutexLocker lock(&m_pState->mutex);
                m_pState->bStopped = true;
            }
        }
        if (real()) {
            finishKillingStream();
            ASSERT_FALSE(HasFatalFailure());
        }
        EXPECT_EQ(m_pSink->getBytesFree(), 0);
        EXPECT_EQ(m_pSink->write(reinterpret_cast<const char*>(v.data()), 200), 0);
        EXPECT_TRUE(m_pSink->isStopped()) << "stays stopped";
        m_pSink->close();
        if (!real()) {
            QMutexLocker lock(&m_pState->mutex);
            m_pState->bStopped = false;
        }
    }
}

// A device that goes away while it plays reports itself stopped and then
// takes nothing more. (The server kills the real device's stream when its
// only speakers go.)
TEST_P(OutputSinkContract, DeviceThatGoesAwayIsStopped)
{
    ASSERT_EQ(m_pSink->open(QString(), 1, RATE, BUFFER_BYTES), CAudioOutputSink::OPEN_OK);
    const std::vector<qint16> v = sine(RATE);
    size_t nPos = 0;
    auto feed = [&] {
        const qint64 n = m_pSink->write(reinterpret_cast<const char*>(v.data() + nPos), qint64(v.size() - nPos) * 2);
        nPos = std::min(v.size(), nPos + size_t(n / 2));
        return false;
    };
    waitFor(feed, 200);
    ASSERT_FALSE(m_pSink->isStopped());
    removeDevice();
    EXPECT_TRUE(waitFor([&] { return feed() || m_pSink->isStopped(); }, HANG_LIMIT_MS));
    EXPECT_EQ(m_pSink->getBytesFree(), 0);
    EXPECT_EQ(m_pSink->write(reinterpret_cast<const char*>(v.data()), 200), 0);
    EXPECT_TRUE(m_pSink->isStopped()) << "stays stopped";
    m_pSink->close();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Implementers, OutputSinkContract, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Device" : "Fake");
                         });

TEST(OutputSink, RealDeviceOnAPrivateServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child runs the device's cases only";
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy, RATE))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(CHILD_ENV, "1");
    const CChildResult r = child.runCases("Implementers/OutputSinkContract.*/Device", 180000);
    const std::string sFail = child.failure(r, 5, "the device's process");
    EXPECT_TRUE(sFail.empty()) << sFail;
    // A write to a killed stream leaves Qt's PulseAudio main loop locked, and
    // the process would hang: the server's devices never play through Qt.
    EXPECT_FALSE(r.m_sOut.contains("pa_stream_write")) << r.m_sOut.toStdString();
}
