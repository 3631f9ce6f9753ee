#pragma once
// CQtAudioInputSource: the microphone through Qt Multimedia's QAudioInput
// (16-bit signed little-endian PCM, push mode). Lives on the capture thread,
// whose event loop delivers readyRead and the poll timer; every block goes
// to the capture as soon as the server has delivered it. When the device
// fails (its server ends, a card is unplugged), Qt stops the input and
// deletes the device it handed out: the source stops reading and reports
// the loss to the capture once. Part of the audio plugin: it reaches the
// capture only through CAudioBlockSink.

#include "AudioInputSource.h"

#include <QAudio>
#include <QObject>
#include <QPointer>

#include <vector>

class QAudioInput;
class QIODevice;
class QTimer;

class CQtAudioInputSource : public QObject, public CAudioInputSource
{
    Q_OBJECT
public:
    CQtAudioInputSource();
    ~CQtAudioInputSource() override;

    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nFramesPerBuffer,
                     CSoundCapture* pSink) override;
    void close() override;

private slots:
    void on_soundReady(); // reads until the device is empty
    void on_stateChanged(QAudio::State state);

private:
    enum { MIN_POLL_MS = 5, MAX_POLL_MS = 25 };

    QAudioInput* m_pInput = nullptr;
    void reportLost(const QString& sDetail);

    QPointer<QIODevice> m_pDevice; // Qt deletes it when the device fails
    QTimer* m_pPoll = nullptr;
    CAudioBlockSink* m_pSink = nullptr;
    int m_nChannels = 1;
    bool m_bLost = false;
    std::vector<qint16> m_vBuffer; // read buffer, sized at open
};
