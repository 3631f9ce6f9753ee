#pragma once
// Alt and a letter in the main window and its floating panels: the texts
// (labels with a buddy, buttons) that carry the letter, shown or not. Qt's
// own shortcuts reach a text only while it shows in the active window (or
// in the window of an active floating panel), and cycle only among those.
// A text in a hidden hover strip or a folded tool bar, or in a floating
// panel while the main window is active, is reached here instead, and a
// letter that such a text shares moves on from text to text as Qt's does.
// GUI thread only; CFocusHome drives it.

class QMainWindow;
class QWidget;

// Whether Alt+nKey has a text that Qt's shortcuts would not reach; the key
// is then this module's (nextLetterControl), not Qt's. A letter of the menu
// bar stays the menu bar's, and a dialog's or another window's its own.
bool isLetterBeyondQt(QMainWindow* pWindow, int nKey);
// The control that Alt+nKey reaches next: after the one that has the focus,
// in the order of the windows' texts. Its strip or its tool bar's overflow
// shows first. Null when none.
QWidget* nextLetterControl(QMainWindow* pWindow, int nKey);
