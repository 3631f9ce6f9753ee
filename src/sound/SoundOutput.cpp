/*
 * Adds float blocks from several clients into a ring and feeds the sum as 16-bit periods to a
 * device sink on a thread of its own. openAndStart allocates the ring, starts run and polls
 * m_nOpenResult until openSink has answered; then a timer in run drives timerFunc and outputStep.
 * A block goes into the ring at its client's write cursor, and outputStep converts, clips and
 * zeroes what lies between the device write cursor and the furthest enabled client. init and
 * stopAndClose drop the clients, so addClient has to follow them.
 */
#include "SoundOutput.h"

#include "AudioOutputSink.h"
#include "AudioPlugin.h"
#include "Clock.h"
#include "Err.h"
#include "ErrorDetail.h"
#include "NumTools.h"
#include "RealTimeThread.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>

namespace {

// Callers mark their texts with QT_TRANSLATE_NOOP, which lupdate reads.
QString trOut(const char* szText)
{
    return QCoreApplication::translate("QThread", szText);
}

// The ring of nLen frames per channel, allocated on first use.
void allocRing(std::vector<std::vector<float>>& vRing, int nLen)
{
    // init leaves two empty channels, so the first call allocates. A ring that already has the
    // length keeps its contents, otherwise a client joining later would wipe what others have
    // mixed in.
    if (vRing.size() != 2 || vRing[0].size() != size_t(nLen))
        vRing.assign(2, std::vector<float>(size_t(nLen), 0.0f));
}

// A sink of the real output device (the audio plugin's); null with the
// reason in sErr when the plugin cannot be loaded.
CAudioOutputSink* newAudioOutputDevice(QString& sErr)
{
    using NewSinkFn = CAudioOutputSink* (*)();
    const auto fn = reinterpret_cast<NewSinkFn>(resolveAudioPluginFunction("svNewAudioOutputSink", sErr));
    return fn ? fn() : nullptr;
}

} // namespace

CSoundOutput::CSoundOutput()
{
    init(QString(), true, 44100, 10.0, 0.2);
}

CSoundOutput::~CSoundOutput()
{
    stopAndClose();
    // stopAndClose returns once m_nRunning is 0, which run sets shortly before it returns; a
    // QThread must not be destroyed until it has really ended.
    wait();
}

void CSoundOutput::init(const QString& sDevice, bool bStereo, int nRate, double dRingSecs, double dBufferSecs)
{
    stopAndClose();
    if (isRunning())
        wait();
    QMutexLocker lock(&m_mutex);
    m_sDevice = sDevice;
    m_bStereo = bStereo;
    m_nRate = std::max(1, nRate);
    // The defaults give 44100 * 10 = 441000 ring frames and 44100 * 0.2 = 8820 buffer frames. The
    // lower bound of 1 keeps the later divisions by the rate and modulo by the ring length
    // defined.
    m_nRingLen = std::max(1, RND(m_nRate * dRingSecs));
    m_nBufLen = std::max(1, std::min(m_nRingLen, RND(m_nRate * dBufferSecs)));
    m_nNumClients = 0;
    m_vClientIds.clear();
    m_vClientEnabled.clear();
    m_vClientVol.clear();
    m_vClientWriteCursor.clear();
    m_nPlayCursor = 0;
    m_nDevWriteCursor = 0;
    m_nLastMeasuredPos = -1;
    m_dLastMeasuredTick = 0.0;
    // The ring is allocated when the first client comes or the device
    // opens: an output that never plays holds none of it.
    m_vRing.assign(2, std::vector<float>());
}

