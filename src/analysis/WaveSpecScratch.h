#pragma once
// Per-thread scratch of the spectrum routines, kept in two program-wide
// caches (expiry 60 s) so that the analysis and the synthesiser threads can
// run them at once. Created on first use, destroyed at program exit.

#include "UniThreadObj.h"

#include <vector>

// Scratch of CWaveSpectrum::calcRealFrqOffsetsLine: the frame timing of the
// spectrum it was last recomputed for, and the per-line look-up table.
struct CWaveSpec_calcRealFrqOffsetsLine_uniCont
{
    int m_nNumDists = 0;                  // distinct frame spacings
    std::vector<double> m_vDistTimes;     // their lengths (s)
    std::vector<int> m_vPairDist;         // per pair of neighbouring frames: spacing index
    std::vector<unsigned short> m_vTable; // [spacing][phase-difference code] -> offset code
};

// Scratch of CWaveSpectrum::splitAmplInGroups.
struct CWaveSpec_splitAmplInGroups_uniCont
{
    std::vector<int> m_vPeaks;  // peak lines
    std::vector<int> m_vBounds; // group boundaries
};

CUniThreadObj<CWaveSpec_calcRealFrqOffsetsLine_uniCont>& waveSpecUni1();
CUniThreadObj<CWaveSpec_splitAmplInGroups_uniCont>& waveSpecUni2();
