#include "FluidPulseOut.h"

#include <fluidsynth.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <vector>

namespace {

// Above ordinary threads, below the sound server's own (which keeps its
// default, 5, under rtkit; a server run by root takes what it is given).
const int RT_PRIORITY = 4;

void tryRealTime()
{
    sched_param p{};
    p.sched_priority = RT_PRIORITY;
    // Refused without the right to it: the larger buffer then has to do.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
}

} // namespace

bool CFluidPulseOut::start(fluid_synth_t* pSynth, QString& sErr)
{
    stop();
    m_nOpen = 0;
    m_bRun = true;
    m_thread = std::thread([this, pSynth] { run(pSynth); });
    while (m_nOpen.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_nOpen.load() < 0) {
        m_thread.join();
        sErr = m_sErr;
        return false;
    }
    return true;
}

void CFluidPulseOut::stop()
{
    m_bRun = false;
    if (m_thread.joinable())
        m_thread.join();
}

void CFluidPulseOut::run(fluid_synth_t* pSynth)
{
    // Before the connection, so that its thread inherits the scheduling.
    tryRealTime();
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.channels = 2;
    spec.rate = RATE;
    const uint32_t nFrameBytes = 2 * sizeof(float);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = BUFFER_FRAMES * nFrameBytes;
    attr.prebuf = uint32_t(-1); // starts once the buffer is full
    attr.minreq = BLOCK_FRAMES * nFrameBytes;
    attr.fragsize = uint32_t(-1);
    int nErr = 0;
    pa_simple* pStream = pa_simple_new(nullptr, "Sorvanta", PA_STREAM_PLAYBACK, nullptr, "Software-Synthesizer",
                                       &spec, nullptr, &attr, &nErr);
    if (!pStream) {
        m_sErr = QString::fromLocal8Bit(pa_strerror(nErr));
        m_nOpen = -1;
        return;
    }
    m_nOpen = 1;
    std::vector<float> vBuf(size_t(BLOCK_FRAMES) * 2);
    while (m_bRun.load(std::memory_order_relaxed)) {
        fluid_synth_write_float(pSynth, BLOCK_FRAMES, vBuf.data(), 0, 2, vBuf.data(), 1, 2);
        // Blocks while the buffer is full: the pace of the sound card.
        if (pa_simple_write(pStream, vBuf.data(), vBuf.size() * sizeof(float), &nErr) < 0)
            break;
    }
    pa_simple_free(pStream);
}
