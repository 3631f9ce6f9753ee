#pragma once
// CTimedNoticeQueue: the position and end notices of automatic play, each
// due at a clock time (getTickSecs) and delivered once that time has come,
// in the order queued (all notices of one play share one latency, so the
// order is the due order). It also remembers the last position notice, by
// which the players space their notices. A plain value: its owner guards it
// and emits what it takes out.

#include <deque>
#include <vector>

struct CTimedNotice
{
    enum { POS = 0, FINISHED = 1 };
    int m_nKind = POS;
    double m_dDueTime = 0.0; // program clock
    double m_dPos = 0.0;     // the position reported (0 for the end notice)
};

class CTimedNoticeQueue
{
public:
    // A position notice, queued for clock time dNow; it becomes the last one.
    void addPos(double dNow, double dDueTime, double dPos);
    void addFinished(double dDueTime);
    // Appends the notices due by dNow to vDue and drops them here.
    void takeDue(double dNow, std::vector<CTimedNotice>& vDue);

    // Whether dInterval has passed since the last position notice.
    bool isPosIntervalOver(double dNow, double dInterval) const { return dNow >= m_dLastPosTick + dInterval; }
    double getLastPos() const { return m_dLastPos; } // -1 before the first
    void forgetLastPos();                            // as before the first
    void clearNotices();
    bool isEmpty() const { return m_notices.empty(); }

private:
    std::deque<CTimedNotice> m_notices;
    double m_dLastPosTick = 0.0;
    double m_dLastPos = -1.0;
};
