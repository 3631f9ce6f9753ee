/*
 * Plays 16-bit little-endian PCM through Qt's QAudioOutput in push mode: open picks a device and
 * starts it, and write passes bytes to the QIODevice that start returned. The sink owns m_pOutput,
 * which in turn owns m_pDevice, so close clears both together. While closed, the size queries and
 * write answer 0 and isStopped answers true.
 */
#include "QtAudioOutputSink.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>

CQtAudioOutputSink::~CQtAudioOutputSink()
{
    close();
}

void CQtAudioOutputSink::getDeviceList(std::vector<QString>& vNames)
{
    vNames.clear();
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
    for (const QAudioDeviceInfo& info : devices)
        vNames.push_back(info.deviceName());
}

CAudioOutputSink::EOpenResult CQtAudioOutputSink::open(const QString& sDevice, int nChannels,
                                                      int nRate, int nBufferBytes)
{
    close();
    QAudioDeviceInfo device;
    if (sDevice.isEmpty()) {
        device = QAudioDeviceInfo::defaultOutputDevice();
        if (device.isNull()) // no sound server, no card
            return OPEN_FAILED;
    } else {
        const QList<QAudioDeviceInfo> devices =
            QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
        for (const QAudioDeviceInfo& info : devices)
            if (info.deviceName() == sDevice) {
                device = info;
                break;
            }
        // Still null when no listed name matched: a named device never falls back to the default
        // one.
        if (device.isNull())
            return OPEN_NO_SUCH_DEVICE;
    }

    QAudioFormat format;
    format.setChannelCount(nChannels);
    format.setSampleRate(nRate);
    format.setSampleSize(16);
    format.setCodec("audio/pcm");
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    if (!device.isFormatSupported(format))
        return OPEN_FORMAT;

    m_pOutput = new QAudioOutput(device, format);
    // Must precede start, as Qt ignores a buffer size set later; the size actually granted is what
    // getBufferSize reports.
    m_pOutput->setBufferSize(nBufferBytes);
    m_pDevice = m_pOutput->start();
    if (!m_pDevice || m_pOutput->error() != QAudio::NoError) {
        close();
        return OPEN_FAILED;
    }
    return OPEN_OK;
}

void CQtAudioOutputSink::close()
{
    // Makes close repeatable, which open, its failure path and the destructor rely on.
    if (!m_pOutput)
        return;
    m_pOutput->stop();
    delete m_pOutput;
    m_pOutput = nullptr;
    m_pDevice = nullptr;
}

bool CQtAudioOutputSink::isStopped() const
{
    return !m_pOutput || m_pOutput->state() == QAudio::StoppedState;
}

int CQtAudioOutputSink::getBufferSize() const
{
    return m_pOutput ? m_pOutput->bufferSize() : 0;
}

int CQtAudioOutputSink::getBytesFree() const
{
    return m_pOutput ? m_pOutput->bytesFree() : 0;
}

int CQtAudioOutputSink::getPeriodSize() const
{
    return m_pOutput ? m_pOutput->periodSize() : 0;
}

qint64 CQtAudioOutputSink::write(const char* pData, qint64 nBytes)
{
    if (!m_pDevice)
        return 0;
    const qint64 n = m_pDevice->write(pData, nBytes);
    // Errors, which QIODevice reports as -1, count as nothing written.
    return n > 0 ? n : 0;
}
