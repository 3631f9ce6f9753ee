#include "ToolBarOverflow.h"

#include "WidgetTools.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>

namespace {

// Rows still folding back by the window's animation: Qt lays out a bar's
// items anew only when no animation runs on it, and the one running ends
// at the old size. A bar given its new width meanwhile would keep folded
// away what now fits, and the window would not place it again. They end
// at once.
void endFolding(QToolBar* pBar)
{
    for (auto* pAnim : pBar->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        if (pAnim->targetObject() == pBar && pAnim->state() == QAbstractAnimation::Running)
            pAnim->setCurrentTime(pAnim->totalDuration());
}

// The bar's own wait for a popup of its rows to close (QToolBar's 500 ms
// timer, started when the mouse leaves the rows): when it runs out, the rows
// fold back. The bar's other timers are not the hold's business.
bool isPopupWaitTimer(QToolBar* pBar, const QEvent* pEvent)
{
    const int nId = static_cast<const QTimerEvent*>(pEvent)->timerId();
    const auto* pDispatcher = QAbstractEventDispatcher::instance(pBar->thread());
    for (const QAbstractEventDispatcher::TimerInfo& t : pDispatcher->registeredTimers(pBar))
        if (t.timerId == nId)
            return t.interval == 500 && t.timerType == Qt::CoarseTimer;
    return false;
}

} // namespace

CToolBarOverflow::CToolBarOverflow(QMainWindow* pWindow)
    : QObject(pWindow)
    , m_pWindow(pWindow)
{
    // The window's resize, and Escape, which goes to the widget with the
    // focus, wherever it lies.
    qApp->installEventFilter(this);
}

bool CToolBarOverflow::isOpen() const
{
    for (QToolBar* pBar : m_pWindow->findChildren<QToolBar*>())
        if (isToolBarOverflowOpen(pBar))
            return true;
    return false;
}

void CToolBarOverflow::close()
{
    for (QToolBar* pBar : m_pWindow->findChildren<QToolBar*>())
        closeToolBarOverflow(pBar);
}

bool CToolBarOverflow::eventFilter(QObject* pObj, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    // Before the window's layout places the bars at the new size.
    if (type == QEvent::Resize && pObj == m_pWindow) {
        close();
        for (QToolBar* pBar : m_pWindow->findChildren<QToolBar*>())
            endFolding(pBar);
        return false;
    }
    auto* pBar = qobject_cast<QToolBar*>(pObj);
    if (pBar && (type == QEvent::Leave || (type == QEvent::Timer && isPopupWaitTimer(pBar, pEvent))) &&
        pBar->parentWidget() == m_pWindow && isToolBarOverflowOpen(pBar) && isStripInUse(pBar)) {
        // Qt folds the rows back when the mouse leaves the bar or, soon
        // after, the bar's list popup closes. The user's control in them
        // has the focus (or gets it back after a moment): they stay, and
        // fold back once the focus went elsewhere.
        m_pHeld = pBar;
        return true;
    }
    if (type == QEvent::FocusIn && m_pHeld) {
        // Once the focus has settled where it went.
        QTimer::singleShot(0, this, [this]() {
            if (!m_pHeld || isStripInUse(m_pHeld))
                return;
            if (!m_pHeld->underMouse())
                closeToolBarOverflow(m_pHeld);
            m_pHeld = nullptr;
        });
    }
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    const auto* pWidget = qobject_cast<QWidget*>(pObj);
    if (pKey->key() != Qt::Key_Escape || pKey->modifiers() != Qt::NoModifier || !pWidget ||
        pWidget->window() != m_pWindow || QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        !isOpen())
        return false;
    // Taken before the window's Escape command sees it (the override), then
    // the key itself closes the overflow.
    pEvent->accept();
    if (type == QEvent::KeyPress)
        close();
    return true;
}
