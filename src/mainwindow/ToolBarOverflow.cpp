#include "ToolBarOverflow.h"

#include "WidgetTools.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QToolBar>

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
        return false;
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
