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

// The microphone: silence in 20 ms chunks until a take is given, then the
// take once, then silence again, until stopped.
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
    void sing(std::vector<qint16> v)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vTake = std::move(v);
        m_nPos = 0;
        m_dStart = -1.0;
    }
    bool done()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nPos >= m_vTake.size();
    }
    double startTick() const { return m_dStart; } // when the take's first sample was written

private:
    void run(const QString& sFifo)
    {
        // Named, so that per-thread figures tell the harness from the program.
        pthread_setname_np(pthread_self(), "e2e-microphone");
        const int fd = openPipeMic(sFifo);
        if (fd < 0)
            return;
        const size_t nChunk = RATE / 50;
        std::vector<qint16> buf(nChunk);
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t c = 0; !m_bStop; ++c) {
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(20 * c));
            std::fill(buf.begin(), buf.end(), 0);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_nPos < m_vTake.size()) {
                    if (m_nPos == 0)
                        m_dStart = getTickSecs();
                    const size_t n = std::min(nChunk, m_vTake.size() - m_nPos);
                    std::copy(m_vTake.begin() + long(m_nPos), m_vTake.begin() + long(m_nPos + n), buf.begin());
                    m_nPos += n;
                }
            }
            // The program's input may be closed (it quits): the pipe fills.
            if (!writePipeMic(fd, buf.data(), nChunk * 2, [this] { return m_bStop.load(); }))
                break;
        }
        ::close(fd);
    }

    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<qint16> m_vTake;
    size_t m_nPos = 0;
    std::atomic<double> m_dStart{-1.0};
};

} // namespace e2e
