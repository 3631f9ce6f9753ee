/*
 * Rounds and converts numbers, reads and writes them as text, draws random numbers and computes
 * integer, periodic and peak-shaped functions. Text goes through two helpers, one that formats and
 * one that parses, both tied to a single "C" locale object, so the decimal separator is a point
 * whatever the user's settings. The random functions all advance the calling thread's seed, the
 * only state that changes from call to call. The integer modular functions build mostly on one
 * non-negative remainder, and the two trapezoid shapes share the code that finds where x lies.
 */
#include "NumTools.h"

#include "Err.h"

#include <QByteArray>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

// The random seed of each thread (defined beside the start-up in Tools.cpp).
extern thread_local unsigned int g_nRandSeed;

namespace {

// The "C" locale, so that number text never follows the user's locale.
locale_t cLocale()
{
    // Created on first use, shared by all threads and kept until the program ends.
    static const locale_t s_loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_loc;
}

// printf-style formatting in the "C" locale.
QString formatC(const char* szFormat, ...)
{
    char buf[512];
    // uselocale switches the calling thread only, so other threads keep their locale; the old one
    // must be put back before returning.
    const locale_t old = uselocale(cLocale());
    va_list args;
    va_start(args, szFormat);
    int n = std::vsnprintf(buf, sizeof(buf), szFormat, args);
    va_end(args);
    QString sResult;
    // n leaves out the terminating zero, so a text of exactly sizeof(buf) characters does not fit.
    if (n >= 0 && n < int(sizeof(buf))) {
        sResult = QString::fromLatin1(buf, n);
    } else if (n >= 0) {
        QByteArray big(n + 1, '\0');
        // The first vsnprintf used up the argument list, so it has to be started again.
        va_start(args, szFormat);
        std::vsnprintf(big.data(), size_t(n) + 1, szFormat, args);
        va_end(args);
        sResult = QString::fromLatin1(big.constData(), n);
    }
    uselocale(old);
    return sResult;
}

} // namespace

// ---- Rounding, tests and conversions ----

// A value beyond the result's range gives the nearest end of the range and
// NaN gives 0: converting them would be undefined behaviour.
int RND(double x)
{
    const double r = x > 0 ? x + 0.5 : x - 0.5;
    if (r >= 2147483648.0)
        return INT_MAX;
    // The cast drops the fraction, so anything above -2147483649 still converts to INT_MIN or
    // more.
    if (r <= -2147483649.0)
        return INT_MIN;
    // NaN fails both comparisons above and would otherwise reach the cast.
    if (std::isnan(r))
        return 0;
    return static_cast<int>(r);
}

int RND(float x)
{
    const float r = x > 0 ? x + 0.5f : x - 0.5f;
    // A float cannot hold INT_MAX; 2^31 is the first value out of range, and the float below it is
    // 2147483520.
    if (r >= 2147483648.0f)
        return INT_MAX;
    // -2^31 itself is a valid int, hence the strict comparison.
    if (r < -2147483648.0f)
        return INT_MIN;
    if (std::isnan(r))
        return 0;
    return static_cast<int>(r);
}

int64_t RND64(double x)
{
    const double r = x > 0 ? x + 0.5 : x - 0.5;
    // 2^63 is exact as a double while INT64_MAX is not, so the limit is written as the first value
    // out of range.
    if (r >= 9223372036854775808.0)
        return INT64_MAX;
    if (r < -9223372036854775808.0)
        return INT64_MIN;
    if (std::isnan(r))
        return 0;
    return static_cast<int64_t>(r);
}

int RNDX(const std::complex<double>& c)
{
    return RND(c.real());
}

int RNDY(const std::complex<double>& c)
{
    return RND(c.imag());
}

bool isNull(double x)
{
    // An absolute limit, not one relative to the size of the numbers x was computed from.
    return std::fabs(x) < 2.220446049250313e-14;
}

bool testDelta(double a, double b, double dTol)
{
    return std::fabs(a - b) <= dTol;
}

