#pragma once
// Analysis windows and smoothing kernels: n weights of one of four shapes,
// scaled to mean 1 (n weights sum to n). Type 0 rectangle, 1 Gauss (the
// ends lie p standard deviations from the centre; Gauss with p = 2 is the
// standard analysis window), 2 linear (a triangle of half-width p samples),
// 3 exponential (p^-distance from the centre).

#include <QString>

#include <vector>

class CFilterWindow
{
public:
    enum { RECTANGLE = 0, GAUSS = 1, LINEAR = 2, EXPONENTIAL = 3 };

    CFilterWindow() = default;

    // n <= 0 or an unknown type leave the window with size 0.
    void init(int n, int nType, double dParam);

    int getSize() const { return m_nSize; }
    double operator[](int i) const { return i >= 0 && i < m_nSize ? m_vValues[size_t(i)] : 0.0; }
    void getValues(std::vector<double>& vOut) const; // unchanged when the size is 0
    double getMean() const;                          // 0 for size 0

    void normSum1(); // weights sum to 1 (unless they sum to 0)
    void normMax1(); // largest weight (at least 0) becomes 1
    void scale(double dFactor);

    // Translated name of a window type; empty for an unknown type.
    static QString getTypeName(int nType);

private:
    int m_nSize = 0;
    std::vector<double> m_vValues;
};
