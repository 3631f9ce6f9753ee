#include "FluidPulseOut.h"

#include "FluidApi.h"
#include "PulseApi.h"
#include "PulseConnect.h"
#include "RealTimeThread.h"

#include <pulse/pulseaudio.h>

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

// Keeps the larger of the two in a.
void keepMax(std::atomic<int>& a, int n)
{
    int nOld = a.load();
    while (n > nOld && !a.compare_exchange_weak(nOld, n)) {
    }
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
    m_bLost = false;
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
    askRealTimeScheduling();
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
    CPulsePlayback pb;
    bool bNoServer = false;
    if (!openPulsePlayback(pulse(), m_pLoop, "Sorvanta", "Software-Synthesizer", spec, attr, PA_STREAM_EARLY_REQUESTS,
                           nullptr, pb, m_sErr, bNoServer)) {
        m_bNoServer = bNoServer;
        m_nOpen = -1;
        return;
    }
    pa_context* const pContext = pb.pContext;
    pa_stream* const pStream = pb.pStream;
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
    if (m_bRun.load())
        m_bLost = true;
    closePulsePlayback(pulse(), pb);
}
