// Analysis windows and the exponential effect filter.
#include "EffFilter.h"
#include "ErrDeath.h"
#include "FilterWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// Every shape and length must add up to n, so a windowed block keeps the level of a constant
// signal. The lengths take in a single weight, an even window whose centre falls between two
// samples, and an odd one whose middle weight is compared with itself.
TEST(FilterWindow, EveryTypeIsScaledToMeanOne)
{
    const struct
    {
        int nType;
        double dParam;
    } TYPES[] = {{CFilterWindow::RECTANGLE, 0.0},
                 {CFilterWindow::GAUSS, 2.0},
                 {CFilterWindow::LINEAR, 3.0},
                 {CFilterWindow::EXPONENTIAL, 1.3}};
    for (const auto& t : TYPES) {
        for (int n : {1, 2, 5, 64, 1024}) {
            CFilterWindow w;
            w.init(n, t.nType, t.dParam);
            ASSERT_EQ(w.getSize(), n);
            double dSum = 0.0;
            for (int i = 0; i < n; ++i) {
                dSum += w[i];
                EXPECT_NEAR(w[i], w[n - 1 - i], 1e-12) << "symmetric";
            }
            EXPECT_NEAR(dSum, n, 1e-9) << t.nType << " " << n;
            EXPECT_NEAR(w.getMean(), 1.0, 1e-12);
        }
    }
}

