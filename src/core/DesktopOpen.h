#pragma once
// Hands files and addresses to the desktop (the PDF manual, the course's
// sample pages, the version history, a video played outside, web links).
// The desktop refuses when no program is set up for the kind of file, or no
// opener (xdg-open) is installed at all; the user then gets a box that
// names the file and says so, instead of nothing. GUI thread only.

#include <QUrl>

class QWidget;

// Opens url with the desktop's program for it; false after the box on
// pParent (may be null) when the desktop refused.
bool openWithDesktop(QWidget* pParent, const QUrl& url);

// Lets every label below pRoot that opens its links by itself open them
// through openWithDesktop instead.
void openLabelLinksWithDesktop(QWidget* pRoot);

// Test seam: while fn is set, it stands in for QDesktopServices::openUrl
// (nullptr gives the real desktop back).
using DesktopOpenFn = bool (*)(const QUrl& url);
void setDesktopOpenOverride(DesktopOpenFn fn);
