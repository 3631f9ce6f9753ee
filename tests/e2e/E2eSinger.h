#pragma once
// The singer of the end-to-end suite: a voice rendered by the software
// synthesizer from the template tones of the open document, fed into the
// private server's pipe microphone at the pace of time.

#include "Clock.h"
#include "FluidNoteRender.h"
#include "PipeMic.h"
#include "SongDoc.h"
#include "WavePool.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {

const int RATE = 22050;
const int VOICE_PROGRAM = 53; // General MIDI "Voice Oohs"

struct CSungTone
{
    int m_nKey = 60;
    double m_dStart = 0.0, m_dEnd = 0.5; // s from the start of the take
    double m_dCents = 0.0;               // detuning of the sung tone
};

// The template's tones of doc as sung in tune: the first nMax of them, and
// only those that end by dMaxEnd seconds.
inline std::vector<CSungTone> templateTones(const CSongDoc& doc, size_t nMax = SIZE_MAX, double dMaxEnd = 1e300)
{
    std::vector<CSungTone> v;
    for (size_t i = 0; i < doc.m_vSpTonePitch.size() && v.size() < nMax && doc.m_vSpToneEnd[i] <= dMaxEnd; ++i) {
        CSungTone t;
        t.m_nKey = doc.m_vSpTonePitch[i];
        t.m_dStart = doc.m_vSpToneStart[i];
        t.m_dEnd = doc.m_vSpToneEnd[i];
        v.push_back(t);
    }
    return v;
}

// The take: each tone rendered on its own (a detuned one at a shifted
// rate, so that played at RATE it sounds m_dCents higher), mixed, scaled
// to half of full scale.
inline std::vector<qint16> renderTake(const std::vector<CSungTone>& tones, double dTotal, QString& sErr)
{
    std::vector<float> mix(size_t(dTotal * RATE) + 1, 0.0f);
    for (const CSungTone& t : tones) {
        const double dFactor = std::pow(2.0, t.m_dCents / 1200.0);
        const int nRate = int(std::lround(RATE / dFactor));
        const double dDur = t.m_dEnd - t.m_dStart;
        CWavePool pool(0);
        if (!renderNotes({{t.m_nKey, 0.0, dDur * 0.97 * dFactor, 100}}, VOICE_PROGRAM, nRate, dDur * dFactor + 0.3,
                         pool, sErr))
            return {};
        const size_t n0 = size_t(t.m_dStart * RATE);
        for (size_t i = 0; i < pool.m_vValues.size() && n0 + i < mix.size(); ++i)
            mix[n0 + i] += pool.m_vValues[i];
    }
    float fMax = 1e-6f;
    for (float f : mix)
        fMax = std::max(fMax, std::fabs(f));
    std::vector<qint16> v;
    v.reserve(mix.size());
    for (float f : mix)
        v.push_back(qint16(std::lround(f / fMax * 0.5 * 32767.0)));
    return v;
}

// The microphone: a stream of silence in 20 ms chunks, each written when
// it is due (sample n of the stream is due n / RATE after the feeder
// started; a chunk that comes late, the thread held up by a busy machine,
// is written at once), with a take placed into it once, until stopped.
// A take given with the clock time it is due at lies at exactly that place
// of the stream, however late the feeder's thread runs, so that where it
// lands depends on the program alone.
class CMicFeeder
{
public:
    void start(const QString& sFifo)
    {
        m_thread = std::thread([this, sFifo]() { run(sFifo); });
    }
    void stop()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    ~CMicFeeder() { stop(); }
    // The take, from the next chunk on.
    void sing(std::vector<qint16> v) { singAt(std::move(v), -1.0); }
    // The take, its first sample due at clock time dAt (getTickSecs); from
    // the next chunk on when that part of the stream is written already.
    void singAt(std::vector<qint16> v, double dAt) { give(std::move(v), dAt, false); }
    // The take lying in the stream from clock time dAt on, however late it
    // is given: what of it is past when the feeder comes to it is left out,
    // as a singer who learns late of the start joins in time. A take whose
    // voice starts after a silent count-in thus lands exactly where due.
    void joinAt(std::vector<qint16> v, double dAt) { give(std::move(v), dAt, true); }
    bool done()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nPos >= m_vTake.size();
    }
    double startTick() const { return m_dStart; }   // when the take's first sample was written
    double startDue() const { return m_dStartDue; } // when it was due in the stream
    // How late the chunk that began the take was written (the feeder's thread held up).
    double startLate() const { return m_dStartLate; }
    // Of a joined take: the seconds of it that were past when it was
    // placed, and how many of their samples held voice (were not silence).
    double pastSecs() const { return m_dPast; }
    int lostVoice() const { return m_nLostVoice; }

