// Exact fractions: normalisation, arithmetic, order and stored form.
#include "rational.h"

#include "Archive.h"

#include <QBuffer>
#include <QDataStream>
#include <gtest/gtest.h>

namespace {
// Compares the stored numerator and denominator, not the value, so a fraction left unreduced or
// with its sign in the denominator fails even where its value is right.
void expectFrac(rational r, int p, int q)
{
    EXPECT_EQ(r.getP(), p);
    EXPECT_EQ(r.getQ(), q);
}
} // namespace

TEST(Rational, ConstructionNormalises)
{
    // Each row is p, q and then the expected p, q. The sign ends up in the numerator, two minus
    // signs cancel (-4/-8 is 1/2), and zero becomes 0/1 whatever its denominator.
    const int cases[][4] = {{0, 7, 0, 1},   {3, -6, -1, 2}, {6, -4, -3, 2}, {2, 4, 1, 2},
                            {-4, -8, 1, 2}, {5, 1, 5, 1},   {0, -3, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "/" << c[1]);
        expectFrac(rational(c[0], c[1]), c[2], c[3]);
    }
    expectFrac(rational(), 0, 1);
    EXPECT_EQ(rational(0, 7), rational(0, 1));
    EXPECT_EQ(rational(2, 4), rational(1, 2));
    EXPECT_DOUBLE_EQ(rational(3, 16).getD(), 0.1875);
}

TEST(Rational, ArithmeticStaysReduced)
{
    expectFrac(rational(1, 3) + rational(1, 6), 1, 2);
    expectFrac(rational(1, 2) - rational(1, 2), 0, 1);
    expectFrac(rational(-1, 2) / rational(-1, 4), 2, 1);
    expectFrac(rational(2, 3) * rational(3, 4), 1, 2);
    expectFrac(rational(1, 2) / rational(-3, 4), -2, 3);
    expectFrac(-rational(3, 8), -3, 8);
    // The compound operators run in one chain, each on the result before it: 1/4, 1/2, 3/8, then
    // 12/24 = 1/2, and last 1/2 * 6 = 3/1.
    rational r(1, 4);
    r += rational(1, 4);
    expectFrac(r, 1, 2);
    r -= rational(1, 8);
    expectFrac(r, 3, 8);
    r *= rational(4, 3);
    expectFrac(r, 1, 2);
    r /= rational(1, 6);
    expectFrac(r, 3, 1);
    // Products beyond 32 bits that reduce into range come out exact.
    expectFrac(rational(1, 65536) + rational(1, 65536), 1, 32768);
}

TEST(Rational, Ordering)
{
    EXPECT_TRUE(rational(1, 3) < rational(1, 2));
    EXPECT_FALSE(rational(1, 2) < rational(1, 3));
    EXPECT_TRUE(rational(1, 2) >= rational(1, 2));
    EXPECT_TRUE(rational(1, 2) <= rational(1, 2));
    EXPECT_FALSE(rational(1, 2) > rational(1, 2));
    EXPECT_TRUE(rational(-1, 2) < rational(0, 1));
    EXPECT_TRUE(rational(2, 4) == rational(1, 2));
    EXPECT_TRUE(rational(1, 2) != rational(1, 3));
}

// rmodLeft gives the largest multiple of m that is not above a, and rmodPos the distance from
// there to a, so the two add up to a. For a = -1/8 and m = 1/2 the multiple is -1/2 and the rest
// 3/8, not negative. An exact multiple such as 3/2 over 3/4 leaves 0/1.
TEST(Rational, Modulo)
{
    struct Case
    {
        rational a, m, left, pos;
    };
    const Case cases[] = {
        {rational(7, 4), rational(3, 4), rational(3, 2), rational(1, 4)},
        {rational(-1, 8), rational(1, 2), rational(-1, 2), rational(3, 8)},
        {rational(5, 4), rational(1, 1), rational(1, 1), rational(1, 4)},
        {rational(-1, 4), rational(1, 1), rational(-1, 1), rational(3, 4)},
        {rational(3, 2), rational(3, 4), rational(3, 2), rational(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.getP() << "/" << c.a.getQ());
        EXPECT_EQ(rmodLeft(c.a, c.m), c.left);
        EXPECT_EQ(rmodPos(c.a, c.m), c.pos);
    }
}

TEST(Rational, StoredFormIsNumeratorThenDenominator)
{
    QByteArray ba;
    {
        QDataStream st(&ba, QIODevice::WriteOnly);
        CArchive ar(&st, true, true);
        rational r(3, 8);
        // The same serialize call writes or reads, depending on the archive it is given.
        r.serialize(ar);
    }
    // Two 32-bit integers with the low byte first: 03 00 00 00, then 08 00 00 00.
    EXPECT_EQ(ba.toHex(), QByteArray("0300000008000000"));
    QDataStream st(ba);
    CArchive ar(&st, false, true);
    // Starts as 0/1, so the 3/8 expected below can only come from the stored bytes.
    rational r;
    r.serialize(ar);
    EXPECT_EQ(r, rational(3, 8));
}
