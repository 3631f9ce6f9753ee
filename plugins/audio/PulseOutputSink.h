#pragma once
// CPulseOutputSink: an output device on the PulseAudio server, through the
// client library itself (16-bit signed little-endian PCM, push mode). The
// stream's main loop is a plain one that this sink runs in its own calls,
// without waiting: no thread of the library's own and no lock stand between
// the sink and the server, so a stream that the server kills at any moment
// (it restarts, a mixer ends the stream) only makes the sink stop.
//
// Qt Multimedia's PulseAudio back end, which this replaces for the server's
// devices, returns from a write that the server refused with its main
// loop's lock still held: its main loop then blocks for good, and the
// process hangs the next time it opens a device or at exit.
//
// Created, used and deleted on the wave output's thread. Part of the audio
// plugin.

#include "AudioOutputSink.h"
#include "PulseConnect.h"

class CPulseOutputSink : public CAudioOutputSink
{
public:
    CPulseOutputSink() = default;
    ~CPulseOutputSink() override;
    CPulseOutputSink(const CPulseOutputSink&) = delete;
    CPulseOutputSink& operator=(const CPulseOutputSink&) = delete;

    // sDevice: the server's name of the sink, empty for its default.
    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nBufferBytes) override;
    void close() override;

    bool isStopped() const override;
    int getBufferSize() const override;
    int getBytesFree() const override;
    int getPeriodSize() const override;
    qint64 write(const char* pData, qint64 nBytes) override;

    // After a failed open: no sound server runs at all (rather than one that
    // failed, did not answer or refused the stream).
    bool isNoServer() const { return m_bNoServer; }

    // The period that the wave output writes in.
    static constexpr int PERIOD_MS = 20;

private:
    // Takes in what the server sent meanwhile, without waiting; true while
    // the stream plays on (false once it failed, for good).
    bool pump() const;

    pa_mainloop* m_pLoop = nullptr;
    CPulsePlayback m_pb;
    int m_nFrameBytes = 0;
    int m_nBufferBytes = 0;
    int m_nPeriodBytes = 0;
    mutable bool m_bFailed = false;
    bool m_bNoServer = false;
};
