#pragma once
// Small exact-fraction helpers of the transcription (Transcription.h).

#include "NumTools.h"
#include "rational.h"

#include <cmath>

namespace transcr {

// a is a whole multiple of b (b > 0).
inline bool isWholeMultiple(rational a, rational b)
{
    return (a / b).getQ() == 1;
}

inline bool isTripletPos(rational x)
{
    return x.getQ() % 3 == 0;
}

// The nearest multiple of raster (halves away from zero) to dRhythmT + o,
// minus o, never below 0. Rounded in doubles, the result exact.
inline rational roundToRaster(double dRhythmT, rational o, rational raster)
{
    const rational q = rational(RND((dRhythmT + o.getD()) / raster.getD()), 1) * raster - o;
    return q < rational(0, 1) ? rational(0, 1) : q;
}

// The first bar line at or after position x (the bar lines lie at k x bar - o).
inline rational nextBarLine(rational x, rational o, rational bar)
{
    const double k = std::ceil(((o + x) / bar).getD());
    return rational(static_cast<int>(k), 1) * bar - o;
}

// The bar line at or before position x.
inline rational barStartAt(rational x, rational o, rational bar)
{
    const double k = std::trunc(((o + x) / bar).getD());
    return rational(static_cast<int>(k), 1) * bar - o;
}

} // namespace transcr
