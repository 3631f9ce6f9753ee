/*
 * Records sound in a thread of its own and lets other threads read the latest seconds or, after
 * stopping, the whole take. startCapture sets up the buffers and waits until run has opened the
 * source; the source then delivers blocks to storeBlock, which converts them, copies them into a
 * ring per channel and, if wanted, into the chunks of the take, and signals levels. m_mutex guards
 * the ring, the take, the counters and the error text. getCurrSamples reads from the ring while
 * capturing; getResult hands out the take once, after stop.
 */
#include "SoundCapture.h"

#include "AudioPlugin.h"
#include "Clock.h"
#include "ErrorDetail.h"
#include "NumTools.h"
#include "WavePool.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

CSoundCapture::CSoundCapture()
    : m_pClock(&getTickSecs)
{}

// The thread must have ended before its QThread object is destroyed.
CSoundCapture::~CSoundCapture()
{
    stop();
}

void CSoundCapture::getDeviceList(std::vector<QString>& vNames)
{
    getAudioInputNames(vNames);
}

// Expects the caller to hold m_mutex, as startCapture does.
void CSoundCapture::clearTake()
{
    for (std::vector<std::unique_ptr<float[]>>& vChunks : m_vTake)
        vChunks.clear();
    m_nTakeLen = 0;
}

bool CSoundCapture::startCapture(const QString& sDevice, bool bStereo, int nRate, double dBufferSecs, bool bKeepAll,
                                 double dLevelSecs)
{
    // A running capture thread uses the fields set below without the lock, so it has to end first.
    stop();

    m_sDevice = sDevice;
    m_nChannels = bStereo ? 2 : 1;
    m_nRate = std::max(1, nRate);
    m_dLevelSecs = dLevelSecs > 0.0 ? dLevelSecs : 0.0;
    m_nFramesPerBuffer = std::max(1, RND(m_nRate * dBufferSecs));
    // The ring holds ten seconds, but reading goes back nine at most. At 48000 Hz that is 480000
    // against 432000 samples; the difference leaves room for samples that are already stored but
    // not yet counted as read by numReadSamples.
    m_nRingSize = RND(m_nRate * 10.0);
    m_nReadBackLimit = RND(m_nRate * 9.0);

    {
        QMutexLocker lock(&m_mutex);
        // A ring per channel in use: mono keeps no second ten seconds.
        m_vvRing.assign(2, std::vector<float>());
        for (int c = 0; c < m_nChannels; ++c)
            m_vvRing[size_t(c)].assign(size_t(m_nRingSize), 0.0f);
        m_nLastBlockStart = 0;
        m_nReceived = 0;
        m_dLastBlockTime = 0.0;
        std::fill(std::begin(m_nBaseSlot), std::end(m_nBaseSlot), NO_SLOT);
        clearTake();
        m_bKeepAll = bKeepAll;
    }
    m_vSpareChunks.clear();
    m_nTakeWritten = 0;
    m_bLost = false;

    // The capture thread releases the semaphore once the device is open or
    // has failed; the status says which.
    m_nStartStatus = -1;
    start(QThread::TimeCriticalPriority);
    m_startDone.acquire();
    if (m_nStartStatus == 1)
        return true;
    // On failure run is about to return; waiting for it lets the next startCapture start the
    // thread again.
    wait();
    return false;
}

// Body of the capture thread. The source is created, opened, closed and deleted here. Each way out
// before the event loop sets the error text and the status first and releases the semaphore last,
// so startCapture finds both complete.
void CSoundCapture::run()
{
    QString sPluginErr;
    m_pSource = m_sourceFactory ? m_sourceFactory() : newAudioInputDevice(sPluginErr);
    if (!m_pSource) {
        setLastError(tr("Fehler beim Öffnen von Sound-Eingabe: Die Audio-Geräte können nicht geladen werden. Die "
                        "Installation des Programms ist unvollständig.") +
                     errorDetail(sPluginErr));
        m_nStartStatus = 0;
        m_startDone.release();
        return;
    }
    const CAudioInputSource::EOpenResult res =
        m_pSource->open(m_sDevice, m_nChannels, m_nRate, m_nFramesPerBuffer, this);
    if (res != CAudioInputSource::OPEN_OK) {
        switch (res) {
        case CAudioInputSource::OPEN_NO_SUCH_DEVICE:
            setLastError(tr("Fehler beim Öffnen von Sound-Eingabe: '%1' ist kein gültiges Gerät.").arg(m_sDevice));
            break;
        case CAudioInputSource::OPEN_FORMAT:
            setLastError(tr("Fehler beim Öffnen von Sound-Eingabe: Das gewünschte Format (%1, "
                            "Sample-Rate %2) wird nicht unterstützt.")
                             .arg(m_nChannels == 2 ? tr("Stereo") : tr("Mono"))
                             .arg(m_nRate));
            break;
        default:
            setLastError(m_sDevice.isEmpty() ? tr("Fehler beim Öffnen von Standard-Sound-Eingabe-Gerät.")
                                             : tr("Fehler beim Öffnen von Sound-Eingabe-Gerät '%1'.").arg(m_sDevice));
            break;
        }
        delete m_pSource;
        m_pSource = nullptr;
        m_nStartStatus = 0;
        m_startDone.release();
        return;
    }
    // No block arrives before the release below.
    m_dLevelAcc[0] = m_dLevelAcc[1] = 0.0;
    m_nLevelCount = 0;
    m_dLastLevelTime = 0.0;
    // Set before the release, so that the capture counts as running when startCapture returns.
    m_bCapturing = true;
    m_nStartStatus = 1;
    m_startDone.release();
    exec();
    m_pSource->close();
    delete m_pSource;
    m_pSource = nullptr;
    // Cleared only after the source is closed: getResult refuses until then, so no block can be
    // added to a take that is being handed out.
    m_bCapturing = false;
}

