#include "FluidPulseOut.h"

#include "FluidApi.h"
#include "PulseApi.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <vector>

std::atomic<int> CFluidPulseOut::s_nBufferFrames{CFluidPulseOut::DEF_BUFFER_FRAMES};
std::atomic<int> CFluidPulseOut::s_nUnderflows{0};
std::atomic<int> CFluidPulseOut::s_nLongestWaitUs{0};

CFluidPulseOut::CHealth CFluidPulseOut::getHealth()
{
    CHealth h;
    h.nUnderflows = s_nUnderflows.load();
    h.dLongestWaitMs = s_nLongestWaitUs.load() / 1000.0;
    return h;
}

void CFluidPulseOut::resetHealth()
{
    s_nUnderflows = 0;
    s_nLongestWaitUs = 0;
}

namespace {

// Above ordinary threads, below the sound server's own (which keeps its
// default, 5, under rtkit; a server run by root takes what it is given).
const int RT_PRIORITY = 4;
// How long the server may take for one step of the connection or the
// stream (it takes four), each from the last.
const int CONNECT_MS = 5000;

void tryRealTime()
{
    sched_param p{};
    p.sched_priority = RT_PRIORITY;
    // Refused without the right to it: the buffer then has to do.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
}

// Keeps the larger of the two in a.
void keepMax(std::atomic<int>& a, int n)
{
    int nOld = a.load();
    while (n > nOld && !a.compare_exchange_weak(nOld, n)) {
    }
}

// Runs the loop until nState() is nReady or no longer good (bGood), true
// when it is nReady. A loaded server answers late, but it answers: the time
// runs out only when it has taken no step for CONNECT_MS (false then, as on
// an error of the loop).
template <class FState, class FGood>
bool iterateUntil(pa_mainloop* pLoop, FState nState, int nReady, FGood bGood)
{
    auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(CONNECT_MS);
    int nLast = nState();
    while (nLast != nReady && bGood(nLast)) {
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        // In steps of 100 ms at most, to see the time run out.
        if (pulse().pa_mainloop_prepare(pLoop, 100000) < 0 || pulse().pa_mainloop_poll(pLoop) < 0 ||
            pulse().pa_mainloop_dispatch(pLoop) < 0)
            return false;
        const int n = nState();
        if (n != nLast)
            tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(CONNECT_MS);
        nLast = n;
    }
    return nLast == nReady;
}

} // namespace

bool CFluidPulseOut::start(fluid_synth_t* pSynth, QString& sErr)
{
    stop();
    // The client library is loaded here, on the first open, not at the
    // program's start; without it the stream does not open and says why.
    QString sLoadErr;
    if (!pulseApi(&sLoadErr)) {
        sErr = QStringLiteral("cannot load the PulseAudio client library: ") + sLoadErr;
        return false;
    }
    m_pLoop = pulse().pa_mainloop_new();
    if (!m_pLoop) {
        sErr = QStringLiteral("no PulseAudio main loop");
        return false;
    }
    m_nOpen = 0;
    m_bNoServer = false;
    m_bRun = true;
    m_bWake = false;
    m_bPaused = false;
    m_thread = std::thread([this, pSynth] { run(pSynth); });
    while (m_nOpen.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_nOpen.load() < 0) {
        stop();
        sErr = m_sErr;
        return false;
    }
    return true;
}

void CFluidPulseOut::stop()
{
    m_bRun = false;
    if (m_pLoop)
        pulse().pa_mainloop_wakeup(m_pLoop);
    if (m_thread.joinable())
        m_thread.join();
    if (m_pLoop)
        pulse().pa_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
    m_bPaused = false;
}

void CFluidPulseOut::wake()
{
    m_bWake = true;
    // Only a paused stream waits for it; a running one sees the flag on its
    // next request, at most a block later.
    if (m_bPaused.load() && m_pLoop)
        pulse().pa_mainloop_wakeup(m_pLoop);
}

