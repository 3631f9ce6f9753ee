#include "CompactNum.h"

#include "CompactNumData.h"

// The fixed tables are constant data of the generated CompactNumData.cpp.
// The growable companded tables are copied from it while the program is
// loaded: a few hundred small allocations, no computation.

namespace {

template <typename T, size_t N>
std::vector<T> row(const T (&a)[N])
{
    return std::vector<T>(a, a + N);
}

std::vector<std::vector<std::vector<unsigned char>>> c8Op2()
{
    std::vector<std::vector<std::vector<unsigned char>>> v(3);
    for (int op = 0; op < 3; ++op) {
        v[op].reserve(256);
        for (int i = 0; i < 256; ++i)
            v[op].push_back(row(compactnum::C8_OP2[op][i]));
    }
    return v;
}

} // namespace

std::vector<std::vector<double>> REALC8_VALUE{row(compactnum::C8_VALUE)};
std::vector<std::vector<double>> REALC8_SEP_VALUE{row(compactnum::C8_SEP)};
std::vector<std::vector<std::vector<unsigned char>>> REALC8_OP1_VALUE{{row(compactnum::C8_OP1)}};
std::vector<std::vector<std::vector<std::vector<unsigned char>>>> REALC8_OP2_VALUE{c8Op2()};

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