void CSoundCapture::stop()
{
    if (!m_bCapturing)
        return;
    // Ends exec in run; the wait covers closing the source, after which the take is complete.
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
    m_dAmplif = dAmplif;
}

double CSoundCapture::getAmplification() const
{
    return m_dAmplif;
}

// Takes one block of interleaved samples from the source. Conversion and allocation come before
// the lock and the level after it, so readers are held up only by copying.
void CSoundCapture::storeBlock(const qint16* pSamples, int nFrames)
{
    if (nFrames <= 0 || m_nRingSize <= 0)
        return;
    convertBlock(pSamples, nFrames);
    prepareTakeChunks(nFrames);
    // Read before the lock, so that waiting for a reader does not count as a later arrival.
    const double dTime = m_pClock();
    {
        // Only copies under the lock: into the ring and the take.
        QMutexLocker lock(&m_mutex);
        const qint64 nStart = m_nReceived;
        // The sample at position p since the start is kept at p % m_nRingSize, which
        // getCurrSamples relies on. With a ring of 480000 and 479900 samples received, a block of
        // 480 puts 100 at the end and 380 at the beginning.
        const int nRingStart = int(nStart % m_nRingSize);
        for (int c = 0; c < m_nChannels; ++c) {
            const float* pIn = m_vvBlock[c].data();
            float* pRing = m_vvRing[c].data();
            const int nFirst = std::min(nFrames, m_nRingSize - nRingStart);
            std::copy(pIn, pIn + nFirst, pRing + nRingStart);
            // A block longer than the ring wraps more than once; the last
            // ring's worth stays, as if written sample by sample.
            for (int j = nFirst; j < nFrames; j += m_nRingSize)
                std::copy(pIn + j, pIn + std::min(nFrames, j + m_nRingSize), pRing);
        }
        m_nLastBlockStart = nStart;
        m_nReceived += nFrames;
        m_dLastBlockTime = dTime;
        // Arrival time minus the duration of all samples so far is the time of position 0 as this
        // block suggests it.
        noteTimeBase(dTime - double(m_nReceived) / m_nRate, dTime);
        ++m_nBlocks;
        m_blockStored.wakeAll();

        if (m_bKeepAll) {
            for (int c = 0; c < m_nChannels; ++c) {
                std::vector<std::unique_ptr<float[]>>& vChunks = m_vTake[c];
                const float* pIn = m_vvBlock[c].data();
                for (int j = 0; j < nFrames;) {
                    const qint64 nPos = m_nTakeLen + j;
                    const size_t nChunk = size_t(nPos / TAKE_CHUNK);
                    // A position at the start of a new chunk finds none there yet;
                    // prepareTakeChunks has put one aside for each channel.
                    if (nChunk == vChunks.size()) {
                        vChunks.push_back(std::move(m_vSpareChunks.back()));
                        m_vSpareChunks.pop_back();
                    }
                    const int nOffset = int(nPos % TAKE_CHUNK);
                    // A block can straddle chunks, so each pass copies only up to the end of the
                    // current one.
                    const int n = std::min(nFrames - j, TAKE_CHUNK - nOffset);
                    std::copy(pIn + j, pIn + j + n, vChunks[nChunk].get() + nOffset);
                    j += n;
                }
            }
            m_nTakeLen += nFrames;
        }
    }
    addBlockLevel(nFrames);
}

