// Number helpers: rounding, modular arithmetic, ranges, text and statistics.
#include "ErrDeath.h"
#include "NumTools.h"

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>

TEST(NumTools, RoundingHalvesAwayFromZero)
{
    // Each value goes through the double, the float and the 64-bit rounding. The halves are exact
    // in both floating types, so a tie stays a tie after the cast to float.
    const std::pair<double, int> cases[] = {{0.5, 1}, {-0.5, -1}, {1.5, 2}, {-1.5, -2},   {0.4, 0},
                                            {2.5, 3}, {-2.5, -3}, {0.0, 0}, {220.5, 221}, {-0.49, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RND(c.first), c.second) << c.first;
        EXPECT_EQ(RND(float(c.first)), c.second) << c.first;
        EXPECT_EQ(RND64(c.first), c.second) << c.first;
    }
    // The sum is below 2^52, so its half is stored exactly. The result is far beyond int, so only
    // the 64-bit form can give it.
    EXPECT_EQ(RND64(5e12 + 0.5), 5000000000001LL);
    // The point forms round one coordinate each by the same rule: 1.6 gives 2 and -2.5 goes away
    // from zero to -3.
    EXPECT_EQ(RNDX({1.6, -2.5}), 2);
    EXPECT_EQ(RNDY({1.6, -2.5}), -3);
}

// Converting a value beyond the result's range is undefined behaviour; such
// values give the nearest end of the range, NaN gives 0.
TEST(NumTools, RoundingBeyondTheRangeGivesItsEnds)
{
    // One input with the results of the 32-bit and the 64-bit rounding. The two part just past the
    // int range: 2147483647.5 rounds to 2147483648, which fits 64 bits but becomes INT_MAX in 32.
    // The literal 9223372036854775807.0 is stored as 2^63, one more than INT64_MAX, so it tests
    // the upper 64-bit limit from outside.
    const struct
    {
        double x;
        int n;
        int64_t n64;
    } cases[] = {
        {2147483647.0, INT_MAX, 2147483647LL},
        {2147483647.4, INT_MAX, 2147483647LL},
        {2147483647.5, INT_MAX, 2147483648LL},
        {-2147483648.0, INT_MIN, -2147483648LL},
        {-2147483648.5, INT_MIN, -2147483649LL},
        {1e10, INT_MAX, 10000000000LL},
        {-1e10, INT_MIN, -10000000000LL},
        {1e300, INT_MAX, INT64_MAX},
        {-1e300, INT_MIN, INT64_MIN},
        {9223372036854775807.0, INT_MAX, INT64_MAX},
        {-9223372036854775808.0, INT_MIN, INT64_MIN},
        {INFINITY, INT_MAX, INT64_MAX},
        {-INFINITY, INT_MIN, INT64_MIN},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RND(c.x), c.n) << c.x;
        EXPECT_EQ(RND64(c.x), c.n64) << c.x;
        // Near 2^31 neighbouring floats are 128 or more apart, so 2147483647.0 turns into
        // 2147483648 by the cast alone. The limit of 3e9 leaves those rows to the explicit float
        // checks after the loop.
        if (std::fabs(c.x) > 3e9 || std::isnan(c.x)) { // floats near 2^31 round differently
            EXPECT_EQ(RND(float(c.x)), c.n) << c.x;
        }
    }
    EXPECT_EQ(RND(2147483520.0f), 2147483520); // the largest float below 2^31
    EXPECT_EQ(RND(2147483648.0f), INT_MAX);
    EXPECT_EQ(RND(-2147483648.0f), INT_MIN);
    // This is the next float below -2^31, 256 further down, and so the first one that has to be
    // limited at the lower end.
    EXPECT_EQ(RND(-2147483904.0f), INT_MIN);
}

