#include "SoundCapture.h"

#include "Clock.h"
#include "NumTools.h"
#include "QtAudioInputSource.h"
#include "WavePool.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

CSoundCapture::CSoundCapture() : m_pClock(&getTickSecs)
{
}

CSoundCapture::~CSoundCapture()
{
    stop();
    deletePools();
}

void CSoundCapture::getDeviceList(std::vector<QString>& vNames)
{
    CQtAudioInputSource::getDeviceList(vNames);
}

void CSoundCapture::deletePools()
{
    for (CWavePool*& p : m_pWholePool) {
        delete p;
        p = nullptr;
    }
}

bool CSoundCapture::startCapture(const QString& sDevice, bool bStereo, int nRate,
                                 double dBufferSecs, bool bKeepAll, double dLevelSecs)
{
    stop();
    deletePools();

    m_sDevice = sDevice;
    m_nChannels = bStereo ? 2 : 1;
    m_nRate = std::max(1, nRate);
    m_dLevelSecs = dLevelSecs > 0.0 ? dLevelSecs : 0.0;
    m_nFramesPerBuffer = std::max(1, RND(m_nRate * dBufferSecs));
    m_nRingSize = RND(m_nRate * 10.0);
    m_nReadBackLimit = RND(m_nRate * 9.0);

    {
        QMutexLocker lock(&m_mutex);
        m_vvRing.assign(2, std::vector<float>(size_t(m_nRingSize), 0.0f));
        m_nLastBlockStart = 0;
        m_nReceived = 0;
        m_dLastBlockTime = 0.0;
        if (bKeepAll)
            for (int c = 0; c < m_nChannels; ++c) {
                m_pWholePool[c] = new CWavePool(0);
                m_pWholePool[c]->setRate(m_nRate);
                m_pWholePool[c]->m_vValues.reserve(size_t(m_nRate) * 60);
            }
    }

    m_nStartStatus = -1;
    start(QThread::TimeCriticalPriority);
    while (m_nStartStatus == -1)
        QThread::msleep(10);
    if (m_nStartStatus == 1)
        return true;
    wait();
    return false;
}

void CSoundCapture::run()
{
    m_pSource = m_sourceFactory ? m_sourceFactory() : new CQtAudioInputSource;
    const CAudioInputSource::EOpenResult res =
        m_pSource->open(m_sDevice, m_nChannels, m_nRate, m_nFramesPerBuffer, this);
    if (res != CAudioInputSource::OPEN_OK) {
        switch (res) {
        case CAudioInputSource::OPEN_NO_SUCH_DEVICE:
            setLastError(tr("Fehler beim Öffnen von Sound-Eingabe: '%1' ist kein gültiges Gerät.")
                             .arg(m_sDevice));
            break;
        case CAudioInputSource::OPEN_FORMAT:
            setLastError(tr("Fehler beim Öffnen von Sound-Eingabe: Das gewünschte Format (%1, "
                            "Sample-Rate %2) wird nicht unterstützt.")
                             .arg(m_nChannels == 2 ? tr("Stereo") : tr("Mono"))
                             .arg(m_nRate));
            break;
        default:
            setLastError(m_sDevice.isEmpty()
                             ? tr("Fehler beim Öffnen von Standard-Sound-Eingabe-Gerät.")
                             : tr("Fehler beim Öffnen von Sound-Eingabe-Gerät '%1'.").arg(m_sDevice));
            break;
        }
        delete m_pSource;
        m_pSource = nullptr;
        m_nStartStatus = 0;
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_dLevelAcc[0] = m_dLevelAcc[1] = 0.0;
        m_nLevelCount = 0;
        m_dLastLevelTime = 0.0;
    }
    m_bCapturing = true;
    m_nStartStatus = 1;
    exec();
    m_pSource->close();
    delete m_pSource;
    m_pSource = nullptr;
    m_bCapturing = false;
}

void CSoundCapture::stop()
{
    if (!m_bCapturing)
        return;
    exit(0);
    wait();
}

bool CSoundCapture::isStereo() const
{
    return m_bCapturing && m_nChannels == 2;
}

int CSoundCapture::getSampleRate() const
{
    return m_bCapturing ? m_nRate : 0;
}

void CSoundCapture::setLastError(const QString& s)
{
    QMutexLocker lock(&m_mutex);
    m_sLastError = s;
}

QString CSoundCapture::getLastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_sLastError;
}

void CSoundCapture::setAmplification(double dAmplif)
{
    QMutexLocker lock(&m_mutex);
    m_dAmplif = dAmplif;
}

double CSoundCapture::getAmplification() const
{
    QMutexLocker lock(&m_mutex);
    return m_dAmplif;
}

