/*
 * Sends MIDI channel states to an output device from a thread of its own, each once its time has
 * come. Callers append states to a queue or hand over sample maps for automatic play; the thread
 * turns the maps into further queue entries, passes each due state to the callback and sends it.
 * m_mutex guards what both sides share, while CThreadSide belongs to the thread alone. Requests
 * such as closing, quitting or a new device name are stored and followed by wake(), and the thread
 * acts on them in its next round. startPlayer must come first, since states and play requests are
 * dropped while no thread runs.
 */
#include "AsyncMidiSamplePlayer.h"

#include "Clock.h"
#include "Err.h"
#include "MidiSamplePlayer.h"
#include "TempoMap.h"
#include "TimedNoticeQueue.h"

#include <QMutexLocker>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The pause between busy rounds, and so roughly the grain at which due states are noticed.
const int CYCLE_MS = 10;
// An idle thread looks round this often even when nothing wakes it.
const int IDLE_MS = 1000;
// After a failed open, due states try again at most this often.
const double REOPEN_INTERVAL = 5.0;

// The map entry in force at dRhythmT (the last one not after it).
int entryAt(const CMidiSampleMap& map, double dRhythmT)
{
    int lo = 0;
    int hi = map.getNumEntries() - 1;
    while (lo < hi) {
        // Rounding up matters: with hi = lo + 1, a lower middle would be lo again and the loop
        // would never end. A time before the first entry yields 0, as does a map without entries.
        const int mid = (lo + hi + 1) / 2;
        if (map.getEntryRhythmT(mid) <= dRhythmT)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

} // namespace

// Lives on the stack of run(), so it begins afresh with each start and needs no lock of its own.
struct CAsyncMidiSamplePlayer::CThreadSide
{
    CMidiOut out;
    // Declared after out, whose address it is given, so that it is destroyed first.
    CMidiSamplePlayer player;
    QString sAppliedName; // the device name the output was opened with
    bool bOpen = false;
    double dLastOpenTry = 0.0; // program clock
    bool bSoundComing = false;
    bool bFailureReported = false;
    bool bWaitForSound = false;
    CTimedNoticeQueue notices; // positions in template seconds
};

CAsyncMidiSamplePlayer::CAsyncMidiSamplePlayer()
{}

CAsyncMidiSamplePlayer::~CAsyncMidiSamplePlayer()
{
    // A QThread must not be destroyed while it is running.
    stopPlayer();
}

void CAsyncMidiSamplePlayer::setDeviceName(const QString& sName)
{
    {
        QMutexLocker lock(&m_mutex);
        m_sDeviceName = sName;
    }
    wake();
}

void CAsyncMidiSamplePlayer::wake()
{
    // The flag outlasts the notification: a wake that comes while the thread is working is still
    // found when it goes to wait, so the request does not lie until IDLE_MS is over.
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_bWake = true;
    m_wakeCond.notify_one();
}

void CAsyncMidiSamplePlayer::waitForWork(bool bIdle)
{
    // A fixed pause, because play positions and due times advance without anyone calling wake().
    if (!bIdle) {
        msleep(CYCLE_MS);
        return;
    }
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_wakeCond.wait_for(lock, std::chrono::milliseconds(IDLE_MS), [this] { return m_bWake; });
    m_bWake = false;
}

void CAsyncMidiSamplePlayer::setModificationCallback(void* pUser, MidiModCallback fn)
{
    // Takes effect with the next batch of due states. A batch under way goes on with the old pair,
    // outside the lock, so the old user object must outlive it.
    QMutexLocker lock(&m_mutex);
    m_pCallbackUser = pUser;
    m_fnCallback = fn;
}

void CAsyncMidiSamplePlayer::setOutputSink(void* pUser, CMidiOut::SinkFunc fn)
{
    // The thread reads the sink once, in openOutput, so one set while the player runs counts from
    // the next startPlayer on.
    QMutexLocker lock(&m_mutex);
    m_pSinkUser = pUser;
    m_fnSink = fn;
}

QString CAsyncMidiSamplePlayer::getLastError()
{
    QMutexLocker lock(&m_mutex);
    return m_sLastError;
}

bool CAsyncMidiSamplePlayer::isSoundComing()
{
    QMutexLocker lock(&m_mutex);
    return m_bSoundComing;
}

bool CAsyncMidiSamplePlayer::startPlayer(bool bWaitForSound)
{
    // The old thread must be gone before the shared state is reset, or it would act on a mixture
    // of both runs.
    stopPlayer();
    {
        QMutexLocker lock(&m_mutex);
        m_queue.clear();
        m_nAutoState = AUTO_IDLE;
        m_bStarted = false;
        m_bSoundComing = false;
        m_bWaitForSound = bWaitForSound;
        m_bCloseRequest = false;
        m_bQuitRequest = false;
    }
    start(QThread::HighPriority);
    // Waits until openOutput has tried the device. False means that none is open; unless the
    // thread itself could not start, it runs on and tries again when states fall due.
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
        msleep(1);
    }
}

