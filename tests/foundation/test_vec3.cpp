// 3-D vectors and rigid transformations.
#include "Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Compares element by element with an absolute tolerance of 1e-12, because products of sines and
// cosines carry rounding errors that an exact == would report. A failure names its row and column.
void expectNear(const Matrix4D& a, const Matrix4D& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], 1e-12) << i << "," << j;
}
} // namespace

TEST(Vec3, VectorArithmetic)
{
    const Vec3D a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vec3D(5, -3, 9));
    EXPECT_EQ(a - b, Vec3D(-3, 7, -3));
    EXPECT_EQ(-a, Vec3D(-1, -2, -3));
    EXPECT_EQ(2.0 * a, Vec3D(2, 4, 6));
    EXPECT_EQ(Vec3D(2, 4, 8) / 2.0, Vec3D(1, 2, 4));
    // Between two vectors * is the dot product: 1*4 + 2*(-5) + 3*6 = 12. The cross product is %,
    // and it is right-handed: x % y gives z.
    EXPECT_EQ(a * b, 12.0);
    EXPECT_EQ(Vec3D(1, 0, 0) % Vec3D(0, 1, 0), Vec3D(0, 0, 1));
    EXPECT_EQ(abs(Vec3D(3, 4, 0)), 5.0);
    EXPECT_EQ(normVec(Vec3D(0, 0, -2)), Vec3D(0, 0, -1));
    // The zero vector has no direction: normalizing it yields a non-finite x, not a zero vector,
    // so a caller has to rule out length zero first.
    EXPECT_FALSE(std::isfinite(normVec(Vec3D()).x));
    EXPECT_TRUE(a != b);

    Vec3D c = a;
    EXPECT_EQ(c += b, Vec3D(5, -3, 9));
    EXPECT_EQ(c -= b, a);
    EXPECT_EQ(c *= 3, Vec3D(3, 6, 9));
    EXPECT_EQ(c /= 3, a);

    // Going down to three components divides by w, (2, 4, 6) / 2 = (1, 2, 3); going up sets w to
    // 1, so the round trip keeps the vector.
    EXPECT_EQ(Vec3D(Vec4D(2, 4, 6, 2)), Vec3D(1, 2, 3));
    const Vec4D h(Vec3D(1, 2, 3));
    EXPECT_EQ(h.w, 1.0);
    EXPECT_EQ(Vec3D(h), Vec3D(1, 2, 3));
}

TEST(Vec3, MatrixConstructionAndAccess)
{
    const Matrix4D zero;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(zero[i][j], 0.0);
    const Matrix4D id(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(translMatr(0, 0, 0), id);

    // The sixteen numbers fill the matrix row by row. All differ, so a mix-up of rows and columns
    // shows: m[1][2] is 7, while m[2][1] is 10.
    const Matrix4D m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m[1][2], 7.0);
    const Vec4D r = getRow(m, 2), c = getCol(m, 1);
    EXPECT_EQ(std::make_tuple(r.x, r.y, r.z, r.w), std::make_tuple(9.0, 10.0, 11.0, 12.0));
    EXPECT_EQ(std::make_tuple(c.x, c.y, c.z, c.w), std::make_tuple(2.0, 6.0, 10.0, 14.0));
    EXPECT_EQ(Matrix4D(getCol(m, 0), getCol(m, 1), getCol(m, 2), getCol(m, 3)), m);
    EXPECT_EQ(getRotRow(m, 1), Vec3D(5, 6, 7));
    EXPECT_EQ(getRotCol(m, 1), Vec3D(2, 6, 10));
    EXPECT_EQ(getTransl(m), Vec3D(4, 8, 12));

    Matrix4D w = m;
    setRow(w, 0, Vec4D(0, 0, 0, 0));
    setCol(w, 3, Vec4D(1, 1, 1, 1));
    EXPECT_EQ(getRow(w, 0).w, 1.0);
    // The Rot setters write three elements only: w[3][3] keeps the 1 from setCol, and below
    // setRotCol leaves the 7 in w[3][0].
    setRotRow(w, 3, Vec3D(7, 7, 7));
    EXPECT_EQ(w[3][3], 1.0);
    EXPECT_EQ(w[3][0], 7.0);
    setRotCol(w, 0, Vec3D(-1, -1, -1));
    EXPECT_EQ(w[3][0], 7.0);
    EXPECT_EQ(w[2][0], -1.0);
    setTransl(w, Vec3D(5, 6, 7));
    EXPECT_EQ(getTransl(w), Vec3D(5, 6, 7));
    w[0][0] = 42;
    EXPECT_EQ(w[0][0], 42.0);

    const Matrix4D t(Vec3D(1, 0, 0), Vec3D(0, 1, 0), Vec3D(0, 0, 1), Vec3D(1, 2, 3));
    EXPECT_EQ(t, translMatr(Vec3D(1, 2, 3)));
}

