#pragma once
// CAudioInputSource: the narrow seam between CSoundCapture and an input
// device. The capture creates one source per run on its own thread, opens it
// there and runs an event loop; the source hands every block of interleaved
// 16-bit samples to CSoundCapture::storeBlock (from one thread at a time,
// any one). CQtAudioInputSource is the real device; tests and benchmarks
// install their own sources through CSoundCapture::setSourceFactory.

#include <QString>

class CSoundCapture;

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
    virtual EOpenResult open(const QString& sDevice, int nChannels, int nRate,
                             int nFramesPerBuffer, CSoundCapture* pSink) = 0;
    // On the capture thread, after its event loop ended; no block after it.
    virtual void close() = 0;
};
