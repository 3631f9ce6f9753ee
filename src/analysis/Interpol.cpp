/*
 * Evaluates piecewise linear, cubic spline and Newton polynomial curves through given points. Each
 * init checks and copies the points and precomputes what depends on them alone; getValue then
 * picks a segment and evaluates it, while the polynomial uses all points at once. Both splines
 * solve a tridiagonal system in init and share one cubic formula, though one stores control values
 * and the other second derivatives. The Ext forms remember the last segment, which speeds up runs
 * of nearby x.
 */
#include "Interpol.h"

#include "Err.h"

#include <cmath>

namespace {

// Segment of x for equally spaced points: truncated, limited to 0..n-1.
int equalSegment(double x, int n)
{
    // Truncation takes -0.5 to 0, and the limits keep k + 1 a valid node. Outside the points the
    // caller's x - k leaves 0..1, which continues the end segment. Needs n >= 1.
    int k = int(x);
    if (k < 0)
        k = 0;
    if (k > n - 1)
        k = n - 1;
    return k;
}

// Segment of x for increasing points, reusing the cached one when it fits.
int findSegment(const std::vector<double>& vX, int n, double x, int& nCache)
{
    // The cache holds -1 or a segment of the current points, so init has to reset it whenever the
    // points change.
    if (nCache >= 0 && vX[nCache] <= x && x <= vX[nCache + 1])
        return nCache;
    int k;
    if (x <= vX[0]) {
        k = 0;
    } else if (x >= vX[n]) {
        k = n - 1;
    } else {
        int lo = 0, hi = n;
        // Bisection keeps vX[lo] < x <= vX[hi] until the two are neighbours. For points 0, 1, 4, 9
        // and x = 5, lo goes 0, 1, 2 and segment 2 results.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (x <= vX[mid])
                hi = mid;
            else
                lo = mid;
        }
        k = lo;
    }
    nCache = k;
    return k;
}

// Cubic Bezier form with control points y0, (2P + Q)/3, (P + 2Q)/3, y1.
double cubic(double y0, double y1, double P, double Q, double t)
{
    // The factor 3 of the Bezier weights cancels the thirds in the control points, hence no
    // division here.
    const double s = 1.0 - t;
    return std::pow(s, 3) * y0 + s * s * t * (2 * P + Q) + s * t * t * (P + 2 * Q) + std::pow(t, 3) * y1;
}

void checkIncreasing(const std::vector<double>& vX, const std::vector<double>& vY, const char* pSizeMsg,
                     const char* pXMsg)
{
    if (vX.empty() || vX.size() != vY.size())
        ERR(pSizeMsg);
    // Written as a negated comparison so that NaN is rejected too. Equal neighbours would give a
    // segment of width 0, by which getValue divides.
    for (size_t i = 1; i < vX.size(); ++i)
        if (!(vX[i] > vX[i - 1]))
            ERR(pXMsg);
}

} // namespace

// ---- CInterLin ----

void CInterLin::init(const std::vector<double>& vY)
{
    if (vY.empty())
        ERR("CInterLin::init - Invalid size");
    m_nN = int(vY.size()) - 1;
    m_vY = vY;
}

double CInterLin::getValue(double x) const
{
    // A single point has no segment, so the curve is constant and index k + 1 must not be touched.
    if (m_nN == 0)
        return m_vY[0];
    const int k = equalSegment(x, m_nN);
    const double t = x - k;
    return t * m_vY[k + 1] + (1.0 - t) * m_vY[k];
}

// ---- CInterSpline ----

// Natural spline through equally spaced values: the inner control values
// solve c[i-1] + 4 c[i] + c[i+1] = 6 y[i] with c[0] = y[0], c[n] = y[n].
void CInterSpline::init(const std::vector<double>& vY)
{
    if (vY.empty())
        ERR("CInterSpline::init - Invalid size");
    const int n = int(vY.size()) - 1;
    m_nN = n;
    m_vY = vY;
    m_vC.assign(size_t(n) + 1, 0.0);
    // With one value both lines set the same element; with two, the control values equal the end
    // values and the cubic becomes a straight line.
    m_vC[0] = vY[0];
    m_vC[n] = vY[n];
    if (n < 2)
        return;
    std::vector<double> d(size_t(n), 0.0), r(size_t(n), 0.0);
    for (int i = 1; i <= n - 1; ++i)
        r[i] = 6.0 * vY[i];
    // Forward elimination of the tridiagonal system, with the known c[0] moved to the right side.
    // The pivots d stay above 3, so the divisions cannot hit zero.
    d[1] = 4.0;
    r[1] -= m_vC[0];
    for (int i = 2; i <= n - 1; ++i) {
        d[i] = 4.0 - 1.0 / d[i - 1];
        r[i] -= r[i - 1] / d[i - 1];
    }
    // Back substitution from the last inner node. For y = 0, 1, 0 the only unknown is c[1] = 6 / 4
    // = 1.5, and getValue(0.5) gives 0.6875.
    m_vC[n - 1] = (r[n - 1] - m_vC[n]) / d[n - 1];
    for (int i = n - 2; i >= 1; --i)
        m_vC[i] = (r[i] - m_vC[i + 1]) / d[i];
}

double CInterSpline::getValue(double x) const
{
    if (m_nN == 0)
        return m_vY[0];
    const int k = equalSegment(x, m_nN);
    return cubic(m_vY[k], m_vY[k + 1], m_vC[k], m_vC[k + 1], x - k);
}

