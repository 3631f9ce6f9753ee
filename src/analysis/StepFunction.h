#pragma once
// A piecewise-constant function over a finite x range: step i covers
// x[i] <= t < x[i + 1] and has the value y[i]; the boundaries increase
// strictly. Steps can be raised or lowered on sub-ranges.

#include <cstddef>
#include <vector>

class CStepFunction
{
public:
    CStepFunction() = default; // one step 0..1 of value 0

    void reset(double dX0, double dX1, double dY); // dX1 > dX0 (fatal otherwise)
    // Adds the boundary x and returns its index; outside the range a new
    // end step of value y is added, inside the step holding x splits.
    int insertX(double x, double y);
    void joinStepMax(double a, double b, double y); // steps within a..b at least y
    void joinStepMin(double a, double b, double y); // steps within a..b at most y
    void clean();                                   // merges neighbours of equal value

    int getN() const { return int(m_vY.size()); }
    double getX(int i) const { return m_vX[size_t(i)]; }
    double& getY(int i) { return m_vY[size_t(i)]; }
    void getAllX(std::vector<double>& v) const { v = m_vX; }
    void getAllY(std::vector<double>& v) const { v = m_vY; }

private:
    template <class F>
    void joinStep(double a, double b, F combine);

    std::vector<double> m_vX{0.0, 1.0};
    std::vector<double> m_vY{0.0};
};
