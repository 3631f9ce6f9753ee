#include "WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {

bool isWheelBox(const QObject* pObj)
{
    return qobject_cast<const QComboBox*>(pObj) || qobject_cast<const QAbstractSpinBox*>(pObj);
}

} // namespace

CWheelGuard::CWheelGuard(QWidget* pRoot)
    : QObject(pRoot)
    , m_pRoot(pRoot)
{
    // Boxes made before the guard, or polished already, lose the wheel's
    // focus now; later ones when they are polished.
    for (QWidget* w : QApplication::allWidgets())
        if (isWheelBox(w) && isGuarded(w))
            takeWheelFocus(w);
    qApp->installEventFilter(this);
}

CWheelGuard::~CWheelGuard()
{
    qApp->removeEventFilter(this);
}

bool CWheelGuard::isGuarded(const QWidget* pBox) const
{
    if (!m_pRoot || !pBox)
        return false;
    // From the box's window out to pRoot: a dock that floats and a pop-up
    // are windows of their own inside pRoot's family; a dialog is not part
    // of the window's surface.
    for (const QWidget* w = pBox->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == m_pRoot)
            return true;
        if (qobject_cast<const QDialog*>(w))
            return false;
    }
    return false;
}

void CWheelGuard::takeWheelFocus(QWidget* pBox) const
{
    if (pBox->focusPolicy() == Qt::WheelFocus)
        pBox->setFocusPolicy(Qt::StrongFocus);
}

bool CWheelGuard::eventFilter(QObject* pObj, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Polish:
        // Before the box is first shown: the wheel would give it the focus
        // before any filter sees the wheel event.
        if (isWheelBox(pObj) && isGuarded(static_cast<QWidget*>(pObj)))
            takeWheelFocus(static_cast<QWidget*>(pObj));
        break;
    case QEvent::Wheel:
        if (isWheelBox(pObj)) {
            auto* pBox = static_cast<QWidget*>(pObj);
            if (!pBox->hasFocus() && isGuarded(pBox)) {
                // Ignored and consumed: the application hands it on to the
                // box's parent, as it does with any widget that refuses it.
                pEvent->ignore();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(pObj, pEvent);
}
