#pragma once
// Hands files and addresses to the desktop (the PDF manual, the course's
// sample pages, the version history, a video played outside, web links).
// The desktop refuses when no program is set up for the kind of file, or no
// opener (xdg-open) is installed at all; the user then gets a box that
// names the file and says so, instead of nothing. GUI thread only.

#include <QUrl>

class QWidget;

// Opens url with the desktop's program for it; false after the box on
// pParent (null: the active window) when the desktop refused (UserBox.h).
// Where the opener xdg-open runs, it is started and true returned at once;
// when it ends with a failure (it found no program, or that one failed),
// the same box follows then, over the active window.
bool openWithDesktop(QWidget* pParent, const QUrl& url);

// Test seam: while fn is set, it stands in for QDesktopServices::openUrl
// (nullptr gives the real desktop back).
using DesktopOpenFn = bool (*)(const QUrl& url);
void setDesktopOpenOverride(DesktopOpenFn fn);
