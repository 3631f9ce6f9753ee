/*
 * Computes window weights from a shape formula, then scales them to mean 1; the other norms
 * rescale the stored weights in place. m_nSize, not the vector's length, says how many weights are
 * valid.
 */
#include "FilterWindow.h"

#include "NumTools.h"

#include <QCoreApplication>

#include <cmath>

void CFilterWindow::init(int n, int nType, double dParam)
{
    m_nSize = n;
    if (n <= 0) {
        // The vector keeps its old values here; size 0 alone marks the window as empty.
        m_nSize = 0;
        return;
    }
    m_vValues.resize(size_t(n));
    // For even n the centre falls between two samples, for example 1.5 for n = 4.
    const double dCentre = (n - 1) * 0.5;
    for (int i = 0; i < n; ++i) {
        double d;
        switch (nType) {
        case RECTANGLE:
            d = 1.0;
            break;
        case GAUSS: {
            // Maps i to -dParam..dParam; a single weight sits at 0, which avoids dividing by n - 1
            // = 0.
            const double x = n > 1 ? (2.0 * i / (n - 1) - 1.0) * dParam : 0.0;
            d = normalDistrib(0.0, 1.0, x);
            break;
        }
        case LINEAR:
            d = linPeak(0.0, dParam, dParam, i - dCentre);
            break;
        case EXPONENTIAL:
            // With dParam 2 and n = 3 this gives 0.5, 1, 0.5, which the final scaling turns into
            // 0.75, 1.5, 0.75. A dParam below 1 makes the weights grow outwards.
            d = std::pow(dParam, -std::fabs(i - dCentre));
            break;
        default:
            m_nSize = 0;
            return;
        }
        m_vValues[size_t(i)] = d;
    }
    const double dMean = getMean();
    if (dMean != 0.0)
        scale(1.0 / dMean);
}

void CFilterWindow::getValues(std::vector<double>& vOut) const
{
    if (m_nSize == 0)
        return;
    vOut.assign(m_vValues.begin(), m_vValues.begin() + m_nSize);
}

double CFilterWindow::getMean() const
{
    if (m_nSize == 0)
        return 0.0;
    double dSum = 0.0;
    for (int i = 0; i < m_nSize; ++i)
        dSum += m_vValues[size_t(i)];
    return dSum / m_nSize;
}

void CFilterWindow::normSum1()
{
    // Mean times size is the plain sum.
    const double dSum = getMean() * m_nSize;
    if (dSum != 0.0)
        scale(1.0 / dSum);
}

void CFilterWindow::normMax1()
{
    // Starting at 0 means a window without positive weights is left unscaled.
    double dMax = 0.0;
    for (int i = 0; i < m_nSize; ++i)
        dMax = std::max(dMax, m_vValues[size_t(i)]);
    if (dMax != 0.0)
        scale(1.0 / dMax);
}

void CFilterWindow::scale(double dFactor)
{
    for (int i = 0; i < m_nSize; ++i)
        m_vValues[size_t(i)] *= dFactor;
}

QString CFilterWindow::getTypeName(int nType)
{
    switch (nType) {
    case RECTANGLE:
        return QCoreApplication::translate("CFilterWindow", "Rechteck");
    case GAUSS:
        return QCoreApplication::translate("CFilterWindow", "Gauß");
    case LINEAR:
        return QCoreApplication::translate("CFilterWindow", "Linear");
    case EXPONENTIAL:
        return QCoreApplication::translate("CFilterWindow", "Exponentiell");
    default:
        return QString();
    }
}
