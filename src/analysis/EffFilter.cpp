#include "EffFilter.h"

#include "Err.h"

#include <algorithm>
#include <cmath>

void CEffFilter::init(int n, int w, double b, bool bWithoutCentre)
{
    if (n <= 1)
        ERR("CEffFilter::init - Vector size must be >= 2");
    if (w < 1)
        ERR("CEffFilter::init - Filter size must be >= 1");
    if (b <= 0.0)
        ERR("CEffFilter::init - Filter exp must be > 0.0");
    m_nSize = n;
    m_nFilterSize = w;
    m_dExp = b;
    m_bWithoutCentre = bWithoutCentre;

    m_weights.init(2 * w + 1, CFilterWindow::EXPONENTIAL, b);
    m_weights.scale(1.0 / m_weights[w - 1]); // distance 1 has weight 1
    m_dCentreWeight = m_weights[w];
    m_dEdgeWeight = m_weights[0];

    std::vector<double> vOnes(size_t(n), 1.0);
    m_vWeightSums.assign(size_t(n), 0.0);
    runSums(vOnes.data(), m_vWeightSums.data(), nullptr);
    m_bInit = true;
}

void CEffFilter::filter(const std::vector<double>& x, std::vector<double>& y) const
{
    if (!m_bInit)
        ERR("CEffFilter::filter - Not init");
    runSums(x.data(), y.data(), m_vWeightSums.data());
}

// A holds the weighted inputs at and left of p, B those right of p. Moving
// one step right, dividing A by b moves its weights one step further away
// and multiplying B by b brings its weights one step nearer; the input that
// leaves or enters the reach of w has the edge weight. Without pDiv the raw
// sums are written (the weight sums of init).
void CEffFilter::runSums(const double* x, double* y, const double* pDiv) const
{
    const int n = m_nSize, w = m_nFilterSize;
    const double b = m_dExp, c = m_dCentreWeight, e = m_dEdgeWeight;
    double B = 0.0;
    const int nRight = std::min(w, n - 1);
    for (int d = 1; d <= nRight; ++d)
        B += std::pow(b, 1 - d) * x[d];
    double A = m_bWithoutCentre ? 0.0 : c * x[0];
    y[0] = pDiv ? (A + B) / pDiv[0] : A + B;
    for (int p = 0; p + 1 < n; ++p) {
        if (p >= w)
            A -= e * x[p - w];
        A /= b;
        A += m_bWithoutCentre ? x[p] : c * x[p + 1];
        B = (B - x[p + 1]) * b;
        if (p + 1 + w < n)
            B += e * x[p + 1 + w];
        y[p + 1] = pDiv ? (A + B) / pDiv[p + 1] : A + B;
    }
}
