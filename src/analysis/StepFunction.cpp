/*
 * Keeps sorted boundaries beside one value per step, one fewer than the boundaries, and edits a
 * sub-range by first splitting steps at its ends and then changing the values between them.
 */
#include "StepFunction.h"

#include "Err.h"

#include <algorithm>

void CStepFunction::reset(double dX0, double dX1, double dY)
{
    if (dX1 <= dX0)
        ERR("CStepFunction::reset - Invalid x range");
    m_vX = {dX0, dX1};
    m_vY = {dY};
}

int CStepFunction::insertX(double x, double y)
{
    const auto it = std::lower_bound(m_vX.begin(), m_vX.end(), x);
    const size_t i = size_t(it - m_vX.begin());
    if (it != m_vX.end() && *it == x)
        return int(i);
    const size_t nOldSize = m_vX.size();
    m_vX.insert(it, x);
    if (i == 0)
        m_vY.insert(m_vY.begin(), y); // before the range
    else if (i == nOldSize)
        m_vY.push_back(y); // after the range
    else
        m_vY.insert(m_vY.begin() + long(i), m_vY[i - 1]); // the step holding x splits
    return int(i);
}

template <class F>
void CStepFunction::joinStep(double a, double b, F combine)
{
    // Clamping keeps insertX from adding end steps, so the 0.0 passed below never becomes a value.
    a = std::max(a, m_vX.front());
    b = std::min(b, m_vX.back());
    if (!(a < b))
        return;
    // b lies right of a, so inserting it leaves ia valid.
    const int ia = insertX(a, 0.0);
    const int ib = insertX(b, 0.0);
    for (int i = ia; i < ib; ++i)
        m_vY[size_t(i)] = combine(m_vY[size_t(i)]);
}

void CStepFunction::joinStepMax(double a, double b, double y)
{
    joinStep(a, b, [y](double v) { return std::max(v, y); });
}

void CStepFunction::joinStepMin(double a, double b, double y)
{
    joinStep(a, b, [y](double v) { return std::min(v, y); });
}

void CStepFunction::clean()
{
    for (size_t i = 0; i + 1 < m_vY.size();) {
        if (m_vY[i] == m_vY[i + 1]) {
            // Staying at i lets a run such as 2, 2, 2 collapse into one step.
            m_vX.erase(m_vX.begin() + long(i) + 1);
            m_vY.erase(m_vY.begin() + long(i) + 1);
        } else {
            ++i;
        }
    }
}
