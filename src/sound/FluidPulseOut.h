#pragma once
// CFluidPulseOut: the live software synthesizer's own PulseAudio stream.
// FluidSynth's PulseAudio driver asks the server for a buffer of one period
// only, and renders in periods: a thread delayed longer than that (a busy
// machine) lets the server run dry, and every gap is heard. This stream keeps
// a longer buffer filled in short blocks, so a message is still placed to
// within a block. It renders on a thread of its own that asks for real-time
// scheduling (kept at normal priority where the system refuses it) and runs
// the stream's main loop itself, so no other thread stands between the
// synthesizer and the server.
//
// Idle: once the synthesizer has been silent for a while and the buffer holds
// nothing but that silence, the stream is paused (corked) and nothing is
// rendered. wake() resumes it; the buffer it kept is silence of the usual
// length, so the first message after the pause sounds with the same latency
// as any other.

#include <fluidsynth/types.h>

#include <QString>

#include <atomic>
#include <thread>

struct pa_mainloop;

class CFluidPulseOut
{
public:
    // The buffer asked of the server and the block rendered at a time,
    // frames at RATE Hz. The stream asks for early requests, so the sink's
    // own latency is one block whoever else plays or records: the latency
    // from a message to the sink is the same in every set-up, and the whole
    // buffer lies between the render thread and the sink. (A stream that
    // lets the server adjust its latency shares the buffer with the sink,
    // whose latency then follows the other clients and moves every note.)
    // The buffer has to bridge the longest hold-up of the render thread or
    // of the server's main thread, which passes every request and block and
    // does not run at real-time priority: on a busy machine that is much
    // longer than a period (scripts/measure-gaps.sh counts the gaps).
    static constexpr int RATE = 44100;
    static constexpr int DEF_BUFFER_FRAMES = 8192; // 186 ms
    static constexpr int BLOCK_FRAMES = 256;       // 5.8 ms
    // Silence after the last voice (beyond the buffer) before the stream pauses.
    static constexpr int IDLE_FRAMES = RATE; // 1 s

    // From a message to its sound leaving the sink: the buffer, the block
    // the message waits for, and the sink's block.
    static double getLatencySecs() { return double(getBufferFrames() + 2 * BLOCK_FRAMES) / RATE; }

    // The buffer of streams started from now on; benches compare sizes.
    static int getBufferFrames() { return s_nBufferFrames.load(); }
    static void setBufferFrames(int nFrames) { s_nBufferFrames = nFrames; }

    CFluidPulseOut() = default;
    ~CFluidPulseOut() { stop(); }
    CFluidPulseOut(const CFluidPulseOut&) = delete;
    CFluidPulseOut& operator=(const CFluidPulseOut&) = delete;

    // Connects to the server of the environment and renders pSynth (opened
    // at RATE) until stop. False with sErr when no stream opens: at once when
    // no server runs (isNoServer), else once the server has taken no step of
    // the connection for a few seconds.
    bool start(fluid_synth_t* pSynth, QString& sErr);
    void stop();
    // After a failed start: no sound server runs at all (rather than one
    // that failed or did not answer).
    bool isNoServer() const { return m_bNoServer.load(); }
    // The stream ended without a stop (its server ended or failed): nothing
    // is heard any more until the next start.
    bool isLost() const { return m_bLost.load(); }

    // After a message reached the synthesizer: a paused stream resumes. Called
    // on the thread that starts and stops the stream; cheap while it runs.
    void wake();
    // The stream is paused for idling (for tests and measurements).
    bool isPaused() const { return m_bPaused.load(); }

    // What the streams of the process went through since the last reset, for
    // measurements: how often the server ran dry, and the longest wait of the
    // render thread for the server's next request while playing (ms). A wait
    // longer than the buffer is an underflow.
    struct CHealth
    {
        int nUnderflows = 0;
        double dLongestWaitMs = 0.0;
    };
    static CHealth getHealth();
    static void resetHealth();

private:
    void run(fluid_synth_t* pSynth);

    static std::atomic<int> s_nBufferFrames;
    static std::atomic<int> s_nUnderflows;
    static std::atomic<int> s_nLongestWaitUs;

    std::thread m_thread;
    pa_mainloop* m_pLoop = nullptr; // run by the render thread, woken by others
    std::atomic<bool> m_bRun{false};
    std::atomic<bool> m_bWake{false};
    std::atomic<bool> m_bPaused{false};
    std::atomic<int> m_nOpen{0};          // 0 opening, 1 open, -1 failed
    std::atomic<bool> m_bNoServer{false}; // written before m_nOpen becomes -1
    std::atomic<bool> m_bLost{false};
    QString m_sErr; // written before m_nOpen becomes -1
};
