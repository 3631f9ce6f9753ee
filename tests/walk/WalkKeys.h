#pragma once
// Keys as a user types them into the boxes and at home, beyond single
// presses: a key held down with the X server's auto-repeat (Return and
// Space at home and in a box, a letter in a box), Escape after typing into
// a box, and a number that its box refuses ("12,5" and "12.5", a value out
// of range, letters) confirmed by Return, by OK or by leaving the box.
// After each, what one press gives, the value from before, or the setting
// from before: otherwise the walk fails.

#include "WalkInput.h"

namespace e2e {

void actHeldKey(CWalk& w);
void actBoxEscape(CWalk& w);
void actRefusedNumber(CWalk& w);

} // namespace e2e