void CSoundCapture::inputLost(const QString& sDetail)
{
    // The exchange lets only the first call through until startCapture resets the flag, so a loss
    // is signalled once per capture.
    if (!m_bCapturing || m_bLost.exchange(true))
        return;
    setLastError(sDetail);
    emit si_inputLost();
}

void CSoundCapture::convertBlock(const qint16* pSamples, int nFrames)
{
    // Read once, so one factor applies to the whole block even if it is changed meanwhile.
    const double dAmplif = m_dAmplif;
    for (int c = 0; c < m_nChannels; ++c) {
        std::vector<float>& vOut = m_vvBlock[c];
        vOut.resize(size_t(nFrames));
        for (int j = 0; j < nFrames; ++j) {
            // Channels alternate in the input. The value -32768 gives slightly less than -1 even
            // without amplification and is limited below.
            const double v = pSamples[j * m_nChannels + c] / 32767.0 * dAmplif;
            vOut[size_t(j)] = float(std::min(1.0, std::max(-1.0, v)));
        }
    }
}

void CSoundCapture::prepareTakeChunks(int nFrames)
{
    bool bKeepAll;
    {
        QMutexLocker lock(&m_mutex);
        bKeepAll = m_bKeepAll;
    }
    if (!bKeepAll)
        return;
    // The chunks this block opens, made before the lock is taken.
    const qint64 nHave = (m_nTakeWritten + TAKE_CHUNK - 1) / TAKE_CHUNK;
    // Both counts are rounded up to whole chunks. If a chunk held 1000 samples, 900 written and
    // 300 new ones would need 2 chunks where 1 exists, so one is made per channel. m_nTakeWritten
    // runs level with m_nTakeLen but is used without the lock.
    const qint64 nNeed = (m_nTakeWritten + nFrames + TAKE_CHUNK - 1) / TAKE_CHUNK;
    for (qint64 i = 0; i < (nNeed - nHave) * m_nChannels; ++i)
        m_vSpareChunks.emplace_back(new float[TAKE_CHUNK]);
    m_nTakeWritten += nFrames;
}

// Works on the block left by convertBlock. In mono the second level stays 0.
void CSoundCapture::addBlockLevel(int nFrames)
{
    if (m_dLevelSecs <= 0.0)
        return;
    // Standard deviation about the block mean, merged with what was
    // accumulated since the last signal.
    for (int c = 0; c < m_nChannels; ++c) {
        const std::vector<float>& vBlock = m_vvBlock[c];
        double dSum = 0.0;
        for (int j = 0; j < nFrames; ++j)
            dSum += vBlock[size_t(j)];
        // Deviations are taken from the mean, so a constant offset in the input does not show as
        // level.
        const double m = dSum / nFrames;
        double dSq = 0.0;
        for (int j = 0; j < nFrames; ++j) {
            const double d = vBlock[size_t(j)] - m;
            dSq += d * d;
        }
        const double L = m_dLevelAcc[c];
        // Squares are weighted by their counts: a level of 0.1 over 100 samples and a block of 300
        // with deviation 0.3 give sqrt((27 + 1) / 400), about 0.265.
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
    return numReadSamples();
}

// Expects m_mutex to be held. Samples arrive in blocks, but the count advances with the clock
// through the last block, for an even flow. With 9600 received at 48000 Hz, the last 4800 of them
// in one block, it is 7200 after 50 ms and stays at 9600 from 100 ms on.
qint64 CSoundCapture::numReadSamples() const
{
    if (!m_bCapturing)
        return 0;
    const qint64 n = m_nLastBlockStart + RND64(m_nRate * (m_pClock() - m_dLastBlockTime));
    return std::min(m_nReceived, std::max(m_nLastBlockStart, n));
}

quint64 CSoundCapture::getNumBlocks() const
{
    QMutexLocker lock(&m_mutex);
    return m_nBlocks;
}

// Returns at once if more than nBlocks blocks have been stored, else after the next one or after
// nMaxNs. Waiting releases the mutex so that storeBlock can proceed. The result does not tell
// which happened; getNumBlocks does. startCapture does not reset the block count.
void CSoundCapture::waitForBlockAfter(quint64 nBlocks, qint64 nMaxNs) const
{
    QMutexLocker lock(&m_mutex);
    if (m_nBlocks > nBlocks || nMaxNs <= 0)
        return;
    QDeadlineTimer deadline(Qt::PreciseTimer);
    deadline.setPreciseRemainingTime(0, nMaxNs, Qt::PreciseTimer);
    m_blockStored.wait(&m_mutex, deadline);
}

// Copies n samples from position nPos into the pools. A negative nPos asks for the latest n and
// receives the position used. Mono needs pPool1 to be null, stereo needs both pools. Errors are
// written to m_sLastError directly, as setLastError would take the lock held here.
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
    const qint64 e = numReadSamples();
    if (nPos < 0)
        nPos = e - n;
    // Still negative means that fewer than n samples have been counted so far. The other limits
    // keep the range within what the ring holds and what counts as read.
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
        // For 500000 counted samples, n = 1000 and a ring of 480000, nPos is 499000 and reading
        // starts at index 19000.
        int r = int(nPos % m_nRingSize);
        for (int j = 0; j < n; ++j) {
            pOut[j] = vRing[size_t(r)];
            if (++r == m_nRingSize)
                r = 0;
        }
    }
    return true;
}

