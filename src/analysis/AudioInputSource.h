#pragma once
// CAudioInputSource: the narrow seam between CSoundCapture and an input
// device. The capture creates one source per run on its own thread, opens it
// there and runs an event loop; the source hands every block of interleaved
// 16-bit samples to CSoundCapture::storeBlock (from one thread at a time,
// any one), and tells it once when the device went away. The real device comes from the audio plugin (AudioPlugin.h);
// tests and benchmarks install their own sources through
// CSoundCapture::setSourceFactory.

#include <QString>
#include <QtGlobal>

class CSoundCapture;

// What a source hands its blocks to (the capture). Virtual, so that the
// audio plugin calls it without linking the capture.
class CAudioBlockSink
{
public:
    // One block of nFrames interleaved 16-bit frames; from one thread at a time.
    virtual void storeBlock(const qint16* pSamples, int nFrames) = 0;
    // The device went away (its sound server ended, it was unplugged): no
    // block follows. Once per opening, from the thread that stores blocks;
    // sDetail is the system's words for it (English, for the log).
    virtual void inputLost(const QString& sDetail) = 0;

protected:
    ~CAudioBlockSink() = default;
};

class CAudioInputSource
{
public:
    enum EOpenResult {
        OPEN_OK,
        OPEN_NO_SUCH_DEVICE, // no input device of that name
        OPEN_FORMAT,         // the device refuses 16-bit PCM at this rate and channel count
        OPEN_FAILED          // the device could not be started (or there is none)
    };

    virtual ~CAudioInputSource() = default;

    // On the capture thread. sDevice empty: the system's default input.
    // nFramesPerBuffer: the wished device buffer in frames.
    virtual EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nFramesPerBuffer,
                             CSoundCapture* pSink) = 0;
    // On the capture thread, after its event loop ended; no block after it.
    virtual void close() = 0;
};