void CAsyncMidiSamplePlayer::stopPlayer()
{
    if (!isRunning())
        return;
    bool bComing = false;
    {
        QMutexLocker lock(&m_mutex);
        m_bQuitRequest = true;
        bComing = m_bSoundComing;
        m_bSoundComing = false;
    }
    wake();
    // Waits without holding m_mutex, which the thread still needs to finish its round.
    wait();
    // Nothing is coming any more: whoever shows that the sound is coming
    // hears so, after the thread's own notices (queued, in order), or a
    // later start that finds the sound there at once would leave the last
    // notice saying it is still coming.
    if (bComing)
        QMetaObject::invokeMethod(
            this, [this]() { emit si_soundUpdate(false, QString()); }, Qt::QueuedConnection);
}

void CAsyncMidiSamplePlayer::insertSample(int nChannel, const CMidiSample& sample, double dDueTime, int nKind,
                                          double dRhythmT)
{
    if (!isRunning())
        return;
    CAsyncMidiSample entry;
    // A negative or NaN time becomes 0, which is due at once. The thread looks only at the head of
    // the queue, so an entry waits for those queued before it even if its own time is earlier.
    entry.m_dDueTime = dDueTime > 0.0 ? dDueTime : 0.0;
    entry.m_nChannel = nChannel;
    entry.m_nKind = nKind;
    entry.m_dRhythmT = dRhythmT;
    entry.m_sample = sample;
    {
        QMutexLocker lock(&m_mutex);
        m_queue.push_back(entry);
    }
    wake();
}

void CAsyncMidiSamplePlayer::insertSilence(int nChannel, double dDueTime, int nKind, double dRhythmT)
{
    insertSample(nChannel, CMidiSample(), dDueTime, nKind, dRhythmT);
}

