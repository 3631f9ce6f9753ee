#pragma once
// CPulseInputSource: a microphone on the PulseAudio server, through the
// client library itself (16-bit signed little-endian PCM), as the output
// plays there (PulseOutputSink.h). The stream's main loop is a plain one
// that a poll timer of the capture thread runs without waiting, a few times
// per input buffer, taking each block as soon as the server has sent it. No
// thread of the library's own stands between the source and the server: a
// server that ends, or a source that it removes, only makes the stream fail,
// which the next poll sees and reports to the capture once (inputLost).
//
// Qt Multimedia's PulseAudio input, which this replaces for the server's
// devices, deletes the device it handed out when the server goes, and
// connects to a server only once per process.
//
// Created, used and deleted on the capture thread. Part of the audio plugin.

#include "AudioInputSource.h"
#include "PulseConnect.h"

#include <QObject>

#include <vector>

class QTimer;

class CPulseInputSource : public QObject, public CAudioInputSource
{
    Q_OBJECT
public:
    CPulseInputSource();
    ~CPulseInputSource() override;

    // sDevice: the server's name of the source, empty for its default.
    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nFramesPerBuffer,
                     CSoundCapture* pSink) override;
    void close() override;

    // After a failed open: no sound server runs at all (rather than one that
    // failed, did not answer or refused the stream).
    bool isNoServer() const { return m_bNoServer; }
    // After a failed open: the library's words for it (English).
    QString getOpenError() const { return m_sOpenErr; }

private slots:
    void on_poll(); // runs the main loop and reads what the server sent

private:
    enum { MIN_POLL_MS = 5, MAX_POLL_MS = 25 };

    // Hands nBytes of the stream to the capture in whole frames.
    void deliver(const char* pData, size_t nBytes);
    void reportLost(const QString& sDetail);

    pa_mainloop* m_pLoop = nullptr;
    CPulsePlayback m_pb; // the context and the record stream
    QTimer* m_pPoll = nullptr;
    CAudioBlockSink* m_pSink = nullptr;
    int m_nFrameBytes = 2;
    std::vector<char> m_vPartial; // the start of a frame that the last fragment cut
    std::vector<qint16> m_vBuffer;
    bool m_bLost = false;
    bool m_bNoServer = false;
    QString m_sOpenErr;
};
