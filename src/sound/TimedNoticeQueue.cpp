/*
 * Notices join at the back and leave from the front, so taking stops at the first one not yet due.
 */
#include "TimedNoticeQueue.h"

void CTimedNoticeQueue::addPos(double dNow, double dDueTime, double dPos)
{
    CTimedNotice notice;
    notice.m_nKind = CTimedNotice::POS;
    notice.m_dDueTime = dDueTime;
    notice.m_dPos = dPos;
    m_notices.push_back(notice);
    // The spacing counts from the queuing time, not from the due time.
    m_dLastPosTick = dNow;
    m_dLastPos = dPos;
}

void CTimedNoticeQueue::addFinished(double dDueTime)
{
    CTimedNotice notice;
    notice.m_nKind = CTimedNotice::FINISHED;
    notice.m_dDueTime = dDueTime;
    m_notices.push_back(notice);
}

void CTimedNoticeQueue::takeDue(double dNow, std::vector<CTimedNotice>& vDue)
{
    while (!m_notices.empty() && m_notices.front().m_dDueTime <= dNow) {
        vDue.push_back(m_notices.front());
        m_notices.pop_front();
    }
}

void CTimedNoticeQueue::forgetLastPos()
{
    m_dLastPosTick = 0.0;
    m_dLastPos = -1.0;
}

// The last position stays remembered here; forgetLastPos() resets it separately.
void CTimedNoticeQueue::clearNotices()
{
    m_notices.clear();
}