void CAsyncMidiSamplePlayer::startPlayAuto(double dStartPos, double dTempoFactor, double dLoopStart, double dLoopEnd,
                                           const CTempoMap* pTempoMap, const std::vector<int>& channels,
                                           const std::vector<const CMidiSampleMap*>& maps, double dStartTick,
                                           double dMidiDelay, double dNotifyLatency, int nKind, double dNotifyInterval)
{
    // Written as a negation so that NaN is refused as well.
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
    m_autoClock.start(dStartPos > 0.0 ? dStartPos : 0.0, dTempoFactor, dStartTick, false);
    m_autoClock.setLoop(std::max(dLoopStart, 0.0), dLoopEnd);
    m_autoClock.setDelays(dMidiDelay > 0.0 ? dMidiDelay : 0.0, dNotifyLatency > 0.0 ? dNotifyLatency : 0.0);
    m_nAutoKind = nKind;
    m_dAutoNotifyInterval = dNotifyInterval;
    // Only pointers are kept: the tempo map and the sample maps must live until stopPlayAuto or
    // stopPlayer has returned.
    m_pAutoTempoMap = pTempoMap;
    m_autoChannels = channels;
    m_autoMaps = maps;
    // What play passes from now (or its later start) on is still to come,
    // the state in force then included. (A start in the past means that play
    // stands there already.)
    m_dAutoLastTick = std::max(dStartTick, getTickSecs());
    const double dStartRhythmT = std::max(pTempoMap->time2RhythmT(m_autoClock.getPos(m_dAutoLastTick)), 0.0);
    m_autoLastEntry.clear();
    // One before the entry in force, so that the first step counts that entry as passed: with
    // entry 3 in force, 2 is noted and queuing begins at 3.
    for (const CMidiSampleMap* pMap : maps)
        m_autoLastEntry.push_back(entryAt(*pMap, dStartRhythmT) - 1);
    m_nAutoState = AUTO_PLAYING;
    // Released before wake(), so that the woken thread does not run straight into the lock.
    lock.unlock();
    wake();
}

void CAsyncMidiSamplePlayer::stopPlayAuto()
{
    if (!isRunning())
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (m_nAutoState == AUTO_IDLE)
            return;
        // This only asks; playAutoStep queues the silences and sets AUTO_IDLE, after which the
        // thread no longer reads the maps. Called on the player's own thread, the wait below would
        // never end.
        m_nAutoState = AUTO_STOP;
    }
    wake();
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
    {
        QMutexLocker lock(&m_mutex);
        // The caller does not wait for the closing. The thread does it in its next round, and a
        // state falling due later opens the output again.
        m_bCloseRequest = true;
    }
    wake();
}

// Runs with m_mutex held by playAutoStep. Each round queues the entries passed since the last one
// and then every voice's state at the present position, so that a short note between two rounds is
// not lost.
void CAsyncMidiSamplePlayer::queueAutoPlay(double dNow, CThreadSide& side)
{
    const double dPos = m_autoClock.getPos(dNow);
    const double dRhythmT = m_pAutoTempoMap->time2RhythmT(dPos);

    // The passed states of every voice, in the order they became due.
    const size_t nQueued = m_queue.size();
    queuePassedStates(dNow, dRhythmT);
    // The queue is worked off from its head, so the new entries of all voices are merged by due
    // time. The stable sort keeps entries with equal times in the order they were passed; entries
    // queued in earlier rounds are not moved.
    std::stable_sort(m_queue.begin() + std::ptrdiff_t(nQueued), m_queue.end(),
                     [](const CAsyncMidiSample& a, const CAsyncMidiSample& b) { return a.m_dDueTime < b.m_dDueTime; });

    // Play is over only when the longest voice is. States go on being queued in AUTO_END, but
    // leaving AUTO_PLAYING makes the finish be announced just once.
    bool bAllEnded = true;
    for (size_t i = 0; i < m_autoChannels.size(); ++i) {
        const CMidiSampleMap* pMap = m_autoMaps[i];
        CAsyncMidiSample entry;
        entry.m_dDueTime = m_autoClock.getStateDue(dNow);
        entry.m_nChannel = m_autoChannels[i];
        entry.m_nKind = m_nAutoKind;
        entry.m_dRhythmT = dRhythmT;
        pMap->getSample(std::max(dRhythmT, 0.0), entry.m_sample);
        m_queue.push_back(entry);
        if (dRhythmT < pMap->getRhythmDur())
            bAllEnded = false;
    }

    if (side.notices.isPosIntervalOver(dNow, m_dAutoNotifyInterval))
        side.notices.addPos(dNow, m_autoClock.getNoticeDue(dNow), dPos);
    if (bAllEnded && m_nAutoState == AUTO_PLAYING) {
        side.notices.addFinished(m_autoClock.getNoticeDue(dNow));
        m_nAutoState = AUTO_END;
    }
}

