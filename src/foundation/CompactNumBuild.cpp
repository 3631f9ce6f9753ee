/*
 * Fills the tables of CompactNumTables: first the real value of each code, then the operation
 * tables, by decoding two codes, calculating in double and encoding the result again. The encoders
 * come from compactnum, so a table entry equals what encoding at run time gives. The operation
 * tables read the value tables, which therefore have to be finished first.
 */
#include "CompactNumBuild.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// sign(e) * |e|^3
double signedCube(double e)
{
    // Cubing the magnitude and restoring the sign makes codes 127 - k and 127 + k exact opposites.
    const double c = std::pow(std::fabs(e), 3.0);
    return e < 0.0 ? -c : (e > 0.0 ? c : 0.0);
}

void build16(CompactNumTables& t)
{
    const double dMins[4] = {-1.0, -60.0, -M_PI, -150.0};
    const double dMaxs[4] = {1.0, 60.0, M_PI, 150.0};
    for (int k = 0; k < 4; ++k) {
        const double dMin = t.real16Min[k] = dMins[k];
        const double dMax = t.real16Max[k] = dMaxs[k];
        const double dStep = (dMax - dMin) / 65534.0;
        for (int i = 0; i < 65534; ++i)
            t.real16Value[k][i] = double(i) * dStep + dMin;
        // 32767 is half of 65534, the middle of a symmetric range, where the rounded product might
        // miss 0 slightly.
        if (std::fabs(dMin) == dMax)
            t.real16Value[k][32767] = 0.0;
        t.real16Value[k][65534] = t.real16Value[k][65535] = dMax;
        t.real16F[k] = 65534.0 / (dMax - dMin);
    }
    // -pi and pi are the same angle, so both ends read as +pi; this has to follow the loop, which
    // wrote -pi here.
    t.real16Value[2][0] = M_PI;
}

void build8(CompactNumTables& t)
{
    for (int i = 0; i < 254; ++i)
        t.real8Value[0][i] = i * (1.0 / 254.0);
    t.real8Value[0][254] = t.real8Value[0][255] = 1.0;
    t.real8F[0] = 254.0;

    for (int i = 0; i < 254; ++i)
        t.real8Value[1][i] = -M_PI + i * (2.0 * M_PI / 254.0);
    t.real8Value[1][127] = 0.0;
    t.real8Value[1][0] = M_PI;
    t.real8Value[1][254] = t.real8Value[1][255] = M_PI;
    t.real8F[1] = 254.0 / (2.0 * M_PI);
}

void build8Ops(CompactNumTables& t)
{
    for (int nKind = 0; nKind < 2; ++nKind) {
        auto code = nKind == 0 ? compactnum::encodeAmp : compactnum::encodePhase;
        for (int i = 0; i < 256; ++i) {
            const double a = t.real8Value[nKind][i];
            t.real8Op1[nKind][i] = code(std::fabs(a));
            for (int j = 0; j < 256; ++j) {
                const double b = t.real8Value[nKind][j];
                // Amplitudes saturate: codes 200 and 100 add up to 300/254, which gives 254, and a
                // negative difference gives 0. Phases wrap around instead.
                t.real8Op2[nKind][0][i][j] = code(a + b);
                t.real8Op2[nKind][1][i][j] = code(a - b);
                t.real8Op2[nKind][2][i][j] = code((a + b) * 0.5);
            }
        }
    }
}

void buildC8(CompactNumTables& t)
{
    double* val = t.c8Value;
    for (int i = 0; i < 255; ++i)
        val[i] = signedCube((i - 127) / 127.0);
    val[0] = -1.0;
    val[127] = 0.0;
    val[254] = val[255] = 1.0;

    double* sep = t.c8Sep;
    // Separators lie halfway between codes before cubing: sep[127] is (0.5 / 127)^3, about 6.1e-8.
    for (int i = 0; i < 254; ++i)
        sep[i] = signedCube((i - 127 + 0.5) / 127.0);
    std::copy(sep, sep + 254, t.c8SepPad);
    t.c8SepPad[254] = std::numeric_limits<double>::infinity();
    // upper_bound counts the separators <= the bucket's edge: for k = 0 the edge 2^-25 lies below
    // sep[127], giving 127.
    for (int k = 0; k < compactnum::C8_KEY_COUNT; ++k)
        t.c8Start[k] = static_cast<unsigned char>(std::upper_bound(sep, sep + 254, compactnum::c8KeyEdge(k)) - sep);

    // encodeC8 reads c8SepPad and c8Start, so both must be complete before the first call.
    auto code = [&t](double x) { return compactnum::encodeC8(x, t.c8SepPad, t.c8Start); };
    for (int i = 0; i < 256; ++i) {
        const double a = val[i];
        t.c8Op1[i] = code(std::fabs(a));
        for (int j = 0; j < 256; ++j) {
            const double b = val[j];
            t.c8Op2[0][i][j] = code(a + b);
            t.c8Op2[1][i][j] = code(a - b);
            t.c8Op2[2][i][j] = code((a + b) * 0.5);
        }
    }
}

} // namespace

void buildCompactNumTables(CompactNumTables& t)
{
    build16(t);
    build8(t);
    build8Ops(t);
    buildC8(t);
}
