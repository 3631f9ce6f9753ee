#pragma once
// Exact musical time of the score library: a reduced fraction of whole notes.

#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace tn {

// Numerator and denominator stay reduced, the denominator positive.
// Values stay small in practice (denominators are products of the
// MusicXML divisions); the reader refuses absurd values before they get here.
struct Frac
{
    int64_t num = 0;
    int64_t den = 1;

    Frac() = default;
    Frac(int64_t n, int64_t d = 1)
        : num(n)
        , den(d)
    {
        normalise();
    }

    void normalise()
    {
        if (den < 0) {
            num = -num;
            den = -den;
        }
        if (den == 0) {
            num = 0;
            den = 1;
            return;
        }
        const int64_t g = std::gcd(num < 0 ? -num : num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }

    double toDouble() const { return double(num) / double(den); }
    bool isZero() const { return num == 0; }

    // Rounded to the library's grid of 1/1536 whole note (a quarter is 384).
    int64_t toUnits() const
    {
        const __int128 n = __int128(num) * 1536;
        const __int128 q = n / den, r = n % den;
        __int128 res = q;
        if (2 * (r < 0 ? -r : r) >= den)
            res += (n < 0 ? -1 : 1);
        return int64_t(res);
    }
};

inline Frac operator+(const Frac& a, const Frac& b)
{
    const int64_t g = std::gcd(a.den, b.den);
    return Frac(a.num * (b.den / g) + b.num * (a.den / g), a.den / g * b.den);
}
inline Frac operator-(const Frac& a, const Frac& b)
{
    return a + Frac(-b.num, b.den);
}
inline Frac operator*(const Frac& a, const Frac& b)
{
    const int64_t g1 = std::gcd(a.num < 0 ? -a.num : a.num, b.den);
    const int64_t g2 = std::gcd(b.num < 0 ? -b.num : b.num, a.den);
    return Frac((a.num / (g1 ? g1 : 1)) * (b.num / (g2 ? g2 : 1)), (a.den / (g2 ? g2 : 1)) * (b.den / (g1 ? g1 : 1)));
}
inline bool operator==(const Frac& a, const Frac& b)
{
    return a.num == b.num && a.den == b.den;
}
inline bool operator!=(const Frac& a, const Frac& b)
{
    return !(a == b);
}
inline bool operator<(const Frac& a, const Frac& b)
{
    return __int128(a.num) * b.den < __int128(b.num) * a.den;
}
inline bool operator>(const Frac& a, const Frac& b)
{
    return b < a;
}
inline bool operator<=(const Frac& a, const Frac& b)
{
    return !(b < a);
}
inline bool operator>=(const Frac& a, const Frac& b)
{
    return !(a < b);
}
inline Frac& operator+=(Frac& a, const Frac& b)
{
    a = a + b;
    return a;
}
inline Frac fracMax(const Frac& a, const Frac& b)
{
    return a < b ? b : a;
}

} // namespace tn