private:
    void give(std::vector<qint16> v, double dAt, bool bJoin)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vTake = std::move(v);
        m_dAt = dAt;
        m_bJoin = bJoin;
        m_bPlaced = false;
        m_nPos = 0;
        m_dStart = -1.0;
        m_dStartDue = -1.0;
        m_dPast = 0.0;
        m_nLostVoice = 0;
    }

    void run(const QString& sFifo)
    {
        // Named, so that per-thread figures tell the harness from the program.
        pthread_setname_np(pthread_self(), "e2e-microphone");
        // The server may end (a test ends it) and take the pipe's reader
        // with it: a write then fails instead of ending the process, and the
        // pipe is opened anew once a server reads it again. What is due
        // meanwhile is lost, as a microphone's sound is while no one listens.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        int fd = openPipeMic(sFifo); // none without a server: opened once there is one
        const long long nChunk = RATE / 50;
        std::vector<qint16> buf(static_cast<size_t>(nChunk));
        const auto t0 = std::chrono::steady_clock::now();
        const double dT0 = getTickSecs();
        for (long long c = 0; !m_bStop; ++c) {
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(20 * c));
            std::fill(buf.begin(), buf.end(), 0);
            const long long n0 = c * nChunk; // the chunk's first sample in the stream
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_bPlaced && !m_vTake.empty()) {
                    const long long nDue = m_dAt < 0.0 ? n0 : std::llround((m_dAt - dT0) * RATE);
                    if (nDue < n0 + nChunk) {
                        m_nTakeAt = m_bJoin ? nDue : std::max(n0, nDue);
                        m_bPlaced = true;
                        m_dStart = getTickSecs();
                        m_dStartDue = dT0 + double(m_nTakeAt) / RATE;
                        m_dStartLate = m_dStart - (dT0 + double(n0) / RATE);
                        // The part of a joined take that lies before this chunk is not sung.
                        if (n0 > m_nTakeAt) {
                            const size_t nPast = size_t(std::min<long long>(n0 - m_nTakeAt, m_vTake.size()));
                            m_dPast = double(n0 - m_nTakeAt) / RATE;
                            m_nLostVoice = int(std::count_if(m_vTake.begin(), m_vTake.begin() + long(nPast),
                                                             [](qint16 x) { return x != 0; }));
                            m_nPos = nPast;
                        }
                    }
                }
                for (long long i = std::max(n0, m_nTakeAt); m_bPlaced && i < n0 + nChunk; ++i) {
                    const size_t k = size_t(i - m_nTakeAt);
                    if (k >= m_vTake.size())
                        break;
                    buf[size_t(i - n0)] = m_vTake[k];
                    m_nPos = k + 1;
                }
            }
            if (fd < 0)
                fd = openPipeMic(sFifo);
            // The program's input may be closed (it quits): the pipe fills.
            if (fd >= 0 && !writePipeMic(fd, buf.data(), buf.size() * 2, [this] { return m_bStop.load(); })) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd >= 0)
            ::close(fd);
    }

    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<qint16> m_vTake;
    double m_dAt = -1.0;
    bool m_bJoin = false;
    bool m_bPlaced = false;
    long long m_nTakeAt = 0; // the take's first sample in the stream, once placed
    size_t m_nPos = 0;       // samples of the take written
    std::atomic<double> m_dStart{-1.0}, m_dStartDue{-1.0}, m_dStartLate{0.0}, m_dPast{0.0};
    std::atomic<int> m_nLostVoice{0};
};

} // namespace e2e
