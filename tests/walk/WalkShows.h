#pragma once
// What the program shows or changes by itself, and the window's states,
// met as a user meets them: the octave note that the automatic recording
// octave shows while the singer sings an octave away from the tones (the
// program active, or another program), a menu opened by a click and left
// with Escape, and the main window full screen, maximised and back (by its
// key, its menu command or the window manager) while a floating panel's
// box has the focus. Each is followed by the keys that must go where they
// went before.

#include "WalkInput.h"

namespace e2e {

void actOctaveNote(CWalk& w);
void actMenuEscape(CWalk& w);
void actFloatingBoxState(CWalk& w);

} // namespace e2e
