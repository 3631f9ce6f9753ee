/*
 * Turns Qt key codes into tool-tip text and answers which modifier keys are held, either from the
 * window system or from one atomic word that the override functions write.
 */
#include "KeyTools.h"

#include <QGuiApplication>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>

QString getKeyModifierName(Qt::Modifier m)
{
    const QString s = QKeySequence(int(m) | Qt::Key_A).toString(QKeySequence::NativeText);
    // Where names are joined by a plus, as in Ctrl+A, the name ends there; where modifier symbols
    // stand directly before the letter, the cut falls at the last A instead.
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

namespace {
// Bit 31 (outside every Qt modifier) marks an active override.
constexpr unsigned int OVERRIDE_ON = 0x80000000u;
// Flag and keys share one word, so relaxed order is enough, and an override of no keys
// (0x80000000) still differs from no override (0).
std::atomic<unsigned int> s_nModOverride{0};
} // namespace

Qt::KeyboardModifiers queryKeyboardModifiersX()
{
    const unsigned int n = s_nModOverride.load(std::memory_order_relaxed);
    if (n & OVERRIDE_ON)
        return Qt::KeyboardModifiers(int(n & ~OVERRIDE_ON));
    return QGuiApplication::queryKeyboardModifiers();
}

void setKeyboardModifiersOverride(Qt::KeyboardModifiers mods)
{
    s_nModOverride.store(OVERRIDE_ON | (unsigned int)(int(mods)), std::memory_order_relaxed);
}

void clearKeyboardModifiersOverride()
{
    s_nModOverride.store(0, std::memory_order_relaxed);
}

int getNumLogCPUs()
{
    return std::max(1, QThread::idealThreadCount());
}
