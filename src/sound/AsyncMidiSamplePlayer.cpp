#include "AsyncMidiSamplePlayer.h"

#include "Clock.h"
#include "Err.h"
#include "MidiSamplePlayer.h"
#include "NumTools.h"
#include "TempoMap.h"

#include <QMutexLocker>

#include <algorithm>
#include <limits>

namespace {

const int CYCLE_MS = 10;
// After a failed open, due states try again at most this often.
const double REOPEN_INTERVAL = 5.0;

} // namespace

CAsyncMidiSamplePlayer::CAsyncMidiSamplePlayer()
{
}

CAsyncMidiSamplePlayer::~CAsyncMidiSamplePlayer()
{
    stopPlayer();
}

void CAsyncMidiSamplePlayer::setDeviceName(const QString& sName)
{
    QMutexLocker lock(&m_mutex);
    m_sDeviceName = sName;
}

void CAsyncMidiSamplePlayer::setModificationCallback(void* pUser, MidiModCallback fn)
{
    QMutexLocker lock(&m_mutex);
    m_pCallbackUser = pUser;
    m_fnCallback = fn;
}

void CAsyncMidiSamplePlayer::setOutputSink(void* pUser, CMidiOut::SinkFunc fn)
{
    QMutexLocker lock(&m_mutex);
    m_pSinkUser = pUser;
    m_fnSink = fn;
}

QString CAsyncMidiSamplePlayer::getLastError()
{
    QMutexLocker lock(&m_mutex);
    return m_sLastError;
}

bool CAsyncMidiSamplePlayer::startPlayer()
{
    stopPlayer();
    {
        QMutexLocker lock(&m_mutex);
        m_queue.clear();
        m_nAutoState = AUTO_IDLE;
        m_bStarted = false;
        m_bCloseRequest = false;
        m_bQuitRequest = false;
    }
    start(QThread::HighPriority);
    for (;;) {
        {
            QMutexLocker lock(&m_mutex);
            if (m_bStarted)
                return m_bDeviceOpen;
            // The system refused a thread: no answer will come.
            if (!isRunning()) {
                m_sLastError = tr("Fehler: Midi-Wiedergabe kann nicht gestartet werden.");
                return false;
            }
        }
        msleep(CYCLE_MS);
    }
}

void CAsyncMidiSamplePlayer::stopPlayer()
{
    if (!isRunning())
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_bQuitRequest = true;
    }
    wait();
}

void CAsyncMidiSamplePlayer::insertSample(int nChannel, const CMidiSample& sample, double dDueTime,
                                          int nKind, double dRhythmT)
{
    if (!isRunning())
        return;
    CAsyncMidiSample entry;
    entry.m_dDueTime = dDueTime > 0.0 ? dDueTime : 0.0;
    entry.m_nChannel = nChannel;
    entry.m_nKind = nKind;
    entry.m_dRhythmT = dRhythmT;
    entry.m_sample = sample;
    QMutexLocker lock(&m_mutex);
    m_queue.push_back(entry);
}

void CAsyncMidiSamplePlayer::insertSilence(int nChannel, double dDueTime, int nKind, double dRhythmT)
{
    insertSample(nChannel, CMidiSample(), dDueTime, nKind, dRhythmT);
}

