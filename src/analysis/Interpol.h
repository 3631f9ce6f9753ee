#pragma once
// Interpolators: init with the points, then getValue(x). Outside the points
// the end segment's function is continued. A new interpolator holds the
// single value 0. Broken preconditions of init are fatal.
//   CInterLin, CInterSpline: values at x = 0, 1, 2, ... (linear, natural cubic spline)
//   CInterLinExt, CInterSplineExt: strictly increasing arbitrary x
//   CInterpolExt: one of the two Ext forms chosen by a mode (0 linear, else spline)
//   CInterPoly: Newton polynomial through arbitrary points
// Thread safety: getValue of the Ext classes caches the last segment and so
// writes the object; use each such object on one thread at a time.

#include <vector>

class CInterLin
{
public:
    void init(const std::vector<double>& vY);
    double getValue(double x) const;

private:
    int m_nN = 0; // segments
    std::vector<double> m_vY{0.0};
};

class CInterSpline
{
public:
    void init(const std::vector<double>& vY);
    double getValue(double x) const;

private:
    int m_nN = 0;
    std::vector<double> m_vY{0.0};
    std::vector<double> m_vC{0.0}; // control values, n + 1
};

class CInterLinExt
{
public:
    void init(const std::vector<double>& vX, const std::vector<double>& vY);
    double getValue(double x);

private:
    int m_nN = 0;
    std::vector<double> m_vX{0.0};
    std::vector<double> m_vH; // segment widths
    std::vector<double> m_vY{0.0};
    int m_nSeg = -1; // cached segment
};

class CInterSplineExt
{
public:
    void init(const std::vector<double>& vX, const std::vector<double>& vY);
    double getValue(double x);

private:
    int m_nN = 0;
    std::vector<double> m_vX{0.0};
    std::vector<double> m_vH;
    std::vector<double> m_vY{0.0};
    std::vector<double> m_vM{0.0}; // second derivatives, n + 1
    int m_nSeg = -1;
};

class CInterpolExt
{
public:
    explicit CInterpolExt(int nMode = 1)
        : m_nMode(nMode)
    {}
    void init(const std::vector<double>& vX, const std::vector<double>& vY);
    double getValue(double x);
    int getMode() const { return m_nMode; }

private:
    int m_nMode;
    CInterLinExt m_lin;
    CInterSplineExt m_spline;
};

class CInterPoly
{
public:
    void init(const std::vector<double>& vX, const std::vector<double>& vY);
    double getValue(double x) const;
    const std::vector<double>& getCoeffs() const { return m_vA; } // Newton coefficients

private:
    int m_nDegree = 0;
    std::vector<double> m_vX{0.0};
    std::vector<double> m_vA{0.0};
};