TEST(NumTools, TestsAndConversions)
{
    // The two values enclose the tolerance: differences left by double arithmetic count as zero up
    // to somewhere between 2e-14 and 3e-14.
    EXPECT_TRUE(isNull(2e-14));
    EXPECT_FALSE(isNull(3e-14));
    // The limit belongs to the range: a difference of exactly 0.5 passes.
    EXPECT_TRUE(testDelta(1.0, 1.5, 0.5));
    EXPECT_FALSE(testDelta(1.0, 1.6, 0.5));
    EXPECT_TRUE(isInt(-3.0));
    EXPECT_FALSE(isInt(3.5));
    EXPECT_DOUBLE_EQ(RAD(180), M_PI);
    EXPECT_DOUBLE_EQ(DEG(M_PI / 2), 90);
    // The ratios are of power, with ten decibels for each factor of ten: 100 gives 20, and -30
    // gives 0.001.
    EXPECT_DOUBLE_EQ(rToDB(100), 20);
    EXPECT_DOUBLE_EQ(dBToR(-30), 0.001);
    // The second argument is a floor in decibels. A ratio of 0, whose logarithm would be minus
    // infinity, gives the floor, and in the other direction the floor gives exactly 0 rather than
    // 1e-6, so silence survives the way there and back.
    EXPECT_EQ(rToDB0(0.0, -60), -60);
    EXPECT_EQ(rToDB0(1e-6, -60), -60);
    EXPECT_DOUBLE_EQ(rToDB0(0.01, -60), -20);
    EXPECT_EQ(dBToR0(-60, -60), 0);
    EXPECT_DOUBLE_EQ(dBToR0(10, -60), 10);
    EXPECT_DOUBLE_EQ(logBase(2, 8), 3);
    EXPECT_DOUBLE_EQ(interpValue(2, 4, 0.25), 2.5);
    // The fraction is not limited to 0..1; 2 continues the line beyond the second value: 2 + 2 *
    // (4 - 2) = 6.
    EXPECT_DOUBLE_EQ(interpValue(2, 4, 2), 6);
}

