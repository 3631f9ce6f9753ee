#pragma once
// What interrupts the focus for a while without moving it: the walk's
// dialogs (a menu command's, the staff head's notation dialog), and its
// interruptions, each between a click into an edit control (sometimes) and
// Return or Space: Alt alone, Alt with a menu's letter, the Menu key, a
// floating panel clicked, a panel docked or undocked, a dialog or a
// message box opened and closed, the tool bars' overflow opened and left,
// another program's window clicked, the window maximised or full screen and
// back, narrowed until its bars fold and widened again, the octave list
// reached by its letter in the overflow. After each, Return and Space must
// still go to the control that the walk put the focus on (WalkFocus.h).

#include "WalkFocus.h"

class QAction;

namespace e2e {

// The staff head's notation dialog ("More..."), opened; the walk closes it
// with Escape.
void actNotationDialog(CWalk& w);
// The menu commands that open a dialog ("..."), but the sound set-up (its
// Escape asks to end the program at the first start), help, videos and the
// end. GUI thread.
QList<QAction*> dialogCommands();
// A menu command that opens a dialog ("..."); the walk closes it with
// Escape.
void actDialog(CWalk& w);
void actInterruption(CWalk& w);
// A click into an edit control of the window or a floating panel
// (nWhere < 0), or of the strip of panel nWhere, picked by fPick, at fx, fy
// of it; then the digits typed. True when the click put the walk's focus
// on that control; otherwise the walk's focus is wherever it was before,
// which may be a control that no longer has the keys.
bool placeFocus(CWalk& w, int nWhere, double fPick, double fx, double fy, const CKeys& digits);

} // namespace e2e