// Gives the clock time of position 0, so sample p was captured at about this value plus p / rate.
// It is 0 without any block, which hasSampleTimeBase tells apart.
double CSoundCapture::getSampleTimeBase() const
{
    QMutexLocker lock(&m_mutex);
    if (!m_bCapturing || m_nReceived == 0)
        return 0.0;
    // No block arrives before its sound was captured, but any may arrive
    // late: the earliest base of the recent blocks is the one to trust.
    const qint64 nNow = qint64(std::floor(m_dLastBlockTime / BASE_SLOT_SECS));
    double dBase = m_dLastBlockTime - double(m_nReceived) / m_nRate;
    for (int i = 0; i < BASE_SLOTS; ++i)
        if (m_nBaseSlot[i] != NO_SLOT && m_nBaseSlot[i] > nNow - BASE_SLOTS)
            dBase = std::min(dBase, m_dBaseSlotMin[i]);
    return dBase;
}

// Keeps the smallest base per time slot in a circular array. Called with m_mutex held.
void CSoundCapture::noteTimeBase(double dBase, double dTime)
{
    const qint64 nSlot = qint64(std::floor(dTime / BASE_SLOT_SECS));
    // The second modulo keeps the index valid for negative slots: -1 becomes BASE_SLOTS - 1.
    const int i = int(((nSlot % BASE_SLOTS) + BASE_SLOTS) % BASE_SLOTS);
    // Another stamp means that the entry dates from an earlier round, so its minimum is replaced
    // instead of compared.
    if (m_nBaseSlot[i] != nSlot) {
        m_nBaseSlot[i] = nSlot;
        m_dBaseSlotMin[i] = dBase;
    } else {
        m_dBaseSlotMin[i] = std::min(m_dBaseSlotMin[i], dBase);
    }
}

bool CSoundCapture::hasSampleTimeBase() const
{
    QMutexLocker lock(&m_mutex);
    return m_bCapturing && m_nReceived > 0;
}

// Hands the take over as new pools owned by the caller; pPool1 is null in mono. On failure both
// pointers stay as they were.
bool CSoundCapture::getResult(CWavePool*& pPool0, CWavePool*& pPool1)
{
    std::vector<std::unique_ptr<float[]>> vTake[2];
    qint64 nLen = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_bCapturing) {
            m_sLastError = tr("Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist noch gestartet.");
            return false;
        }
        if (!m_bKeepAll) {
            m_sLastError = tr("Fehler beim Lesen Sound-Ergebnis-Daten: Keine Daten verfügbar.");
            return false;
        }
        if (m_nTakeLen == 0) {
            m_sLastError = tr("Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist leer.");
            return false;
        }
        // Swapping moves only pointers, so the lock is held briefly. Clearing m_bKeepAll makes a
        // second call fail until a new capture keeps its samples.
        vTake[0].swap(m_vTake[0]);
        vTake[1].swap(m_vTake[1]);
        nLen = m_nTakeLen;
        m_nTakeLen = 0;
        m_bKeepAll = false;
    }
    // The chunks become one pool per channel, outside the lock.
    CWavePool* pools[2] = {nullptr, nullptr};
    for (int c = 0; c < m_nChannels; ++c) {
        pools[c] = new CWavePool(0);
        pools[c]->setRate(m_nRate);
        std::vector<float>& vOut = pools[c]->m_vValues;
        vOut.resize(size_t(nLen));
        for (size_t k = 0; k < vTake[c].size(); ++k) {
            const qint64 nFrom = qint64(k) * TAKE_CHUNK;
            // The last chunk is usually filled only in part, so its length comes from what is left
            // of nLen.
            const qint64 n = std::min<qint64>(TAKE_CHUNK, nLen - nFrom);
            std::copy(vTake[c][k].get(), vTake[c][k].get() + n, vOut.begin() + nFrom);
        }
    }
    pPool0 = pools[0];
    pPool1 = pools[1];
    return true;
}
