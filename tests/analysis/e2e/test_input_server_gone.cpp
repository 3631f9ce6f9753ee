// The capture on the program's own input device (the audio plugin) on a
// private PulseAudio server that ends while it records, as a restart of the
// user's sound service does: the capture is told once, the process lives,
// what was recorded is kept, and a start without a server fails with an
// error instead of hanging or crashing.
//
// The capture runs in a child process of this binary that sees only the
// private server; it ends the server itself, by the process id it is given.
#include "EventWait.h"
#include "HangLimit.h"
#include "PipeMic.h"
#include "SoundCapture.h"
#include "TestChild.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* const CHILD_ENV = "SORVANTA_INPUT_GONE_FIFO";
const char* const PID_ENV = "SORVANTA_INPUT_GONE_SERVER";
const int RATE = 22050;
const char* const START_LINE = "a start without a server failed after";
const char* const HELD_LINE = "a start on a held-up server gave up after";

// Silence into the pipe microphone at the pace of time, until stopped or
// the pipe has no reader any more (its server ended).
class CSilentMic
{
public:
    explicit CSilentMic(const QString& sFifo)
    {
        m_fd = openPipeMic(sFifo);
        m_thread = std::thread([this] {
            // A write into a pipe whose reader went fails instead of ending the process.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &set, nullptr);
            const std::vector<qint16> chunk(size_t(RATE / 50), 0);
            while (m_fd >= 0 && writePipeMic(m_fd, chunk.data(), chunk.size() * 2, [this] { return m_bStop.load(); }))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    }
    ~CSilentMic()
    {
        m_bStop = true;
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

} // namespace

TEST(InputServerGone, CaptureIsToldAndKeepsTheTake)
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "runs as the child of InputServerGone.OnAPrivateServer";
    CSilentMic mic(qEnvironmentVariable(CHILD_ENV));
    ASSERT_TRUE(mic.isOpen()) << "the pipe microphone";
    CSoundCapture capture;
    int nLost = 0;
    QObject::connect(&capture, &CSoundCapture::si_inputLost, [&nLost] { ++nLost; });
    ASSERT_TRUE(capture.startCapture(QString(), false, RATE, 0.05, true, 0.05)) << capture.getLastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return capture.getNumBlocks() >= 10; }, HANG_LIMIT_MS)) << "the input records";

    // A held-up server (stopped, as a suspended sound service is): a second
    // start gives up after the device's bound (a figure for the log; the
    // window waits this long at most).
    const pid_t nServer = pid_t(qEnvironmentVariableIntValue(PID_ENV));
    ASSERT_EQ(::kill(nServer, SIGSTOP), 0);
    {
        CSoundCapture held;
        QElapsedTimer t;
        t.start();
        const bool bStarted = held.startCapture(QString(), false, RATE, 0.05, false, 0.05);
        std::printf("%s %lld ms (%s)\n", HELD_LINE, static_cast<long long>(t.elapsed()),
                    bStarted ? "it started" : qPrintable(held.getLastError()));
        std::fflush(stdout);
    }
    ASSERT_EQ(::kill(nServer, SIGCONT), 0);

    ASSERT_EQ(::kill(nServer, SIGTERM), 0);
    ASSERT_TRUE(waitFor([&] { return nLost > 0; }, HANG_LIMIT_MS)) << "nothing tells that the input went away";
    waitFor([] { return false; }, 300);
    EXPECT_EQ(nLost, 1);
    EXPECT_TRUE(capture.isInputLost());
    const quint64 nBlocks = capture.getNumBlocks();
    capture.stop();
    CWavePool *p0 = nullptr, *p1 = nullptr;
    ASSERT_TRUE(capture.getResult(p0, p1)) << capture.getLastError().toStdString();
    std::unique_ptr<CWavePool> pTake(p0);
    EXPECT_GT(pTake->m_vValues.size(), 0u) << nBlocks << " blocks came before the loss";

    // No server: the start fails, and says so.
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(capture.startCapture(QString(), false, RATE, 0.05, false, 0.05));
    EXPECT_FALSE(capture.getLastError().isEmpty());
    std::printf("%s %lld ms: %s\n", START_LINE, static_cast<long long>(t.elapsed()),
                qPrintable(capture.getLastError()));
    std::fflush(stdout);
}

TEST(InputServerGone, OnAPrivateServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child runs the capture's case only";
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy, RATE))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(CHILD_ENV, child.pulse().fifo());
    child.env().insert(PID_ENV, QString::number(child.pulse().pid()));
    const CChildResult r = child.runCases("InputServerGone.CaptureIsToldAndKeepsTheTake", 60000);
    for (const QString& sLine : r.m_sOut.split('\n'))
        if (sLine.startsWith(START_LINE) || sLine.startsWith(HELD_LINE))
            std::printf("%s\n", qPrintable(sLine));
    const std::string sFail = child.failure(r, 1, "the capture's process");
    EXPECT_TRUE(sFail.empty()) << sFail;
}
