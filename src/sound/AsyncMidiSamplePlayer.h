#pragma once
// The MIDI player thread: owns one MIDI output, sends timed channel states
// from its queue every 10 ms, and plays whole voices by itself along a tempo
// map (automatic play) with loop, tempo factor and delay.

#include "AutoPlayClock.h"
#include "MidiOut.h"
#include "MidiSample.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

class CTempoMap;

// One queued timed state.
struct CAsyncMidiSample
{
    double m_dDueTime = 0.0;  // program clock (getTickSecs), 0 at once
    int m_nChannel = 0;       // 0..15
    int m_nKind = 0;          // chosen by the inserter, handed to the callback
    double m_dRhythmT = -1.0; // whole notes from the template's start; -1 none
    CMidiSample m_sample;
};

// Called on the player thread just before a state is sent; may change it.
// The owner locks its own mutex inside; the player holds none of its locks.
typedef void (*MidiModCallback)(void* pUser, int nChannel, int nKind, double dRhythmT, CMidiSample& sample);

// Every public operation is called from the GUI thread; the queue, the
// parameters and the flags are guarded by one recursive mutex. Signals are
// emitted on the player thread (receivers get them queued). The thread runs
// a cycle every 10 ms while it has work (states queued, automatic play, a
// sound coming); idle, it sleeps until a request wakes it.
class CAsyncMidiSamplePlayer : public QThread
{
    Q_OBJECT

public:
    CAsyncMidiSamplePlayer();
    ~CAsyncMidiSamplePlayer() override; // as stopPlayer

    // A running thread takes a new name in its next cycle (re-opening).
    void setDeviceName(const QString& sName);
    void setModificationCallback(void* pUser, MidiModCallback fn);
    // Messages go to fn instead of a device, from the next start (tests, tools).
    void setOutputSink(void* pUser, CMidiOut::SinkFunc fn);

    // (Re)starts the thread; true when its output opened (else getLastError).
    // Waits for the output's open. Unless bWaitForSound, it does not wait
    // for the software synthesizer's soundfont: the output then opens silent
    // and plays once the font is there (si_soundUpdate).
    bool startPlayer(bool bWaitForSound = false);
    // Ends the thread and waits for it.
    void stopPlayer();
    // The output's error text after the thread's first open attempt.
    QString getLastError();
    // The output is open but its sound (the synthesizer's soundfont) is still loading.
    bool isSoundComing();

    // Queue one timed state (dDueTime on the program clock, <= 0 at once);
    // insertSilence queues the silent default state. Nothing when not running.
    void insertSample(int nChannel, const CMidiSample& sample, double dDueTime, int nKind, double dRhythmT);
    void insertSilence(int nChannel, double dDueTime, int nKind, double dRhythmT);

    // Plays the voices (one map per channel) from dStartPos template seconds,
    // heard from clock time dStartTick, at dTempoFactor template seconds per
    // clock second, looping [dLoopStart, dLoopEnd) when dLoopEnd is beyond it.
    // States go out dMidiDelay s late, notices dNotifyLatency s late, a
    // position every dNotifyInterval s. The tempo map and the voice maps must
    // stay valid and unchanged until stopPlayAuto has returned. A running
    // automatic play is replaced.
    void startPlayAuto(double dStartPos, double dTempoFactor, double dLoopStart, double dLoopEnd,
                       const CTempoMap* pTempoMap, const std::vector<int>& channels,
                       const std::vector<const CMidiSampleMap*>& maps, double dStartTick, double dMidiDelay,
                       double dNotifyLatency, int nKind, double dNotifyInterval);
    void startPlayAuto(double dStartPos, double dTempoFactor, double dLoopStart, double dLoopEnd,
                       const CTempoMap* pTempoMap, const std::vector<int>& channels,
                       const std::vector<CMidiSampleMap*>& maps, double dStartTick, double dMidiDelay,
                       double dNotifyLatency, int nKind, double dNotifyInterval)
    {
        startPlayAuto(dStartPos, dTempoFactor, dLoopStart, dLoopEnd, pTempoMap, channels,
                      std::vector<const CMidiSampleMap*>(maps.begin(), maps.end()), dStartTick, dMidiDelay,
                      dNotifyLatency, nKind, dNotifyInterval);
    }
    // Stops automatic play and silences its channels; returns when done.
    void stopPlayAuto();

