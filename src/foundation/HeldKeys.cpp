#include "HeldKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace {

// Whether what a shortcut reaches acts again on each repeat of its key.
bool repeatsWhenHeld(const QObject* pObj)
{
    if (const auto* pAction = qobject_cast<const QAction*>(pObj))
        return pAction->autoRepeat();
    if (const auto* pShortcut = qobject_cast<const QShortcut*>(pObj))
        return pShortcut->autoRepeat();
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pObj))
        return pButton->autoRepeat(); // its letter
    return true;
}

bool isPressKey(int nKey)
{
    return nKey == Qt::Key_Space || nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Select;
}

} // namespace

CHeldKeyRule::CHeldKeyRule(QObject* pParent)
    : QObject(pParent)
{
    qApp->installEventFilter(this);
}

CHeldKeyRule::~CHeldKeyRule()
{
    qApp->removeEventFilter(this);
}

bool CHeldKeyRule::isRepeat(const QKeyEvent* pPress) const
{
    // Test events carry no scan code and may share a time stamp.
    return pPress->isAutoRepeat() ||
           (pPress->nativeScanCode() != 0 && pPress->nativeScanCode() == m_nReleasedScanCode &&
            pPress->timestamp() == m_nReleaseTime);
}

bool CHeldKeyRule::eventFilter(QObject* pObj, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyRelease: {
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        m_nReleasedScanCode = pKey->nativeScanCode();
        m_nReleaseTime = pKey->timestamp();
        break;
    }
    case QEvent::ShortcutOverride:
        // Sent for every press before a shortcut may take it.
        m_bRepeat = isRepeat(static_cast<const QKeyEvent*>(pEvent));
        break;
    case QEvent::Shortcut:
        if (m_bRepeat && !repeatsWhenHeld(pObj))
            return true;
        break;
    case QEvent::KeyPress: {
        // A focused button clicks on the release after a press: a repeat
        // that Qt did not mark would click it again.
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        if (isPressKey(pKey->key()) && isRepeat(pKey) && !repeatsWhenHeld(pObj) && qobject_cast<QAbstractButton*>(pObj))
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(pObj, pEvent);
}
