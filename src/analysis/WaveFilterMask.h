#pragma once
// Two-dimensional weighting mask of the spectral mask filters: rows run over
// frames, columns over lines. Applied at frame p and line q, cell (i, j)
// lies on frame p + i - m_nCenterFrame and line q + j - m_nCenterLine; the
// weighted sum of the amplitudes there is divided by m_dDivisor.

#include <cstddef>
#include <vector>

struct CWaveFilterMask
{
    std::vector<std::vector<double>> m_vvMask{{1.0}}; // all rows of equal length
    double m_dDivisor = 1.0;
    int m_nCenterFrame = 0;
    int m_nCenterLine = 0;

    // Trims leading and trailing all-zero rows and columns (keeping at least
    // one of each) and moves the centre with them.
    void compact();
};
