/*
 * Gathers repaint requests for a widget and passes them on through fire, at once when the last
 * repaint is a frame old, otherwise at the frame's end. A running CFrameClock of the window takes
 * over the timing; without one the object's own timer does.
 */
#include "FrameUpdate.h"

#include "FrameClock.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

CFrameUpdate::CFrameUpdate(QWidget* pWidget)
    : QObject(pWidget)
    , m_pWidget(pWidget)
{
    m_pTimer = new QTimer(this);
    m_pTimer->setSingleShot(true);
    m_pTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pTimer, &QTimer::timeout, this, &CFrameUpdate::fire);
}

CFrameUpdate::CFrameUpdate(QWidget* pWidget, std::function<void()> fn)
    : CFrameUpdate(pWidget)
{
    m_fn = std::move(fn);
}

int screenFrameMs(const QWidget* pWidget)
{
    const QScreen* pScreen = pWidget->screen();
    const double dHz = pScreen ? pScreen->refreshRate() : 0.0;
    // A refresh rate out of reason (some drivers report 0 or 1000) counts as 60 Hz.
    if (!(dHz >= 30.0 && dHz <= 240.0))
        return 16;
    return std::max(4, int(std::floor(1000.0 / dHz)));
}

int CFrameUpdate::frameMs() const
{
    return screenFrameMs(m_pWidget);
}

void CFrameUpdate::request()
{
    m_bWhole = true;
    m_region = QRegion();
    // The empty rectangle adds nothing to the region; the call only arranges the timing.
    request(QRect());
}

void CFrameUpdate::request(const QRect& r)
{
    if (!m_bWhole && !r.isEmpty())
        m_region += r;
    // A repaint is already due, and it will cover what was just gathered.
    if (m_pTimer->isActive() || m_bOnClock)
        return;
    if (CFrameClock* pClock = CFrameClock::of(m_pWidget); pClock && pClock->isRunning()) {
        if (!pClock->isWithinFrame()) {
            fire();
            return;
        }
        m_bOnClock = true;
        pClock->schedule(this);
        return;
    }
    const int nFrame = frameMs();
    if (!m_last.isValid() || m_last.elapsed() >= nFrame) {
        fire();
        return;
    }
    m_pTimer->start(int(nFrame - m_last.elapsed()));
}

void CFrameUpdate::fire()
{
    m_last.start();
    m_bOnClock = false;
    if (m_fn) {
        // Cleared before the call, so that what a request made inside m_fn gathers is not wiped
        // afterwards.
        m_bWhole = false;
        m_region = QRegion();
        m_fn();
        return;
    }
    if (m_bWhole)
        m_pWidget->update();
    else if (!m_region.isEmpty())
        m_pWidget->update(m_region);
    m_bWhole = false;
    m_region = QRegion();
}