bool CSoundOutput::openAndStart()
{
    // After m_nRunning falls to 0 the thread lives on for a moment, and start on a thread still
    // running does nothing.
    if (!m_nRunning && isRunning())
        wait();
    if (m_nRunning)
        return true;
    {
        QMutexLocker lock(&m_mutex);
        allocRing(m_vRing, m_nRingLen);
    }
    // Set before start, because run writes m_nRunning and m_nOpenResult too: set afterwards, they
    // could overwrite its answer and leave the loop below waiting.
    m_nRunning = 1;
    m_nOpenResult = -1;
    m_bLost = false;
    start(QThread::TimeCriticalPriority);
    while (m_nOpenResult == -1) {
        // The result is read again after isRunning: a thread that failed quickly may have answered
        // and ended since the loop's own test, and its message must not be replaced.
        if (!isRunning() && m_nOpenResult == -1) {
            // The system refused the thread: nothing will ever answer.
            QMutexLocker lock(&m_mutex);
            m_sLastError = trOut(QT_TRANSLATE_NOOP(
                "QThread", "Fehler beim Öffnen von Sound-Ausgabe: Der Ausgabe-Thread konnte nicht gestartet werden."));
            m_nRunning = 0;
            return false;
        }
        // The window goes on painting while a held-up server keeps the
        // device waiting (PULSE_DEVICE_STEP_MS bounds that); what the user
        // does meanwhile waits.
        // (Not waitGUI: a test's clock may stand still meanwhile.)
        msleep(10);
        const QCoreApplication* pApp = QCoreApplication::instance();
        if (pApp && QThread::currentThread() == pApp->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (m_nOpenResult == 1)
        return true;
    wait();
    return false;
}

void CSoundOutput::stopAndClose()
{
    if (m_nRunning) {
        // The caller must not hold m_mutex and must not be the output thread: that thread may need
        // the lock to finish its step, and it clears m_nRunning only after the device is closed.
        exit(0);
        while (m_nRunning)
            msleep(5);
    }
    QMutexLocker lock(&m_mutex);
    m_nNumClients = 0;
    m_vClientIds.clear();
    m_vClientEnabled.clear();
    m_vClientVol.clear();
    m_vClientWriteCursor.clear();
}

QString CSoundOutput::getLastError()
{
    QMutexLocker lock(&m_mutex);
    return m_sLastError;
}

void CSoundOutput::getDeviceList(std::vector<QString>& vNames)
{
    getAudioOutputNames(vNames);
}

int CSoundOutput::getSampleRate()
{
    QMutexLocker lock(&m_mutex);
    return m_nRate;
}

double CSoundOutput::getLatTime()
{
    QMutexLocker lock(&m_mutex);
    return double(m_nBufLen) / m_nRate;
}

// ---- Clients ----

int CSoundOutput::addClient()
{
    QMutexLocker lock(&m_mutex);
    int nId = 1;
    // Ids can come back: after 1, 2 and 3, removing 3 makes the next client 3 again, so an owner
    // has to forget the id of a client it removed.
    if (m_nNumClients > 0)
        nId = std::max(0, *std::max_element(m_vClientIds.begin(), m_vClientIds.end())) + 1;
    m_vClientIds.push_back(nId);
    m_vClientEnabled.push_back(0);
    m_vClientVol.push_back(1.0f);
    m_vClientWriteCursor.push_back(m_nDevWriteCursor);
    ++m_nNumClients;
    allocRing(m_vRing, m_nRingLen);
    return nId;
}

void CSoundOutput::removeClient(int nId)
{
    QMutexLocker lock(&m_mutex);
    const int i = getClientInd(nId);
    if (i < 0)
        return;
    m_vClientIds.erase(m_vClientIds.begin() + i);
    m_vClientEnabled.erase(m_vClientEnabled.begin() + i);
    m_vClientVol.erase(m_vClientVol.begin() + i);
    m_vClientWriteCursor.erase(m_vClientWriteCursor.begin() + i);
    --m_nNumClients;
}

int CSoundOutput::getClientInd(int nId)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_nNumClients; ++i)
        if (m_vClientIds[size_t(i)] == nId)
            return i;
    return -1;
}

void CSoundOutput::enableClient(int nId, bool bEnable)
{
    QMutexLocker lock(&m_mutex);
    const int i = getClientInd(nId);
    // A disabled client can still write; its blocks are heard only where an enabled one drives the
    // output past them.
    if (i >= 0)
        m_vClientEnabled[size_t(i)] = bEnable ? 1 : 0;
}

void CSoundOutput::setGlobalVolume(float f)
{
    QMutexLocker lock(&m_mutex);
    // Applied at conversion, so it also changes sound already waiting in the ring; a client's
    // volume is applied in writeBufferData and acts from its next block on.
    m_fGlobalVol = f > 0.0f ? f : 0.0f;
}

