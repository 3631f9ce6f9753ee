#include "QtAudioOutputSink.h"

#include "AudioDeviceTools.h"

#include <QAudioOutput>

CQtAudioOutputSink::~CQtAudioOutputSink()
{
    close();
}

CAudioOutputSink::EOpenResult CQtAudioOutputSink::open(const QString& sDevice, int nChannels, int nRate,
                                                       int nBufferBytes)
{
    close();
    const QAudioDeviceInfo device = findAudioDevice(QAudio::AudioOutput, sDevice);
    if (device.isNull()) // no such name, or no default (no sound server, no card)
        return sDevice.isEmpty() ? OPEN_FAILED : OPEN_NO_SUCH_DEVICE;
    const QAudioFormat format = makePcm16Format(nChannels, nRate);
    if (!device.isFormatSupported(format))
        return OPEN_FORMAT;

    m_pOutput = new QAudioOutput(device, format);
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
    return n > 0 ? n : 0;
}
