#pragma once
// Option bits of the library, set by the program through its option entry.

namespace tn {

enum Option : unsigned {
    OPT_JUMPS = 0x1,             // unroll da capo, dal segno, fine, to coda
    OPT_REPEATS = 0x2,           // unroll repeats and endings
    OPT_SPECIAL_RHYTHMS = 0x8,   // play swing as the score asks
    OPT_ORNAMENTS = 0x20,        // play trills, mordents, turns and grace notes
    OPT_DYNAMICS = 0x40,         // velocities from the dynamics marks
    OPT_NO_TEMPO_CHANGES = 0x100 // keep the first tempo throughout
};

} // namespace tn
