// The texts that Alt reaches in the window and its panels, read as the
// program reads them: a label with a buddy, and a button with its own text.
// A tool bar's button of an action shows the action's text without its
// letter: none.
#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>

// The letter of a text that Alt reaches (0 for none).
inline int letterOf(const QWidget* pText)
{
    QString s;
    if (const auto* pLabel = qobject_cast<const QLabel*>(pText))
        s = pLabel->buddy() ? pLabel->text() : QString();
    else if (const auto* pTool = qobject_cast<const QToolButton*>(pText))
        s = pTool->defaultAction() ? QString() : pTool->text();
    else if (const auto* pButton = qobject_cast<const QAbstractButton*>(pText))
        s = pButton->text();
    return QKeySequence::mnemonic(s)[0] & ~int(Qt::ALT);
}

// The control that takes the focus for a text with a letter: a label's
// buddy, a button itself, or what either hands the focus to.
inline QWidget* controlOf(QWidget* pText)
{
    auto* pLabel = qobject_cast<QLabel*>(pText);
    QWidget* p = pLabel ? pLabel->buddy() : pText;
    while (p->focusProxy())
        p = p->focusProxy();
    return p;
}