// x must lie within the range of int for the cast to be defined.
bool isInt(double x)
{
    return x == static_cast<double>(static_cast<int>(x));
}

double RAD(double dDeg)
{
    return dDeg * 0.017453292519943295;
}

double DEG(double dRad)
{
    return dRad * 57.29577951308232;
}

double rToDB(double r)
{
    return 10.0 * std::log10(r);
}

double rToDB0(double r, double dMinDB)
{
    // Compares as a ratio first, so zero and negative values never reach log10: with dMinDB = -60,
    // every r up to 1e-6 gives -60.
    if (r <= std::pow(10.0, dMinDB / 10.0))
        return dMinDB;
    return std::max(10.0 * std::log10(r), dMinDB);
}

double dBToR(double dB)
{
    return std::pow(10.0, dB / 10.0);
}

double dBToR0(double dB, double dMinDB)
{
    // Matches rToDB0: the floor value stands for zero and turns back into exactly 0.
    return dB <= dMinDB ? 0.0 : std::pow(10.0, dB / 10.0);
}

double logBase(double dBase, double x)
{
    return std::log(x) / std::log(dBase);
}

double interpValue(double a, double b, double f)
{
    return (1.0 - f) * a + f * b;
}

// ---- Numbers and text ----

namespace {

// Reads the whole text with a C library parser in the "C" locale: true only
// when it consumed every character without a range error.
template <class T, class F>
bool parseWhole(const QString& sText, T& out, F parse)
{
    // The output is 0 on every failure, as it is set before anything is checked.
    out = T();
    if (sText.isEmpty())
        return false;
    const QByteArray bytes = sText.toLatin1();
    const char* szBegin = bytes.constData();
    char* szEnd = nullptr;
    // The C parsers set errno on a range error but never clear it, so an old value would look like
    // a failure.
    errno = 0;
    const T value = parse(szBegin, &szEnd);
    // The end pointer must reach the last byte: "12x", "12 " and a text of blanks fail here,
    // "1e999" by its range error.
    if (errno != 0 || szEnd != szBegin + bytes.size())
        return false;
    out = value;
    return true;
}

} // namespace

// strtod also accepts "inf", "nan" and hexadecimal numbers, so a true result need not mean a
// finite value.
bool strZuD(const QString& sText, double& dOut)
{
    return parseWhole(sText, dOut, [](const char* sz, char** pEnd) { return strtod_l(sz, pEnd, cLocale()); });
}

bool strZuI(const QString& sText, int& nOut)
{
    long n = 0;
    nOut = 0;
    // Where long is wider than int, 3000000000 parses well and is refused by the range test; nOut
    // then stays 0.
    if (!parseWhole(sText, n, [](const char* sz, char** pEnd) { return strtol_l(sz, pEnd, 10, cLocale()); }) ||
        n < INT_MIN || n > INT_MAX)
        return false;
    nOut = static_cast<int>(n);
    return true;
}

QString iZuStr(int n)
{
    return QString::number(n);
}