void CSoundOutput::setClientVolume(int nId, float f)
{
    QMutexLocker lock(&m_mutex);
    const int i = getClientInd(nId);
    if (i >= 0)
        m_vClientVol[size_t(i)] = f > 0.0f ? f : 0.0f;
}

int64_t CSoundOutput::getPlayCursor()
{
    QMutexLocker lock(&m_mutex);
    return m_nPlayCursor;
}

int64_t CSoundOutput::getWriteCursor(int nId)
{
    QMutexLocker lock(&m_mutex);
    const int i = getClientInd(nId);
    return i >= 0 ? m_vClientWriteCursor[size_t(i)] : m_nDevWriteCursor;
}

bool CSoundOutput::isTimeForNewData(int nId)
{
    QMutexLocker lock(&m_mutex);
    const int i = getClientInd(nId);
    // With a buffer of 8820 frames and the play cursor at 1000, a write cursor at 9000 is 8000
    // ahead and asks for data; after a block of 2048 it is 10048 ahead and does not.
    return i >= 0 && m_vClientWriteCursor[size_t(i)] - m_nPlayCursor < m_nBufLen;
}

void CSoundOutput::writeBufferData(int nId, const std::vector<float>* pLeft, const std::vector<float>* pRight)
{
    QMutexLocker lock(&m_mutex);
    const int c = getClientInd(nId);
    if (c < 0)
        return;
    if (!pLeft && !pRight)
        ERR("CSoundOutput::writeBufferData - No data specified");
    if (pLeft && pRight && pLeft->size() != pRight->size())
        ERR("CSoundOutput::writeBufferData - Different vector sizes");
    const size_t n = pLeft ? pLeft->size() : pRight->size();
    if (n == 0)
        return;
    const float v = m_vClientVol[size_t(c)];
    // The cursor counts on without end and wraps only here: with a ring of 441000 frames, cursor
    // 441100 is place 100. A client has to stay within one ring length of the device write cursor,
    // or its block would add to frames still to be output.
    size_t i = size_t(m_vClientWriteCursor[size_t(c)] % m_nRingLen);
    const size_t nRing = size_t(m_nRingLen);
    float* pRing0 = m_vRing[0].data();
    float* pRing1 = m_vRing[1].data();
    if (m_bStereo) {
        for (size_t j = 0; j < n; ++j) {
            if (pLeft)
                pRing0[i] += (*pLeft)[j] * v;
            if (pRight)
                pRing1[i] += (*pRight)[j] * v;
            if (++i == nRing)
                i = 0;
        }
    } else if (pLeft && pRight && pLeft != pRight) {
        for (size_t j = 0; j < n; ++j) {
            pRing0[i] += ((*pLeft)[j] + (*pRight)[j]) * v * 0.5f;
            if (++i == nRing)
                i = 0;
        }
    } else {
        const std::vector<float>& block = pLeft ? *pLeft : *pRight;
        for (size_t j = 0; j < n; ++j) {
            pRing0[i] += block[j] * v;
            if (++i == nRing)
                i = 0;
        }
    }
    m_vClientWriteCursor[size_t(c)] += int64_t(n);
}

// ---- The output thread ----

void CSoundOutput::run()
{
    askRealTimeScheduling();
    if (!openSink()) {
        m_nOpenResult = 0;
        m_nRunning = 0;
        return;
    }
    m_nOpenResult = 1;
    {
        QTimer timer;
        // This object belongs to the thread that created it; without the direct connection
        // timerFunc would run there instead of here.
        connect(&timer, &QTimer::timeout, this, &CSoundOutput::timerFunc, Qt::DirectConnection);
        timer.start(0);
        exec();
    }
    closeSink();
    m_nRunning = 0;
}

