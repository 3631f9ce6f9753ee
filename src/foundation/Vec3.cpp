/*
 * Arithmetic on 3-D vectors and 4x4 matrices, built in layers: the free operators compute new
 * values, and the compound assignments call them and store the result in the left operand. Matrix
 * sums, negation and scaling share one element-wise helper. Transformations are composed by
 * multiplying simpler ones, so the factor on the right acts on a vector first. No function keeps
 * state between calls, and row and column indices must lie in 0 to 3.
 */
#include "Vec3.h"

#include <cmath>

// ---- Vec3D ----

Vec3D::Vec3D(const Vec4D& v)
    : x(v.x / v.w)
    , y(v.y / v.w)
    , z(v.z / v.w)
{}

Vec3D& Vec3D::operator+=(const Vec3D& b)
{
    return *this = *this + b;
}

Vec3D& Vec3D::operator-=(const Vec3D& b)
{
    return *this = *this - b;
}

Vec3D& Vec3D::operator*=(double d)
{
    return *this = d * *this;
}

Vec3D& Vec3D::operator/=(double d)
{
    return *this = *this / d;
}

Vec3D operator+(const Vec3D& a, const Vec3D& b)
{
    return Vec3D(a.x + b.x, a.y + b.y, a.z + b.z);
}

Vec3D operator-(const Vec3D& a, const Vec3D& b)
{
    return Vec3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

Vec3D operator-(const Vec3D& a)
{
    return Vec3D(-a.x, -a.y, -a.z);
}

Vec3D operator*(double d, const Vec3D& a)
{
    return Vec3D(d * a.x, d * a.y, d * a.z);
}

Vec3D operator/(const Vec3D& a, double d)
{
    // One division and three products, so the last bit can differ from dividing each component.
    // With d = 0 the factor is infinite: (0, 1, 0) / 0 gives (NaN, inf, NaN).
    return (1.0 / d) * a;
}

double operator*(const Vec3D& a, const Vec3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3D operator%(const Vec3D& a, const Vec3D& b)
{
    // Right-handed and dependent on the order: (1, 0, 0) % (0, 1, 0) is (0, 0, 1), and swapping
    // the operands flips the sign.
    return Vec3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool operator==(const Vec3D& a, const Vec3D& b)
{
    // No tolerance: a vector with a NaN component is unequal even to itself, while 0 and -0
    // compare equal.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool operator!=(const Vec3D& a, const Vec3D& b)
{
    return !(a == b);
}

double abs(const Vec3D& a)
{
    return std::sqrt(a * a);
}

Vec3D normVec(const Vec3D& a)
{
    // Keeps the direction and brings the length to 1: (3, 0, 4) has length 5, so the factor 0.2
    // gives (0.6, 0, 0.8).
    return (1.0 / abs(a)) * a;
}

// ---- Matrix4D ----

Matrix4D::Matrix4D()
    : m_d{}
{}

// The sixteen numbers come row by row, whereas the constructors from vectors take columns.
Matrix4D::Matrix4D(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
                   double m20, double m21, double m22, double m23, double m30, double m31, double m32, double m33)
    : m_d{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{}

Matrix4D::Matrix4D(const Vec4D& c0, const Vec4D& c1, const Vec4D& c2, const Vec4D& c3)
    : m_d{}
{
    setCol(*this, 0, c0);
    setCol(*this, 1, c1);
    setCol(*this, 2, c2);
    setCol(*this, 3, c3);
}

// The fourth component is 0 for the axes and 1 for the translation, which yields the bottom row
// (0, 0, 0, 1).
Matrix4D::Matrix4D(const Vec3D& c0, const Vec3D& c1, const Vec3D& c2, const Vec3D& t)
    : Matrix4D(Vec4D(c0.x, c0.y, c0.z, 0), Vec4D(c1.x, c1.y, c1.z, 0), Vec4D(c2.x, c2.y, c2.z, 0),
               Vec4D(t.x, t.y, t.z, 1))
{}

namespace {
// Builds a new matrix from f(element, row, column). The indices let a lambda read the matching
// element of a second matrix, as the sum and the difference do.
template <class F>
Matrix4D elementWise(const Matrix4D& a, F f)
{
    Matrix4D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = f(a[i][j], i, j);
    return r;
}
} // namespace

Matrix4D& Matrix4D::operator+=(const Matrix4D& b)
{
    return *this = *this + b;
}

Matrix4D& Matrix4D::operator-=(const Matrix4D& b)
{
    return *this = *this - b;
}

Matrix4D& Matrix4D::operator*=(double d)
{
    return *this = d * *this;
}

Matrix4D& Matrix4D::operator/=(double d)
{
    return *this = *this / d;
}

Matrix4D operator+(const Matrix4D& a, const Matrix4D& b)
{
    return elementWise(a, [&](double x, int i, int j) { return x + b[i][j]; });
}

Matrix4D operator-(const Matrix4D& a, const Matrix4D& b)
{
    return elementWise(a, [&](double x, int i, int j) { return x - b[i][j]; });
}

Matrix4D operator-(const Matrix4D& a)
{
    return elementWise(a, [](double x, int, int) { return -x; });
}

Matrix4D operator*(double d, const Matrix4D& a)
{
    return elementWise(a, [d](double x, int, int) { return d * x; });
}

Matrix4D operator/(const Matrix4D& a, double d)
{
    return (1.0 / d) * a;
}

Matrix4D operator*(const Matrix4D& a, const Matrix4D& b)
{
    // The zero matrix to start with is needed, since the loop only adds to the elements.
    Matrix4D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Vec4D operator*(const Matrix4D& a, const Vec4D& v)
{
    const double c[4] = {v.x, v.y, v.z, v.w};
    double r[4] = {};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            r[i] += a[i][k] * c[k];
    return Vec4D(r[0], r[1], r[2], r[3]);
}

Matrix4D& operator*=(Matrix4D& a, const Matrix4D& b)
{
    // The product is complete in a matrix of its own before a is overwritten, so a and b may be
    // the same object.
    return a = a * b;
}

bool operator==(const Matrix4D& a, const Matrix4D& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a[i][j] != b[i][j])
                return false;
    return true;
}

bool operator!=(const Matrix4D& a, const Matrix4D& b)
{
    return !(a == b);
}

Vec4D getRow(const Matrix4D& m, int i)
{
    return Vec4D(m[i][0], m[i][1], m[i][2], m[i][3]);
}

Vec4D getCol(const Matrix4D& m, int i)
{
    return Vec4D(m[0][i], m[1][i], m[2][i], m[3][i]);
}

void setRow(Matrix4D& m, int i, const Vec4D& v)
{
    m[i][0] = v.x;
    m[i][1] = v.y;
    m[i][2] = v.z;
    m[i][3] = v.w;
}

void setCol(Matrix4D& m, int i, const Vec4D& v)
{
    m[0][i] = v.x;
    m[1][i] = v.y;
    m[2][i] = v.z;
    m[3][i] = v.w;
}

Vec3D getRotRow(const Matrix4D& m, int i)
{
    return Vec3D(m[i][0], m[i][1], m[i][2]);
}

Vec3D getRotCol(const Matrix4D& m, int i)
{
    return Vec3D(m[0][i], m[1][i], m[2][i]);
}

// Leaves the fourth element of the row alone, so the translation survives a change of the
// rotation.
void setRotRow(Matrix4D& m, int i, const Vec3D& v)
{
    m[i][0] = v.x;
    m[i][1] = v.y;
    m[i][2] = v.z;
}

void setRotCol(Matrix4D& m, int i, const Vec3D& v)
{
    m[0][i] = v.x;
    m[1][i] = v.y;
    m[2][i] = v.z;
}

Vec3D getTransl(const Matrix4D& m)
{
    return getRotCol(m, 3);
}

void setTransl(Matrix4D& m, const Vec3D& t)
{
    setRotCol(m, 3, t);
}

Matrix4D translMatr(double x, double y, double z)
{
    // Written row by row, so x, y and z end the first three rows and form the fourth column.
    return Matrix4D(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1);
}

Matrix4D translMatr(const Vec3D& t)
{
    return translMatr(t.x, t.y, t.z);
}

Matrix4D rotXMatr(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    // A positive angle turns y towards z: at a quarter turn (0, 1, 0) becomes (0, 0, 1), apart
    // from rounding.
    return Matrix4D(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
}

Matrix4D rotYMatr(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    // The minus sign stands below the diagonal here, unlike in the other two, because a positive
    // angle turns z towards x.
    return Matrix4D(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
}

Matrix4D rotZMatr(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return Matrix4D(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix4D rotMatr(double a, double b, double c)
{
    return rotZMatr(c) * rotYMatr(b) * rotXMatr(a);
}

Matrix4D translRotMatr(double x, double y, double z, double a, double b, double c)
{
    // The translation itself is not rotated: with t = (1, 0, 0) and a quarter turn about z, the
    // point (1, 0, 0) goes to (0, 1, 0) and then to (1, 1, 0).
    return translMatr(x, y, z) * rotMatr(a, b, c);
}

Matrix4D translRotMatr(const Vec3D& t, double a, double b, double c)
{
    return translRotMatr(t.x, t.y, t.z, a, b, c);
}

Matrix4D invTransf(const Matrix4D& m)
{
    // From p' = R p + t follows p = R^T p' - R^T t, so each column of R becomes a row and its dot
    // product with t, negated, the new translation. For a quarter turn about z with t = (1, 2, 3)
    // the columns (0, 1, 0), (-1, 0, 0), (0, 0, 1) give (-2, 1, -3).
    const Vec3D t = getTransl(m);
    Matrix4D r;
    for (int i = 0; i < 3; ++i) {
        const Vec3D col = getRotCol(m, i);
        setRotRow(r, i, col); // R transposed
        r[i][3] = -(col * t);
    }
    r[3][3] = 1;
    return r;
}
