// Index ranges, statistics and 2-D points of NumTools.h.
#include "NumTools.h"

#include "Err.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <set>

// ---- Index ranges ----

double getAreaF(int a, int b, int i)
{
    if (b < a)
        ERR("getAreaF - Invalid area");
    // A single index has no width to divide by, so index a counts as its own middle, 0.5, and its
    // neighbours as -0.5 and 1.5.
    if (a == b)
        return i - a + 0.5;
    // Not limited to 0..1: with a = 10 and b = 20, index 15 gives 0.5 and index 25 gives 1.5.
    return double(i - a) / double(b - a);
}

double getAreaFD(double a, double b, double x)
{
    // Unlike getAreaF, this refuses a == b as well, since the division below would be by zero.
    if (a >= b)
        ERR("getAreaFD - Invalid area");
    return (x - a) / (b - a);
}

// The inverse of getAreaF: the index nearest to the fraction f, beyond the range when f lies
// outside 0..1.
int getAreaInd(int a, int b, double f)
{
    if (b < a)
        ERR("getAreaInd - Invalid area");
    // Undoes getAreaF's 0.5 offset for a single index: f = 1.5 gives a + RND(1.0), which is a + 1.
    if (a == b)
        return (f >= 0.0 && f <= 1.0) ? b : a + RND(f - 0.5);
    return a + RND(f * (b - a));
}

// Carries i over by its relative position: 3 in [0, 10] becomes 130 in [100, 200]. A single-index
// source range lands in the middle of the target.
int transfAreaInd(int a, int b, int c, int d, int i)
{
    return getAreaInd(c, d, getAreaF(a, b, i));
}

// Splits [a, b] into adjoining parts of nearly equal size: [0, 9] with n = 3 has starts 0, 3, 7
// and ends 2, 6, 9.
void partitionAreas(int a, int b, int n, std::vector<int>& starts, std::vector<int>& ends)
{
    // An empty range gives no parts, whatever n is, as n is checked only afterwards.
    if (b < a) {
        starts.clear();
        ends.clear();
        return;
    }
    if (n < 1)
        ERR("partitionAreas - Area count must be >= 1");
    const int d = b - a + 1;
    // No more parts than indices: the step f is then at least 1, so the rounded starts differ and
    // no part is empty.
    const int m = std::min(n, d);
    starts.resize(size_t(m));
    ends.resize(size_t(m));
    const double f = double(d) / m;
    for (int i = 0; i < m; ++i)
        starts[size_t(i)] = a + RND(i * f);
    for (int i = 0; i + 1 < m; ++i)
        ends[size_t(i)] = starts[size_t(i) + 1] - 1;
    ends[size_t(m) - 1] = b;
}

// Both ends belong to a range, so [1, 5] and [5, 9] share 5..5. An empty input range gives the
// empty result.
void getIntersect(int a0, int a1, int b0, int b1, int& lo, int& hi)
{
    if (a0 <= a1 && b0 <= b1 && a0 <= b1 && b0 <= a1) {
        lo = std::max(a0, b0);
        hi = std::min(a1, b1);
    } else {
        lo = 1;
        hi = 0;
    }
}

// Cuts the ranges at every start and end into segments and lists for each the ranges that cover
// it: [0, 5] and [3, 8] give [0, 2], [3, 5], [6, 8] with cover {0}, {0, 1}, {1}. A gap between
// ranges is a segment too, with an empty cover row.
void getIntersectAreas(const std::vector<int>& starts, const std::vector<int>& ends, std::vector<int>& outStarts,
                       std::vector<int>& outEnds, std::vector<std::vector<int>>& cover)
{
    if (starts.size() != ends.size())
        ERR("getIntersectAreas - Invalid vector sizes");
    std::set<long long> bounds; // ends + 1 may exceed int
    for (size_t j = 0; j < starts.size(); ++j) {
        if (ends[j] >= starts[j]) {
            bounds.insert(starts[j]);
            bounds.insert(static_cast<long long>(ends[j]) + 1);
        }
    }
    const std::vector<long long> b(bounds.begin(), bounds.end());
    // Neighbouring bounds enclose one segment, so there is one segment fewer than bounds.
    const size_t k = b.empty() ? 0 : b.size() - 1;
    outStarts.resize(k);
    outEnds.resize(k);
    for (size_t i = 0; i < k; ++i) {
        outStarts[i] = static_cast<int>(b[i]);
        outEnds[i] = static_cast<int>(b[i + 1] - 1);
    }
    cover.clear();
    setDim2(cover, int(k), 0, 0);
    for (size_t i = 0; i < k; ++i) {
        for (size_t j = 0; j < starts.size(); ++j) {
            // Testing the segment's first index is enough, because no range starts or ends inside
            // a segment. Empty input ranges can never match.
            if (starts[j] <= outStarts[i] && outStarts[i] <= ends[j])
                cover[i].push_back(int(j));
        }
    }
}

