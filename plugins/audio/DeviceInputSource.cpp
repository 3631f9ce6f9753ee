/*
 * Opens sound input through PulseAudio first, and through Qt Multimedia if no server answers or
 * the server lacks the named device; whichever opened stays in m_pOpen until close.
 */
#include "DeviceInputSource.h"

#include "PulseInputSource.h"
#include "QtAudioInputSource.h"

CDeviceInputSource::CDeviceInputSource() = default;

CDeviceInputSource::~CDeviceInputSource()
{
    close();
}

CAudioInputSource::EOpenResult CDeviceInputSource::open(const QString& sDevice, int nChannels, int nRate,
                                                        int nFramesPerBuffer, CSoundCapture* pSink)
{
    // Closing first means that a failed open leaves no source open, not even the previous one.
    close();
    auto pPulse = std::make_unique<CPulseInputSource>();
    EOpenResult result = pPulse->open(sDevice, nChannels, nRate, nFramesPerBuffer, pSink);
    if (result == OPEN_OK) {
        m_pOpen = std::move(pPulse);
        return result;
    }
    // With an empty name, OPEN_NO_SUCH_DEVICE from a running server is final.
    const bool bOtherDevice = !sDevice.isEmpty() && result == OPEN_NO_SUCH_DEVICE;
    if (!pPulse->isNoServer() && !bOtherDevice) {
        qWarning("Sound input: %s", qPrintable(pPulse->getOpenError()));
        return result;
    }
    auto pQt = std::make_unique<CQtAudioInputSource>();
    result = pQt->open(sDevice, nChannels, nRate, nFramesPerBuffer, pSink);
    if (result == OPEN_OK)
        m_pOpen = std::move(pQt);
    return result;
}

void CDeviceInputSource::close()
{
    if (m_pOpen)
        m_pOpen->close();
    m_pOpen.reset();
}
