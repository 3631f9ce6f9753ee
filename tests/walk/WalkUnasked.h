#pragma once
// Actions that ask for no change of the take or the score, though they
// touch what shows them: the octave list taken to an extreme and back
// (the take's samples must come back as they were), and the wheel over the
// staff head's boxes while none of them has the focus (the notation must
// stay; the wheel goes to the staff head). The walk's print of the take
// and the notation (WalkGuard.h) judges both.

#include "WalkInput.h"

namespace e2e {

void actOctave(CWalk& w);
void actBoxWheel(CWalk& w);

} // namespace e2e
