#pragma once
// A scripted input device for CSoundCapture tests, and a clock the test sets.
// The test owns a CFakeDevice, installs makeFactory() on the capture and
// pushes blocks with push(); the capture reads its time from fakeClock().
// Its contract test: tests/analysis/e2e/test_inputsource_contract.cpp.

#include "AudioInputSource.h"
#include "SoundCapture.h"

#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

// Program clock of the tests, in seconds.
inline std::atomic<double>& fakeNow()
{
    static std::atomic<double> d{1000.0};
    return d;
}
inline double fakeClock()
{
    return fakeNow();
}

struct CFakeDevice
{
    CAudioInputSource::EOpenResult m_result = CAudioInputSource::OPEN_OK;
    std::atomic<int> m_nOpened{0};
    std::atomic<int> m_nClosed{0};
    QString m_sDevice;
    int m_nChannels = 0, m_nRate = 0, m_nFrames = 0;
    std::atomic<CSoundCapture*> m_pSink{nullptr}; // while open
    std::mutex m_pushMutex;                       // a block and the closing exclude each other

    // One block of interleaved frames, as the device would deliver it;
    // nothing while the device is closed.
    void push(const std::vector<qint16>& v)
    {
        std::lock_guard<std::mutex> lock(m_pushMutex);
        if (CSoundCapture* p = m_pSink.load())
            p->storeBlock(v.data(), int(v.size()) / m_nChannels);
    }
    // A mono block of a sine (amplitude in 16-bit units) continuing at
    // absolute sample nFrom.
    void pushSine(qint64 nFrom, int n, double dFrq, double dAmpl)
    {
        std::vector<qint16> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = qint16(std::lround(dAmpl * std::sin(2.0 * M_PI * dFrq * double(nFrom + i) / m_nRate)));
        push(v);
    }

    // The device goes away, as when its sound server ends: the capture is
    // told, and nothing more reaches it.
    void lose()
    {
        std::lock_guard<std::mutex> lock(m_pushMutex);
        if (CSoundCapture* p = m_pSink.exchange(nullptr))
            p->inputLost(QStringLiteral("the fake device went away"));
    }

    CSoundCapture::SourceFactory makeFactory();
};

class CFakeAudioSource : public CAudioInputSource
{
public:
    explicit CFakeAudioSource(CFakeDevice* pDev)
        : m_pDev(pDev)
    {}
    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int nFramesPerBuffer,
                     CSoundCapture* pSink) override
    {
        std::lock_guard<std::mutex> lock(m_pDev->m_pushMutex);
        m_pDev->m_sDevice = sDevice;
        m_pDev->m_nChannels = nChannels;
        m_pDev->m_nRate = nRate;
        m_pDev->m_nFrames = nFramesPerBuffer;
        if (m_pDev->m_result == OPEN_OK)
            m_pDev->m_pSink = pSink;
        ++m_pDev->m_nOpened;
        return m_pDev->m_result;
    }
    void close() override
    {
        std::lock_guard<std::mutex> lock(m_pDev->m_pushMutex);
        m_pDev->m_pSink = nullptr;
        ++m_pDev->m_nClosed;
    }

private:
    CFakeDevice* m_pDev;
};

inline CSoundCapture::SourceFactory CFakeDevice::makeFactory()
{
    return [this] { return new CFakeAudioSource(this); };
}