void CAsyncMidiSamplePlayer::queuePassedStates(double dNow, double dRhythmT)
{
    const double dLastTick = m_dAutoLastTick;
    const bool bWrapped = m_autoClock.wrapsBetween(dLastTick, dNow);
    const double dLastPos = m_autoClock.getPos(dLastTick);
    const double dLastRhythmT = std::max(m_pAutoTempoMap->time2RhythmT(dLastPos), 0.0);
    // Moves forward only: while the start of play still lies ahead, that start remains the point
    // to count from.
    if (dNow > dLastTick)
        m_dAutoLastTick = dNow;
    for (size_t i = 0; i < m_autoChannels.size(); ++i) {
        const CMidiSampleMap& map = *m_autoMaps[i];
        const int nCurr = entryAt(map, std::max(dRhythmT, 0.0));
        // Entry e, passed on the way from dFloorPos (template seconds,
        // dFloorRhythmT in rhythm time) on.
        auto add = [&](int e, double dFloorPos, double dFloorRhythmT, bool bBeforeWrap) {
            const double dEntryRhythmT = map.getEntryRhythmT(e);
            // The floor matters for an entry that began before the stretch, such as the one in
            // force at the start: if play starts at rhythm time 1.0 and the entry dates from 0.75,
            // it is passed at the start position and marked with 1.0.
            const double dPassPos = std::max(m_pAutoTempoMap->rhythmT2Time(dEntryRhythmT), dFloorPos);
            CAsyncMidiSample entry;
            entry.m_dDueTime = m_autoClock.getStateDue(m_autoClock.getPassTick(dPassPos, dNow, bBeforeWrap));
            entry.m_nChannel = m_autoChannels[i];
            entry.m_nKind = m_nAutoKind;
            entry.m_dRhythmT = std::max(dEntryRhythmT, dFloorRhythmT);
            map.getEntrySample(e, entry.m_sample);
            m_queue.push_back(std::move(entry));
        };
        const int nLast = m_autoLastEntry[i];
        if (bWrapped) {
            // The rest of the loop, then its start up to now.
            const double dLoopEndRhythmT = m_pAutoTempoMap->time2RhythmT(m_autoClock.getLoopEnd());
            // Take entries at 0, 0.25, 0.5 and 0.75, a loop from 0.25 to 0.75 and entry 1 as the
            // last. A wrap to 0.3 queues entry 2, leaves out entry 3 because the loop's end is
            // excluded, and then queues entry 1 again.
            for (int e = nLast + 1; e < map.getNumEntries() && map.getEntryRhythmT(e) < dLoopEndRhythmT; ++e)
                add(e, dLastPos, dLastRhythmT, true);
            const double dLoopStart = m_autoClock.getLoopStart();
            const double dLoopStartRhythmT = std::max(m_pAutoTempoMap->time2RhythmT(dLoopStart), 0.0);
            for (int e = entryAt(map, dLoopStartRhythmT); e <= nCurr; ++e)
                add(e, dLoopStart, dLoopStartRhythmT, false);
        } else {
            for (int e = nLast + 1; e <= nCurr; ++e)
                add(e, dLastPos, dLastRhythmT, false);
        }
        m_autoLastEntry[i] = nCurr;
    }
}