bool CSoundOutput::openSink()
{
    QString sDevice;
    int nChannels, nRate, nBufBytes;
    {
        // The settings are copied so that the device can be opened without the lock, however long
        // that takes. 8820 frames of stereo make 4 * 8820 = 35280 bytes.
        QMutexLocker lock(&m_mutex);
        sDevice = m_sDevice;
        nChannels = m_bStereo ? 2 : 1;
        nRate = m_nRate;
        nBufBytes = bytesPerFrame() * m_nBufLen;
    }
    QString sPluginErr;
    m_pSink = m_sinkFactory ? m_sinkFactory() : newAudioOutputDevice(sPluginErr);
    if (!m_pSink) {
        QMutexLocker lock(&m_mutex);
        m_sLastError = trOut(QT_TRANSLATE_NOOP("QThread", "Fehler beim Öffnen von Sound-Ausgabe: Die Audio-Geräte "
                                                          "können nicht geladen werden. Die Installation des "
                                                          "Programms ist unvollständig.")) +
                       errorDetail(sPluginErr);
        return false;
    }
    const CAudioOutputSink::EOpenResult result = m_pSink->open(sDevice, nChannels, nRate, nBufBytes);
    if (result == CAudioOutputSink::OPEN_OK) {
        m_vConv.reserve(size_t(nBufBytes / 2));
        m_vPending.clear();
        m_nPendingPos = 0;
        return true;
    }
    QString sErr;
    switch (result) {
    case CAudioOutputSink::OPEN_NO_SUCH_DEVICE:
        sErr =
            trOut(QT_TRANSLATE_NOOP("QThread", "Fehler beim Öffnen von Sound-Ausgabe: '%1' ist kein gültiges Gerät."))
                .arg(sDevice);
        break;
    case CAudioOutputSink::OPEN_FORMAT:
        sErr = trOut(QT_TRANSLATE_NOOP(
                         "QThread", "Fehler beim Öffnen von Sound-Ausgabe: Das gewünschte Format (%1, Sample-Rate %2) "
                                    "wird nicht unterstützt."))
                   .arg(nChannels == 2 ? trOut(QT_TRANSLATE_NOOP("QThread", "Stereo"))
                                       : trOut(QT_TRANSLATE_NOOP("QThread", "Mono")))
                   .arg(nRate);
        break;
    default:
        sErr =
            sDevice.isEmpty()
                ? trOut(QT_TRANSLATE_NOOP("QThread", "Fehler beim Öffnen von Standard-Sound-Ausgabe-Gerät."))
                : trOut(QT_TRANSLATE_NOOP("QThread", "Fehler beim Öffnen von Sound-Ausgabe-Gerät '%1'.")).arg(sDevice);
        break;
    }
    closeSink();
    QMutexLocker lock(&m_mutex);
    m_sLastError = sErr;
    return false;
}

void CSoundOutput::closeSink()
{
    if (!m_pSink)
        return;
    m_pSink->close();
    delete m_pSink;
    m_pSink = nullptr;
}

void CSoundOutput::timerFunc()
{
    outputStep(getTickSecs());
    if (m_bLost) {
        exit(0); // run closes the device
        return;
    }
    msleep(10);
}

bool CSoundOutput::flushPending()
{
    if (m_nPendingPos < m_vPending.size()) {
        const qint64 nLeft = qint64(m_vPending.size() - m_nPendingPos);
        m_nPendingPos += size_t(m_pSink->write(m_vPending.data() + m_nPendingPos, nLeft));
    }
    if (m_nPendingPos < m_vPending.size())
        return false;
    m_vPending.clear();
    m_nPendingPos = 0;
    return true;
}

