#pragma once
// Normalised two-sided exponential smoother over vectors of a fixed length:
// each output is the weighted mean of the inputs within w positions, the
// weight falling by the factor b per step, renormalised where the vector
// ends. Running sums make it O(n) whatever w; nothing is allocated per call.

#include "FilterWindow.h"

#include <vector>

class CEffFilter
{
public:
    CEffFilter() = default;

    // n >= 2 vector length, w >= 1 half-width, b > 0 factor per step; with
    // bWithoutCentre the input at the position itself gets weight 0.
    // Broken preconditions are fatal.
    void init(int n, int w, double b, bool bWithoutCentre);
    bool isInit() const { return m_bInit; }

    // Reads x[0..n-1], writes y[0..n-1]; y must hold n values and must not be x.
    void filter(const std::vector<double>& x, std::vector<double>& y) const;

private:
    bool m_bInit = false;
    int m_nSize = 0;       // n
    int m_nFilterSize = 0; // w
    double m_dExp = 1.0;   // b
    bool m_bWithoutCentre = false;
    CFilterWindow m_weights; // 2w + 1 weights: b at the centre, b^(1-d) at distance d
    double m_dCentreWeight = 1.0;
    double m_dEdgeWeight = 1.0;        // b^(1-w), the weight entering and leaving the sums
    std::vector<double> m_vWeightSums; // per position the sum of the weights in reach

    void runSums(const double* x, double* y, const double* pDiv) const;
};
