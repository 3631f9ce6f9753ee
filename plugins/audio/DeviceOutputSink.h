#pragma once
// CDeviceOutputSink: the wave output's device, as the audio plugin makes
// it. Qt Multimedia finds the device by its name; a device of the PulseAudio
// server then plays through the server's client library (PulseOutputSink.h,
// which says why), any other (ALSA's) through Qt Multimedia
// (QtAudioOutputSink.h). Created, used and deleted on the wave output's
// thread.

#include "AudioOutputSink.h"

#include <memory>

class CDeviceOutputSink : public CAudioOutputSink
{
public:
    CDeviceOutputSink();
    ~CDeviceOutputSink() override;

    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nBufferBytes) override;
    void close() override;

    bool isStopped() const override;
    int getBufferSize() const override;
    int getBytesFree() const override;
    int getPeriodSize() const override;
    qint64 write(const char* pData, qint64 nBytes) override;

private:
    std::unique_ptr<CAudioOutputSink> m_pOpen; // null while closed
};