void CAsyncMidiSamplePlayer::run()
{
    CThreadSide side;
    openOutput(side);
    bool bIdle = false;
    for (;;) {
        waitForWork(bIdle);
        playAutoStep(side, getTickSecs());
        // One copy of the requests serves the whole round. Whatever arrives after it leaves the
        // wake flag set and is met in the next round.
        const CRequests req = takeRequests();
        // Decides about the next wait. Sound still on its way counts as work, since updateSound
        // has to be asked again and again until it is there.
        bIdle = !req.bHead && !req.bAuto && !req.bClose && !side.bSoundComing && req.sDeviceName == side.sAppliedName;
        if (req.bQuit)
            break;
        if (req.bClose)
            closeOutput(side);
        if (side.bOpen)
            checkOutputLost(side);
        if (side.bSoundComing && side.bOpen)
            updateSound(side);
        double t = getTickSecs();
        const bool bNewName = req.sDeviceName != side.sAppliedName;
        // A new name is applied at once even with nothing to send; otherwise the output is opened
        // only for a due state and once the retry interval is over.
        if (!(req.bHead && req.dHeadDue <= t) && !bNewName)
            continue;
        if (bNewName || (!side.bOpen && t > side.dLastOpenTry + REOPEN_INTERVAL))
            t = reopenOutput(side, req.sDeviceName);
        // After an opening, t is the time at its end, so states that fell due while the device was
        // being opened go out too.
        sendDueStates(side, t);
    }
    // States still queued stay unsent; the next startPlayer clears them.
    side.out.close();
}

void CAsyncMidiSamplePlayer::openOutput(CThreadSide& side)
{
    side.player.setMidiOut(&side.out);
    QString sName;
    {
        QMutexLocker lock(&m_mutex);
        sName = m_sDeviceName;
        side.out.setSink(m_pSinkUser, m_fnSink);
        side.bWaitForSound = m_bWaitForSound;
    }
    // Called without the lock, because reopenOutput takes m_mutex itself and a QMutex is not
    // recursive by default.
    reopenOutput(side, sName);
    QMutexLocker lock(&m_mutex);
    m_bStarted = true;
    m_bDeviceOpen = side.bOpen;
    m_sLastError = side.out.getLastError();
}

void CAsyncMidiSamplePlayer::updateSound(CThreadSide& side)
{
    const bool bOk = side.out.updateSound();
    if (bOk && side.out.isSoundComing())
        return;
    side.bSoundComing = false;
    QString sErr;
    if (bOk) {
        side.player.sendCompleteSample(-1); // every channel as it should sound by now
    } else {
        // From here on the usual retry in run() takes over, spaced by REOPEN_INTERVAL.
        side.bOpen = false;
        sErr = side.out.getLastError();
    }
    {
        QMutexLocker lock(&m_mutex);
        m_bSoundComing = false;
        if (!bOk) {
            m_bDeviceOpen = false;
            m_sLastError = sErr;
        }
    }
    // A failure is told once per start; later re-opens retry quietly.
    if (bOk || !side.bFailureReported)
        emit si_soundUpdate(false, sErr);
    side.bFailureReported = side.bFailureReported || !bOk;
}

void CAsyncMidiSamplePlayer::checkOutputLost(CThreadSide& side)
{
    if (!side.out.isOutputLost())
        return;
    // A server that came back at once (a restart) plays on, even one that
    // went while the thread idled; only an output that stays away is told.
    reopenOutput(side, side.sAppliedName);
    if (side.bOpen)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_bDeviceOpen = false;
        m_sLastError = side.out.getLastError();
    }
    // With bOpen false, run() skips this check, so a loss is told once until an output is open
    // again.
    emit si_outputLost();
}

void CAsyncMidiSamplePlayer::playAutoStep(CThreadSide& side, double dNow)
{
    bool bAutoPlays = false;
    {
        QMutexLocker lock(&m_mutex);
        if (m_nAutoState == AUTO_STOP) {
            // One empty state per channel goes behind whatever is already queued, so silence has
            // the last word.
            for (int nChannel : m_autoChannels) {
                CAsyncMidiSample entry;
                entry.m_nChannel = nChannel;
                entry.m_nKind = m_nAutoKind;
                m_queue.push_back(entry);
            }
            // Notices go out only while play is on, so one left waiting for its latency here would
            // turn up in the next play.
            side.notices.clearNotices();
            side.notices.forgetLastPos();
            m_nAutoState = AUTO_IDLE;
        }
        bAutoPlays = m_nAutoState == AUTO_PLAYING || m_nAutoState == AUTO_END;
        if (bAutoPlays)
            queueAutoPlay(dNow, side);
    }
    if (!bAutoPlays)
        return;
    // The notices go out without the lock, each once its latency has passed.
    std::vector<CTimedNotice> vDue;
    side.notices.takeDue(dNow, vDue);
    // A directly connected slot may call back into this object and lock m_mutex, which would block
    // if it were still held here.
    for (const CTimedNotice& notice : vDue) {
        if (notice.m_nKind == CTimedNotice::FINISHED)
            emit si_finished();
        else
            emit si_playPos(notice.m_dPos);
    }
}

