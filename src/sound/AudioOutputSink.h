#pragma once
// CAudioOutputSink: the narrow seam between CSoundOutput and an output
// device in push mode. The output creates one sink per run on its own
// thread, opens it there and uses it only from that thread.
// The real device comes from the audio plugin (AudioPlugin.h); tests and
// benchmarks install their own sinks through CSoundOutput::setSinkFactory. All sizes are in bytes of
// interleaved signed 16-bit little-endian frames.

#include <QString>

class CAudioOutputSink
{
public:
    enum EOpenResult {
        OPEN_OK,
        OPEN_NO_SUCH_DEVICE, // no output device of that name
        OPEN_FORMAT,         // the device refuses 16-bit PCM at this rate and channel count
        OPEN_FAILED          // the device could not be started (or there is none)
    };

    virtual ~CAudioOutputSink() = default;

    // sDevice empty: the system's default output. nBufferBytes: the wished
    // device buffer.
    virtual EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nBufferBytes) = 0;
    virtual void close() = 0;

    virtual bool isStopped() const = 0; // the device stopped playing (e.g. went away)
    virtual int getBufferSize() const = 0;
    virtual int getBytesFree() const = 0;
    virtual int getPeriodSize() const = 0; // some back ends report 0
    // Bytes taken (may be fewer than offered).
    virtual qint64 write(const char* pData, qint64 nBytes) = 0;
};
