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
    // Whether play wrapped from the loop end to the loop start between the
    // clock times dThen and dNow (at least once).
    bool wrapsBetween(double dThen, double dNow) const;
    // The clock time at which play passed dPassedPos on its way to
    // getPos(dNow): after the last wrap, or before it when bBeforeWrap.
    double getPassTick(double dPassedPos, double dNow, bool bBeforeWrap) const;
    bool hasLoop() const { return m_dLoopEnd > m_dLoopStart; }
    double getLoopStart() const { return m_dLoopStart; }
    double getLoopEnd() const { return m_dLoopEnd; }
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