    // The thread closes its output for the moment; it re-opens when a state is due.
    void close();

signals:
    void si_playPos(double dTime); // template seconds, as heard
    void si_finished();            // every voice reached its end
    // The output's sound is coming (bComing), or it came (sErr empty) or
    // failed to come (sErr, once per start; the output is closed).
    void si_soundUpdate(bool bComing, const QString& sErr);
    // The output's stream ended by itself (its sound server went away) and
    // could not be opened again at once; due states try it again later.
    void si_outputLost();

protected:
    void run() override;

private:
    enum { AUTO_IDLE = 0, AUTO_PLAYING = 1, AUTO_END = 2, AUTO_STOP = 3 };

    // The thread's own objects (AsyncMidiSamplePlayer.cpp): its output, the
    // player bound to it, the device state and the pending notices.
    struct CThreadSide;
    // What the GUI thread asked for, taken under the lock once per cycle.
    struct CRequests
    {
        bool bQuit = false;
        bool bClose = false;
        QString sDeviceName;
        bool bAuto = false;    // automatic play runs or ends
        bool bHead = false;    // a state is queued
        double dHeadDue = 0.0; // the due time of the first one
    };

    // The phases of one cycle of the thread, in this order.
    void openOutput(CThreadSide& side);                // once, before the first cycle
    void playAutoStep(CThreadSide& side, double dNow); // automatic play: states, notices
    CRequests takeRequests();
    void closeOutput(CThreadSide& side);                          // on request, until a state is due
    double reopenOutput(CThreadSide& side, const QString& sName); // every open; the clock time after it
    void sendDueStates(CThreadSide& side, double dNow);
    void updateSound(CThreadSide& side); // while the output's sound is coming
    void checkOutputLost(CThreadSide& side);
    // Under the lock: one whole state per voice for clock time dNow, and
    // the notices of that time. The states that play entered since the
    // last cycle are queued first, each due when it would have been: a
    // cycle that comes late (a busy machine) loses no note and shortens or
    // lengthens none.
    void queueAutoPlay(double dNow, CThreadSide& side);
    void queuePassedStates(double dNow, double dRhythmT); // appended to m_queue per voice

    QString m_sDeviceName;
    void* m_pCallbackUser = nullptr;
    MidiModCallback m_fnCallback = nullptr;
    void* m_pSinkUser = nullptr;
    CMidiOut::SinkFunc m_fnSink = nullptr;
    std::deque<CAsyncMidiSample> m_queue;

    int m_nAutoState = AUTO_IDLE;
    CAutoPlayClock m_autoClock; // template seconds
    int m_nAutoKind = 0;
    double m_dAutoNotifyInterval = 0.01;
    const CTempoMap* m_pAutoTempoMap = nullptr;
    std::vector<int> m_autoChannels;
    std::vector<const CMidiSampleMap*> m_autoMaps;
    // Per voice the map entry queued last (-1: none yet), and the clock
    // time of the last cycle of automatic play.
    std::vector<int> m_autoLastEntry;
    double m_dAutoLastTick = 0.0;

    bool m_bStarted = false;
    bool m_bDeviceOpen = false;
    bool m_bSoundComing = false;
    bool m_bWaitForSound = false; // for the opens of this start
    QString m_sLastError;
    bool m_bCloseRequest = false;
    bool m_bQuitRequest = false;

    QRecursiveMutex m_mutex;

    // Waking the idle thread: every request raises the flag under its mutex.
    void wake();
    void waitForWork(bool bIdle);
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCond;
    bool m_bWake = false;
};