QString dZuStr(double x, int nDecimals, bool bTrimZeros)
{
    QString s = formatC("%.*f", nDecimals, x);
    // Without decimals the zeros belong to the number: 100 must not become 1.
    if (nDecimals > 0 && bTrimZeros) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        while (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// Goes through decimal text, so the result is the double nearest to the printed number. Halves
// follow the stored binary value: 2.675 is stored slightly below that and gives 2.67.
double roundD(double x, int nDecimals)
{
    double d = 0.0;
    strZuD(formatC("%.*f", nDecimals, x), d);
    return d;
}

QString formatValExpPrec(double x, int nDigits)
{
    // Zero has no leading digit, and the first loop below would never end.
    if (x == 0.0)
        return formatC("%.*f", nDigits, x);
    double g = std::fabs(x);
    int e = 0;
    // The two loops bring |x| to g * 10^e with g in [0.1, 1): 0.012345 gives g = 0.12345 and e =
    // -1, so 3 digits need 3 + 1 = 4 decimals.
    while (g < 0.1) {
        g *= 10.0;
        --e;
    }
    while (g >= 1.0) {
        g /= 10.0;
        ++e;
    }
    int nDecimals = nDigits - e;
    if (g >= 0.95)
        --nDecimals;
    // Digits before the point are never cut: 12345 with nDigits = 3 prints in full.
    if (nDecimals < 0)
        nDecimals = 0;
    const QString s = formatC("%.*f", nDecimals, std::fabs(x));
    return x < 0 ? QLatin1Char('-') + s : s;
}

// ---- Random numbers ----

namespace {
// Each call advances the thread's own seed, so equal seeds repeat the same sequence and threads do
// not disturb each other.
int nextRandom()
{
    return rand_r(&g_nRandSeed); // 0 .. 2^31 - 1 with glibc
}
} // namespace

int zufZahl(int n)
{
    return nextRandom() % n;
}

double zufDZahl()
{
    // The factor is 2^-31, which keeps the largest draw, 2^31 - 1, just below 1.
    return nextRandom() * 4.656612873077393e-10;
}

double zufDZahl(double a, double b)
{
    return a + nextRandom() * 4.656612873077393e-10 * (b - a);
}

// ---- Integers ----

int powInt(int a, int n)
{
    unsigned int r = 1; // unsigned, so that overflow wraps as int arithmetic would
    for (int i = 0; i < n; ++i)
        r *= static_cast<unsigned int>(a);
    return static_cast<int>(r);
}

int logInt(int nBase, int n)
{
    if (nBase < 2 && n > 1)
        ERR("logInt - Invalid base"); // would never reach n
    int k = 0;
    // Wider than int, so that p can pass n without overflow even when n is near INT_MAX.
    long long p = 1;
    while (p < n) {
        p *= nBase;
        ++k;
    }
    return k;
}

// Divides the base out as often as it goes: 8 with base 2 ends at 1, 12 ends at 3 and fails.
bool testIntPot(int nBase, int n)
{
    if (nBase < 1 || n < 1)
        return false;
    // Every number is divisible by 1, so the loop below would not end.
    if (nBase == 1)
        return n == 1;
    while (n % nBase == 0)
        n /= nBase;
    return n == 1;
}

// Euclid's algorithm: (12, 18) goes to (18, 12), (12, 6), (6, 0) and gives 6. With b = 0 the
// result is a.
int ggT(int a, int b)
{
    while (b > 0) {
        const int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Negative numbers count the bits of their two's complement, so -1 gives 32.
int binQuersumme(int n)
{
    return __builtin_popcount(static_cast<unsigned int>(n));
}

// Reads the bytes as one base-256 number, highest byte first, and reduces at each step: {1, 0}
// with m = 7 gives 256 mod 7 = 4. The product fits 32 bits for m up to 2^24. m must not be 0.
unsigned int calcHashValueMod(const std::vector<unsigned char>& bytes, unsigned int m)
{
    if (bytes.empty())
        return 0;
    unsigned int r = bytes[0] % m;
    for (size_t i = 1; i < bytes.size(); ++i)
        r = (r * 256u + bytes[i]) % m;
    return r;
}

// ---- Modular arithmetic ----

int modPos(int a, int m)
{
    // In C++ the remainder takes the sign of a: -3 % 5 is -3, which becomes 2.
    const int r = a % m;
    return r < 0 ? r + m : r;
}

int modLeft(int a, int m)
{
    return a - modPos(a, m);
}

int modRight(int a, int m)
{
    const int r = modPos(a, m);
    return r == 0 ? a : a + (m - r);
}

// Subtracting the remainder first makes the division exact: -3 and 5 give -5 / 5 = -1, where -3 /
// 5 would give 0.
int modDiv(int a, int m)
{
    return (a - modPos(a, m)) / m;
}

// Shifts v by the fewest whole periods that bring it in: -13 in [0, 11] with period 12 moves by 24
// to 11. The range must hold at least nPeriod values, or the second step can lead below lo again.
int limitModValue(int v, int lo, int hi, int nPeriod)
{
    if (v < lo)
        v += nPeriod * ((lo - v + nPeriod - 1) / nPeriod);
    if (v > hi)
        v -= nPeriod * ((v - hi + nPeriod - 1) / nPeriod);
    return v;
}

double fmodPos(double x, double m)
{
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

double fmodLeft(double x, double m)
{
    return std::floor(x / m) * m;
}

double normPhase(double x)
{
    double r = std::fmod(x, 2.0 * M_PI);
    if (r < 0)
        r += 2.0 * M_PI;
    // Only values above pi are turned back, so 3 pi / 2 becomes -pi / 2 while -pi ends as +pi.
    if (r > M_PI)
        r -= 2.0 * M_PI;
    return r;
}

// Both ends count as inside: a value equal to lo or hi is not shifted.
double limitFmodValue(double x, double lo, double hi, double dPeriod)
{
    if (x < lo)
        x += dPeriod * std::ceil((lo - x) / dPeriod);
    if (x > hi)
        x -= dPeriod * std::ceil((x - hi) / dPeriod);
    return x;
}

// ---- Shape functions ----

double normalDistrib(double dMu, double dSigma, double x)
{
    const double z = (x - dMu) / dSigma;
    // The constant is sqrt(2 pi), which makes the area under the curve 1. dSigma must be positive.
    return std::exp(-z * z / 2.0) / (dSigma * 2.5066282746310002);
}

// A triangle of height 1 with its own width on each side, both positive: centre 10, left width 4
// and right width 2 give 0.5 at 8 and at 11.
double linPeak(double dCentre, double dWidthLeft, double dWidthRight, double x)
{
    const double d = x - dCentre;
    const double y = d <= 0 ? d / dWidthLeft + 1.0 : 1.0 - d / dWidthRight;
    return y < 0 ? 0.0 : y;
}

namespace {

// What both trapezoids share: true with y set outside the flanks; false on a
// flank, with t in (0, 1) running along it and whether it rises.
bool trapezoidFrame(const double p[4], double x, double& y, double& t, bool& bRising)
{
    if (x < p[0] || x > p[3]) {
        y = 0.0;
        return true;
    }
    // A vertical flank (p[0] == p[1]) counts its corner as the top, 1; a sloping one starts at 0.
    // The same holds for the right end below.
    if (x == p[0]) {
        y = p[0] == p[1] ? 1.0 : 0.0;
        return true;
    }
    if (x == p[3]) {
        y = p[2] == p[3] ? 1.0 : 0.0;
        return true;
    }
    if (x >= p[1] && x <= p[2]) {
        y = 1.0;
        return true;
    }
    bRising = x < p[1];
    // x lies strictly between two different corners here, so neither divisor is zero. On the
    // falling flank t runs from 0 at p[2] to 1 at p[3].
    t = bRising ? (x - p[0]) / (p[1] - p[0]) : (x - p[2]) / (p[3] - p[2]);
    return false;
}

} // namespace

double linPeakArea(const double p[4], double x)
{
    double y = 0, t = 0;
    bool bRising = false;
    if (trapezoidFrame(p, x, y, t, bRising))
        return y;
    // With corners 0, 2, 4, 8, x = 7 has t = 0.75 on the falling flank and gives 0.25.
    return bRising ? t : 1.0 - t;
}

double fuzzyPiFunction(const double p[4], double x)
{
    double y = 0, t = 0;
    bool bRising = false;
    if (trapezoidFrame(p, x, y, t, bRising))
        return y;
    // Two parabolas that meet at t = 0.5 with the same value, 0.5, and the same slope, so the
    // flank has no kink; t = 0.25 gives 0.125 rising and 0.875 falling.
    const double dUp = t <= 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
    return bRising ? dUp : 1.0 - dUp;
}
