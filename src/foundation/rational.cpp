/*
 * Does exact fraction arithmetic on 32-bit fields by forming each numerator and denominator in 64
 * bits. The sums, differences, products, quotients and the two-int constructor go through
 * fromWide, which reduces the result and makes the denominator positive. The compound operators
 * and the two modulo helpers build on those operators.
 */
#include "rational.h"

#include "Archive.h"

#include <cmath>
#include <cstdlib>

namespace {

// Euclid's algorithm. With a = 0 it returns b, so fromWide turns 0/8 into 0/1.
long long gcd64(long long a, long long b)
{
    while (b > 0) {
        const long long t = a % b;
        a = b;
        b = t;
    }
    return a;
}

} // namespace

rational rational::fromWide(long long n, long long d)
{
    // The products are formed in 64 bits so that a result that fits 32 bits
    // after reduction comes out exact.
    if (d < 0) {
        // The sign moves to the numerator: 3/-6 becomes -3/6, then -1/2. Division by a negative
        // value relies on this.
        n = -n;
        d = -d;
    }
    const long long g = gcd64(std::llabs(n), d);
    if (g >= 2) {
        n /= g;
        d /= g;
    }
    rational r;
    r.m_nP = static_cast<int>(n);
    r.m_nQ = static_cast<int>(d);
    return r;
}

rational::rational(int p, int q)
{
    *this = fromWide(p, q);
}

rational rational::operator-() const
{
    rational r = *this;
    r.m_nP = -m_nP;
    return r;
}

rational operator+(rational a, rational b)
{
    return rational::fromWide(static_cast<long long>(a.m_nP) * b.m_nQ + static_cast<long long>(b.m_nP) * a.m_nQ,
                              static_cast<long long>(a.m_nQ) * b.m_nQ);
}

rational operator-(rational a, rational b)
{
    return rational::fromWide(static_cast<long long>(a.m_nP) * b.m_nQ - static_cast<long long>(b.m_nP) * a.m_nQ,
                              static_cast<long long>(a.m_nQ) * b.m_nQ);
}

rational operator*(rational a, rational b)
{
    return rational::fromWide(static_cast<long long>(a.m_nP) * b.m_nP, static_cast<long long>(a.m_nQ) * b.m_nQ);
}

rational operator/(rational a, rational b)
{
    return rational::fromWide(static_cast<long long>(a.m_nP) * b.m_nQ, static_cast<long long>(a.m_nQ) * b.m_nP);
}

rational& rational::operator+=(rational b)
{
    return *this = *this + b;
}

rational& rational::operator-=(rational b)
{
    return *this = *this - b;
}

rational& rational::operator*=(rational b)
{
    return *this = *this * b;
}

rational& rational::operator/=(rational b)
{
    return *this = *this / b;
}

int compare(rational a, rational b)
{
    long long c = static_cast<long long>(a.m_nP) * b.m_nQ - static_cast<long long>(b.m_nP) * a.m_nQ;
    // serialize stores the fields as read, without fromWide, so a negative denominator is allowed
    // for here.
    if (static_cast<long long>(a.m_nQ) * b.m_nQ < 0)
        c = -c;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void rational::serialize(CArchive& ar)
{
    serInt32(ar, m_nP);
    serInt32(ar, m_nQ);
}

rational rmodLeft(rational a, rational m)
{
    // floor rounds towards minus infinity: for a = -1/4 and m = 3/4 the quotient -1/3 gives k =
    // -1, hence -3/4, and rmodPos returns 1/2.
    const int k = static_cast<int>(std::floor((a / m).getD()));
    return rational(k, 1) * m;
}

rational rmodPos(rational a, rational m)
{
    return a - rmodLeft(a, m);
}
