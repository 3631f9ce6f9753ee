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

#include "WalkInput.h"

namespace e2e {

// The staff head's notation dialog ("More..."), opened; the walk closes it
// with Escape.
void actNotationDialog(CWalk& w);
// A menu command that opens a dialog ("..."); the walk closes it with
// Escape.
void actDialog(CWalk& w);
void actInterruption(CWalk& w);
// Ends the other program that the walk started for its window (from the
// script thread, at the walk's end).
void endOtherProgram();

} // namespace e2e
