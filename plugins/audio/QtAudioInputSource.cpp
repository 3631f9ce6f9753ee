#include "QtAudioInputSource.h"

#include "AudioDeviceTools.h"
#include "SoundCapture.h"

#include <QAudioInput>
#include <QTimer>

#include <algorithm>

CQtAudioInputSource::CQtAudioInputSource() = default;

CQtAudioInputSource::~CQtAudioInputSource()
{
    close();
}

CAudioInputSource::EOpenResult CQtAudioInputSource::open(const QString& sDevice, int nChannels, int nRate,
                                                         int nFramesPerBuffer, CSoundCapture* pSink)
{
    close();
    m_pSink = pSink;
    m_bLost = false;
    m_nChannels = nChannels;

    const QAudioDeviceInfo device = findAudioDevice(QAudio::AudioInput, sDevice);
    if (device.isNull()) // a wrong name, or no input at all (no sound server, no card)
        return sDevice.isEmpty() ? OPEN_FAILED : OPEN_NO_SUCH_DEVICE;
    const QAudioFormat format = makePcm16Format(nChannels, nRate);
    if (!device.isFormatSupported(format))
        return OPEN_FORMAT;

    m_pInput = new QAudioInput(device, format);
    m_pInput->setBufferSize(nChannels * 2 * nFramesPerBuffer);
    m_pDevice = m_pInput->start();
    if (!m_pDevice || m_pInput->error() != QAudio::NoError) {
        close();
        return OPEN_FAILED;
    }
    // Room for a whole device buffer, or more when the server hands over
    // bigger blocks; on_soundReady() reads until the device is empty anyway.
    m_vBuffer.resize(size_t(std::max(nFramesPerBuffer, 4096) * nChannels));
    connect(m_pInput, &QAudioInput::stateChanged, this, &CQtAudioInputSource::on_stateChanged);
    connect(m_pDevice, &QIODevice::readyRead, this, &CQtAudioInputSource::on_soundReady, Qt::DirectConnection);
    // Qt announces new sound only once per server fragment, and before it
    // has counted what arrived; polling a few times per buffer takes each
    // block as soon as the server has delivered it.
    const int nBufferMs = int(1000LL * nFramesPerBuffer / std::max(1, nRate));
    m_pPoll = new QTimer(this);
    m_pPoll->setTimerType(Qt::PreciseTimer);
    connect(m_pPoll, &QTimer::timeout, this, &CQtAudioInputSource::on_soundReady);
    m_pPoll->start(std::min<int>(std::max<int>(nBufferMs / 2, MIN_POLL_MS), MAX_POLL_MS));
    return OPEN_OK;
}

void CQtAudioInputSource::close()
{
    if (m_pPoll) {
        m_pPoll->stop();
        delete m_pPoll;
        m_pPoll = nullptr;
    }
    if (!m_pInput)
        return;
    m_pInput->stop();
    delete m_pInput;
    m_pInput = nullptr;
    m_pDevice = nullptr;
}

void CQtAudioInputSource::on_stateChanged(QAudio::State state)
{
    if (state == QAudio::StoppedState && m_pInput && m_pInput->error() != QAudio::NoError)
        reportLost(QStringLiteral("the input device stopped with error %1").arg(int(m_pInput->error())));
}

void CQtAudioInputSource::reportLost(const QString& sDetail)
{
    if (m_bLost)
        return;
    m_bLost = true;
    if (m_pPoll)
        m_pPoll->stop();
    m_pSink->inputLost(sDetail);
}

void CQtAudioInputSource::on_soundReady()
{
    if (m_bLost || !m_pInput)
        return;
    if (!m_pDevice || m_pInput->state() == QAudio::StoppedState) {
        reportLost(QStringLiteral("the input device was closed"));
        return;
    }
    // Everything the server holds, not what QAudioInput::bytesReady counted
    // at its previous period: that would leave the newest block for the next.
    const int nFrameBytes = m_nChannels * 2;
    const qint64 nCapacity = qint64(m_vBuffer.size() / size_t(m_nChannels)) * nFrameBytes;
    for (;;) {
        const qint64 nBytes = m_pDevice->read(reinterpret_cast<char*>(m_vBuffer.data()), nCapacity);
        const int nRead = nBytes > 0 ? int(nBytes / nFrameBytes) : 0;
        if (nRead > 0)
            m_pSink->storeBlock(m_vBuffer.data(), nRead);
        if (nBytes < nCapacity)
            break;
    }
}