TEST(NumTools, IntegerHelpers)
{
    EXPECT_EQ(powInt(3, 4), 81);
    EXPECT_EQ(powInt(5, 0), 1);
    // A negative exponent is treated like 0 and gives 1, as an int cannot hold the fraction.
    EXPECT_EQ(powInt(5, -2), 1);
    // Base, n and the smallest exponent whose power reaches n: 2^2 = 4 is below 5 and 2^3 = 8 is
    // not, so the result is 3. An n of 1 or less is reached at once and gives 0.
    const int logCases[][3] = {{2, 1, 0}, {2, 5, 3}, {10, 1000, 3}, {2, 32, 5}, {2, -4, 0}, {3, 10, 3}};
    for (const auto& c : logCases)
        EXPECT_EQ(logInt(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    // Base, number and whether the number is a power of the base. 1 counts as the power 0, base 1
    // reaches nothing but 1, and base 0 is refused even for 1.
    const std::tuple<int, int, bool> potCases[] = {{2, 1, true}, {2, 12, false}, {3, 81, true}, {1, 5, false},
                                                   {1, 1, true}, {0, 1, false},  {2, 0, false}, {2, -8, false}};
    for (const auto& c : potCases)
        EXPECT_EQ(testIntPot(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
            << std::get<0>(c) << " " << std::get<1>(c);
    EXPECT_EQ(ggT(12, 18), 6);
    EXPECT_EQ(ggT(7, 0), 7);
    EXPECT_EQ(ggT(0, 5), 5);
    // The count is of set bits in the two's complement form, so -1 has all 32; 0x505 has two in
    // each digit 5.
    EXPECT_EQ(binQuersumme(-1), 32);
    EXPECT_EQ(binQuersumme(0x505), 4);
    EXPECT_EQ(calcHashValueMod({}, 7), 0u);
    // The bytes form one number with the most significant byte first: 01 00 is 256, and 256 % 7 =
    // 4. The five-byte case below exceeds 32 bits, so it fails if the intermediate value wraps
    // there.
    EXPECT_EQ(calcHashValueMod({0x01, 0x00}, 7), 256u % 7);
    EXPECT_EQ(calcHashValueMod({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1000003u), 0xFFFFFFFFFFull % 1000003u);
}

TEST(NumToolsDeathTest, LogIntRefusesABaseThatNeverReachesN)
{
    // Powers of 1 stay 1 and never reach 5, so a search for the exponent would not end; the call
    // exits with code 1 and this message instead.
    EXPECT_ERR_EXIT(logInt(1, 5), ::testing::ExitedWithCode(1), "logInt - Invalid base");
}

TEST(NumTools, ModularArithmetic)
{
    struct Case
    {
        // The value and the modulus, then the remainder in 0..m-1, the multiples of m at or below
        // and at or above a, and the quotient rounded down. For -13 and 12 these are 11, -24, -12
        // and -2, where C++'s own % and / both give -1. On an exact multiple left and right are
        // the same.
        int a, m, pos, left, right, div;
    };
    const Case cases[] = {{-1, 12, 11, -12, 0, -1}, {-12, 12, 0, -12, -12, -1}, {11, 12, 11, 0, 12, 0},
                          {13, 12, 1, 12, 24, 1},   {0, 12, 0, 0, 0, 0},        {-13, 12, 11, -24, -12, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(modPos(c.a, c.m), c.pos) << c.a;
        EXPECT_EQ(modLeft(c.a, c.m), c.left) << c.a;
        EXPECT_EQ(modRight(c.a, c.m), c.right) << c.a;
        EXPECT_EQ(modDiv(c.a, c.m), c.div) << c.a;
    }
    // The value moves by whole periods of 12 until it lies in 0..11: -5 + 12 = 7 and 30 - 24 = 6.
    // A value already inside stays as it is.
    EXPECT_EQ(limitModValue(-5, 0, 11, 12), 7);
    EXPECT_EQ(limitModValue(30, 0, 11, 12), 6);
    EXPECT_EQ(limitModValue(5, 0, 11, 12), 5);
    EXPECT_DOUBLE_EQ(fmodPos(-0.5, 2), 1.5);
    EXPECT_DOUBLE_EQ(fmodPos(4.5, 2), 0.5);
    EXPECT_DOUBLE_EQ(fmodLeft(-0.5, 2), -2);
    EXPECT_DOUBLE_EQ(fmodLeft(4.5, 2), 4);
    // The phase range is open at -pi and closed at pi, so both ends give pi and each angle has one
    // form.
    EXPECT_DOUBLE_EQ(normPhase(M_PI), M_PI);
    EXPECT_DOUBLE_EQ(normPhase(-M_PI), M_PI);
    EXPECT_DOUBLE_EQ(normPhase(1.5 * M_PI), -0.5 * M_PI);
    EXPECT_DOUBLE_EQ(normPhase(0.25), 0.25);
    EXPECT_DOUBLE_EQ(limitFmodValue(-5, 0, 11, 12), 7);
    EXPECT_DOUBLE_EQ(limitFmodValue(30.5, 0, 11, 12), 6.5);
}

TEST(NumTools, ShapeFunctions)
{
    EXPECT_DOUBLE_EQ(normalDistrib(0, 1, 0), 1 / 2.5066282746310002);
    // The arguments are mean, deviation and x: (3 - 1) / 2 is one deviation, hence exp(-0.5), and
    // the height is divided by the deviation 2.
    EXPECT_DOUBLE_EQ(normalDistrib(1, 2, 3), std::exp(-0.5) / (2 * 2.5066282746310002));
    // The peak is at 10 with a flank of 2 to the left and 4 to the right. So 9 and 12 both lie
    // halfway down, and 20 is past the right foot at 14.
    EXPECT_DOUBLE_EQ(linPeak(10, 2, 4, 9), 0.5);
    EXPECT_DOUBLE_EQ(linPeak(10, 2, 4, 12), 0.5);
    EXPECT_EQ(linPeak(10, 2, 4, 20), 0);
    // The corners of a trapezoid: it rises from 0 to 2, holds 1 up to 3 and falls to 0 at 7.
    const double p[4] = {0, 2, 3, 7};
    // The position, the straight flank's value and the smooth one's. The smooth flank is two
    // parabolas that meet at one half: 0.25 gives 2 * 0.25^2 = 0.125, and 0.75 gives 1 - 2 *
    // 0.25^2 = 0.875.
    const std::tuple<double, double, double> cases[] = {{-1, 0, 0},         {0, 0, 0},   {0.5, 0.25, 0.125},
                                                        {1.5, 0.75, 0.875}, {2.5, 1, 1}, {4, 0.75, 0.875},
                                                        {6, 0.25, 0.125},   {7, 0, 0},   {8, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(linPeakArea(p, std::get<0>(c)), std::get<1>(c)) << std::get<0>(c);
        EXPECT_DOUBLE_EQ(fuzzyPiFunction(p, std::get<0>(c)), std::get<2>(c)) << std::get<0>(c);
    }
    const double steep[4] = {1, 1, 2, 2}; // vertical flanks hold 1 at their ends
    EXPECT_EQ(linPeakArea(steep, 1), 1);
    EXPECT_EQ(fuzzyPiFunction(steep, 2), 1);
}

TEST(NumTools, IndexRanges)
{
    // A range of one index has no length to divide by, so its only position counts as the middle,
    // 0.5. The getAreaFD form refuses such a range, as the death test below shows.
    EXPECT_DOUBLE_EQ(getAreaF(5, 5, 5), 0.5);
    EXPECT_DOUBLE_EQ(getAreaF(0, 4, 1), 0.25);
    EXPECT_DOUBLE_EQ(getAreaFD(2, 4, 3), 0.5);
    // Start, end, fraction and resulting index. Fractions outside 0..1 lead out of the range: -0.5
    // of 0..10 is -5. In the one-index range 5..5 both 0.5 and 1.0 stay on 5, while 1.7 and -0.7
    // step to its neighbours.
    const std::tuple<int, int, double, int> indCases[] = {{5, 5, 0.5, 5},        {5, 5, 1.7, 6},
                                                          {5, 5, -0.7, 4},       {5, 5, 1.0, 5},
                                                          {0, 10000, 0.5, 5000}, {0, 10000, 0.12345, 1235},
                                                          {0, 10, -0.5, -5}};
    for (const auto& c : indCases)
        EXPECT_EQ(getAreaInd(std::get<0>(c), std::get<1>(c), std::get<2>(c)), std::get<3>(c)) << std::get<2>(c);
    EXPECT_EQ(transfAreaInd(0, 10, 0, 100, 3), 30);

    std::vector<int> s, e;
    // The ends are inclusive: ten indices in three parts give 0..2, 3..6 and 7..9, whose lengths
    // differ by at most one.
    partitionAreas(0, 9, 3, s, e);
    EXPECT_EQ(s, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(e, (std::vector<int>{2, 6, 9}));
    // With fewer indices than parts there is one part per index and no empty ones. The reversed
    // range after it yields no parts and also clears what the vectors held.
    partitionAreas(0, 1, 5, s, e);
    EXPECT_EQ(s, (std::vector<int>{0, 1}));
    EXPECT_EQ(e, (std::vector<int>{0, 1}));
    partitionAreas(3, 2, 5, s, e);
    EXPECT_TRUE(s.empty() && e.empty());

    int lo = 0, hi = 0;
    getIntersect(0, 5, 3, 8, lo, hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(3, 5));
    // Ranges without a common index give 1..0, a reversed pair that stands for empty.
    getIntersect(0, 2, 3, 8, lo, hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(1, 0));
    // A reversed input range counts as empty, although 0..5 would overlap 0..8.
    getIntersect(5, 0, 0, 8, lo, hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(1, 0));
}

TEST(NumTools, IntersectAreasSplitsIntoCoveredPieces)
{
    struct Case
    {
        // The inclusive input ranges and the expected pieces; cover names, for each piece, the
        // indices of the inputs that contain it. 0..4 and 3..9 split into 0..2 {0}, 3..4 {0, 1}
        // and 5..9 {1}. A gap between ranges is a piece of its own with an empty cover, and an
        // ignored input still keeps its index.
        std::vector<int> starts, ends, outStarts, outEnds;
        std::vector<std::vector<int>> cover;
    };
    const Case cases[] = {
        {{0, 3}, {4, 9}, {0, 3, 5}, {2, 4, 9}, {{0}, {0, 1}, {1}}},
        {{0, 5}, {1, 6}, {0, 2, 5}, {1, 4, 6}, {{0}, {}, {1}}},
        {{4, 0}, {3, 0}, {0}, {0}, {{1}}}, // the reversed range is ignored
        {{}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The outputs start with foreign content, so a function that appended instead of replacing
        // would fail, above all in the empty case.
        std::vector<int> os{9}, oe{9};
        std::vector<std::vector<int>> cover{{9}};
        getIntersectAreas(c.starts, c.ends, os, oe, cover);
        EXPECT_EQ(os, c.outStarts);
        EXPECT_EQ(oe, c.outEnds);
        EXPECT_EQ(cover, c.cover);
    }
}

TEST(NumToolsDeathTest, RangeFunctionsRefuseInvalidRanges)
{
    EXPECT_ERR_EXIT(getAreaF(3, 2, 0), ::testing::ExitedWithCode(1), "getAreaF - Invalid area");
    EXPECT_ERR_EXIT(getAreaFD(2, 2, 0), ::testing::ExitedWithCode(1), "getAreaFD - Invalid area");
    EXPECT_ERR_EXIT(getAreaInd(3, 2, 0), ::testing::ExitedWithCode(1), "getAreaInd - Invalid area");
    std::vector<int> s, e;
    EXPECT_ERR_EXIT(partitionAreas(0, 5, 0, s, e), ::testing::ExitedWithCode(1),
                    "partitionAreas - Area count must be >= 1");
    std::vector<std::vector<int>> c;
    EXPECT_ERR_EXIT(getIntersectAreas({1}, {}, s, e, c), ::testing::ExitedWithCode(1),
                    "getIntersectAreas - Invalid vector sizes");
}

TEST(NumTools, NumberText)
{
    // Value, decimals, whether trailing zeros are dropped, and the text. -0.0001 rounds to zero
    // but keeps its sign. 0.125 is exact in binary, so it is a true tie, and it goes to the even
    // digit 2, unlike the halves in RND.
    const std::tuple<double, int, bool, const char*> dCases[] = {
        {3.0, 2, true, "3"},      {3.0, 0, true, "3"},      {2.5, 3, false, "2.500"},
        {2.5, 3, true, "2.5"},    {-0.0001, 2, true, "-0"}, {1234.5678, 1, false, "1234.6"},
        {0.125, 2, false, "0.12"}};
    for (const auto& c : dCases)
        EXPECT_EQ(dZuStr(std::get<0>(c), std::get<1>(c), std::get<2>(c)), QString(std::get<3>(c))) << std::get<0>(c);
    EXPECT_EQ(iZuStr(-42), "-42");
    EXPECT_DOUBLE_EQ(roundD(2.345678, 2), 2.35);

    // The second number counts significant digits, not decimals: 0.012345 with 3 gives 0.0123.
    // Rounding may carry into a new digit, and the decimals follow the rounded value: 9.96 with 2
    // gives 10, not 10.0.
    const std::pair<double, int> expCases[] = {{0.012345, 3}, {123.45, 3}, {9.96, 2}, {999.7, 3}, {-0.5, 2}, {0.0, 2}};
    const char* expTexts[] = {"0.0123", "123", "10", "1000", "-0.50", "0.00"};
    for (size_t i = 0; i < std::size(expCases); ++i)
        EXPECT_EQ(formatValExpPrec(expCases[i].first, expCases[i].second), QString(expTexts[i])) << expCases[i].first;
}

TEST(NumTools, TextToNumber)
{
    // Leading blanks and hexadecimal are accepted; trailing characters, even a blank, a decimal
    // comma and a number too large for double are not.
    const std::tuple<const char*, bool, double> dCases[] = {
        {"2.5", true, 2.5}, {" -1e3", true, -1000}, {"", false, 0},     {"2,5", false, 0},
        {"12x", false, 0},  {"1e999", false, 0},    {"2.5 ", false, 0}, {"0x10", true, 16}};
    for (const auto& c : dCases) {
        // Starting at 99 shows that a failed conversion writes 0 and does not leave the old value.
        double d = 99;
        EXPECT_EQ(strZuD(std::get<0>(c), d), std::get<1>(c)) << std::get<0>(c);
        EXPECT_EQ(d, std::get<2>(c)) << std::get<0>(c);
    }
    // One past either kind of limit must fail rather than wrap: 2147483648 is refused while
    // INT_MAX and INT_MIN themselves are read.
    const std::tuple<const char*, bool, int> iCases[] = {{"42", true, 42},         {" 42", true, 42},
                                                         {"12x", false, 0},        {"2147483647", true, INT_MAX},
                                                         {"2147483648", false, 0}, {"-2147483648", true, INT_MIN},
                                                         {"", false, 0},           {"1.0", false, 0}};
    for (const auto& c : iCases) {
        int n = 99;
        EXPECT_EQ(strZuI(std::get<0>(c), n), std::get<1>(c)) << std::get<0>(c);
        EXPECT_EQ(n, std::get<2>(c)) << std::get<0>(c);
    }
}

namespace {

// Switches the C library to a German locale (decimal comma), compiling one
// into a temporary folder when the system has none installed.
bool setGermanLocale(QTemporaryDir& dir)
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return true;
    const QString sTarget = dir.path() + "/de_DE.UTF-8";
    // The exit code is not looked at, as the setlocale call below tells whether a usable locale
    // came out.
    QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", sTarget});
    // The C library looks for locales in LOCPATH. It is set for the one call only, so that later
    // lookups and child processes search the usual places.
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    const bool bOk = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    qunsetenv("LOCPATH");
    return bOk;
}

} // namespace

// A German user's locale must not change how numbers are read or written.
TEST(NumTools, NumberTextIgnoresTheUsersLocale)
{
    const char* szOld = std::setlocale(LC_ALL, nullptr);
    // The text behind the pointer may be overwritten by the next setlocale call, so the name is
    // copied before the locale changes.
    const std::string sOld = szOld ? szOld : "C";
    QTemporaryDir dir;
    if (!setGermanLocale(dir))
        GTEST_SKIP() << "no German locale available";
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%.1f", 2.5);
    EXPECT_STREQ(buf, "2,5"); // the locale is really in effect
    // A default-constructed QLocale takes the current default, which makes this the value to
    // restore.
    const QLocale oldQ;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The results are collected under the German settings and compared only after both locales are
    // restored, so that the later tests do not run with a decimal comma.
    double d = 0;
    const bool bOk = strZuD("2.5", d);
    const QString s = dZuStr(2.5, 1, false);
    const QString sExp = formatValExpPrec(0.25, 2);
    const double dRounded = roundD(1.26, 1);
    std::setlocale(LC_ALL, sOld.c_str());
    QLocale::setDefault(oldQ);
    EXPECT_TRUE(bOk);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, "2.5");
    EXPECT_EQ(sExp, "0.25");
    EXPECT_DOUBLE_EQ(dRounded, 1.3);
}

TEST(NumTools, RandomNumbersStayInRange)
{
    bool bSeen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        const int n = zufZahl(5);
        // These checks must stop the test, as n is the index into bSeen just below.
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        bSeen[n] = true;
        const double d = zufDZahl();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const double e = zufDZahl(-2, 3);
        ASSERT_GE(e, -2.0);
        ASSERT_LT(e, 3.0);
    }
    // With five equally likely values, the chance that one is missing after 2000 draws is about
    // 10^-193, so a gap means a wrong range.
    for (bool b : bSeen)
        EXPECT_TRUE(b);
}

TEST(NumTools, Statistics)
{
    int nInd = 0;
    // Among equal values the index is that of the first one.
    EXPECT_EQ(getMin(std::vector<double>{3, 1, 2, 1}, &nInd), 1);
    EXPECT_EQ(nInd, 1);
    EXPECT_EQ(getMax(std::vector<double>{3, 1, 3}, &nInd), 3);
    EXPECT_EQ(nInd, 0);
    // An empty vector gives the start value of the search, which any element would replace, and
    // the index -1.
    EXPECT_EQ(getMin(std::vector<double>{}, &nInd), DBL_MAX);
    EXPECT_EQ(nInd, -1);
    EXPECT_EQ(getMax(std::vector<double>{}, &nInd), -DBL_MAX);
    EXPECT_EQ(getMin(std::vector<int>{}, &nInd), INT_MAX);
    EXPECT_EQ(getMax(std::vector<int>{}, nullptr), INT_MIN);
    EXPECT_EQ(getMax(std::vector<int>{4, 9, 9}, &nInd), 9);
    EXPECT_EQ(nInd, 1);
    std::vector<double> v{5, 1, 4, 1};
    EXPECT_EQ(getMinX(v, 2), 4);

    double m = 0, sd = 0, m2 = 0, cov = 0;
    EXPECT_FALSE(getMean(std::vector<double>{}, m));
    EXPECT_TRUE(getMeanAndStdDev(std::vector<double>{2, 4, 4, 4, 5, 5, 7, 9}, m, sd));
    EXPECT_DOUBLE_EQ(m, 5);
    EXPECT_DOUBLE_EQ(sd, 2); // the population form
    // The rows are pooled as if they were one vector, and empty rows add nothing, so the results
    // equal those of the flat vector above.
    EXPECT_TRUE(getMeanAndStdDev(std::vector<std::vector<double>>{{2, 4, 4}, {}, {4, 5, 5, 7, 9}}, m, sd));
    EXPECT_DOUBLE_EQ(m, 5);
    EXPECT_DOUBLE_EQ(sd, 2);
    EXPECT_FALSE(getMean(std::vector<std::vector<double>>{{}, {}}, m));

    EXPECT_TRUE(getWMeanAndStdDev({1, 3}, {1, 3}, m, sd));
    EXPECT_DOUBLE_EQ(m, 2.5);
    // The weighted mean is (1 * 1 + 3 * 3) / 4 = 2.5 and the variance (1 * 2.25 + 3 * 0.25) / 4 =
    // 0.75.
    EXPECT_DOUBLE_EQ(sd, std::sqrt(0.75));
    // Weights that add up to 0 leave nothing to divide by, whether they cancel or are all 0;
    // unequal lengths and empty input are refused too.
    EXPECT_FALSE(getWMean({1, 3}, {1, -1}, m));
    EXPECT_FALSE(getWMean({1, 3}, {0, 0}, m));
    EXPECT_FALSE(getWMean({1, 3}, {1}, m));
    EXPECT_FALSE(getWMean({}, {}, m));

    EXPECT_TRUE(getMeansAndCov({1, 2, 3}, {2, 4, 6}, m, m2, cov));
    // The products of the deviations add up to 2 + 0 + 2 = 4, divided by the count 3 and not by 2.
    EXPECT_DOUBLE_EQ(cov, 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(m2, 4);
    EXPECT_FALSE(getMeansAndCov({}, {1}, m, m2, cov));
    // Only the common length counts: 1 * 3 + 2 * 4 = 11, and the 5 has no partner.
    EXPECT_DOUBLE_EQ(getScalProd({1, 2}, {3, 4, 5}), 11);
    EXPECT_DOUBLE_EQ(abs(std::vector<double>{3, 4}), 5);
    EXPECT_DOUBLE_EQ(abs(std::vector<std::vector<double>>{{3}, {4}}), 5);
}

TEST(NumTools, VectorScalingAndNormalising)
{
    std::vector<double> v{1, 3};
    // The mean is subtracted and the rest scaled to length 1: {1, 3} becomes {-1, 1} and then both
    // divided by the root of 2. Equal values leave a zero vector that cannot be scaled, hence
    // false and zeros.
    EXPECT_TRUE(normalizeStatVec(v));
    EXPECT_NEAR(v[0], -0.70710678118654757, 1e-15);
    EXPECT_NEAR(v[1], 0.70710678118654757, 1e-15);
    std::vector<double> flat{1, 1, 1};
    EXPECT_FALSE(normalizeStatVec(flat));
    EXPECT_EQ(flat, (std::vector<double>{0, 0, 0}));
    std::vector<double> none;
    EXPECT_FALSE(normalizeStatVec(none));
    std::vector<std::vector<double>> v2{{1}, {3}};
    EXPECT_TRUE(normalizeStatVec(v2));
    EXPECT_NEAR(v2[1][0], 0.70710678118654757, 1e-15);

    std::vector<double> w{3, 4};
    normalizeVec(w);
    EXPECT_DOUBLE_EQ(w[0], 0.6);
    EXPECT_DOUBLE_EQ(w[1], 0.8);
    scaleVec(w, 10);
    addVec(w, 1);
    EXPECT_DOUBLE_EQ(w[0], 7);
    EXPECT_DOUBLE_EQ(w[1], 9);
    std::vector<std::vector<double>> w2{{1}, {2}};
    scaleVec(w2, 2);
    addVec(w2, -1);
    EXPECT_EQ(w2, (std::vector<std::vector<double>>{{1}, {3}}));
}

TEST(NumTools, PointsAndNestedVectors)
{
    EXPECT_DOUBLE_EQ(abs(QPointF(3, 4)), 5);
    EXPECT_EQ(norm(QPointF(0, -2)), QPointF(0, -1));
    // A quarter turn that takes (x, y) to (-y, x).
    EXPECT_EQ(orthog(QPointF(1, 2)), QPointF(-2, 1));

    std::vector<std::vector<int>> v{{7, 8}};
    // Resizing keeps the elements that fit and uses the fill value for new ones only, so the later
    // cut to 1 by 1 keeps the 7 and never shows the 5.
    setDim2(v, 2, 3, 0);
    EXPECT_EQ(v, (std::vector<std::vector<int>>{{7, 8, 0}, {0, 0, 0}}));
    setDim2(v, 1, 1, 5);
    EXPECT_EQ(v, (std::vector<std::vector<int>>{{7}}));
    std::vector<std::vector<std::vector<std::vector<unsigned char>>>> v4;
    setDim4(v4, 1, 2, 3, 4, static_cast<unsigned char>(9));
    ASSERT_EQ(v4.size(), 1u);
    ASSERT_EQ(v4[0].size(), 2u);
    ASSERT_EQ(v4[0][1].size(), 3u);
    EXPECT_EQ(v4[0][1][2], std::vector<unsigned char>(4, 9));
}