// ---- Statistics ----

namespace {

// Shared search of getMin and getMax. The comparison is strict, so among equal values the first
// one's index is reported; an empty vector gives index -1 and the value passed as empty.
template <class T>
T extreme(const std::vector<T>& v, int* pIndex, T empty, bool bMin)
{
    if (pIndex)
        *pIndex = v.empty() ? -1 : 0;
    if (v.empty())
        return empty;
    size_t best = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (bMin ? v[i] < v[best] : v[i] > v[best])
            best = i;
    }
    if (pIndex)
        *pIndex = int(best);
    return v[best];
}

// Sum and count over all elements of all rows.
void sumAll(const std::vector<std::vector<double>>& v, double& dSum, size_t& n)
{
    dSum = 0.0;
    n = 0;
    for (const auto& row : v) {
        for (double x : row)
            dSum += x;
        n += row.size();
    }
}

// Accepts weights that match x in number, are not negative and do not sum to zero, so that callers
// can divide by dSumW.
bool checkWeights(const std::vector<double>& x, const std::vector<double>& w, double& dSumW)
{
    if (x.empty() || x.size() != w.size())
        return false;
    dSumW = 0.0;
    for (double d : w) {
        if (d < 0)
            return false;
        dSumW += d;
    }
    return dSumW != 0.0;
}

} // namespace

double getMin(const std::vector<double>& v, int* pIndex)
{
    return extreme(v, pIndex, DBL_MAX, true);
}

// The empty result is -DBL_MAX, as DBL_MIN is the smallest positive normal number and not the
// lowest one.
double getMax(const std::vector<double>& v, int* pIndex)
{
    return extreme(v, pIndex, -DBL_MAX, false);
}

int getMin(const std::vector<int>& v, int* pIndex)
{
    return extreme(v, pIndex, INT_MAX, true);
}

int getMax(const std::vector<int>& v, int* pIndex)
{
    return extreme(v, pIndex, INT_MIN, false);
}

// Overwrites the smallest element with DBL_MAX k times, then takes the minimum: {5, 1, 3} with k =
// 1 gives 3. Equal values count separately. With k > 0, v must not be empty, as getMin then has no
// index to give.
double getMinX(std::vector<double>& v, int k)
{
    for (int i = 0; i < k; ++i) {
        int nInd = -1;
        getMin(v, &nInd);
        v[size_t(nInd)] = DBL_MAX;
    }
    return getMin(v);
}

bool getMean(const std::vector<double>& v, double& dMean)
{
    if (v.empty())
        return false;
    double dSum = 0;
    for (double x : v)
        dSum += x;
    dMean = dSum / double(v.size());
    return true;
}

// Each element weighs the same, however long its row: {{1}, {2, 3}} gives 2, not the mean of the
// row means.
bool getMean(const std::vector<std::vector<double>>& v, double& dMean)
{
    double dSum = 0;
    size_t n = 0;
    sumAll(v, dSum, n);
    if (n == 0)
        return false;
    dMean = dSum / double(n);
    return true;
}

// Divides by the number of values, not by one less: {1, 3} has mean 2 and deviation 1.
bool getMeanAndStdDev(const std::vector<double>& v, double& dMean, double& dSD)
{
    if (!getMean(v, dMean))
        return false;
    double dSq = 0;
    for (double x : v)
        dSq += (x - dMean) * (x - dMean);
    dSD = std::sqrt(dSq / double(v.size()));
    return true;
}

bool getMeanAndStdDev(const std::vector<std::vector<double>>& v, double& dMean, double& dSD)
{
    if (!getMean(v, dMean))
        return false;
    double dSq = 0;
    size_t n = 0;
    for (const auto& row : v) {
        for (double x : row)
            dSq += (x - dMean) * (x - dMean);
        n += row.size();
    }
    // n is not zero here, since getMean fails when there are no elements.
    dSD = std::sqrt(dSq / double(n));
    return true;
}

