/*
 * Converts between values and pixels along a straight line and lays out the grid lines of number
 * and time axes. Both grid methods clear the caller's vectors, go through their candidate steps
 * from fine to coarse and hand the first one whose lines lie far enough apart to listLines, which
 * appends to those vectors. Entry i of each vector therefore belongs to the same line. When no
 * step fits, the vectors stay empty.
 */
#include "PixelScale.h"

#include "Err.h"
#include "NumTools.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

void CPixelScale::init(int nPix0, int nPix1, double d0, double d1)
{
    // Both differences serve as divisors later: the pixel range in pixToD, the value range in
    // dToPix and the grid methods.
    if (nPix0 >= nPix1)
        ERR("CPixelScale::init - Invalid pixel range");
    if (d0 == d1)
        ERR("CPixelScale::init - Invalid scale range");
    m_nPix0 = nPix0;
    m_nPix1 = nPix1;
    m_d0 = d0;
    m_d1 = d1;
}

double CPixelScale::pixToD(int nPix) const
{
    // The two ends are returned directly because the division and multiplication below could miss
    // m_d1 by a rounding error.
    if (nPix == m_nPix0)
        return m_d0;
    if (nPix == m_nPix1)
        return m_d1;
    return m_d0 + (m_d1 - m_d0) / (m_nPix1 - m_nPix0) * (nPix - m_nPix0);
}

int CPixelScale::dToPix(double d) const
{
    // A falling scale needs no special case, as both factors change sign: with pixels 0 to 100 for
    // values 10 to 0, 7.5 gives 100 / -10 * -2.5 = 25.
    return m_nPix0 + RND((m_nPix1 - m_nPix0) / (m_d1 - m_d0) * (d - m_d0));
}

double CPixelScale::dToPixD(double d) const
{
    return (d - m_d0) * ((m_nPix1 - m_nPix0) / (m_d1 - m_d0)) + m_nPix0;
}

void CPixelScale::listLines(double dHelp, double dMain, int nHelpPerMain, std::vector<int>& pix,
                            std::vector<int>& levels, std::vector<double>& values, std::vector<double>* pExactPix) const
{
    const bool bRising = m_d1 > m_d0;
    // The first multiple of dHelp at or after m_d0 in the direction of the scale: from 0.25 with
    // help step 0.1 that is 0.3 when rising and 0.2 when falling.
    const double dStart = (bRising ? std::ceil(m_d0 / dHelp) : std::floor(m_d0 / dHelp)) * dHelp;
    // Only a reference for counting levels, so it may lie beyond the first lines listed.
    const double dMainStart = std::ceil(m_d0 / dMain) * dMain;
    const double dF = (m_nPix1 - m_nPix0) / (m_d1 - m_d0);
    for (int i = 0;; ++i) {
        // Multiplied anew for each line, so rounding errors do not add up along the axis.
        const double dValue = bRising ? dStart + i * dHelp : dStart - i * dHelp;
        const double x = dF * (dValue - m_d0);
        const int nX = RND(x);
        const int nPix = m_nPix0 + nX;
        // The only way out of the loop; it relies on dHelp being positive, so that x grows with i.
        // The test uses the rounded pixel, so a line less than half a pixel past the end is still
        // listed.
        if (nX < 0 || nPix > m_nPix1)
            break;
        const int k = RND((dValue - dMainStart) / dHelp);
        int nLevel = 0;
        if (modPos(k, nHelpPerMain) != 0)
            nLevel = (nHelpPerMain != 10 || modPos(k, 5) == 0) ? 1 : 2;
        pix.push_back(nPix);
        levels.push_back(nLevel);
        values.push_back(dValue);
        if (pExactPix)
            pExactPix->push_back(x + m_nPix0);
    }
}

void CPixelScale::calcScaleLines(bool b1, bool b2, bool b5, int nExpMin, int nExpMax, int nMinHelpPx, int nMinMainPx,
                                 std::vector<int>& pix, std::vector<int>& levels, std::vector<double>& values,
                                 int& nDecimals, int& nMantissa, std::vector<double>* pExactPix) const
{
    if (nExpMin > nExpMax)
        ERR("CPixelScale::calcScaleLines - Invalid exp range");
    if (nMinHelpPx < 1)
        ERR("CPixelScale::calcScaleLines - Invalid min help-pixel distance");
    if (nMinMainPx < 1)
        ERR("CPixelScale::calcScaleLines - Invalid min main-pixel distance");
    pix.clear();
    levels.clear();
    values.clear();
    if (pExactPix)
        pExactPix->clear();
    nDecimals = 0;
    nMantissa = 1;
    if (!b1 && !b2 && !b5)
        return;

    // Pixels per unit, made positive so that falling scales pass the distance checks too.
    const double dPpu = (m_nPix1 - m_nPix0) / std::fabs(m_d1 - m_d0);
    auto fits = [&](double dMain, double dHelp) {
        return RND(dPpu * dMain) >= nMinMainPx && RND(dPpu * dHelp) >= nMinHelpPx;
    };
    // With 50 pixels per unit, at least 40 per main and 5 per help step, 0.5 fails at 25 pixels
    // and 1 fits with 50 and 5.
    for (int e = nExpMin; e <= nExpMax; ++e) {
        const double q = std::pow(10.0, e);
        const struct
        {
            bool bUse;
            int nMantissa;
            double dHelp;
            int nHelpPerMain;
        } steps[] = {{b1, 1, q / 10, 10}, {b2, 2, q, 2}, {b5, 5, q, 5}};
        for (const auto& s : steps) {
            const double dMain = s.nMantissa * q;
            if (s.bUse && fits(dMain, s.dHelp)) {
                nDecimals = e < 0 ? -e : 0;
                nMantissa = s.nMantissa;
                listLines(s.dHelp, dMain, s.nHelpPerMain, pix, levels, values, pExactPix);
                return;
            }
        }
    }
}

