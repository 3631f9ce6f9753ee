// The fast paths of the spectrum code against the plain formulas they
// replace: every code they produce must be the same, bit for bit.
#include "CompactValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// The companded code by its definition: the number of separators <= x.
unsigned char refEncodeC8(double x)
{
    const std::vector<double>& sep = REALC8_SEP_VALUE[0];
    return static_cast<unsigned char>(std::upper_bound(sep.begin(), sep.end(), x) - sep.begin());
}

double fromBits(std::uint64_t n)
{
    double d;
    std::memcpy(&d, &n, sizeof d);
    return d;
}

} // namespace

// Every separator, its neighbours a few steps of the last bit away, every
// code value and the edges of the start buckets, on both sides of 0.
TEST(EncodingEquivalence, CompandedAtEveryBoundary)
{
    std::vector<double> vProbe = {0.0, -0.0, 1.0, -1.0, 0x1p-25, -0x1p-25, 1e-300, -1e-300,
                                  std::numeric_limits<double>::denorm_min(), 0.5, -0.5};
    for (double s : REALC8_SEP_VALUE[0])
        vProbe.push_back(s);
    for (double v : REALC8_VALUE[0])
        vProbe.push_back(v);
    for (int e = -26; e <= 0; ++e)
        for (int m = 0; m < 32; ++m)
            vProbe.push_back(std::ldexp(1.0 + m / 32.0, e));
    const size_t nBase = vProbe.size();
    for (size_t i = 0; i < nBase; ++i) {
        double lo = vProbe[i], hi = vProbe[i];
        for (int k = 0; k < 3; ++k) {
            lo = std::nextafter(lo, -2.0);
            hi = std::nextafter(hi, 2.0);
            vProbe.push_back(lo);
            vProbe.push_back(hi);
        }
    }
    for (size_t i = 0, n = vProbe.size(); i < n; ++i)
        vProbe.push_back(-vProbe[i]);
    for (double x : vProbe)
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
}

// A dense sweep over -1.1 .. 1.1, a sweep evenly spread in magnitude from
// 1e-12 to 10, and random bit patterns (huge, tiny, subnormal, infinite, NaN).
TEST(EncodingEquivalence, CompandedSweeps)
{
    const int nSteps = 4000000;
    for (int i = 0; i <= nSteps; ++i) {
        const double x = -1.1 + 2.2 * i / nSteps;
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
    }
    for (int i = 0; i <= nSteps; ++i) {
        const double x = std::pow(10.0, -12.0 + 13.0 * i / nSteps);
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
        ASSERT_EQ(encodeRealC8(-x), refEncodeC8(-x)) << -x;
    }
    std::mt19937_64 gen(11);
    for (int i = 0; i < 2000000; ++i) {
        const double x = fromBits(gen());
        ASSERT_EQ(encodeRealC8(x), refEncodeC8(x)) << x;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(encodeRealC8(inf), refEncodeC8(inf));
    EXPECT_EQ(encodeRealC8(-inf), refEncodeC8(-inf));
    EXPECT_EQ(encodeRealC8(std::nan("")), refEncodeC8(std::nan("")));
    EXPECT_EQ(encodeRealC8(-std::nan("")), refEncodeC8(-std::nan("")));
}

// The operation tables, built through the encoder, agree with the definition.
TEST(EncodingEquivalence, CompandedOperationTables)
{
    const std::vector<double>& val = REALC8_VALUE[0];
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(REALC8_OP1_VALUE[0][0][size_t(i)], refEncodeC8(std::fabs(val[size_t(i)])));
        for (int j = 0; j < 256; ++j) {
            const double a = val[size_t(i)], b = val[size_t(j)];
            ASSERT_EQ(REALC8_OP2_VALUE[0][0][size_t(i)][size_t(j)], refEncodeC8(a + b));
            ASSERT_EQ(REALC8_OP2_VALUE[0][1][size_t(i)][size_t(j)], refEncodeC8(a - b));
            ASSERT_EQ(REALC8_OP2_VALUE[0][2][size_t(i)][size_t(j)], refEncodeC8((a + b) * 0.5));
        }
    }
}