bool getWMean(const std::vector<double>& x, const std::vector<double>& w, double& dMean)
{
    double dSumW = 0;
    if (!checkWeights(x, w, dSumW))
        return false;
    double dSum = 0;
    for (size_t i = 0; i < x.size(); ++i)
        dSum += w[i] * x[i];
    dMean = dSum / dSumW;
    return true;
}

// With x = {0, 5} and w = {4, 1} the mean is 1 and the squares add up to 4 * 1 + 1 * 16 = 20, so
// dSD = sqrt(20 / 5) = 2.
bool getWMeanAndStdDev(const std::vector<double>& x, const std::vector<double>& w, double& dMean, double& dSD)
{
    if (!getWMean(x, w, dMean))
        return false;
    double dSumW = 0, dSq = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        dSumW += w[i];
        dSq += w[i] * (x[i] - dMean) * (x[i] - dMean);
    }
    dSD = std::sqrt(dSq / dSumW);
    return true;
}

// The count comes from x, so y must hold at least as many values. The covariance divides by that
// count: {1, 3} and {2, 6} give 2.
bool getMeansAndCov(const std::vector<double>& x, const std::vector<double>& y, double& dMeanX, double& dMeanY,
                    double& dCov)
{
    if (x.empty() || y.empty())
        return false;
    const size_t n = x.size();
    double dSumX = 0, dSumY = 0;
    for (size_t i = 0; i < n; ++i) {
        dSumX += x[i];
        dSumY += y[i];
    }
    dMeanX = dSumX / double(n);
    dMeanY = dSumY / double(n);
    double dSum = 0;
    for (size_t i = 0; i < n; ++i)
        dSum += (x[i] - dMeanX) * (y[i] - dMeanY);
    dCov = dSum / double(n);
    return true;
}

// Runs over a's length; b must be at least as long.
double getScalProd(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d += a[i] * b[i];
    return d;
}

double abs(const std::vector<double>& v)
{
    return std::sqrt(getScalProd(v, v));
}

// Takes all rows together as one long vector.
double abs(const std::vector<std::vector<double>>& v)
{
    double d = 0;
    for (const auto& row : v)
        d += getScalProd(row, row);
    return std::sqrt(d);
}

void scaleVec(std::vector<double>& v, double f)
{
    for (double& x : v)
        x *= f;
}

void scaleVec(std::vector<std::vector<double>>& v, double f)
{
    for (auto& row : v)
        scaleVec(row, f);
}

void addVec(std::vector<double>& v, double a)
{
    for (double& x : v)
        x += a;
}

void addVec(std::vector<std::vector<double>>& v, double a)
{
    for (auto& row : v)
        addVec(row, a);
}

// v must not have length zero, as its reciprocal is the factor.
void normalizeVec(std::vector<double>& v)
{
    scaleVec(v, 1.0 / abs(v));
}

// Borrows the matrix version by moving v into a single row, and moves it back on failure as well.
bool normalizeStatVec(std::vector<double>& v)
{
    std::vector<std::vector<double>> w{std::move(v)};
    const bool bOk = normalizeStatVec(w);
    v = std::move(w[0]);
    return bOk;
}

// The scalar product of two vectors treated this way is their correlation coefficient. Without
// elements v stays as it is.
bool normalizeStatVec(std::vector<std::vector<double>>& v)
{
    double dMean = 0;
    if (!getMean(v, dMean))
        return false;
    addVec(v, -dMean);
    const double dLen = abs(v);
    // Equal values have no spread to scale to 1: v is left as zeros and the result is false. The
    // scaling by 0 also clears deviations so small that their squares vanished.
    if (dLen == 0.0) {
        scaleVec(v, 0.0);
        return false;
    }
    scaleVec(v, 1.0 / dLen);
    return true;
}

// ---- Two-dimensional points ----

double abs(const QPointF& p)
{
    return std::sqrt(p.x() * p.x() + p.y() * p.y());
}

QPointF norm(const QPointF& p)
{
    // p must not be the zero point, which has no direction.
    return p / abs(p);
}

// A quarter turn that keeps the length: (1, 0) becomes (0, 1).
QPointF orthog(const QPointF& p)
{
    return QPointF(-p.y(), p.x());
}
