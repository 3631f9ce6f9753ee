// Interpolators.
#include "ErrDeath.h"
#include "Interpol.h"

#include <gtest/gtest.h>

#include <cmath>

// These tests check interpolators that share one pattern: init() takes the support points, then
// getValue() evaluates at x, also outside the points. Some types take y values alone and place
// them at x = 0, 1, 2 and so on, while others take their own x positions as well. Calling init()
// again replaces the earlier points. Before init() the result is 0, and a single point gives a
// constant. Unusable input, such as empty lists or x values that do not rise, ends in a fatal
// error that the death tests match by its text.
TEST(Interpol, NewAndSinglePointInterpolatorsAreConstant)
{
    CInterLin lin;
    CInterSpline spline;
    CInterLinExt linExt;
    CInterSplineExt splineExt;
    CInterpolExt ext(0);
    CInterPoly poly;
    for (double x : {-3.0, 0.0, 0.5, 7.0}) {
        EXPECT_EQ(lin.getValue(x), 0.0);
        EXPECT_EQ(spline.getValue(x), 0.0);
        EXPECT_EQ(linExt.getValue(x), 0.0);
        EXPECT_EQ(splineExt.getValue(x), 0.0);
        EXPECT_EQ(ext.getValue(x), 0.0);
        EXPECT_EQ(poly.getValue(x), 0.0);
    }
    lin.init({4.0});
    spline.init({4.0});
    linExt.init({2.0}, {4.0});
    splineExt.init({2.0}, {4.0});
    poly.init({2.0}, {4.0});
    for (double x : {-3.0, 2.0, 7.0}) {
        EXPECT_EQ(lin.getValue(x), 4.0);
        EXPECT_EQ(spline.getValue(x), 4.0);
        EXPECT_EQ(linExt.getValue(x), 4.0);
        EXPECT_EQ(splineExt.getValue(x), 4.0);
        EXPECT_EQ(poly.getValue(x), 4.0);
    }
}

TEST(Interpol, LinearContinuesItsEndSegments)
{
    CInterLin lin;
    lin.init({0.0, 10.0, 20.0});
    // The points rise by 10 per index, so y = 10x must also hold at 3.0 and -0.5, which lie
    // outside the indices 0 to 2.
    const struct
    {
        double x, y;
    } CASES[] = {{0.5, 5.0}, {2.0, 20.0}, {3.0, 30.0}, {-0.5, -5.0}, {1.25, 12.5}};
    for (const auto& c : CASES)
        EXPECT_DOUBLE_EQ(lin.getValue(c.x), c.y) << c.x;
}

TEST(Interpol, NaturalSplineOfEquallySpacedValues)
{
    CInterSpline spline;
    spline.init({1.0, 3.0});
    EXPECT_DOUBLE_EQ(spline.getValue(0.25), 1.5); // two points: a straight line
    spline.init({0.0, 1.0, 0.0});
    EXPECT_DOUBLE_EQ(spline.getValue(1.0), 1.0);
    // The natural spline has second derivative 0 at both ends and -3 at the middle point. Halfway
    // along a segment this adds 3/16 to the straight-line value 0.5, which gives 0.6875.
    EXPECT_DOUBLE_EQ(spline.getValue(0.5), 0.6875);
    EXPECT_DOUBLE_EQ(spline.getValue(1.5), 0.6875);

    // Equally spaced, both splines are the same natural spline.
    const std::vector<double> vY{0.3, -1.0, 2.0, 2.5, 0.0, 1.0};
    const std::vector<double> vX{0, 1, 2, 3, 4, 5};
    spline.init(vY);
    CInterSplineExt ext;
    ext.init(vX, vY);
    // The range runs half a step past both ends, so the continuation is compared too. The step
    // 0.125 is exact in binary, so x reaches 5.5 without drift.
    for (double x = -0.5; x <= 5.5; x += 0.125)
        EXPECT_NEAR(spline.getValue(x), ext.getValue(x), 1e-12) << x;
}

TEST(Interpol, ArbitraryPointsPassThroughTheirPoints)
{
    const std::vector<double> vX{-1.0, 0.5, 0.7, 3.0, 10.0};
    const std::vector<double> vY{2.0, -1.0, 0.0, 4.0, 4.5};
    CInterLinExt lin;
    CInterSplineExt spline;
    CInterpolExt viaMode(1);
    lin.init(vX, vY);
    spline.init(vX, vY);
    viaMode.init(vX, vY);
    for (size_t i = 0; i < vX.size(); ++i) {
        EXPECT_NEAR(lin.getValue(vX[i]), vY[i], 1e-12);
        EXPECT_NEAR(spline.getValue(vX[i]), vY[i], 1e-12);
        EXPECT_NEAR(viaMode.getValue(vX[i]), vY[i], 1e-12);
    }
    // The cached segment: the same value on repeated and reversed calls.
    const double d1 = spline.getValue(2.0);
    EXPECT_EQ(spline.getValue(2.0), d1);
    spline.getValue(0.6);
    EXPECT_EQ(spline.getValue(2.0), d1);
    // The lookup remembers the last segment, so 0.6 is asked first to fix which of the two
    // segments meeting at 0.7 is used next.
    spline.getValue(0.6);                                        // segment 1 cached
    EXPECT_NEAR(spline.getValue(0.7), 0.0, 1e-12);               // inner point: segment 1 evaluated
    // The last slope is (4.5 - 4.0) / (10 - 3), carried on for 2 units past x = 10. On the left
    // the slope is -2, so x = -2 gives 4.
    EXPECT_DOUBLE_EQ(lin.getValue(12.0), 4.5 + 0.5 * 2.0 / 7.0); // continued end segment
    EXPECT_DOUBLE_EQ(lin.getValue(-2.0), 2.0 + 3.0 / 1.5);
}

TEST(Interpol, NewtonPolynomial)
{
    CInterPoly poly;
    poly.init({0.0, 1.0, 2.0}, {1.0, 3.0, 7.0});
    // These are Newton's divided differences, not powers of x: 1, then (3 - 1) / 1 = 2, then (4 -
    // 2) / 2 = 1. At x = 3 this gives 1 + 2 * 3 + 1 * 3 * 2 = 13.
    EXPECT_EQ(poly.getCoeffs(), (std::vector<double>{1.0, 2.0, 1.0}));
    EXPECT_DOUBLE_EQ(poly.getValue(3.0), 13.0);
}

TEST(InterpolDeathTest, BrokenPreconditionsAreFatal)
{
    CInterLin lin;
    CInterSpline spline;
    CInterLinExt linExt;
    CInterSplineExt splineExt;
    CInterPoly poly;
    EXPECT_ERR_DEATH(lin.init({}), "CInterLin::init - Invalid size");
    EXPECT_ERR_DEATH(spline.init({}), "CInterSpline::init - Invalid size");
    EXPECT_ERR_DEATH(linExt.init({0, 1}, {0}), "CInterLinExt::init - Invalid sizes");
    // A repeated x is rejected just like a falling one, because the x values must rise strictly.
    EXPECT_ERR_DEATH(splineExt.init({0, 1, 1, 2}, {0, 1, 2, 3}), "CInterSplineExt::init - Invalid x values");
    EXPECT_ERR_DEATH(linExt.init({0, 2, 1}, {0, 1, 2}), "CInterLinExt::init - Invalid x values");
    EXPECT_ERR_DEATH(poly.init({}, {}), "CInterPoly::init - Invalid sizes");
    EXPECT_ERR_DEATH(poly.init({0, 0}, {1, 2}), "CInterPoly::init - Invalid x values");
}
