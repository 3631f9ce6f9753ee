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

    m_bFailed = false;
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

bool CQtAudioOutputSink::hasFailed() const
{
    if (m_bFailed || !m_pOutput)
        return m_bFailed;
    // A stream that the server killed stays "active" in Qt's PulseAudio
    // back end; only its free count (-1) or a failed write's error tells.
    const QAudio::Error err = m_pOutput->error();
    m_bFailed =
        err == QAudio::OpenError || err == QAudio::IOError || err == QAudio::FatalError || m_pOutput->bytesFree() < 0;
    return m_bFailed;
}

bool CQtAudioOutputSink::isStopped() const
{
    return !m_pOutput || m_pOutput->state() == QAudio::StoppedState || hasFailed();
}

int CQtAudioOutputSink::getBufferSize() const
{
    return m_pOutput ? m_pOutput->bufferSize() : 0;
}

int CQtAudioOutputSink::getBytesFree() const
{
    return m_pOutput && !hasFailed() ? m_pOutput->bytesFree() : 0;
}

int CQtAudioOutputSink::getPeriodSize() const
{
    return m_pOutput ? m_pOutput->periodSize() : 0;
}

qint64 CQtAudioOutputSink::write(const char* pData, qint64 nBytes)
{
    // Never write to a failed stream: Qt's PulseAudio back end returns from
    // such a write with its main-loop lock still held, and the process then
    // hangs at exit waiting for the main-loop thread.
    if (!m_pDevice || hasFailed())
        return 0;
    const qint64 n = m_pDevice->write(pData, nBytes);
    return n > 0 ? n : 0;
}
