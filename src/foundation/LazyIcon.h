#pragma once
// An icon that reads its image file only when it is first drawn or measured.
// Building a QIcon from a file decodes the image at once (and the first decode
// loads every image plugin); a window with many menu-only icons pays for all
// of them before its first paint. The lazy icon holds the file name and makes
// the ordinary QIcon on first use, so it looks exactly like QIcon(sFile) in
// every mode and state.
// GUI thread.

#include <QIcon>
#include <QPair>
#include <QSize>
#include <QString>
#include <QVector>

QIcon lazyIcon(const QString& sFile);
// The same for a checkable button or action: sOff in the normal (off) state,
// sOn when checked, like QIcon(sOff) with addFile(sOn, QSize(), Normal, On).
QIcon lazyIcon(const QString& sOff, const QString& sOn);

// An icon of several pictures, one file per size (Normal mode, Off state),
// that reads a file only when a size it serves is first drawn or asked for.
// It chooses, scales and derives the other modes' pictures as a QIcon with
// addFile(file, size) of every file does, and lists the same available
// sizes, so that a window or a desktop that asks for one size decodes one
// picture and one that asks for every size gets every picture.
QIcon lazyIcon(const QVector<QPair<QString, QSize>>& vFiles);