void CSoundCapture::storeBlock(const qint16* pSamples, int nFrames)
{
    QMutexLocker lock(&m_mutex);
    if (nFrames <= 0 || m_nRingSize <= 0)
        return;
    const qint64 nStart = m_nReceived;
    const int nRingStart = int(nStart % m_nRingSize);
    for (int c = 0; c < m_nChannels; ++c) {
        float* pRing = m_vvRing[c].data();
        int r = nRingStart;
        for (int j = 0; j < nFrames; ++j) {
            const double v = pSamples[j * m_nChannels + c] / 32767.0 * m_dAmplif;
            pRing[r] = float(std::min(1.0, std::max(-1.0, v)));
            if (++r == m_nRingSize)
                r = 0;
        }
    }
    m_nLastBlockStart = nStart;
    m_nReceived += nFrames;
    m_dLastBlockTime = m_pClock();

    if (m_pWholePool[0])
        for (int c = 0; c < m_nChannels; ++c) {
            std::vector<float>& vAll = m_pWholePool[c]->m_vValues;
            vAll.resize(size_t(m_nReceived));
            for (int j = 0; j < nFrames; ++j)
                vAll[size_t(nStart + j)] = m_vvRing[c][size_t((nStart + j) % m_nRingSize)];
        }

    if (m_dLevelSecs <= 0.0)
        return;
    // Standard deviation about the block mean, merged with what was
    // accumulated since the last signal.
    for (int c = 0; c < m_nChannels; ++c) {
        const std::vector<float>& vRing = m_vvRing[c];
        double dSum = 0.0;
        for (int j = 0; j < nFrames; ++j)
            dSum += vRing[size_t((nStart + j) % m_nRingSize)];
        const double m = dSum / nFrames;
        double dSq = 0.0;
        for (int j = 0; j < nFrames; ++j) {
            const double d = vRing[size_t((nStart + j) % m_nRingSize)] - m;
            dSq += d * d;
        }
        const double L = m_dLevelAcc[c];
        m_dLevelAcc[c] = std::sqrt((dSq + L * L * m_nLevelCount) / (nFrames + m_nLevelCount));
    }
    m_nLevelCount += nFrames;
    const double dNow = m_pClock();
    if (dNow >= m_dLastLevelTime + m_dLevelSecs) {
        emit si_newData(m_dLevelAcc[0], m_dLevelAcc[1]);
        m_dLevelAcc[0] = m_dLevelAcc[1] = 0.0;
        m_nLevelCount = 0;
        m_dLastLevelTime = dNow;
    }
}

qint64 CSoundCapture::getNumReadSamples() const
{
    QMutexLocker lock(&m_mutex);
    if (!m_bCapturing)
        return 0;
    const qint64 n = m_nLastBlockStart + RND64(m_nRate * (m_pClock() - m_dLastBlockTime));
    return std::min(m_nReceived, std::max(m_nLastBlockStart, n));
}

bool CSoundCapture::getCurrSamples(int n, CWavePool* pPool0, CWavePool* pPool1, qint64& nPos)
{
    QMutexLocker lock(&m_mutex);
    if (!m_bCapturing) {
        m_sLastError = tr("Fehler beim Lesen Sound-Daten: Aufnahme nicht gestartet.");
        return false;
    }
    if (!pPool0 || (m_nChannels == 1) != (pPool1 == nullptr)) {
        m_sLastError = tr("Fehler beim Lesen Sound-Daten: Ungültige Angabe Wave-Pools.");
        return false;
    }
    const qint64 e = getNumReadSamples();
    if (nPos < 0)
        nPos = e - n;
    if (nPos < 0 || n < 1 || nPos < e - m_nReadBackLimit || nPos + n > e) {
        m_sLastError = tr("Fehler beim Lesen Sound-Daten: Ungültiger Sample-Bereich.");
        return false;
    }
    CWavePool* pools[2] = {pPool0, pPool1};
    for (int c = 0; c < m_nChannels; ++c) {
        pools[c]->setSize(n, true);
        pools[c]->setRate(m_nRate);
        const std::vector<float>& vRing = m_vvRing[c];
        float* pOut = pools[c]->m_vValues.data();
        int r = int(nPos % m_nRingSize);
        for (int j = 0; j < n; ++j) {
            pOut[j] = vRing[size_t(r)];
            if (++r == m_nRingSize)
                r = 0;
        }
    }
    return true;
}

double CSoundCapture::getSampleTimeBase() const
{
    QMutexLocker lock(&m_mutex);
    if (!m_bCapturing || m_dLastBlockTime == 0.0)
        return 0.0;
    return std::max(0.0, m_dLastBlockTime - double(m_nReceived) / m_nRate);
}

bool CSoundCapture::getResult(CWavePool*& pPool0, CWavePool*& pPool1)
{
    QMutexLocker lock(&m_mutex);
    if (m_bCapturing) {
        m_sLastError = tr("Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist noch gestartet.");
        return false;
    }
    if (!m_pWholePool[0]) {
        m_sLastError = tr("Fehler beim Lesen Sound-Ergebnis-Daten: Keine Daten verfügbar.");
        return false;
    }
    if (m_pWholePool[0]->getSize() == 0) {
        m_sLastError = tr("Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist leer.");
        return false;
    }
    pPool0 = m_pWholePool[0];
    pPool1 = m_pWholePool[1];
    m_pWholePool[0] = m_pWholePool[1] = nullptr;
    return true;
}