void CFluidPulseOut::run(fluid_synth_t* pSynth)
{
    // Before the connection, which this thread serves itself.
    tryRealTime();
    pa_context* pContext = pulse().pa_context_new(pulse().pa_mainloop_get_api(m_pLoop), "Sorvanta");
    pa_stream* pStream = nullptr;
    auto finish = [&] {
        if (pStream) {
            pulse().pa_stream_disconnect(pStream);
            pulse().pa_stream_unref(pStream);
        }
        if (pContext) {
            pulse().pa_context_disconnect(pContext);
            pulse().pa_context_unref(pContext);
        }
    };
    auto fail = [&](const QString& sWhat) {
        m_sErr = sWhat;
        if (pContext && pulse().pa_context_errno(pContext) != PA_OK)
            m_sErr +=
                QStringLiteral(": ") + QString::fromLocal8Bit(pulse().pa_strerror(pulse().pa_context_errno(pContext)));
        finish();
        m_nOpen = -1;
    };
    // The furthest step the connection took: once it is authorizing, a
    // server has accepted it.
    int nContextBest = PA_CONTEXT_UNCONNECTED;
    const auto contextState = [&] {
        const pa_context_state_t s = pulse().pa_context_get_state(pContext);
        if (PA_CONTEXT_IS_GOOD(s))
            nContextBest = std::max(nContextBest, int(s));
        return int(s);
    };
    if (!pContext || pulse().pa_context_connect(pContext, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        m_bNoServer = true;
        fail(QStringLiteral("no connection to the sound server"));
        return;
    }
    if (!iterateUntil(m_pLoop, contextState, PA_CONTEXT_READY,
                      [](int n) { return PA_CONTEXT_IS_GOOD(pa_context_state_t(n)); })) {
        // Refused before any answer: no server runs. Anything else is a
        // server that failed or did not answer in time.
        m_bNoServer =
            nContextBest < PA_CONTEXT_AUTHORIZING && pulse().pa_context_get_state(pContext) == PA_CONTEXT_FAILED;
        fail(m_bNoServer ? QStringLiteral("no connection to the sound server")
                         : QStringLiteral("the sound server does not answer"));
        return;
    }
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.channels = 2;
    spec.rate = RATE;
    const uint32_t nFrameBytes = 2 * sizeof(float);
    const int nBufferFrames = getBufferFrames();
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(nBufferFrames) * nFrameBytes;
    attr.prebuf = uint32_t(-1); // starts once the buffer is full
    attr.minreq = BLOCK_FRAMES * nFrameBytes;
    attr.fragsize = uint32_t(-1);
    pStream = pulse().pa_stream_new(pContext, "Software-Synthesizer", &spec, nullptr);
    if (!pStream ||
        pulse().pa_stream_connect_playback(pStream, nullptr, &attr, PA_STREAM_EARLY_REQUESTS, nullptr, nullptr) < 0 ||
        !iterateUntil(
            m_pLoop, [&] { return int(pulse().pa_stream_get_state(pStream)); }, PA_STREAM_READY,
            [](int n) { return PA_STREAM_IS_GOOD(pa_stream_state_t(n)); })) {
        fail(QStringLiteral("no playback stream"));
        return;
    }
    pulse().pa_stream_set_underflow_callback(
        pStream, [](pa_stream*, void*) { ++s_nUnderflows; }, nullptr);
    m_nOpen = 1;

    const size_t nBlockBytes = BLOCK_FRAMES * nFrameBytes;
    std::vector<float> vBuf(size_t(BLOCK_FRAMES) * 2);
    // Frames rendered since the last voice ended; past the buffer and the
    // idle time, all the buffer holds is silence and the stream may pause.
    long nSilent = 0;
    const long nIdle = long(nBufferFrames) + IDLE_FRAMES;
    bool bCorked = false;
    while (m_bRun.load()) {
        if (m_bWake.exchange(false)) {
            nSilent = 0;
            if (bCorked) {
                pa_operation* pOp = pulse().pa_stream_cork(pStream, 0, nullptr, nullptr);
                if (pOp)
                    pulse().pa_operation_unref(pOp);
                bCorked = false;
                m_bPaused = false;
            }
        }
        if (!bCorked) {
            size_t nFree = pulse().pa_stream_writable_size(pStream);
            while (nFree != size_t(-1) && nFree >= nBlockBytes) {
                fluid().fluid_synth_write_float(pSynth, BLOCK_FRAMES, vBuf.data(), 0, 2, vBuf.data(), 1, 2);
                if (pulse().pa_stream_write(pStream, vBuf.data(), nBlockBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                    break;
                nFree -= nBlockBytes;
                nSilent = fluid().fluid_synth_get_active_voice_count(pSynth) > 0 ? 0 : nSilent + BLOCK_FRAMES;
            }
            if (nSilent >= nIdle) {
                // Announced before the flag is looked at again, so that a
                // wake from now on interrupts the wait below.
                m_bPaused = true;
                pa_operation* pOp = pulse().pa_stream_cork(pStream, 1, nullptr, nullptr);
                if (pOp)
                    pulse().pa_operation_unref(pOp);
                bCorked = true;
                continue;
            }
        }
        if (!PA_STREAM_IS_GOOD(pulse().pa_stream_get_state(pStream)) ||
            !PA_CONTEXT_IS_GOOD(pulse().pa_context_get_state(pContext)))
            break; // the server went away
        // Until the server asks for more, or a wake.
        const auto tWait = std::chrono::steady_clock::now();
        if (pulse().pa_mainloop_iterate(m_pLoop, 1, nullptr) < 0)
            break;
        if (!bCorked)
            keepMax(s_nLongestWaitUs,
                    int(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - tWait)
                            .count()));
    }
    finish();
}
