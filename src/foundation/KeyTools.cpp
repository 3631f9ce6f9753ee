#include "KeyTools.h"

#include <QGuiApplication>
#include <QStringList>
#include <QThread>

#include <algorithm>

QString getKeyModifierName(Qt::Modifier m)
{
    const QString s = QKeySequence(int(m) | Qt::Key_A).toString(QKeySequence::NativeText);
    const int nPlus = s.indexOf(QLatin1Char('+'));
    if (nPlus >= 0)
        return s.left(nPlus);
    const int nA = s.lastIndexOf(QLatin1Char('A'));
    if (nA >= 0)
        return s.left(nA);
    return s;
}

void appendShortcutsToTooltip(QString& sTip, const QList<QKeySequence>& keys, const QString& sExtra)
{
    if (keys.isEmpty())
        return;
    QStringList texts;
    for (const QKeySequence& key : keys)
        texts << key.toString(QKeySequence::NativeText);
    QString sJoined = texts.join(QStringLiteral("; "));
    if (!sExtra.isEmpty())
        sJoined += QStringLiteral("; ") + sExtra;
    sTip += QStringLiteral(" [") + sJoined + QLatin1Char(']');
}

void appendShortcutsToTooltip(QAction* pAction, const QString& sExtra)
{
    const QList<QKeySequence> keys = pAction->shortcuts();
    if (keys.isEmpty())
        return;
    QString sTip = pAction->toolTip();
    appendShortcutsToTooltip(sTip, keys, sExtra);
    pAction->setToolTip(sTip);
}

Qt::KeyboardModifiers queryKeyboardModifiersX()
{
    return QGuiApplication::queryKeyboardModifiers();
}

int getNumLogCPUs()
{
    return std::max(1, QThread::idealThreadCount());
}