// ---- CInterLinExt ----

void CInterLinExt::init(const std::vector<double>& vX, const std::vector<double>& vY)
{
    checkIncreasing(vX, vY, "CInterLinExt::init - Invalid sizes", "CInterLinExt::init - Invalid x values");
    m_nN = int(vX.size()) - 1;
    m_vX = vX;
    m_vY = vY;
    m_vH.resize(size_t(m_nN));
    for (int i = 0; i < m_nN; ++i)
        m_vH[i] = vX[i + 1] - vX[i];
    // A segment cached for earlier points could lie beyond the end of the new ones.
    m_nSeg = -1;
}

double CInterLinExt::getValue(double x)
{
    if (m_nN == 0)
        return m_vY[0];
    const int k = findSegment(m_vX, m_nN, x, m_nSeg);
    const double t = (x - m_vX[k]) / m_vH[k];
    return t * m_vY[k + 1] + (1.0 - t) * m_vY[k];
}

// ---- CInterSplineExt ----

void CInterSplineExt::init(const std::vector<double>& vX, const std::vector<double>& vY)
{
    checkIncreasing(vX, vY, "CInterSplineExt::init - Invalid sizes", "CInterSplineExt::init - Invalid x values");
    const int n = int(vX.size()) - 1;
    m_nN = n;
    m_vX = vX;
    m_vY = vY;
    m_vH.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_vH[i] = vX[i + 1] - vX[i];
    // The two end entries stay 0, which is the natural end condition; only the inner ones are
    // solved for.
    m_vM.assign(size_t(n) + 1, 0.0);
    m_nSeg = -1;
    if (n < 2)
        return;
    const std::vector<double>& h = m_vH;
    std::vector<double> d(size_t(n), 0.0), r(size_t(n), 0.0);
    // Six times the change of slope at node i; it is 0 for points on a line, so the spline then
    // stays straight.
    for (int i = 1; i <= n - 1; ++i)
        r[i] = 6.0 * ((vY[i + 1] - vY[i]) / h[i] - (vY[i] - vY[i - 1]) / h[i - 1]);
    d[1] = 2.0 * (h[0] + h[1]);
    for (int i = 2; i <= n - 1; ++i) {
        d[i] = 2.0 * (h[i - 1] + h[i]) - h[i - 1] * h[i - 1] / d[i - 1];
        r[i] -= (h[i - 1] / d[i - 1]) * r[i - 1];
    }
    m_vM[n - 1] = (r[n - 1] - m_vM[n] * h[n - 1]) / d[n - 1];
    for (int i = n - 2; i >= 1; --i)
        m_vM[i] = (r[i] - m_vM[i + 1] * h[i]) / d[i];
}

double CInterSplineExt::getValue(double x)
{
    if (m_nN == 0)
        return m_vY[0];
    const int k = findSegment(m_vX, m_nN, x, m_nSeg);
    const double h = m_vH[k];
    const double t = (x - m_vX[k]) / h;
    // Turns the second derivatives into the control values cubic expects, so that neighbouring
    // segments agree in slope and curvature at their common node.
    const double P = m_vY[k] - m_vM[k] * h * h / 6.0;
    const double Q = m_vY[k + 1] - m_vM[k + 1] * h * h / 6.0;
    return cubic(m_vY[k], m_vY[k + 1], P, Q, t);
}

// ---- CInterpolExt ----

void CInterpolExt::init(const std::vector<double>& vX, const std::vector<double>& vY)
{
    if (m_nMode == 0)
        m_lin.init(vX, vY);
    else
        m_spline.init(vX, vY);
}

double CInterpolExt::getValue(double x)
{
    return m_nMode == 0 ? m_lin.getValue(x) : m_spline.getValue(x);
}

// ---- CInterPoly ----

// Divided differences: level i holds (level[i-1][j+1] - level[i-1][j]) /
// (x[j+i] - x[j]); the coefficients are the first entries of the levels.
void CInterPoly::init(const std::vector<double>& vX, const std::vector<double>& vY)
{
    if (vX.empty() || vX.size() != vY.size())
        ERR("CInterPoly::init - Invalid sizes");
    const int nDeg = int(vX.size()) - 1;
    std::vector<double> vLevel = vY;
    std::vector<double> vA(size_t(nDeg) + 1);
    vA[0] = vY[0];
    for (int i = 1; i <= nDeg; ++i) {
        for (int j = 0; j <= nDeg - i; ++j) {
            const double dDx = vX[j + i] - vX[j];
            if (!(dDx > 0.0))
                ERR("CInterPoly::init - Invalid x values");
            // Overwriting from the left is fine because entry j + 1 still holds the previous
            // level. For x = 0, 1, 2 and y = 0, 1, 4 the levels start with 0, 1 and 1.
            vLevel[j] = (vLevel[j + 1] - vLevel[j]) / dDx;
        }
        vA[i] = vLevel[0];
    }
    m_nDegree = nDeg;
    m_vX = vX;
    m_vA = vA;
}

double CInterPoly::getValue(double x) const
{
    // Nested evaluation from the highest coefficient down. With the coefficients 0, 1, 1 above and
    // x = 3, v runs 1, 3, 9.
    double v = m_vA[m_nDegree];
    for (int i = m_nDegree - 1; i >= 0; --i)
        v = (x - m_vX[i]) * v + m_vA[i];
    return v;
}
