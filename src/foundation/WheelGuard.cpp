#include "WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// The mark of a guarded slider: a child of this type, which no other code
// makes, so that neither a misspelt name nor another's property marks one.
class CGuardedSliderMark final : public QObject
{
public:
    using QObject::QObject;
};

bool isWheelBox(const QObject* pObj)
{
    if (qobject_cast<const QComboBox*>(pObj) || qobject_cast<const QAbstractSpinBox*>(pObj))
        return true;
    if (!qobject_cast<const QAbstractSlider*>(pObj))
        return false;
    const QObjectList& children = pObj->children();
    return std::any_of(children.begin(), children.end(),
                       [](const QObject* p) { return dynamic_cast<const CGuardedSliderMark*>(p); });
}

} // namespace

void guardSliderWheel(QAbstractSlider* pSlider)
{
    if (!isWheelBox(pSlider))
        new CGuardedSliderMark(pSlider);
}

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
    // of the window's surface. A pop-up without a parent (the sound bar's
    // settings) belongs to the window that opened it: a modal dialog's,
    // while one is open, or else pRoot's.
    for (const QWidget* w = pBox->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == m_pRoot)
            return true;
        if (qobject_cast<const QDialog*>(w))
            return false;
        if (!w->parentWidget() && w->windowType() == Qt::Popup)
            return !QApplication::activeModalWidget();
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
