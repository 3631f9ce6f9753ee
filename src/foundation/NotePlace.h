#pragma once
// Where a note about a control (a tool-tip-like window of its own) shows:
// whole on the control's screen and over none of the other controls of the
// control's window, so that the singer can read it and still reach every
// button. GUI thread.

class QLabel;
class QWidget;

// Sizes pNote to its whole text (in lines where the screen is too narrow
// for one) and places it beside pControl: below it, above it, to its right
// or left, or else beyond its window's edge, whichever comes first that
// lies on the screen and covers no other control. Where none does (a
// window that fills the screen), below the control, or above it at the
// screen's foot.
void placeNoteBeside(QLabel* pNote, const QWidget* pControl);
