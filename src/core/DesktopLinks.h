#pragma once
// Links in the labels of a dialog, opened through the desktop
// (DesktopOpen.h), with its box when the desktop refuses. GUI thread only.

class QWidget;

// Lets every label below pRoot that opens its links by itself open them
// through openWithDesktop instead.
void openLabelLinksWithDesktop(QWidget* pRoot);
