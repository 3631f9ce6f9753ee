#pragma once
// A scripted microphone for the sound engine's tests: the capture creates a
// source on its own thread, the test pushes 16-bit blocks from its own
// thread whenever it likes (faster than real time is fine: the capture
// dates each block by the program clock). Pushing and closing exclude each
// other, so a feeding thread never writes into a capture that is going.
// Its contract test: tests/analysis/e2e/test_inputsource_contract.cpp.

#include "AudioInputSource.h"
#include "SoundCapture.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <vector>

struct CFakeInputDevice
{
    CAudioInputSource::EOpenResult m_result = CAudioInputSource::OPEN_OK;
    std::atomic<int> m_nOpened{0};
    QString m_sDevice;
    int m_nChannels = 0, m_nRate = 0;
    std::atomic<CSoundCapture*> m_pSink{nullptr};
    qint64 m_nPushed = 0; // frames pushed so far
    std::mutex m_pushMutex;

    bool isOpen() const { return m_pSink.load() != nullptr; }
    // Interleaved frames; value(frame) gives the sample of every channel.
    // Nothing while the device is closed.
    template <class F>
    void push(int nFrames, F value)
    {
        std::lock_guard<std::mutex> lock(m_pushMutex);
        if (!m_pSink.load())
            return;
        std::vector<qint16> v(size_t(nFrames * m_nChannels));
        for (int i = 0; i < nFrames; ++i)
            for (int c = 0; c < m_nChannels; ++c)
                v[size_t(i * m_nChannels + c)] = qint16(value(m_nPushed + i));
        m_pSink.load()->storeBlock(v.data(), nFrames);
        m_nPushed += nFrames;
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

class CFakeInputSource : public CAudioInputSource
{
public:
    explicit CFakeInputSource(CFakeInputDevice* pDev)
        : m_pDev(pDev)
    {}
    EOpenResult open(const QString& sDevice, int nChannels, int nRate, int, CSoundCapture* pSink) override
    {
        std::lock_guard<std::mutex> lock(m_pDev->m_pushMutex);
        m_pDev->m_sDevice = sDevice;
        m_pDev->m_nChannels = nChannels;
        m_pDev->m_nRate = nRate;
        m_pDev->m_nPushed = 0;
        ++m_pDev->m_nOpened;
        if (m_pDev->m_result == OPEN_OK)
            m_pDev->m_pSink = pSink;
        return m_pDev->m_result;
    }
    void close() override
    {
        std::lock_guard<std::mutex> lock(m_pDev->m_pushMutex);
        m_pDev->m_pSink = nullptr;
    }

private:
    CFakeInputDevice* m_pDev;
};

inline CSoundCapture::SourceFactory CFakeInputDevice::makeFactory()
{
    return [this] { return new CFakeInputSource(this); };
}