TEST(FilterWindow, ShapesAtKnownPoints)
{
    CFilterWindow gauss;
    // Ratios to the centre weight cancel the scaling to mean one. Over 5 samples the centre is
    // index 2 and the ends lie 2 samples away, so one sample is one deviation: exp(-2*2/2) at the
    // end, exp(-1/2) next to it.
    gauss.init(5, CFilterWindow::GAUSS, 2.0); // ends 2 deviations from the centre
    EXPECT_NEAR(gauss[0] / gauss[2], std::exp(-2.0), 1e-12);
    EXPECT_NEAR(gauss[1] / gauss[2], std::exp(-0.5), 1e-12);

    CFilterWindow lin; // half-width 1 sample: positions 1.5 and 0.5 from the centre
    lin.init(4, CFilterWindow::LINEAR, 1.0);
    // The outer positions lie beyond the half-width and get 0. The inner ones, half way down the
    // slope, get 0.5 each; their sum of 1 is scaled to the length 4, which makes them 2.
    const double LIN[] = {0.0, 2.0, 2.0, 0.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(lin[i], LIN[i], 1e-12) << i;

    CFilterWindow ex;
    ex.init(5, CFilterWindow::EXPONENTIAL, 2.0);
    // The parameter is the factor per sample of distance: two steps from the centre divide by 2 *
    // 2, one step by 2.
    EXPECT_NEAR(ex[2] / ex[0], 4.0, 1e-12);
    EXPECT_NEAR(ex[2] / ex[1], 2.0, 1e-12);
}

TEST(FilterWindow, InvalidRequestsLeaveAnEmptyWindow)
{
    // Each pair is size and type: two sizes below 1, then two types outside 0 to 3.
    for (auto req : {std::make_pair(0, 1), std::make_pair(-3, 0), std::make_pair(5, 7), std::make_pair(5, -1)}) {
        CFilterWindow w;
        w.init(req.first, req.second, 2.0);
        EXPECT_EQ(w.getSize(), 0);
        EXPECT_EQ(w[0], 0.0);
        EXPECT_EQ(w.getMean(), 0.0);
        std::vector<double> v{42.0};
        w.getValues(v);
        EXPECT_EQ(v, std::vector<double>{42.0}); // left alone
    }
    // A valid window also answers 0 just outside its range, at -1 and at its own size.
    CFilterWindow w;
    w.init(3, CFilterWindow::RECTANGLE, 0.0);
    EXPECT_EQ(w[-1], 0.0);
    EXPECT_EQ(w[3], 0.0);
}

TEST(FilterWindow, Normalisations)
{
    CFilterWindow w;
    w.init(7, CFilterWindow::GAUSS, 2.0);
    w.normSum1();
    std::vector<double> v;
    w.getValues(v);
    ASSERT_EQ(v.size(), 7u);
    double dSum = 0.0;
    for (double d : v)
        dSum += d;
    EXPECT_NEAR(dSum, 1.0, 1e-12);
    w.normMax1();
    EXPECT_NEAR(w[3], 1.0, 1e-12);

    // The centre weight is 1 here, so it becomes -2. Dividing by the largest weight would flip the
    // signs; the exact comparison below shows that nothing was rescaled.
    w.scale(-2.0); // all weights negative: the maximum is taken with 0, nothing changes
    const double dBefore = w[3];
    w.normMax1();
    EXPECT_EQ(w[3], dBefore);
}

TEST(FilterWindow, TypeNames)
{
    EXPECT_EQ(CFilterWindow::getTypeName(0), QString("Rechteck"));
    EXPECT_EQ(CFilterWindow::getTypeName(1), QString::fromUtf8("Gauß"));
    EXPECT_EQ(CFilterWindow::getTypeName(2), QString("Linear"));
    EXPECT_EQ(CFilterWindow::getTypeName(3), QString("Exponentiell"));
    EXPECT_TRUE(CFilterWindow::getTypeName(4).isEmpty());
}

// ---- CEffFilter ----

namespace {

// The definition: weights b^-|d| within w, renormalised at the ends.
std::vector<double> bruteForce(const std::vector<double>& x, int w, double b, bool bWithoutCentre)
{
    const int n = int(x.size());
    std::vector<double> y(size_t(n), 0.0);
    for (int p = 0; p < n; ++p) {
        double dSum = 0.0, dWeights = 0.0;
        for (int d = -w; d <= w; ++d) {
            if (p + d < 0 || p + d >= n || (d == 0 && bWithoutCentre))
                continue;
            const double g = std::pow(b, -std::abs(d));
            dSum += g * x[size_t(p + d)];
            dWeights += g;
        }
        y[size_t(p)] = dSum / dWeights;
    }
    return y;
}

} // namespace

TEST(EffFilter, MatchesTheBruteForceDefinition)
{
    // The rows include a filter wider than the vector (10 with 20), the smallest vector without
    // its centre, where each output is simply the other input, and a base below 1, whose weights
    // grow with distance: 0.7 to the power -3 is about 2.9.
    const struct
    {
        int n, w;
        double b;
        bool bWithout;
    } CASES[] = {{70, 20, 1.1, false}, {70, 20, 1.1, true}, {10, 20, 1.5, false},
                 {2, 1, 2.0, true},    {33, 3, 0.7, false}, {200, 1, 1.0, true}};
    // The fixed seed gives the same input on each run, so a failing position can be reproduced.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> dist(-1.0, 2.0);
    for (const auto& c : CASES) {
        std::vector<double> x(size_t(c.n));
        for (double& d : x)
            d = dist(gen);
        CEffFilter f;
        f.init(c.n, c.w, c.b, c.bWithout);
        std::vector<double> y(size_t(c.n), 0.0);
        f.filter(x, y);
        const std::vector<double> ref = bruteForce(x, c.w, c.b, c.bWithout);
        for (int p = 0; p < c.n; ++p)
            ASSERT_NEAR(y[size_t(p)], ref[size_t(p)], 1e-9) << c.n << "/" << c.w << " p=" << p;
    }
}

TEST(EffFilter, ConstantStaysAndImpulseSpreadsWithoutCentre)
{
    CEffFilter f;
    f.init(70, 20, 1.1, false);
    std::vector<double> x(70, 0.3), y(70, 0.0);
    f.filter(x, y);
    for (double d : y)
        ASSERT_NEAR(d, 0.3, 1e-12);

    // The same object is initialised again, so nothing of the earlier setup with the centre may
    // remain.
    f.init(70, 20, 1.1, true);
    x.assign(70, 0.0);
    x[35] = 1.0;
    f.filter(x, y);
    EXPECT_NEAR(y[35], 0.0, 1e-12);
    for (int d = 1; d <= 20; ++d) {
        EXPECT_GT(y[size_t(35 + d)], 0.0) << d;
        EXPECT_GT(y[size_t(35 - d)], 0.0) << d;
    }
    // Positions 14 and 56 are 21 steps from the impulse, one beyond the filter size of 20.
    EXPECT_NEAR(y[14], 0.0, 1e-12);
    EXPECT_NEAR(y[56], 0.0, 1e-12);
    EXPECT_NEAR(y[36] / y[45], std::pow(1.1, 9), 1e-9); // weight falls by b per step (both fully inside)
}

TEST(EffFilterDeathTest, BrokenPreconditionsAreFatal)
{
    // No init succeeds here, so the filter is still unset when the last check calls it.
    CEffFilter f;
    EXPECT_ERR_DEATH(f.init(1, 1, 1.1, false), "CEffFilter::init - Vector size must be >= 2");
    EXPECT_ERR_DEATH(f.init(5, 0, 1.1, false), "CEffFilter::init - Filter size must be >= 1");
    EXPECT_ERR_DEATH(f.init(5, 1, 0.0, false), "CEffFilter::init - Filter exp must be > 0.0");
    std::vector<double> x(5), y(5);
    EXPECT_ERR_DEATH(f.filter(x, y), "CEffFilter::filter - Not init");
}
