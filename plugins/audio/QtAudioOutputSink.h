#pragma once
// CQtAudioOutputSink: an output device through Qt Multimedia's QAudioOutput
// in push mode (16-bit signed little-endian PCM), for the devices that are
// not the PulseAudio server's (ALSA's; DeviceOutputSink.h). Created, used
// and deleted on the wave output's thread. Part of the audio plugin.

#include "AudioOutputSink.h"

class QAudioOutput;
class QIODevice;

class CQtAudioOutputSink : public CAudioOutputSink
{
public:
    CQtAudioOutputSink() = default;
    ~CQtAudioOutputSink() override;

    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nBufferBytes) override;
    void close() override;

    bool isStopped() const override;
    int getBufferSize() const override;
    int getBytesFree() const override;
    int getPeriodSize() const override;
    qint64 write(const char* pData, qint64 nBytes) override;

private:
    // True once the device failed for good (its stream was killed, e.g. the
    // server lost the speakers): Qt Multimedia keeps reporting it active.
    bool hasFailed() const;

    QAudioOutput* m_pOutput = nullptr;
    QIODevice* m_pDevice = nullptr;
    mutable bool m_bFailed = false;
};
