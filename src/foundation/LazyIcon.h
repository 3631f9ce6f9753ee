#pragma once
// An icon that reads its image file only when it is first drawn or measured.
// Building a QIcon from a file decodes the image at once (and the first decode
// loads every image plugin); a window with many menu-only icons pays for all
// of them before its first paint. The lazy icon holds the file name and makes
// the ordinary QIcon on first use, so it looks exactly like QIcon(sFile) in
// every mode and state.
// GUI thread.

#include <QIcon>
#include <QString>

QIcon lazyIcon(const QString& sFile);
