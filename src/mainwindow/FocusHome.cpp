#include "FocusHome.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>

CFocusHome::CFocusHome(QMainWindow* pWindow, QWidget* pHome)
    : QObject(pWindow)
    , m_pWindow(pWindow)
    , m_pHome(pHome)
{
    qApp->installEventFilter(this);
    goHome();
}

CFocusHome::~CFocusHome()
{
    qApp->removeEventFilter(this);
}

void CFocusHome::goHome()
{
    if (m_pHome)
        m_pHome->setFocus(Qt::OtherFocusReason);
}

bool CFocusHome::confirmsWithReturn(const QObject* pFocus)
{
    return QApplication::activePopupWidget() || isEditControl(pFocus);
}

bool CFocusHome::isEditControl(const QObject* pObj)
{
    if (qobject_cast<const QAbstractSpinBox*>(pObj) || qobject_cast<const QLineEdit*>(pObj))
        return true;
    const auto* pCombo = qobject_cast<const QComboBox*>(pObj);
    return pCombo && pCombo->isEditable();
}

bool CFocusHome::isOurs(const QWidget* pWidget) const
{
    const QWidget* pTop = pWidget->window();
    return pTop == m_pWindow || (qobject_cast<const QDockWidget*>(pTop) && pTop->parentWidget() == m_pWindow);
}

void CFocusHome::sendAway(QWidget* pWidget)
{
    m_pChosen = nullptr;
    if (pWidget->window() == m_pWindow)
        goHome();
    else
        pWidget->clearFocus();
}

bool CFocusHome::acceptArrival(QWidget* pWidget, Qt::FocusReason r)
{
    if (pWidget == m_pHome) {
        m_pChosen = nullptr;
        return true;
    }
    // Qt moves the focus on in tab order when its widget hides or is
    // disabled, with the reason of a Tab key: only a real one counts.
    const bool bTab = (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason) && m_bTabKey;
    if (bTab || r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason || r == Qt::MenuBarFocusReason) {
        m_pChosen = pWidget;
        return true;
    }
    // Back from a popup, a dialog or another program: what the user typed
    // there goes on.
    return pWidget == m_pChosen && isEditControl(pWidget) &&
           (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason);
}

bool CFocusHome::eventFilter(QObject* pObj, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride: {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if ((pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        // Accepting the override hands Return to the control instead of the
        // shortcut. An open list chooses its item on this very event, in its
        // own filter, which must still see it.
        const bool bReturn = pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter;
        if (bReturn && confirmsWithReturn(pObj)) {
            pKey->accept();
            return !QApplication::activePopupWidget();
        }
        // Escape leaves a control for home, and goes on to the window's
        // shortcut all the same.
        auto* pWidget = qobject_cast<QWidget*>(pObj);
        if (pKey->key() == Qt::Key_Escape && pWidget && pWidget != m_pHome && !QApplication::activePopupWidget() &&
            isOurs(pWidget))
            sendAway(pWidget);
        break;
    }
    case QEvent::KeyPress: {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        m_bTabKey = nKey == Qt::Key_Tab || nKey == Qt::Key_Backtab;
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
        m_bTabKey = false;
        break;
    case QEvent::FocusIn: {
        auto* pWidget = qobject_cast<QWidget*>(pObj);
        if (!pWidget || !isOurs(pWidget) || acceptArrival(pWidget, static_cast<QFocusEvent*>(pEvent)->reason()))
            break;
        // The control never learns of the arrival: it would take itself for
        // the focus widget and show a text cursor.
        sendAway(pWidget);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(pObj, pEvent);
}