void CAsyncMidiSamplePlayer::startPlayAuto(double dStartPos, double dTempoFactor, double dLoopStart,
                                           double dLoopEnd, const CTempoMap* pTempoMap,
                                           const std::vector<int>& channels,
                                           const std::vector<const CMidiSampleMap*>& maps,
                                           double dStartTick, double dMidiDelay,
                                           double dNotifyLatency, int nKind, double dNotifyInterval)
{
    if (!(dTempoFactor > 0.0))
        ERR("CAsyncMidiSamplePlayer::startPlayAuto - Invalid tempo factor");
    if (channels.empty() || channels.size() != maps.size())
        ERR("CAsyncMidiSamplePlayer::startPlayAuto - Invalid vector sizes");
    // The thread would follow these pointers.
    if (!pTempoMap || std::find(maps.begin(), maps.end(), nullptr) != maps.end())
        ERR("CAsyncMidiSamplePlayer::startPlayAuto - Missing map");
    if (!isRunning())
        return;
    QMutexLocker lock(&m_mutex);
    m_dAutoStartPos = dStartPos > 0.0 ? dStartPos : 0.0;
    m_dAutoTempo = dTempoFactor;
    m_dAutoLoopStart = dLoopStart;
    m_dAutoLoopEnd = dLoopEnd;
    m_dAutoStartTick = dStartTick;
    m_dAutoMidiDelay = dMidiDelay > 0.0 ? dMidiDelay : 0.0;
    m_dAutoNotifyLatency = dNotifyLatency > 0.0 ? dNotifyLatency : 0.0;
    m_nAutoKind = nKind;
    m_dAutoNotifyInterval = dNotifyInterval;
    m_pAutoTempoMap = pTempoMap;
    m_autoChannels = channels;
    m_autoMaps = maps;
    m_nAutoState = AUTO_PLAYING;
}

void CAsyncMidiSamplePlayer::stopPlayAuto()
{
    if (!isRunning())
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (m_nAutoState == AUTO_IDLE)
            return;
        m_nAutoState = AUTO_STOP;
    }
    for (;;) {
        msleep(CYCLE_MS);
        QMutexLocker lock(&m_mutex);
        // A thread that ended meanwhile will not answer.
        if (m_nAutoState == AUTO_IDLE || !isRunning())
            return;
    }
}

void CAsyncMidiSamplePlayer::close()
{
    if (!isRunning())
        return;
    QMutexLocker lock(&m_mutex);
    m_bCloseRequest = true;
}

// Under the lock: one whole state per voice for the current position, and the
// notices that are due by now.
void CAsyncMidiSamplePlayer::queueAutoPlay(double dNow, std::deque<CAsyncMidiSiEntry>& notices,
                                           double& dLastPosNotice)
{
    double dPos = m_dAutoStartPos + (dNow - m_dAutoStartTick) * m_dAutoTempo;
    dPos = std::max(dPos, m_dAutoStartPos);
    const double dLoopStart = std::max(m_dAutoLoopStart, 0.0);
    if (m_dAutoLoopEnd > dLoopStart)
        dPos = dLoopStart + fmodPos(dPos - dLoopStart, m_dAutoLoopEnd - dLoopStart);
    const double dRhythmT = m_pAutoTempoMap->time2RhythmT(dPos);

    bool bAllEnded = true;
    for (size_t i = 0; i < m_autoChannels.size(); ++i) {
        const CMidiSampleMap* pMap = m_autoMaps[i];
        CAsyncMidiSample entry;
        entry.m_dDueTime = dNow + m_dAutoMidiDelay;
        entry.m_nChannel = m_autoChannels[i];
        entry.m_nKind = m_nAutoKind;
        entry.m_dRhythmT = dRhythmT;
        pMap->getSample(std::max(dRhythmT, 0.0), entry.m_sample);
        m_queue.push_back(entry);
        if (dRhythmT < pMap->getRhythmDur())
            bAllEnded = false;
    }

    if (dNow >= dLastPosNotice + m_dAutoNotifyInterval) {
        CAsyncMidiSiEntry notice;
        notice.m_nKind = CAsyncMidiSiEntry::POS;
        notice.m_dDueTime = dNow + m_dAutoNotifyLatency;
        notice.m_dPos = dPos;
        notices.push_back(notice);
        dLastPosNotice = dNow;
    }
    if (bAllEnded && m_nAutoState == AUTO_PLAYING) {
        CAsyncMidiSiEntry notice;
        notice.m_nKind = CAsyncMidiSiEntry::FINISHED;
        notice.m_dDueTime = dNow + m_dAutoNotifyLatency;
        notices.push_back(notice);
        m_nAutoState = AUTO_END;
    }
}

