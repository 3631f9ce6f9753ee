#include "CompactNum.h"

#include "NumTools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The table storage lives in Tools.cpp beside the start-up object.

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
    if (!(x > 0.0)) // NaN too
        return 0;
    if (x >= 1.0)
        return 254;
    return static_cast<unsigned char>(x * 254.0 + 0.5);
}

unsigned char encodeReal8Phase(double x)
{
    if (!std::isfinite(x)) // an angle without a place on the circle
        return 0;
    double r = std::fmod(x + M_PI, 2.0 * M_PI);
    if (r < 0.0)
        r += 2.0 * M_PI;
    const int n = static_cast<int>(r * (254.0 / (2.0 * M_PI)) + 0.5);
    // r just below 2 pi would round to 254, which reads as pi like code 0.
    return static_cast<unsigned char>(std::min(n, 254));
}

namespace {

// Start codes of the companded encoder, keyed by the exponent and the top
// five mantissa bits of |x| for 2^-25 <= |x| < 1: the code of the bucket's
// lower edge. No bucket holds more than two separators, so a step or two
// from the start code finds the answer.
constexpr int C8_KEY_SHIFT = 47;                       // keeps sign, exponent, 5 mantissa bits
constexpr int C8_KEY_FIRST = (1023 - 25) << 5;         // key of 2^-25
constexpr int C8_KEY_COUNT = 25 << 5;                  // up to 1.0 (exclusive)
unsigned char s_c8Start[C8_KEY_COUNT];                 // all 0 until the tables are built
// The separators followed by +infinity, so that a step from code 254 never
// reads past them.
double s_c8SepPad[255];

int c8Key(double dAbs)
{
    std::uint64_t nBits;
    std::memcpy(&nBits, &dAbs, sizeof nBits);
    return int(nBits >> C8_KEY_SHIFT) - C8_KEY_FIRST;
}

} // namespace

// The number of separators <= x: the upper bound of x among them. Values
// below 2^-25 in magnitude lie between the two separators around 0 (+-6.1e-8)
// and from 1 up beyond the last one; in between a start code from the bucket
// table is corrected by walking to the neighbouring separators, which gives
// exactly the upper bound whatever the start.
unsigned char encodeRealC8(double x)
{
    const double dAbs = std::fabs(x);
    if (!(dAbs < 1.0))
        return x <= -1.0 ? 0 : 254; // NaN has no separator above it: 254
    if (dAbs < 0x1p-25)
        return 127;
    const double* pSep = s_c8SepPad;
    const int nStart = s_c8Start[c8Key(dAbs)];
    int c;
    if (x > 0.0) {
        // The start is the code of the bucket's lower edge, at most two
        // separators below the answer: two steps without branches, and the
        // loop for safety.
        c = nStart;
        c += pSep[c] <= x;
        c += pSep[c] <= x;
        while (pSep[c] <= x)
            ++c;
        return static_cast<unsigned char>(c);
    }
    c = 254 - nStart;
    while (c < 254 && pSep[c] <= x)
        ++c;
    while (c > 0 && x < pSep[c - 1])
        --c;
    return static_cast<unsigned char>(c);
}

namespace {

// sign(e) * |e|^3
double signedCube(double e)
{
    const double c = std::pow(std::fabs(e), 3.0);
    return e < 0.0 ? -c : (e > 0.0 ? c : 0.0);
}

void build16()
{
    for (int k = 0; k < 4; ++k) {
        const double dMin = REAL16_MIN[k];
        const double dMax = REAL16_MAX[k];
        const double dStep = (dMax - dMin) / 65534.0;
        for (int i = 0; i < 65534; ++i)
            REAL16_VALUE[k][i] = double(i) * dStep + dMin;
        if (std::fabs(dMin) == dMax)
            REAL16_VALUE[k][32767] = 0.0;
        REAL16_VALUE[k][65534] = REAL16_VALUE[k][65535] = dMax;
        REAL16_F[k] = 65534.0 / (dMax - dMin);
    }
    REAL16_VALUE[2][0] = M_PI;
}

void build8()
{
    for (int i = 0; i < 254; ++i)
        REAL8_VALUE[0][i] = i * (1.0 / 254.0);
    REAL8_VALUE[0][254] = REAL8_VALUE[0][255] = 1.0;
    REAL8_F[0] = 254.0;

    for (int i = 0; i < 254; ++i)
        REAL8_VALUE[1][i] = -M_PI + i * (2.0 * M_PI / 254.0);
    REAL8_VALUE[1][127] = 0.0;
    REAL8_VALUE[1][0] = M_PI;
    REAL8_VALUE[1][254] = REAL8_VALUE[1][255] = M_PI;
    REAL8_F[1] = 254.0 / (2.0 * M_PI);
}

void build8Ops()
{
    for (int nKind = 0; nKind < 2; ++nKind) {
        auto code = nKind == 0 ? encodeReal8Amp : encodeReal8Phase;
        for (int i = 0; i < 256; ++i) {
            const double a = REAL8_VALUE[nKind][i];
            REAL8_OP1_VALUE[nKind][i] = code(std::fabs(a));
            for (int j = 0; j < 256; ++j) {
                const double b = REAL8_VALUE[nKind][j];
                REAL8_OP2_VALUE[nKind][0][i][j] = code(a + b);
                REAL8_OP2_VALUE[nKind][1][i][j] = code(a - b);
                REAL8_OP2_VALUE[nKind][2][i][j] = code((a + b) * 0.5);
            }
        }
    }
}

void buildC8()
{
    setDim2(REALC8_VALUE, 1, 256, 0.0);
    setDim2(REALC8_SEP_VALUE, 1, 254, 0.0);
    setDim3(REALC8_OP1_VALUE, 1, 1, 256, static_cast<unsigned char>(0));
    setDim4(REALC8_OP2_VALUE, 1, 3, 256, 256, static_cast<unsigned char>(0));

    std::vector<double>& val = REALC8_VALUE[0];
    for (int i = 0; i < 255; ++i)
        val[i] = signedCube((i - 127) / 127.0);
    val[0] = -1.0;
    val[127] = 0.0;
    val[254] = val[255] = 1.0;

    std::vector<double>& sep = REALC8_SEP_VALUE[0];
    for (int i = 0; i < 254; ++i)
        sep[i] = signedCube((i - 127 + 0.5) / 127.0);
    std::copy(sep.begin(), sep.end(), s_c8SepPad);
    s_c8SepPad[254] = std::numeric_limits<double>::infinity();
    for (int k = 0; k < C8_KEY_COUNT; ++k) {
        const std::uint64_t nBits = std::uint64_t(k + C8_KEY_FIRST) << C8_KEY_SHIFT;
        double dEdge;
        std::memcpy(&dEdge, &nBits, sizeof dEdge);
        s_c8Start[k] = static_cast<unsigned char>(std::upper_bound(sep.begin(), sep.end(), dEdge) - sep.begin());
    }

    for (int i = 0; i < 256; ++i) {
        const double a = val[i];
        REALC8_OP1_VALUE[0][0][i] = encodeRealC8(std::fabs(a));
        for (int j = 0; j < 256; ++j) {
            const double b = val[j];
            REALC8_OP2_VALUE[0][0][i][j] = encodeRealC8(a + b);
            REALC8_OP2_VALUE[0][1][i][j] = encodeRealC8(a - b);
            REALC8_OP2_VALUE[0][2][i][j] = encodeRealC8((a + b) * 0.5);
        }
    }
}

} // namespace

void buildCompactNumTables()
{
    build16();
    build8();
    build8Ops();
    buildC8();
}
