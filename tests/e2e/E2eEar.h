#pragma once
// The singer's ear: the speakers (the private server's null sink) heard
// through its monitor with a short buffer, read by parec on a thread of its
// own. Once armed, the first sound above the threshold calls the handler on
// that thread with the clock time at which it was heard, so a singer can
// start on the first note that reaches the speakers, as a person does.

#include "Clock.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {

class CSpeakerEar
{
public:
    static const int RATE = 22050;

    ~CSpeakerEar() { stop(); }

    // Starts parec on the monitor; false with sErr when it cannot start.
    bool start(QString& sErr)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            sErr = "no pipe for parec";
            return false;
        }
        const QByteArray rate = QByteArray::number(RATE);
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            sErr = "parec cannot be started";
            return false;
        }
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execlp("parec", "parec", "--device=sv_null.monitor", "--format=s16le", ("--rate=" + rate).constData(),
                     "--channels=1", "--latency-msec=5", "--raw", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_pid = pid;
        m_fd = fds[0];
        m_thread = std::thread([this]() { run(); });
        return true;
    }

    void stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    // The next sound above nThreshold (of 32767) heard from clock time
    // dNotBefore on calls fn(heard clock time) once, on the ear's thread.
    void arm(int nThreshold, std::function<void(double)> fn, double dNotBefore = 0.0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nThreshold = nThreshold;
        m_dNotBefore = dNotBefore;
        m_fn = std::move(fn);
    }
    // The ear hears (parec delivers sound, silence included).
    bool hears() const { return m_nRead.load() > 0; }
    // The loudest sample (of 32767) heard since the last call.
    int takeLoudest() { return m_nLoudest.exchange(0); }

private:
    void run()
    {
        // Room for all that waits, so that the last sample read is the newest.
        std::vector<qint16> buf(RATE);
        std::vector<qint16> block;
        for (;;) {
            const ssize_t n = ::read(m_fd, buf.data(), buf.size() * sizeof(qint16));
            if (n <= 0)
                return;
            const double dNow = getTickSecs();
            const int nSamples = int(n / ssize_t(sizeof(qint16)));
            m_nRead += nSamples;
            int nLoudest = 0;
            for (int i = 0; i < nSamples; ++i)
                nLoudest = std::max(nLoudest, std::abs(int(buf[size_t(i)])));
            if (nLoudest > m_nLoudest.load())
                m_nLoudest = nLoudest;
            for (int i = 0; i < nSamples; ++i) {
                block.push_back(buf[size_t(i)]);
                if (int(block.size()) < BLOCK)
                    continue;
                // The samples arrived now: the block's last one sounded as
                // many samples earlier as follow it.
                hearBlock(block, dNow - double(nSamples - 1 - i) / RATE);
                block.clear();
            }
        }
    }

    // An onset: a block of 1 ms that is loud and well above the loudest
    // block of 40 to 10 ms before (so the tail of an earlier sound is no
    // onset, and a rise over a few ms is one).
    void hearBlock(const std::vector<qint16>& block, double dLastHeard)
    {
        int nPeak = 0, nFirstLoud = -1;
        std::function<void(double)> fn;
        double dHeard = 0.0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int i = 0; i < BLOCK; ++i) {
                const int a = std::abs(int(block[size_t(i)]));
                nPeak = std::max(nPeak, a);
                if (nFirstLoud < 0 && a > m_nThreshold)
                    nFirstLoud = i;
            }
            int nBefore = 0;
            for (size_t k = 10; k < PEAKS; ++k)
                nBefore = std::max(nBefore, m_nPeaks[(m_nPeakPos + PEAKS - k) % PEAKS]);
            m_nPeakPos = (m_nPeakPos + 1) % PEAKS;
            m_nPeaks[m_nPeakPos] = nPeak;
            dHeard = dLastHeard - double(BLOCK - 1 - nFirstLoud) / RATE;
            if (!m_fn || nFirstLoud < 0 || nPeak <= 4 * nBefore || dHeard < m_dNotBefore)
                return;
            fn = std::move(m_fn);
            m_fn = nullptr;
        }
        fn(dHeard);
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<long long> m_nRead{0};
    std::atomic<int> m_nLoudest{0};
    std::mutex m_mutex;
    int m_nThreshold = 500;
    double m_dNotBefore = 0.0;
    static const int BLOCK = RATE / 1000;
    static const size_t PEAKS = 41;
    int m_nPeaks[PEAKS] = {}; // of the last blocks, the newest at m_nPeakPos
    size_t m_nPeakPos = 0;
    std::function<void(double)> m_fn;
};

} // namespace e2e
