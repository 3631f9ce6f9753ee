#pragma once
// Linear scales: CPixelScale maps values onto integer pixels and lays out
// the grid lines of number and time axes; CUniScale maps one real range onto
// another. Plain copyable values.

#include <QString>

#include <vector>

class CPixelScale
{
public:
    CPixelScale() = default;

    // nPix0 < nPix1 and d0 != d1 (d1 < d0: a falling scale), else ERR.
    void init(int nPix0, int nPix1, double d0, double d1);

    int pix0() const { return m_nPix0; }
    int pix1() const { return m_nPix1; }
    double d0() const { return m_d0; }
    double d1() const { return m_d1; }

    // Exactly d0 at pix0 and d1 at pix1.
    double pixToD(int nPix) const;
    // Rounded half away from zero; not clamped.
    int dToPix(double d) const;
    double dToPixD(double d) const;

    // Grid of a number axis: the first of the main steps 1, 2, 5 x 10^e (as
    // allowed by b1, b2, b5; e from nExpMin to nExpMax) whose main lines lie
    // at least nMinMainPx and help lines nMinHelpPx apart. Per line in pixel
    // order: pixel, level (0 main, 1 secondary, 2 help), value and, when
    // pExactPix is given, the unrounded pixel. nDecimals: the decimals the
    // main values need; nMantissa 1, 2 or 5. Empty when no step fits.
    void calcScaleLines(bool b1, bool b2, bool b5, int nExpMin, int nExpMax, int nMinHelpPx, int nMinMainPx,
                        std::vector<int>& pix, std::vector<int>& levels, std::vector<double>& values, int& nDecimals,
                        int& nMantissa, std::vector<double>* pExactPix = nullptr) const;

    // Grid of a time axis in seconds (0 <= d0 < d1): steps from 1 ms to 10 h;
    // main lines labelled "mm:ss", with "hh:" from an hour on or for hour
    // steps, and ",d", ",dd" or ",ddd" for steps below a second; help lines
    // have empty labels.
    void calcTimeScaleLines(int nMinHelpPx, int nMinMainPx, std::vector<int>& pix, std::vector<int>& levels,
                            std::vector<QString>& labels, std::vector<double>* pExactPix = nullptr) const;

private:
    // Lists the lines from start in help steps until they leave the pixels.
    void listLines(double dHelp, double dMain, int nHelpPerMain, std::vector<int>& pix, std::vector<int>& levels,
                   std::vector<double>& values, std::vector<double>* pExactPix) const;

    int m_nPix0 = 0;
    int m_nPix1 = 1;
    double m_d0 = 0.0;
    double m_d1 = 1.0;
};

class CUniScale
{
public:
    CUniScale() = default;
    // x0 != x1 and y0 != y1, else ERR.
    void init(double x0, double x1, double y0, double y1);
    double xToY(double x) const; // not limited to the ranges
    double yToX(double y) const;

private:
    double m_x0 = 0.0;
    double m_x1 = 1.0;
    double m_y0 = 0.0;
    double m_y1 = 1.0;
};
