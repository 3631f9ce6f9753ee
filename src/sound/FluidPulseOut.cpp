#include "FluidPulseOut.h"

#include "FluidApi.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <vector>

std::atomic<int> CFluidPulseOut::s_nBufferFrames{CFluidPulseOut::DEF_BUFFER_FRAMES};

namespace {

// Above ordinary threads, below the sound server's own (which keeps its
// default, 5, under rtkit; a server run by root takes what it is given).
const int RT_PRIORITY = 4;
// How long the server may take to accept the connection and the stream.
const int CONNECT_MS = 5000;

void tryRealTime()
{
    sched_param p{};
    p.sched_priority = RT_PRIORITY;
    // Refused without the right to it: the buffer then has to do.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
}

// Runs the loop until bDone() or until the time is up (false then, or on an
// error of the loop).
template <class F>
bool iterateUntil(pa_mainloop* pLoop, F bDone)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(CONNECT_MS);
    while (!bDone()) {
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        // In steps of 100 ms at most, to see the time run out.
        if (pa_mainloop_prepare(pLoop, 100000) < 0 || pa_mainloop_poll(pLoop) < 0 || pa_mainloop_dispatch(pLoop) < 0)
            return false;
    }
    return true;
}

} // namespace

bool CFluidPulseOut::start(fluid_synth_t* pSynth, QString& sErr)
{
    stop();
    m_pLoop = pa_mainloop_new();
    if (!m_pLoop) {
        sErr = QStringLiteral("no PulseAudio main loop");
        return false;
    }
    m_nOpen = 0;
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
        pa_mainloop_wakeup(m_pLoop);
    if (m_thread.joinable())
        m_thread.join();
    if (m_pLoop)
        pa_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
    m_bPaused = false;
}

void CFluidPulseOut::wake()
{
    m_bWake = true;
    // Only a paused stream waits for it; a running one sees the flag on its
    // next request, at most a block later.
    if (m_bPaused.load() && m_pLoop)
        pa_mainloop_wakeup(m_pLoop);
}

void CFluidPulseOut::run(fluid_synth_t* pSynth)
{
    // Before the connection, which this thread serves itself.
    tryRealTime();
    pa_context* pContext = pa_context_new(pa_mainloop_get_api(m_pLoop), "Sorvanta");
    pa_stream* pStream = nullptr;
    auto finish = [&] {
        if (pStream) {
            pa_stream_disconnect(pStream);
            pa_stream_unref(pStream);
        }
        if (pContext) {
            pa_context_disconnect(pContext);
            pa_context_unref(pContext);
        }
    };
    auto fail = [&](const QString& sWhat) {
        m_sErr = sWhat;
        if (pContext && pa_context_errno(pContext) != PA_OK)
            m_sErr += QStringLiteral(": ") + QString::fromLocal8Bit(pa_strerror(pa_context_errno(pContext)));
        finish();
        m_nOpen = -1;
    };
    if (!pContext || pa_context_connect(pContext, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0
        || !iterateUntil(m_pLoop, [&] {
               const pa_context_state_t s = pa_context_get_state(pContext);
               return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
           })
        || pa_context_get_state(pContext) != PA_CONTEXT_READY) {
        fail(QStringLiteral("no connection to the sound server"));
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
    pStream = pa_stream_new(pContext, "Software-Synthesizer", &spec, nullptr);
    if (!pStream || pa_stream_connect_playback(pStream, nullptr, &attr, PA_STREAM_EARLY_REQUESTS, nullptr, nullptr) < 0
        || !iterateUntil(m_pLoop, [&] {
               const pa_stream_state_t s = pa_stream_get_state(pStream);
               return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
           })
        || pa_stream_get_state(pStream) != PA_STREAM_READY) {
        fail(QStringLiteral("no playback stream"));
        return;
    }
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
                pa_operation* pOp = pa_stream_cork(pStream, 0, nullptr, nullptr);
                if (pOp)
                    pa_operation_unref(pOp);
                bCorked = false;
                m_bPaused = false;
            }
        }
        if (!bCorked) {
            size_t nFree = pa_stream_writable_size(pStream);
            while (nFree != size_t(-1) && nFree >= nBlockBytes) {
                fluid().fluid_synth_write_float(pSynth, BLOCK_FRAMES, vBuf.data(), 0, 2, vBuf.data(), 1, 2);
                if (pa_stream_write(pStream, vBuf.data(), nBlockBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                    break;
                nFree -= nBlockBytes;
                nSilent = fluid().fluid_synth_get_active_voice_count(pSynth) > 0 ? 0 : nSilent + BLOCK_FRAMES;
            }
            if (nSilent >= nIdle) {
                // Announced before the flag is looked at again, so that a
                // wake from now on interrupts the wait below.
                m_bPaused = true;
                pa_operation* pOp = pa_stream_cork(pStream, 1, nullptr, nullptr);
                if (pOp)
                    pa_operation_unref(pOp);
                bCorked = true;
                continue;
            }
        }
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(pStream)) || !PA_CONTEXT_IS_GOOD(pa_context_get_state(pContext)))
            break; // the server went away
        // Until the server asks for more, or a wake.
        if (pa_mainloop_iterate(m_pLoop, 1, nullptr) < 0)
            break;
    }
    finish();
}
