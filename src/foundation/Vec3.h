#pragma once
// 3-D vectors and 4x4 homogeneous matrices for rigid transformations, in
// double precision. Column vectors: a matrix applied to a vector is M x v;
// the upper-left 3x3 block of a transformation is the rotation, the fourth
// column the translation. Plain values; angles in radians.

struct Vec4D;

struct Vec3D
{
    double x = 0, y = 0, z = 0;

    Vec3D() = default;
    Vec3D(double dx, double dy, double dz)
        : x(dx)
        , y(dy)
        , z(dz)
    {}
    explicit Vec3D(const Vec4D& v); // (x / w, y / w, z / w)

    Vec3D& operator+=(const Vec3D& b);
    Vec3D& operator-=(const Vec3D& b);
    Vec3D& operator*=(double d);
    Vec3D& operator/=(double d); // multiplies by 1 / d
};

struct Vec4D
{
    double x = 0, y = 0, z = 0, w = 0;

    Vec4D() = default;
    Vec4D(double dx, double dy, double dz, double dw)
        : x(dx)
        , y(dy)
        , z(dz)
        , w(dw)
    {}
    explicit Vec4D(const Vec3D& v)
        : x(v.x)
        , y(v.y)
        , z(v.z)
        , w(1)
    {}
};

Vec3D operator+(const Vec3D& a, const Vec3D& b);
Vec3D operator-(const Vec3D& a, const Vec3D& b);
Vec3D operator-(const Vec3D& a);
Vec3D operator*(double d, const Vec3D& a);
Vec3D operator/(const Vec3D& a, double d);
double operator*(const Vec3D& a, const Vec3D& b); // dot product
Vec3D operator%(const Vec3D& a, const Vec3D& b);  // cross product
bool operator==(const Vec3D& a, const Vec3D& b);  // exact
bool operator!=(const Vec3D& a, const Vec3D& b);
double abs(const Vec3D& a);    // length
Vec3D normVec(const Vec3D& a); // a / length (non-finite for the zero vector)

class Matrix4D
{
public:
    Matrix4D(); // the zero matrix
    Matrix4D(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13, double m20,
             double m21, double m22, double m23, double m30, double m31, double m32, double m33);
    // The four vectors as columns.
    Matrix4D(const Vec4D& c0, const Vec4D& c1, const Vec4D& c2, const Vec4D& c3);
    // c0..c2 the columns of the 3x3 block, t the translation, bottom (0, 0, 0, 1).
    Matrix4D(const Vec3D& c0, const Vec3D& c1, const Vec3D& c2, const Vec3D& t);

    double* operator[](int i) { return m_d[i]; } // row i, writable
    const double* operator[](int i) const { return m_d[i]; }

    Matrix4D& operator+=(const Matrix4D& b);
    Matrix4D& operator-=(const Matrix4D& b);
    Matrix4D& operator*=(double d);
    Matrix4D& operator/=(double d); // multiplies by 1 / d

private:
    double m_d[4][4];
};

Matrix4D operator+(const Matrix4D& a, const Matrix4D& b);
Matrix4D operator-(const Matrix4D& a, const Matrix4D& b);
Matrix4D operator-(const Matrix4D& a);
Matrix4D operator*(double d, const Matrix4D& a);
Matrix4D operator/(const Matrix4D& a, double d);
Matrix4D operator*(const Matrix4D& a, const Matrix4D& b);
Vec4D operator*(const Matrix4D& a, const Vec4D& v);
Matrix4D& operator*=(Matrix4D& a, const Matrix4D& b);  // a = a x b
bool operator==(const Matrix4D& a, const Matrix4D& b); // exact
bool operator!=(const Matrix4D& a, const Matrix4D& b);

Vec4D getRow(const Matrix4D& m, int i);
Vec4D getCol(const Matrix4D& m, int i);
void setRow(Matrix4D& m, int i, const Vec4D& v);
void setCol(Matrix4D& m, int i, const Vec4D& v);
Vec3D getRotRow(const Matrix4D& m, int i); // first three elements only
Vec3D getRotCol(const Matrix4D& m, int i);
void setRotRow(Matrix4D& m, int i, const Vec3D& v);
void setRotCol(Matrix4D& m, int i, const Vec3D& v);
Vec3D getTransl(const Matrix4D& m); // (m03, m13, m23)
void setTransl(Matrix4D& m, const Vec3D& t);

Matrix4D translMatr(double x, double y, double z);
Matrix4D translMatr(const Vec3D& t);
Matrix4D rotXMatr(double a);
Matrix4D rotYMatr(double a);
Matrix4D rotZMatr(double a);
// rotZ(c) x rotY(b) x rotX(a): about x first, then y, then z.
Matrix4D rotMatr(double a, double b, double c);
// translMatr x rotMatr: rotate, then translate.
Matrix4D translRotMatr(double x, double y, double z, double a, double b, double c);
Matrix4D translRotMatr(const Vec3D& t, double a, double b, double c);
// Inverse of a rigid transformation (exact only for a rotation block).
Matrix4D invTransf(const Matrix4D& m);
