#pragma once
// CFluidPulseOut: the live software synthesizer's own PulseAudio stream.
// FluidSynth's PulseAudio driver asks the server for a buffer of one period
// only, and renders in periods: a thread delayed longer than that (a busy
// machine) lets the server run dry, and every gap is heard. This stream keeps
// a longer buffer filled in short blocks, so a note is still placed to within
// a block, and renders on a thread that asks for real-time scheduling (kept
// at normal priority where the system refuses it; the stream's connection
// thread, started from it, inherits it).

#include <fluidsynth/types.h>

#include <QString>

#include <atomic>
#include <thread>

struct pa_simple;

class CFluidPulseOut
{
public:
    // The buffer asked of the server and the block rendered at a time,
    // frames at RATE Hz. Asked to adjust its latency, the server keeps about
    // half the asked buffer between a rendered block and the sink's output
    // (the stream's latency as it reports it): long enough for a thread or a
    // server held up by a busy machine (half of 8192 frames still let 30..250
    // ms gaps through under a load of 60 on 8 processors). A message is
    // placed to within a block.
    static constexpr int RATE = 44100;
    static constexpr int BUFFER_FRAMES = 16384; // 372 ms asked
    static constexpr int BLOCK_FRAMES = 256;   // 5.8 ms
    // From a message to its sound reaching the sink: half the buffer and a block.
    static double getLatencySecs() { return double(BUFFER_FRAMES / 2 + BLOCK_FRAMES) / RATE; }

    CFluidPulseOut() = default;
    ~CFluidPulseOut() { stop(); }
    CFluidPulseOut(const CFluidPulseOut&) = delete;
    CFluidPulseOut& operator=(const CFluidPulseOut&) = delete;

    // Connects to the server of the environment and renders pSynth (opened
    // at RATE) until stop. False with sErr when no stream opens.
    bool start(fluid_synth_t* pSynth, QString& sErr);
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

private:
    void run(fluid_synth_t* pSynth);

    std::thread m_thread;
    std::atomic<bool> m_bRun{false};
    std::atomic<int> m_nOpen{0}; // 0 opening, 1 open, -1 failed
    pa_simple* m_pStream = nullptr; // the render thread's
    QString m_sErr;                 // written before m_nOpen becomes -1
};
