#pragma once
// Tone profiles and overtone profiles on a pitch grid (COTProfileFormat).
// A tone profile holds one value per extended grid point: the spectral
// amplitude that lies at that pitch. An overtone profile holds one COTStruct
// per base point: the profile read at the point's 16 harmonic positions.
// Free functions without state; callable from any thread on its own data.

#include "OTProfileFormat.h"

#include <vector>

class CWaveSpectrum;
class CSpecSample;

// --- Used by the pitch recogniser ---

// The decoded amplitudes of the frame's lines summed per extended grid point
// at the pitch of each line's true frequency (nominal + offset); line 0 and
// silent lines are left out. The frame must have the spectrum's line count.
void getToneProfileFromSpectrum(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format,
                                std::vector<double>& vProfile);

// Convolves the profile with a window of 2 nSize + 1 weights (CFilterWindow
// type and parameter) scaled to maximum 1; no renormalisation at the ends.
void smoothToneProfile(std::vector<double>& vProfile, int nSize, int nType, double dParam);

// out[j][k - 1] := profile[j + shift(k)] (0 beyond the extended points).
// The profile must have the grid's extended count of values.
void getOTProfileFromToneProfile(COTProfileFormat& format, const std::vector<double>& vProfile,
                                 std::vector<COTStruct>& vOut);

// --- Further mappings (a library for experiments; the program uses none) ---

// Overtone profile straight from the lines, positions in 1/1001 point.
void getOTProfileFromSpectrum(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format,
                              std::vector<COTStruct>& vOut);
// Each line shared among the points it can be a harmonic of, by a
// plausibility per base point. Strategy 1: in proportion; 0: all to the
// most plausible candidate.
void getOTProfileFromSpectrumMap(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format, int nStrategy,
                                 const std::vector<double>& vPlaus, std::vector<COTStruct>& vOut);
// The same with a plausibility per base point and harmonic.
void getOTProfileFromSpectrumMapOT(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format, int nStrategy,
                                   std::vector<COTStruct>& vPlaus, std::vector<COTStruct>& vOut);
// The same two strategies on a tone profile of the grid.
void getOTProfileFromToneProfileMapOT(COTProfileFormat& format, const std::vector<double>& vProfile, int nStrategy,
                                      std::vector<COTStruct>& vPlaus, std::vector<COTStruct>& vOut);

// Which base point of grid A and of grid B an extended point of A is harmonic
// nOtInd + 1 of.
struct COTMapEntry
{
    int m_nOtInd = 0;
    int m_nIndA = 0;
    int m_nIndB = 0;
};

void calcOTMap(COTProfileFormat& formatA, COTProfileFormat& formatB, std::vector<std::vector<COTMapEntry>>& vvMap);

// Keeps a fundamental that no other harmonic explains (two-grid mapping):
// the excess over factor times the largest other plausibility, weighted
// 0 .. 1 between the lower and the upper point.
struct CF0ToneMapInfo
{
    double m_dFactor = 1.0;
    int m_nLowInd = 0;
    int m_nHighInd = 0;
};

// Tone profile on A's extended points, plausibility on B's base points,
// result on A's base points; pInfo may be null.
void getOTProfileFromToneProfileMapOT(COTProfileFormat& formatA, COTProfileFormat& formatB,
                                      std::vector<std::vector<COTMapEntry>>& vvMap, const std::vector<double>& vProfile,
                                      int nStrategy, std::vector<COTStruct>& vPlaus, std::vector<COTStruct>& vOut,
                                      CF0ToneMapInfo* pInfo);
