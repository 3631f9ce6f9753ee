#pragma once
// rational: an exact fraction of two 32-bit integers, the unit of musical
// time (whole notes: a quarter is 1/4, a bar of 3/4 time is 3/4).
// Always reduced, the denominator positive, zero is 0/1, so equality is
// equality of both fields. A plain value type, passed by value.
// Stored form: int32 numerator, int32 denominator (read as stored).
// Callers keep values far from the int range and never divide by zero
// (p/0 gives getD() infinite or not a number).

class CArchive;

class rational
{
public:
    rational()
        : m_nP(0)
        , m_nQ(1)
    {}
    rational(int p, int q); // normalised
    // A fraction is never made from a real number.
    rational(double) = delete;
    rational(float) = delete;

    int getP() const { return m_nP; }
    int getQ() const { return m_nQ; }
    double getD() const { return double(m_nP) / double(m_nQ); }

    rational operator-() const;
    rational& operator+=(rational b);
    rational& operator-=(rational b);
    rational& operator*=(rational b);
    rational& operator/=(rational b);

    void serialize(CArchive& ar);

private:
    // Reduces n/d computed without overflow and stores it.
    static rational fromWide(long long n, long long d);

    int m_nP;
    int m_nQ;

    friend rational operator+(rational a, rational b);
    friend rational operator-(rational a, rational b);
    friend rational operator*(rational a, rational b);
    friend rational operator/(rational a, rational b);
    friend int compare(rational a, rational b);
};

rational operator+(rational a, rational b);
rational operator-(rational a, rational b);
rational operator*(rational a, rational b);
rational operator/(rational a, rational b);

// Sign of a - b: -1, 0 or 1.
int compare(rational a, rational b);
inline bool operator==(rational a, rational b)
{
    return a.getP() == b.getP() && a.getQ() == b.getQ();
}
inline bool operator!=(rational a, rational b)
{
    return !(a == b);
}
inline bool operator<(rational a, rational b)
{
    return compare(a, b) < 0;
}
inline bool operator<=(rational a, rational b)
{
    return compare(a, b) <= 0;
}
inline bool operator>(rational a, rational b)
{
    return compare(a, b) > 0;
}
inline bool operator>=(rational a, rational b)
{
    return compare(a, b) >= 0;
}

// floor(a / m) * m: the largest whole multiple of m not above a (m > 0).
rational rmodLeft(rational a, rational m);
// a - rmodLeft(a, m): in [0, m) for m > 0.
rational rmodPos(rational a, rational m);
