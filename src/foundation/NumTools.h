#pragma once
// Stateless number helpers: rounding, conversions, number text, random
// numbers, integer and modular arithmetic, shape functions, index ranges,
// statistics, 2-D points and nested vectors. Callable from every thread.
// Broken preconditions end the program through ERR.

#include <QPointF>
#include <QString>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

// ---- Rounding, tests and conversions ----
// Halves away from zero: 2.5 -> 3, -2.5 -> -3. A value beyond the result's
// range gives the nearest end of it (INT_MAX, INT_MIN), NaN gives 0.
int RND(double x);
int RND(float x);
int64_t RND64(double x);
int RNDX(const std::complex<double>& c);         // RND of the real part
int RNDY(const std::complex<double>& c);         // RND of the imaginary part
bool isNull(double x);                           // |x| < 100 * DBL_EPSILON
bool testDelta(double a, double b, double dTol); // |a - b| <= dTol
bool isInt(double x);                            // x equals its conversion to int
double RAD(double dDeg);
double DEG(double dRad);
double rToDB(double r);                  // power ratio to dB: 10 log10 r
double rToDB0(double r, double dMinDB);  // floored at dMinDB
double dBToR(double dB);                 // 10^(dB / 10)
double dBToR0(double dB, double dMinDB); // 0 at or below dMinDB
double logBase(double dBase, double x);
double interpValue(double a, double b, double f); // (1 - f) a + f b

// ---- Numbers and text (independent of the user's locale: '.' always) ----
// The whole text must be a number (leading blanks allowed); else false, 0.
bool strZuD(const QString& sText, double& dOut);
bool strZuI(const QString& sText, int& nOut);
QString iZuStr(int n);
// nDecimals after the point; bTrimZeros drops trailing zeros, then the point.
QString dZuStr(double x, int nDecimals, bool bTrimZeros);
double roundD(double x, int nDecimals);
// nDigits significant digits, never an exponent: 0.012345, 3 -> "0.0123".
QString formatValExpPrec(double x, int nDigits);

// ---- Random numbers (per thread; the main thread's seeded at start-up) ----
int zufZahl(int n);                  // 0 .. n - 1 for n > 0
double zufDZahl();                   // uniform in [0, 1)
double zufDZahl(double a, double b); // uniform in [a, b)

// ---- Integers ----
int powInt(int a, int n);          // 1 for n <= 0
int logInt(int nBase, int n);      // smallest k with base^k >= n; 0 for n <= 1
bool testIntPot(int nBase, int n); // n == base^k for some k >= 0
int ggT(int a, int b);             // greatest common divisor for a, b >= 0
int binQuersumme(int n);           // number of 1 bits
unsigned int calcHashValueMod(const std::vector<unsigned char>& bytes, unsigned int m);

// ---- Modular arithmetic (m, period > 0) ----
int modPos(int a, int m);   // [0, m)
int modLeft(int a, int m);  // largest multiple of m <= a
int modRight(int a, int m); // smallest multiple of m >= a
int modDiv(int a, int m);   // a / m rounded toward minus infinity
int limitModValue(int v, int lo, int hi, int nPeriod);
double fmodPos(double x, double m);  // [0, m)
double fmodLeft(double x, double m); // floor(x / m) m
double normPhase(double x);          // (-pi, pi]
double limitFmodValue(double x, double lo, double hi, double dPeriod);

// ---- Shape functions ----
double normalDistrib(double dMu, double dSigma, double x);
double linPeak(double dCentre, double dWidthLeft, double dWidthRight, double x);
double linPeakArea(const double p[4], double x);     // trapezoid p0 <= p1 <= p2 <= p3
double fuzzyPiFunction(const double p[4], double x); // with quadratic flanks

// ---- Index ranges [a, b] and fractions ----
double getAreaF(int a, int b, int i);
double getAreaFD(double a, double b, double x);
int getAreaInd(int a, int b, double f);
int transfAreaInd(int a, int b, int c, int d, int i);
void partitionAreas(int a, int b, int n, std::vector<int>& starts, std::vector<int>& ends);
void getIntersect(int a0, int a1, int b0, int b1, int& lo, int& hi); // empty: 1, 0
void getIntersectAreas(const std::vector<int>& starts, const std::vector<int>& ends, std::vector<int>& outStarts,
                       std::vector<int>& outEnds, std::vector<std::vector<int>>& cover);

// ---- Statistics (false: the outputs are not to be used) ----
double getMin(const std::vector<double>& v, int* pIndex = nullptr);
double getMax(const std::vector<double>& v, int* pIndex = nullptr);
int getMin(const std::vector<int>& v, int* pIndex = nullptr);
int getMax(const std::vector<int>& v, int* pIndex = nullptr);
double getMinX(std::vector<double>& v, int k); // (k+1)-th smallest; changes v
bool getMean(const std::vector<double>& v, double& dMean);
bool getMean(const std::vector<std::vector<double>>& v, double& dMean);
bool getMeanAndStdDev(const std::vector<double>& v, double& dMean, double& dSD);
bool getMeanAndStdDev(const std::vector<std::vector<double>>& v, double& dMean, double& dSD);
bool getWMean(const std::vector<double>& x, const std::vector<double>& w, double& dMean);
bool getWMeanAndStdDev(const std::vector<double>& x, const std::vector<double>& w, double& dMean, double& dSD);
bool getMeansAndCov(const std::vector<double>& x, const std::vector<double>& y, double& dMeanX, double& dMeanY,
                    double& dCov);
double getScalProd(const std::vector<double>& a, const std::vector<double>& b);
double abs(const std::vector<double>& v); // Euclidean length
double abs(const std::vector<std::vector<double>>& v);
void scaleVec(std::vector<double>& v, double f);
void scaleVec(std::vector<std::vector<double>>& v, double f);
void addVec(std::vector<double>& v, double a);
void addVec(std::vector<std::vector<double>>& v, double a);
void normalizeVec(std::vector<double>& v);
bool normalizeStatVec(std::vector<double>& v); // mean 0, length 1
bool normalizeStatVec(std::vector<std::vector<double>>& v);

// ---- Two-dimensional points ----
double abs(const QPointF& p);
QPointF norm(const QPointF& p);   // unit vector
QPointF orthog(const QPointF& p); // (-y, x)

// ---- Nested vectors: resize level by level, keeping existing elements ----
template <class T>
void setDim2(std::vector<std::vector<T>>& v, int nRows, int nCols, const T& value)
{
    v.resize(static_cast<size_t>(nRows));
    for (std::vector<T>& row : v)
        row.resize(static_cast<size_t>(nCols), value);
}

template <class T>
void setDim3(std::vector<std::vector<std::vector<T>>>& v, int n1, int n2, int n3, const T& value)
{
    v.resize(static_cast<size_t>(n1));
    for (auto& sub : v)
        setDim2(sub, n2, n3, value);
}

template <class T>
void setDim4(std::vector<std::vector<std::vector<std::vector<T>>>>& v, int n1, int n2, int n3, int n4, const T& value)
{
    v.resize(static_cast<size_t>(n1));
    for (auto& sub : v)
        setDim3(sub, n2, n3, n4, value);
}
