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
    if (QApplication::activePopupWidget())
        return true;
    if (qobject_cast<const QAbstractSpinBox*>(pFocus) || qobject_cast<const QLineEdit*>(pFocus))
        return true;
    const auto* pCombo = qobject_cast<const QComboBox*>(pFocus);
    return pCombo && pCombo->isEditable();
}

bool CFocusHome::isOurs(const QWidget* pWidget) const
{
    const QWidget* pTop = pWidget->window();
    return pTop == m_pWindow || (qobject_cast<const QDockWidget*>(pTop) && pTop->parentWidget() == m_pWindow);
}

bool CFocusHome::eventFilter(QObject* pObj, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride: {
        // Accepting the override hands Return to the control instead of the
        // shortcut. An open list chooses its item on this very event, in its
        // own filter, which must still see it.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bReturn = pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter;
        if (bReturn && (pKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && confirmsWithReturn(pObj)) {
            pKey->accept();
            return !QApplication::activePopupWidget();
        }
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
        if (!pWidget || pWidget == m_pHome || !isOurs(pWidget))
            break;
        // Qt moves the focus on in tab order when its widget hides or is
        // disabled, with the reason of a Tab key: only a real one counts.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(pEvent)->reason();
        const bool bTab = (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason) && m_bTabKey;
        if (bTab || r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason || r == Qt::MenuBarFocusReason)
            break;
        if (pWidget->window() == m_pWindow)
            goHome();
        else
            pWidget->clearFocus();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(pObj, pEvent);
}