void CAsyncMidiSamplePlayer::run()
{
    CMidiOut out;
    CMidiSamplePlayer player;
    player.setMidiOut(&out);
    QString sAppliedName;
    {
        QMutexLocker lock(&m_mutex);
        sAppliedName = m_sDeviceName;
        out.setSink(m_pSinkUser, m_fnSink);
    }
    out.setDeviceName(sAppliedName);
    bool bOpen = out.open();
    if (bOpen)
        player.sendCompleteSample(-1);
    double dLastOpenTry = getTickSecs();
    {
        QMutexLocker lock(&m_mutex);
        m_bStarted = true;
        m_bDeviceOpen = bOpen;
        m_sLastError = out.getLastError();
    }

    std::deque<CAsyncMidiSiEntry> notices; // in due order: all share one latency
    double dLastPosNotice = 0.0;
    for (;;) {
        msleep(CYCLE_MS);
        const double dNow = getTickSecs();

        bool bAutoPlays = false;
        {
            QMutexLocker lock(&m_mutex);
            if (m_nAutoState == AUTO_STOP) {
                for (int nChannel : m_autoChannels) {
                    CAsyncMidiSample entry;
                    entry.m_nChannel = nChannel;
                    entry.m_nKind = m_nAutoKind;
                    m_queue.push_back(entry);
                }
                notices.clear();
                m_nAutoState = AUTO_IDLE;
                dLastPosNotice = 0.0;
            }
            bAutoPlays = m_nAutoState == AUTO_PLAYING || m_nAutoState == AUTO_END;
            if (bAutoPlays)
                queueAutoPlay(dNow, notices, dLastPosNotice);
        }
        while (bAutoPlays && !notices.empty() && notices.front().m_dDueTime <= dNow) {
            const CAsyncMidiSiEntry notice = notices.front();
            notices.pop_front();
            if (notice.m_nKind == CAsyncMidiSiEntry::FINISHED)
                emit si_finished();
            else
                emit si_playPos(notice.m_dPos);
        }

        QString sName;
        bool bHead = false, bClose = false;
        double dHeadDue = 0.0;
        {
            QMutexLocker lock(&m_mutex);
            if (m_bQuitRequest)
                break;
            sName = m_sDeviceName;
            bHead = !m_queue.empty();
            if (bHead)
                dHeadDue = m_queue.front().m_dDueTime;
            bClose = m_bCloseRequest;
        }
        if (bClose) {
            out.close();
            QMutexLocker lock(&m_mutex);
            m_bCloseRequest = false;
            bOpen = false;
            // Re-open as soon as a state is due. (The program clock starts near
            // 0, so "0" would wait out the retry interval after start-up.)
            dLastOpenTry = -std::numeric_limits<double>::infinity();
        }

        double t = getTickSecs();
        const bool bNewName = sName != sAppliedName;
        if (!(bHead && dHeadDue <= t) && !bNewName)
            continue;
        if (bNewName || (!bOpen && t > dLastOpenTry + REOPEN_INTERVAL)) {
            out.close();
            sAppliedName = sName;
            out.setDeviceName(sName);
            bOpen = out.open();
            if (bOpen)
                player.sendCompleteSample(-1); // the states the device missed
            dLastOpenTry = t = getTickSecs();
        }

        void* pUser = nullptr;
        MidiModCallback fnCallback = nullptr;
        {
            QMutexLocker lock(&m_mutex);
            pUser = m_pCallbackUser;
            fnCallback = m_fnCallback;
        }
        for (;;) {
            CAsyncMidiSample entry;
            {
                QMutexLocker lock(&m_mutex);
                if (m_queue.empty() || m_queue.front().m_dDueTime > t)
                    break;
                if (bOpen)
                    entry = m_queue.front();
                else
                    m_queue.pop_front(); // dropped unsent while no device is open
            }
            if (!bOpen)
                continue;
            if (fnCallback)
                fnCallback(pUser, entry.m_nChannel, entry.m_nKind, entry.m_dRhythmT, entry.m_sample);
            player.setCurrSample(entry.m_nChannel, entry.m_sample);
            QMutexLocker lock(&m_mutex);
            m_queue.pop_front();
        }
    }
    out.close();
}
