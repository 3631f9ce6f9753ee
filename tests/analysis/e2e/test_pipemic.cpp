// The pipe microphone of the private sound server while nothing records
// from it: its source stops reading, the pipe fills, and a writer feeding it
// at the pace of a microphone must still end when told to (PipeMic.h). A
// plain blocking write waited there for good, and the end-to-end child that
// joined its singer after the program had closed its input hung at exit.
#include "HangLimit.h"
#include "PipeMic.h"
#include "PrivatePulse.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(PipeMic, AWriterThatNoOneHearsCanBeStopped)
{
    CPrivatePulse pulse(22050);
    QString sWhy;
    if (!pulse.start(sWhy))
        GTEST_SKIP() << "no PulseAudio server could start: " << sWhy.toStdString();
    const int fd = openPipeMic(pulse.fifo());
    ASSERT_GE(fd, 0) << "the server holds the pipe's read end";

    // 20 ms of silence every 20 ms, with nothing recording.
    std::atomic<bool> bStop{false}, bFull{false}, bEnded{false};
    std::atomic<int> nChunks{0};
    std::thread writer([&] {
        const std::vector<qint16> chunk(441, 0);
        const auto t0 = std::chrono::steady_clock::now();
        for (int c = 0; !bStop; ++c) {
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(20 * c));
            if (!writePipeMic(fd, chunk.data(), chunk.size() * 2, [&] {
                    bFull = true;
                    return bStop.load();
                }))
                break;
            ++nChunks;
        }
        bEnded = true;
    });
    QElapsedTimer t;
    t.start();
    while (!bFull && t.elapsed() < HANG_LIMIT_MS)
        QThread::msleep(20);
    EXPECT_TRUE(bFull) << "the pipe fills while nothing records (" << nChunks << " chunks written)";
    bStop = true;
    t.restart();
    while (!bEnded && t.elapsed() < HANG_LIMIT_MS)
        QThread::msleep(20);
    if (!bEnded) {
        // Blocked for good: the process cannot join it, so it ends here.
        ADD_FAILURE() << "the writer ends when told to";
        std::_Exit(1);
    }
    writer.join();
    ::close(fd);
}
