/*
 * Records 16-bit samples through QAudioInput and hands them in whole frames to a CSoundCapture.
 * open starts the device and connects its readyRead signal; on_readyRead then reads what has
 * arrived into m_vBuffer and passes it on with storeBlock. close does nothing when no input
 * exists, so open and the destructor can call it unconditionally.
 */
#include "QtAudioInputSource.h"

#include "AudioDeviceTools.h"
#include "SoundCapture.h"

#include <QAudioInput>

CQtAudioInputSource::CQtAudioInputSource() = default;

CQtAudioInputSource::~CQtAudioInputSource()
{
    close();
}

void CQtAudioInputSource::getDeviceList(std::vector<QString>& vNames)
{
    getAudioDeviceNames(QAudio::AudioInput, vNames);
}

CAudioInputSource::EOpenResult CQtAudioInputSource::open(const QString& sDevice, int nChannels,
                                                        int nRate, int nFramesPerBuffer,
                                                        CSoundCapture* pSink)
{
    close();
    m_pSink = pSink;
    m_nChannels = nChannels;

    const QAudioDeviceInfo device = findAudioDevice(QAudio::AudioInput, sDevice);
    if (device.isNull()) // a wrong name, or no input at all (no sound server, no card)
        return sDevice.isEmpty() ? OPEN_FAILED : OPEN_NO_SUCH_DEVICE;
    const QAudioFormat format = makePcm16Format(nChannels, nRate);
    if (!device.isFormatSupported(format))
        return OPEN_FORMAT;

    m_pInput = new QAudioInput(device, format);
    // The size is in bytes at 2 bytes per sample: 480 stereo frames ask for 1920.
    m_pInput->setBufferSize(nChannels * 2 * nFramesPerBuffer);
    m_pDevice = m_pInput->start();
    if (!m_pDevice || m_pInput->error() != QAudio::NoError) {
        close();
        return OPEN_FAILED;
    }
    // A direct connection runs the slot in the thread that emits the signal, without a queue in
    // between.
    connect(m_pDevice, &QIODevice::readyRead, this, &CQtAudioInputSource::on_readyRead,
            Qt::DirectConnection);
    return OPEN_OK;
}

void CQtAudioInputSource::close()
{
    if (!m_pInput)
        return;
    m_pInput->stop();
    delete m_pInput;
    m_pInput = nullptr;
    // The device belongs to m_pInput and is gone with it; on_readyRead tests this pointer.
    m_pDevice = nullptr;
}

void CQtAudioInputSource::on_readyRead()
{
    if (!m_pDevice)
        return;
    const int nFrameBytes = m_nChannels * 2;
    qint64 nBytes = qMax<qint64>(m_pInput->bytesReady(), m_pDevice->bytesAvailable());
    // The division leaves an incomplete frame unread: of 10 stereo bytes, 8 are fetched as 2
    // frames.
    const int nFrames = int(nBytes / nFrameBytes);
    if (nFrames <= 0)
        return;
    if (m_vBuffer.size() < size_t(nFrames * m_nChannels))
        m_vBuffer.resize(size_t(nFrames * m_nChannels));
    nBytes = m_pDevice->read(reinterpret_cast<char*>(m_vBuffer.data()), qint64(nFrames) * nFrameBytes);
    const int nRead = nBytes > 0 ? int(nBytes / nFrameBytes) : 0;
    if (nRead > 0)
        m_pSink->storeBlock(m_vBuffer.data(), nRead);
}
