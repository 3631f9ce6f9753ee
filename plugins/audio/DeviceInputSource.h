#pragma once
// CDeviceInputSource: the microphone as the audio plugin makes it. Where a
// PulseAudio server runs, its sources record through the server's client
// library (PulseInputSource.h, which says why); a name the server does not
// know (an ALSA device), or no server at all, records through Qt Multimedia
// (QtAudioInputSource.h). Created, used and deleted on the capture thread.

#include "AudioInputSource.h"

#include <memory>

class CDeviceInputSource : public CAudioInputSource
{
public:
    CDeviceInputSource();
    ~CDeviceInputSource() override;

    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nFramesPerBuffer,
                     CSoundCapture* pSink) override;
    void close() override;

private:
    std::unique_ptr<CAudioInputSource> m_pOpen; // null while closed
};
