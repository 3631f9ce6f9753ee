/*
 * Turns program-clock times into play positions and back. Both wrap tests and passing times are
 * worked out from getPos, so they share its clamping, rounding and loop rule.
 */
#include "AutoPlayClock.h"

#include "NumTools.h"

#include <algorithm>

void CAutoPlayClock::start(double dStartPos, double dSpeed, double dStartTick, bool bWholeUnits)
{
    m_dStartPos = dStartPos;
    m_dSpeed = dSpeed;
    m_dStartTick = dStartTick;
    m_bWholeUnits = bWholeUnits;
}

void CAutoPlayClock::setLoop(double dLoopStart, double dLoopEnd)
{
    m_dLoopStart = dLoopStart;
    m_dLoopEnd = dLoopEnd;
}

void CAutoPlayClock::setDelays(double dStateDelay, double dNoticeLatency)
{
    m_dStateDelay = dStateDelay;
    m_dNoticeLatency = dNoticeLatency;
}

double CAutoPlayClock::getPos(double dNow) const
{
    double dAdvance = (dNow - m_dStartTick) * m_dSpeed;
    if (m_bWholeUnits)
        dAdvance = double(RND64(dAdvance));
    const double dPos = std::max(m_dStartPos + dAdvance, m_dStartPos);
    // Whole-unit positions stay whole: fmod is exact on them.
    if (hasLoop())
        return m_dLoopStart + fmodPos(dPos - m_dLoopStart, m_dLoopEnd - m_dLoopStart);
    return dPos;
}

bool CAutoPlayClock::wrapsBetween(double dThen, double dNow) const
{
    if (!hasLoop())
        return false;
    const double dAdvance = (dNow - std::max(dThen, m_dStartTick)) * m_dSpeed;
    if (!(dAdvance > 0.0))
        return false;
    // A span of a full loop length has wrapped even when the position ends higher; with loop 2..6,
    // going from 5 to 3 shows in the lower position.
    return dAdvance >= m_dLoopEnd - m_dLoopStart || getPos(dNow) < getPos(dThen);
}

double CAutoPlayClock::getPassTick(double dPassedPos, double dNow, bool bBeforeWrap) const
{
    double dDist = getPos(dNow) - dPassedPos;
    // With loop 2..6, now at 3 and the passed position 5, the distance is 3 - 5 + 4 = 2 units.
    if (bBeforeWrap)
        dDist += m_dLoopEnd - m_dLoopStart;
    return dNow - std::max(dDist, 0.0) / m_dSpeed;
}