CAsyncMidiSamplePlayer::CRequests CAsyncMidiSamplePlayer::takeRequests()
{
    CRequests req;
    QMutexLocker lock(&m_mutex);
    req.bQuit = m_bQuitRequest;
    // Only read here; closeOutput takes the request back once the output is closed.
    req.bClose = m_bCloseRequest;
    req.sDeviceName = m_sDeviceName;
    req.bAuto = m_nAutoState != AUTO_IDLE;
    req.bHead = !m_queue.empty();
    if (req.bHead)
        req.dHeadDue = m_queue.front().m_dDueTime;
    return req;
}

void CAsyncMidiSamplePlayer::closeOutput(CThreadSide& side)
{
    side.out.close();
    QMutexLocker lock(&m_mutex);
    m_bCloseRequest = false;
    side.bOpen = false;
    // Re-open as soon as a state is due. (The program clock starts near 0,
    // so "0" would wait out the retry interval after start-up.)
    side.dLastOpenTry = -std::numeric_limits<double>::infinity();
}

double CAsyncMidiSamplePlayer::reopenOutput(CThreadSide& side, const QString& sName)
{
    side.out.close();
    // Noted even if the opening fails, or run() would see a new name in each round and pass over
    // the retry interval.
    side.sAppliedName = sName;
    side.out.setDeviceName(sName);
    side.bOpen = side.out.open(side.bWaitForSound);
    if (side.bOpen)
        side.player.sendCompleteSample(-1); // the states the device missed
    // Taken after the attempt, so that a slow failure does not use up the retry interval.
    side.dLastOpenTry = getTickSecs();
    const bool bComing = side.bOpen && side.out.isSoundComing();
    if (bComing != side.bSoundComing) {
        side.bSoundComing = bComing;
        {
            QMutexLocker lock(&m_mutex);
            m_bSoundComing = bComing;
        }
        if (bComing)
            emit si_soundUpdate(true, QString());
    }
    return side.dLastOpenTry;
}

void CAsyncMidiSamplePlayer::sendDueStates(CThreadSide& side, double dNow)
{
    void* pUser = nullptr;
    MidiModCallback fnCallback = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        pUser = m_pCallbackUser;
        fnCallback = m_fnCallback;
    }
    // dNow stays fixed during the loop, so states falling due meanwhile are left to the next
    // round.
    for (;;) {
        CAsyncMidiSample entry;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.empty() || m_queue.front().m_dDueTime > dNow)
                break;
            // The head is copied but stays queued until it has been sent. This relies on other
            // threads only appending at the back while this one runs, so that the later pop_front
            // meets the same entry.
            if (side.bOpen)
                entry = m_queue.front();
            else
                m_queue.pop_front(); // dropped unsent while no device is open
        }
        if (!side.bOpen)
            continue;
        // The callback and the send run without the lock.
        if (fnCallback)
            fnCallback(pUser, entry.m_nChannel, entry.m_nKind, entry.m_dRhythmT, entry.m_sample);
        side.player.setCurrSample(entry.m_nChannel, entry.m_sample);
        QMutexLocker lock(&m_mutex);
        m_queue.pop_front();
    }
}
