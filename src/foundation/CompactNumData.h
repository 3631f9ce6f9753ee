#pragma once
// The helper tables of the companded encoder, constant data made at build
// time by compactnum_gen beside the tables of CompactNum.h. Any thread.

#include "CompactNumRules.h"

namespace compactnum {
extern const double C8_SEP_PAD[255]; // the separators, then +infinity
extern const unsigned char C8_START[C8_KEY_COUNT];
} // namespace compactnum