void CSoundOutput::outputStep(double dNow)
{
    if (!m_pSink)
        return;
    if (m_pSink->isStopped()) {
        // A device that stopped never plays again: told once.
        if (!m_bLost.exchange(true))
            emit si_outputLost();
        return;
    }
    // Kept-back bytes go first, since later sound must not overtake them. While some remain, nFree
    // is set to 0 and this step converts nothing.
    const bool bFlushed = flushPending();
    m_vConv.clear();
    {
        QMutexLocker lock(&m_mutex);
        // In stereo, a buffer of 35280 bytes with 17640 free holds 17640 / 4 = 4410 waiting
        // frames; with the device write cursor at 10000 the device has played up to 5590.
        const int F = bytesPerFrame();
        const int nBufferBytes = m_pSink->getBufferSize();
        const int nFreeBytes = std::max(0, m_pSink->getBytesFree());
        // Frames still waiting in the device, and those a short write kept back.
        const int64_t nQueued =
            std::max(0, nBufferBytes - nFreeBytes) / F + int64_t(m_vPending.size() - m_nPendingPos) / F;

        // Play cursor: measured where the fill level moved, advanced by the
        // clock in between; never backwards, never past what was written.
        const int64_t p = std::min(m_nDevWriteCursor, std::max<int64_t>(0, m_nDevWriteCursor - nQueued));
        if (p != m_nLastMeasuredPos) {
            m_nLastMeasuredPos = p;
            m_dLastMeasuredTick = dNow;
        }
        // If 5590 was measured 10 ms ago and the fill level has not moved since, 44100 * 0.01 =
        // 441 frames are added, giving 6031.
        const int64_t nEstimate = m_nLastMeasuredPos + RND64(m_nRate * (dNow - m_dLastMeasuredTick));
        m_nPlayCursor = std::min(std::max(m_nPlayCursor, nEstimate), m_nDevWriteCursor);

        int64_t nTarget = -1;
        for (int i = 0; i < m_nNumClients; ++i)
            if (m_vClientEnabled[size_t(i)])
                nTarget = std::max(nTarget, m_vClientWriteCursor[size_t(i)]);
        int64_t nAhead = std::max<int64_t>(0, nTarget - m_nDevWriteCursor);

        // Some back ends report a period of 0: then 10 ms; never more than the buffer.
        int P = m_pSink->getPeriodSize() / F;
        if (P <= 0)
            P = std::max(1, RND(m_nRate * 0.01));
        P = std::min(P, std::max(1, nBufferBytes / F));
        int64_t nFree = bFlushed ? nFreeBytes / F : 0;

        const int nChannels = m_bStereo ? 2 : 1;
        // Whole periods only: with 1000 frames ahead, 2205 free and P = 441, two periods go out
        // and 118 frames wait for a later step.
        while (nAhead >= P && nFree >= P) {
            const size_t nBase = m_vConv.size();
            m_vConv.resize(nBase + size_t(P) * size_t(nChannels));
            qint16* pOut = m_vConv.data() + nBase;
            // Each channel is read from the same ring place, so the device write cursor moves on
            // only after the last one. Frame 3 of the right channel lands at 3 * 2 + 1 = 7.
            for (int c = 0; c < nChannels; ++c) {
                float* pRing = m_vRing[size_t(c)].data();
                size_t i = size_t(m_nDevWriteCursor % m_nRingLen);
                for (int j = 0; j < P; ++j) {
                    // Clipped here, after the sum and the volume: several clients together can
                    // pass full scale, and +-1 becomes +-32767, which fits 16 bits.
                    float s = m_fGlobalVol * pRing[i];
                    s = !(s >= -1.0f) ? -1.0f : (s > 1.0f ? 1.0f : s); // a NaN gives -1
                    pOut[size_t(j) * size_t(nChannels) + size_t(c)] = qint16(RND(double(s) * 32767.0));
                    // Clients add to what the ring holds, so a place already converted must be
                    // silent before the next lap reaches it.
                    pRing[i] = 0.0f;
                    if (++i == size_t(m_nRingLen))
                        i = 0;
                }
            }
            m_nDevWriteCursor += P;
            nAhead -= P;
            nFree -= P;
        }
        // A client that fell behind or was idle never writes into the past.
        for (int i = 0; i < m_nNumClients; ++i)
            if (m_vClientWriteCursor[size_t(i)] < m_nDevWriteCursor)
                m_vClientWriteCursor[size_t(i)] = m_nDevWriteCursor;
    }
    if (m_vConv.empty())
        return;
    // The device is fed without the lock held.
    const qint64 nBytes = qint64(m_vConv.size() * sizeof(qint16));
    const char* pData = reinterpret_cast<const char*>(m_vConv.data());
    const qint64 nWritten = m_pSink->write(pData, nBytes);
    // m_nDevWriteCursor already counts these frames; losing them would set the cursors off from
    // the device. m_vPending is empty here, as nothing is converted unless flushPending emptied
    // it.
    if (nWritten < nBytes) {
        m_vPending.assign(pData + nWritten, pData + nBytes);
        m_nPendingPos = 0;
    }
}
