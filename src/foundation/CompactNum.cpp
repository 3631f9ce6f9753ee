#include "CompactNum.h"

#include "CompactNumData.h"

// The tables are constant data of the generated CompactNumData.cpp.

unsigned short encodeReal16(int nKind, double x)
{
    // NaN has no code of its own: it goes to the bottom with what lies below.
    if (!(x > REAL16_MIN[nKind]))
        return 0;
    if (x >= REAL16_MAX[nKind])
        return 65534;
    return static_cast<unsigned short>((x - REAL16_MIN[nKind]) * REAL16_F[nKind] + 0.5);
}

unsigned char encodeReal8Amp(double x)
{
    return compactnum::encodeAmp(x);
}

unsigned char encodeReal8Phase(double x)
{
    return compactnum::encodePhase(x);
}

unsigned char encodeRealC8(double x)
{
    return compactnum::encodeC8(x, compactnum::C8_SEP_PAD, compactnum::C8_START);
}
