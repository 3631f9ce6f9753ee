#include "DeviceOutputSink.h"

#include "AudioDeviceTools.h"
#include "PulseOutputSink.h"
#include "QtAudioOutputSink.h"

namespace {

// Qt Multimedia's realm of the PulseAudio server's devices: its back end for
// the server registers as the default one (the other on Linux is "alsa").
const char* const PULSE_REALM = "default";

} // namespace

CDeviceOutputSink::CDeviceOutputSink() = default;

CDeviceOutputSink::~CDeviceOutputSink()
{
    close();
}

CAudioOutputSink::EOpenResult CDeviceOutputSink::open(const QString& sDevice, int nChannels, int nRate,
                                                      int nBufferBytes)
{
    close();
    // The system's default: the server's own where one runs. Qt Multimedia
    // learns of the server's changes on a thread of its own, later (the
    // speakers just came back, and Qt does not know them yet).
    if (sDevice.isEmpty()) {
        auto pPulse = std::make_unique<CPulseOutputSink>();
        const EOpenResult result = pPulse->open(QString(), nChannels, nRate, nBufferBytes);
        if (result == OPEN_OK)
            m_pOpen = std::move(pPulse);
        if (result == OPEN_OK || !pPulse->isNoServer())
            return result;
    }
    const QAudioDeviceInfo device = findAudioDevice(QAudio::AudioOutput, sDevice);
    if (device.isNull()) // no such name, or no default (no sound server, no card)
        return sDevice.isEmpty() ? OPEN_FAILED : OPEN_NO_SUCH_DEVICE;
    if (!device.isFormatSupported(makePcm16Format(nChannels, nRate)))
        return OPEN_FORMAT;
    const bool bServer = device.realm() == QLatin1String(PULSE_REALM);
    if (bServer && sDevice.isEmpty()) // the server that was not there a moment ago
        return OPEN_FAILED;
    std::unique_ptr<CAudioOutputSink> pSink;
    if (bServer)
        pSink = std::make_unique<CPulseOutputSink>();
    else
        pSink = std::make_unique<CQtAudioOutputSink>();
    const EOpenResult result = pSink->open(sDevice, nChannels, nRate, nBufferBytes);
    if (result == OPEN_OK)
        m_pOpen = std::move(pSink);
    return result;
}

void CDeviceOutputSink::close()
{
    if (m_pOpen)
        m_pOpen->close();
    m_pOpen.reset();
}

bool CDeviceOutputSink::isStopped() const
{
    return !m_pOpen || m_pOpen->isStopped();
}

int CDeviceOutputSink::getBufferSize() const
{
    return m_pOpen ? m_pOpen->getBufferSize() : 0;
}

int CDeviceOutputSink::getBytesFree() const
{
    return m_pOpen ? m_pOpen->getBytesFree() : 0;
}

int CDeviceOutputSink::getPeriodSize() const
{
    return m_pOpen ? m_pOpen->getPeriodSize() : 0;
}

qint64 CDeviceOutputSink::write(const char* pData, qint64 nBytes)
{
    return m_pOpen ? m_pOpen->write(pData, nBytes) : 0;
}