TEST(Vec3, MatrixArithmetic)
{
    const Matrix4D a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix4D id = translMatr(0, 0, 0);
    EXPECT_EQ(a * id, a);
    EXPECT_EQ(id * a, a);
    EXPECT_EQ(a + a, 2.0 * a);
    EXPECT_EQ(a - a, Matrix4D());
    EXPECT_EQ(-a + a, Matrix4D());
    EXPECT_EQ((2.0 * a) / 2.0, a);
    const Matrix4D sq = a * a;
    EXPECT_EQ(sq[0][0], 1 * 1 + 2 * 5 + 3 * 9 + 4 * 13.0);
    EXPECT_EQ(sq[3][2], 13 * 3 + 14 * 7 + 15 * 11 + 16 * 15.0);
    // This vector adds column 0 and column 3: 1 + 4 = 5, 5 + 8 = 13, 9 + 12 = 21, 13 + 16 = 29.
    const Vec4D v = a * Vec4D(1, 0, 0, 1);
    EXPECT_EQ(std::make_tuple(v.x, v.y, v.z, v.w), std::make_tuple(5.0, 13.0, 21.0, 29.0));

    Matrix4D b = a;
    EXPECT_EQ(b += a, 2.0 * a);
    EXPECT_EQ(b -= a, a);
    EXPECT_EQ(b *= 4.0, 4.0 * a);
    EXPECT_EQ(b /= 4.0, a);
    EXPECT_EQ(b *= a, sq);
    EXPECT_TRUE(b != a);
}

TEST(Vec3, RotationsAndInverse)
{
    // Positive angles turn x to y, y to z and z to x. The tolerance is needed since the cosine of
    // M_PI / 2 is not exactly zero in a double.
    const Vec4D p = rotZMatr(M_PI / 2) * Vec4D(1, 0, 0, 1);
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);
    EXPECT_EQ(p.w, 1.0);
    const Vec4D q = rotXMatr(M_PI / 2) * Vec4D(0, 1, 0, 1);
    EXPECT_NEAR(q.z, 1, 1e-15);
    const Vec4D r = rotYMatr(M_PI / 2) * Vec4D(0, 0, 1, 1);
    EXPECT_NEAR(r.x, 1, 1e-15);

    // About x first, then y, then z.
    expectNear(rotMatr(0.1, 0.2, 0.3), rotZMatr(0.3) * rotYMatr(0.2) * rotXMatr(0.1));
    const Matrix4D t = translRotMatr(1, 2, 3, 0.4, -0.7, 2.1);
    // The rotation acts first and the translation after it, so the translation itself is not
    // rotated.
    expectNear(t, translMatr(1, 2, 3) * rotMatr(0.4, -0.7, 2.1));
    EXPECT_EQ(translRotMatr(Vec3D(1, 2, 3), 0.4, -0.7, 2.1), t);
    expectNear(invTransf(t) * t, translMatr(0, 0, 0));
    expectNear(t * invTransf(t), translMatr(0, 0, 0));
}