namespace {

// A time-axis step: main step in milliseconds, help intervals per main step,
// label kind (0..2: 3, 2 or 1 decimals of the second; 3, 4: none; 5: hours).
struct TimeStep
{
    int64_t nMainMs;
    int nHelpPerMain;
    int nLabelKind;
};

const TimeStep TIME_STEPS[] = {
    {1, 10, 0},      {2, 2, 0},        {5, 5, 0},       {10, 10, 1},      {20, 2, 1},
    {50, 5, 1},      {100, 10, 2},     {200, 2, 2},     {500, 5, 2},      {1000, 10, 3},
    {2000, 2, 3},    {5000, 5, 3},     {10000, 10, 3},  {20000, 2, 3},    {30000, 3, 3},
    {60000, 10, 4},  {120000, 2, 4},   {300000, 5, 4},  {600000, 10, 4},  {1200000, 2, 4},
    {1800000, 3, 4}, {3600000, 10, 5}, {7200000, 2, 5}, {18000000, 5, 5}, {36000000, 10, 5},
};

// The label of a main line: the time of day after value seconds (wrapping at
// 24 hours).
QString timeLabel(double dSecs, int nKind)
{
    // Rounded to whole milliseconds before splitting, so 59.9996 seconds carries over to 01:00.
    const int64_t nMs = RND64(dSecs * 1000) % 86400000;
    const int nH = int(nMs / 3600000), nM = int(nMs / 60000 % 60), nS = int(nMs / 1000 % 60);
    const int nMilli = int(nMs % 1000);
    QString s;
    if (nKind == 5 || nH != 0)
        s = QString::asprintf("%02d:", nH);
    s += QString::asprintf("%02d:%02d", nM, nS);
    // The fraction after the GUI language's decimal separator.
    const QChar decimal = QLocale().decimalPoint();
    // The shorter forms cut digits off without loss, as main steps of kind 1 are multiples of 10
    // ms and those of kind 2 multiples of 100 ms.
    if (nKind == 0)
        s += decimal + QString::asprintf("%03d", nMilli);
    else if (nKind == 1)
        s += decimal + QString::asprintf("%02d", nMilli / 10);
    else if (nKind == 2)
        s += decimal + QString::asprintf("%01d", nMilli / 100);
    return s;
}

} // namespace

void CPixelScale::calcTimeScaleLines(int nMinHelpPx, int nMinMainPx, std::vector<int>& pix, std::vector<int>& levels,
                                     std::vector<QString>& labels, std::vector<double>* pExactPix) const
{
    // Written as a negation so that a NaN limit is refused as well.
    if (!(m_d0 >= 0 && m_d0 < m_d1))
        ERR("CPixelScale::calcTimeScaleLines - Invalid time range");
    if (nMinHelpPx < 1)
        ERR("CPixelScale::calcTimeScaleLines - Invalid min help-pixel distance");
    if (nMinMainPx < 1)
        ERR("CPixelScale::calcTimeScaleLines - Invalid min main-pixel distance");
    pix.clear();
    levels.clear();
    labels.clear();
    if (pExactPix)
        pExactPix->clear();

    const double dPpu = (m_nPix1 - m_nPix0) / (m_d1 - m_d0);
    for (const TimeStep& step : TIME_STEPS) {
        const double dMain = step.nMainMs / 1000.0;
        const double dHelp = dMain / step.nHelpPerMain;
        if (RND(dPpu * dMain) < nMinMainPx || RND(dPpu * dHelp) < nMinHelpPx)
            continue;
        std::vector<double> values;
        listLines(dHelp, dMain, step.nHelpPerMain, pix, levels, values, pExactPix);
        labels.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            labels.push_back(levels[i] == 0 ? timeLabel(values[i], step.nLabelKind) : QString());
        return;
    }
}

void CUniScale::init(double x0, double x1, double y0, double y1)
{
    if (x0 == x1)
        ERR("CUniScale::init - Invalid x range");
    if (y0 == y1)
        ERR("CUniScale::init - Invalid y range");
    m_x0 = x0;
    m_x1 = x1;
    m_y0 = y0;
    m_y1 = y1;
}

double CUniScale::xToY(double x) const
{
    const double t = (x - m_x0) / (m_x1 - m_x0);
    // Weighting both ends gives exactly m_y0 at t = 0 and m_y1 at t = 1.
    return t * m_y1 + (1 - t) * m_y0;
}

double CUniScale::yToX(double y) const
{
    const double t = (y - m_y0) / (m_y1 - m_y0);
    return t * m_x1 + (1 - t) * m_x0;
}
