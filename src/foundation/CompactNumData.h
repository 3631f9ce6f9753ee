#pragma once
// The companded tables as constant data (made at build time by
// compactnum_gen): the source of the growable REALC8_ tables and the helper
// tables of the companded encoder. Any thread.

#include "CompactNumRules.h"

namespace compactnum {
extern const double C8_VALUE[256];
extern const double C8_SEP[254];
extern const unsigned char C8_OP1[256];
extern const unsigned char C8_OP2[3][256][256];
extern const double C8_SEP_PAD[255]; // the separators, then +infinity
extern const unsigned char C8_START[C8_KEY_COUNT];
} // namespace compactnum
