/*
 * Holds back a window's repaint passes by filtering its UpdateRequest events. A pass that comes
 * too soon is swallowed and the timer started; tick then fires the gathered CFrameUpdate objects
 * and sends the window one request of its own. Both routes restart m_last, from which the next
 * frame is measured.
 */
#include "FrameClock.h"

#include "FrameUpdate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

CFrameClock::CFrameClock(QWidget* pWindow)
    : QObject(pWindow)
    , m_pWindow(pWindow)
{
    m_pTimer = new QTimer(this);
    m_pTimer->setSingleShot(true);
    m_pTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pTimer, &QTimer::timeout, this, &CFrameClock::tick);
    pWindow->installEventFilter(this);
}

CFrameClock* CFrameClock::of(const QWidget* pWidget)
{
    const QWidget* pWindow = pWidget ? pWidget->window() : nullptr;
    return pWindow ? pWindow->findChild<CFrameClock*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

int CFrameClock::frameMs() const
{
    return screenFrameMs(m_pWindow);
}

void CFrameClock::setRunning(bool bRunning)
{
    if (bRunning == m_bRunning)
        return;
    // Cleared before the last tick, so that updates which ask again while they fire no longer
    // schedule themselves on this clock.
    m_bRunning = bRunning;
    if (!bRunning && m_pTimer->isActive()) {
        m_pTimer->stop();
        tick(); // nothing held stays behind
    }
}

bool CFrameClock::isWithinFrame() const
{
    return m_bRunning && (m_pTimer->isActive() || (m_last.isValid() && m_last.elapsed() < frameMs()));
}

void CFrameClock::schedule(CFrameUpdate* pUpdate)
{
    if (!m_vPending.contains(pUpdate))
        m_vPending.push_back(pUpdate);
    startTick();
}

void CFrameClock::startTick()
{
    if (m_pTimer->isActive())
        return;
    // With a frame of 16 ms and the last pass 5 ms ago the timer gets 11 ms; without an earlier
    // pass it gets 0.
    const qint64 nSince = m_last.isValid() ? m_last.elapsed() : frameMs();
    m_pTimer->start(int(std::max<qint64>(0, frameMs() - nSince)));
}

bool CFrameClock::eventFilter(QObject* pObj, QEvent* pEvent)
{
    // m_bLetPass marks the request that tick sends itself; without it the filter would hold that
    // one too, since m_last has just been restarted.
    if (pObj != m_pWindow || pEvent->type() != QEvent::UpdateRequest || m_bLetPass)
        return false;
    if (m_bRunning && isWithinFrame()) {
        // Qt sends no further request until this one is handled: the tick does.
        m_bHeld = true;
        ++m_nHeld;
        startTick();
        return true;
    }
    ++m_nPasses;
    m_last.start();
    return false;
}

void CFrameClock::tick()
{
    // The list is taken out first: an update scheduled while the others fire waits for the next
    // tick and does not alter the list being walked. Updates destroyed meanwhile have become null
    // and are skipped.
    const QVector<QPointer<CFrameUpdate>> vPending = std::move(m_vPending);
    m_vPending.clear();
    for (const QPointer<CFrameUpdate>& p : vPending) {
        if (p)
            p->fire();
    }
    const bool bPass = m_bHeld || !vPending.isEmpty();
    m_bHeld = false;
    m_last.start();
    if (!bPass)
        return;
    // The window's pass now, with what the updates above asked for; a request
    // they posted would only follow it with nothing to paint.
    QCoreApplication::removePostedEvents(m_pWindow, QEvent::UpdateRequest);
    // Counted here because the filter lets this request go before it reaches its own count.
    ++m_nPasses;
    m_bLetPass = true;
    QEvent ev(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_pWindow, &ev);
    m_bLetPass = false;
}
