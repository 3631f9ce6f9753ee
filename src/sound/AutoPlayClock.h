#pragma once
// CAutoPlayClock: where automatic play stands at a time of the program clock
// (getTickSecs), and when what is computed for that time is due. Automatic
// play runs from a start position at a speed (position units per clock
// second) from a start time on, never before its start, and wraps into a
// loop [loop start, loop end) when the end lies above the start. The state
// computed for a time sounds a delay later, its notices a latency later.
//
// Used by the MIDI player (positions in template seconds) and the
// re-synthesiser (positions in wave samples, whole units). A plain value:
// its owner guards it.

class CAutoPlayClock
{
public:
    // bWholeUnits: the advance since the start is rounded to whole units.
    void start(double dStartPos, double dSpeed, double dStartTick, bool bWholeUnits);
    // No loop unless dLoopEnd > dLoopStart.
    void setLoop(double dLoopStart, double dLoopEnd);
    void setDelays(double dStateDelay, double dNoticeLatency);

    // The position at clock time dNow: start + (dNow - start time) x speed,
    // at least the start, wrapped into the loop.
    double getPos(double dNow) const;
    double getStateDue(double dNow) const { return dNow + m_dStateDelay; }
    double getNoticeDue(double dNow) const { return dNow + m_dNoticeLatency; }

private:
    double m_dStartPos = 0.0;
    double m_dSpeed = 1.0;
    double m_dStartTick = 0.0;
    bool m_bWholeUnits = false;
    double m_dLoopStart = 0.0;
    double m_dLoopEnd = -1.0;
    double m_dStateDelay = 0.0;
    double m_dNoticeLatency = 0.0;
};
