#pragma once
// The General MIDI programs (from 0) that the instrument menus of the
// keyboard strip, the overtone panel's keyboard ruler and the sound panel
// offer first, in this order: the concert grand and the flute.

static constexpr int DEF_INSTR[2] = {0, 73};
