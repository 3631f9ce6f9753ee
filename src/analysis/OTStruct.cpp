/*
 * Does arithmetic on sets of 16 harmonic amplitudes, smooths them and rates their shape. The
 * binary operators copy the left operand and apply the compound form, so the element loops exist
 * once. The shape measures build on getSum, abs, normSum and norm; the last two replace a
 * near-silent set by the pure fundamental, so nothing is divided by a tiny number.
 */
#include "OTStruct.h"

#include "Archive.h"
#include "FilterWindow.h"
#include "UserBox.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

COTStruct::COTStruct()
{
    clear();
    m_dOt[0] = 1.0;
}

void COTStruct::clear()
{
    setAllOt(0.0);
}

void COTStruct::setAllOt(double x)
{
    for (double& v : m_dOt)
        v = x;
}

void COTStruct::setNat()
{
    for (int k = 0; k < OT_COUNT; ++k)
        m_dOt[k] = 1.0 / (k + 1);
}

void COTStruct::mult(double f)
{
    for (double& v : m_dOt)
        v *= f;
}

void COTStruct::calcSmoothed(int nSize, int nType, double dParam, bool bWithoutCentre, double* pOut) const
{
    CFilterWindow win;
    win.init(2 * nSize + 1, nType, dParam);
    for (int k = 0; k < OT_COUNT; ++k) {
        double c = 0.0, d = 0.0;
        for (int i = 0; i <= 2 * nSize; ++i) {
            // Weight i belongs to harmonic index k - nSize + i, so the middle weight falls on k
            // itself. Indices outside the set are left out of both sums.
            const int j = k - nSize + i;
            if (j < 0 || j >= OT_COUNT || (bWithoutCentre && i == nSize))
                continue;
            c += win[i];
            d += win[i] * m_dOt[j];
        }
        // Dividing by the weights really used keeps the edges from sinking: with nSize 1 and equal
        // weights, index 0 becomes the mean of two values. If no weight was used, as with nSize 0
        // and no centre, the result is 0.
        pOut[k] = c > 0.0 ? d / c : d;
    }
}

void COTStruct::smooth(int nSize, int nType, double dParam, bool bWithoutCentre)
{
    // A separate buffer is needed because each result reads neighbours that must still hold their
    // old values.
    double out[OT_COUNT];
    calcSmoothed(nSize, nType, dParam, bWithoutCentre, out);
    std::copy(out, out + OT_COUNT, m_dOt);
}

void COTStruct::smoothMin(int nSize, int nType, double dParam, bool bWithoutCentre)
{
    double out[OT_COUNT];
    calcSmoothed(nSize, nType, dParam, bWithoutCentre, out);
    for (int k = 0; k < OT_COUNT; ++k)
        m_dOt[k] = std::min(m_dOt[k], out[k]);
}

void COTStruct::serialize(CArchive& ar)
{
    // The values are stored without a count, so a different OT_COUNT would shift everything that
    // follows in the archive.
    for (double& v : m_dOt)
        serDouble(ar, v);
}

COTStruct operator*(double f, const COTStruct& a)
{
    COTStruct r = a;
    r.mult(f);
    return r;
}

COTStruct& operator/=(COTStruct& a, double f)
{
    for (double& v : a.m_dOt)
        v /= f;
    return a;
}

COTStruct operator/(const COTStruct& a, double f)
{
    COTStruct r = a;
    return r /= f;
}

COTStruct& operator+=(COTStruct& a, const COTStruct& b)
{
    for (int k = 0; k < OT_COUNT; ++k)
        a.m_dOt[k] += b.m_dOt[k];
    return a;
}

COTStruct operator+(const COTStruct& a, const COTStruct& b)
{
    COTStruct r = a;
    return r += b;
}

COTStruct& operator-=(COTStruct& a, const COTStruct& b)
{
    for (int k = 0; k < OT_COUNT; ++k)
        a.m_dOt[k] -= b.m_dOt[k];
    return a;
}

COTStruct operator-(const COTStruct& a, const COTStruct& b)
{
    COTStruct r = a;
    return r -= b;
}

double operator*(const COTStruct& a, const COTStruct& b)
{
    double s = 0.0;
    for (int k = 0; k < OT_COUNT; ++k)
        s += a.m_dOt[k] * b.m_dOt[k];
    return s;
}

double getSum(const COTStruct& a)
{
    double s = 0.0;
    for (double v : a.m_dOt)
        s += v;
    return s;
}

double getMax(const COTStruct& a)
{
    double m = 0.0;
    for (double v : a.m_dOt)
        m = std::max(m, v);
    return m;
}

double getMin(const COTStruct& a)
{
    return *std::min_element(a.m_dOt, a.m_dOt + OT_COUNT);
}

double getMean(const COTStruct& a)
{
    // The factor is 1 / 16 and has to change together with OT_COUNT.
    return getSum(a) * 0.0625;
}

double abs(const COTStruct& a)
{
    return std::sqrt(a * a);
}

COTStruct normSum(const COTStruct& a)
{
    const double s = getSum(a);
    // The test also catches negative sums, which would flip the signs of the result.
    return s > 0.0001 ? a / s : COTStruct();
}

COTStruct norm(const COTStruct& a)
{
    const double l = abs(a);
    return l > 0.0001 ? a / l : COTStruct();
}

static double sumOverK(const COTStruct& a)
{
    double s = 0.0;
    for (int k = 0; k < OT_COUNT; ++k)
        s += a.m_dOt[k] / (k + 1);
    return s;
}

double getTonePlausibility(const COTStruct& a, int nType)
{
    switch (nType) {
    case 0:
        return getSum(a);
    case 1:
        return abs(a);
    case 2:
        // The small factors let a tone with a missing fundamental still score, at a tenth of
        // harmonic 2 or 3.
        return getSum(a) * std::max({a[0], 0.1 * a[1], 0.1 * a[2]});
    case 3:
        return sumOverK(a);
    case 4:
        return getHomogeneity(a) * sumOverK(a);
    default:
        return 0.0;
    }
}

double getHomogeneity(const COTStruct& a)
{
    const COTStruct n = normSum(a);
    // For amplitudes that are not negative, the sum of squared shares runs from 1/16 (all equal)
    // to 1 (one harmonic only), so the result runs from 1 down to 0.0625. A near-silent set counts
    // as one harmonic.
    return 1.0625 - n * n;
}

double getNeighborhood(const COTStruct& a)
{
    const COTStruct n = norm(a);
    double d = 0.0;
    // Adds up the jumps between neighbouring harmonics: 16 equal values give 0 and the result 1, a
    // lone fundamental gives one jump of 1 and the result 0.5.
    for (int k = 1; k < OT_COUNT; ++k)
        d += std::fabs(n[k] - n[k - 1]);
    return 1.0 / (1.0 + d);
}

void debugOut(const COTStruct& a)
{
    QStringList parts;
    for (double v : a.m_dOt)
        parts << QString::asprintf("%.3f", v);
    showUserBox(EUserBox::Information, nullptr, QStringLiteral("COTStruct"), "(" + parts.join(", ") + ")");
}
