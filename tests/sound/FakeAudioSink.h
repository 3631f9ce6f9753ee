#pragma once
// A stand-in for the audio output device of CSoundOutput: it takes what the
// output writes, keeps it for inspection and drains its buffer either by
// hand (drainFrames) or by the program clock like a real device. Its state
// outlives the sink, which the output creates and deletes on its own thread.
// Shared by the tests and the re-synthesis benchmark. Its contract test:
// tests/sound/e2e/test_outputsink_contract.cpp.

#include "AudioOutputSink.h"
#include "Clock.h"
#include "SoundOutput.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <memory>
#include <vector>

struct CFakeSinkState
{
    QMutex mutex;
    // Behaviour, set before the output opens.
    CAudioOutputSink::EOpenResult openResult = CAudioOutputSink::OPEN_OK;
    int nPeriodBytes = 0;   // what the device reports as its period
    bool bRealTime = false; // drains at the sample rate by the program clock
    qint64 nMaxWrite = -1;  // bytes taken per write at most (-1: all that fits)
    // What the output did.
    QString sDevice;
    int nChannels = 0;
    int nRate = 0;
    int nBufferBytes = 0;
    int nOpens = 0;
    bool bOpen = false;
    bool bStopped = false;
    qint64 nQueuedBytes = 0;
    double dLastDrainTick = -1.0;
    double dLastSeenTick = -1.0;  // the clock's time at the last drain by the clock
    std::vector<qint16> vWritten; // every sample written, interleaved

    void drainFrames(qint64 nFrames)
    {
        QMutexLocker lock(&mutex);
        nQueuedBytes = std::max<qint64>(0, nQueuedBytes - nFrames * 2 * nChannels);
    }
    std::vector<qint16> written()
    {
        QMutexLocker lock(&mutex);
        return vWritten;
    }
    // Drains by the clock; under the lock.
    void drainRealTime()
    {
        if (!bRealTime)
            return;
        const double dNow = getTickSecs();
        dLastSeenTick = dNow;
        if (dLastDrainTick < 0.0)
            dLastDrainTick = dNow;
        const qint64 nBytes = qint64((dNow - dLastDrainTick) * nRate) * 2 * nChannels;
        if (nBytes > 0) {
            nQueuedBytes = std::max<qint64>(0, nQueuedBytes - nBytes);
            dLastDrainTick += double(nBytes / (2 * nChannels)) / nRate;
        }
    }
};

class CFakeAudioSink : public CAudioOutputSink
{
public:
    explicit CFakeAudioSink(std::shared_ptr<CFakeSinkState> pState)
        : m_pState(std::move(pState))
    {}
    ~CFakeAudioSink() override { close(); }

    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nBufferBytes) override
    {
        QMutexLocker lock(&m_pState->mutex);
        m_pState->sDevice = sDevice;
        m_pState->nChannels = nChannels;
        m_pState->nRate = nRate;
        m_pState->nBufferBytes = nBufferBytes;
        ++m_pState->nOpens;
        m_pState->bOpen = m_pState->openResult == OPEN_OK;
        m_pState->nQueuedBytes = 0; // a fresh device buffer
        m_pState->dLastDrainTick = -1.0;
        return m_pState->openResult;
    }
    void close() override
    {
        QMutexLocker lock(&m_pState->mutex);
        m_pState->bOpen = false;
    }
    // Closed, the device is stopped, has no buffer and takes nothing, as
    // the real one.
    bool isStopped() const override
    {
        QMutexLocker lock(&m_pState->mutex);
        return m_pState->bStopped || !m_pState->bOpen;
    }
    int getBufferSize() const override
    {
        QMutexLocker lock(&m_pState->mutex);
        return m_pState->bOpen ? m_pState->nBufferBytes : 0;
    }
    // A device that went away (bStopped) takes nothing, as the real one.
    int getBytesFree() const override
    {
        QMutexLocker lock(&m_pState->mutex);
        if (!m_pState->bOpen || m_pState->bStopped)
            return 0;
        m_pState->drainRealTime();
        return int(m_pState->nBufferBytes - m_pState->nQueuedBytes);
    }
    int getPeriodSize() const override
    {
        QMutexLocker lock(&m_pState->mutex);
        return m_pState->bOpen ? m_pState->nPeriodBytes : 0;
    }
    qint64 write(const char* pData, qint64 nBytes) override
    {
        QMutexLocker lock(&m_pState->mutex);
        if (!m_pState->bOpen || m_pState->bStopped)
            return 0;
        m_pState->drainRealTime();
        qint64 n = std::min(nBytes, m_pState->nBufferBytes - m_pState->nQueuedBytes);
        if (m_pState->nMaxWrite >= 0)
            n = std::min(n, m_pState->nMaxWrite);
        n -= n % 2;
        const qint16* p = reinterpret_cast<const qint16*>(pData);
        m_pState->vWritten.insert(m_pState->vWritten.end(), p, p + n / 2);
        m_pState->nQueuedBytes += n;
        return n;
    }

private:
    std::shared_ptr<CFakeSinkState> m_pState;
};

inline CSoundOutput::SinkFactory makeFakeSinkFactory(const std::shared_ptr<CFakeSinkState>& pState)
{
    return [pState]() -> CAudioOutputSink* { return new CFakeAudioSink(pState); };
}

// The output's device steps run by hand on the test's thread (no output thread).
class CSteppedSoundOutput : public CSoundOutput
{
public:
    using CSoundOutput::closeSink;
    using CSoundOutput::openSink;
    using CSoundOutput::outputStep;
};
