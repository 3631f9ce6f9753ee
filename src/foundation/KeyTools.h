#pragma once
// Keyboard helpers: modifier names and shortcuts for tool tips, the modifier
// keys held outside an input event, and the number of logical processors.

#include <QKeySequence>
#include <QList>
#include <QString>

// The platform's own name of a modifier key ("Ctrl", "Shift", ...), taken
// from the native text of the modifier with the key A.
QString getKeyModifierName(Qt::Modifier m);
// Appends " [shortcuts; sExtra]" (native texts joined by "; ") to sTip;
// nothing for no keys.
void appendShortcutsToTooltip(QString& sTip, const QList<QKeySequence>& keys, const QString& sExtra);
// The modifier keys held now, asked of the window system (GUI thread).
// The offscreen platform has no keyboard state and test key events do not
// reach it, hence the seam: while overridden, this answers the set keys.
Qt::KeyboardModifiers queryKeyboardModifiersX();
void setKeyboardModifiersOverride(Qt::KeyboardModifiers mods);
void clearKeyboardModifiersOverride();
// The number of logical processors, at least 1.
int getNumLogCPUs();
