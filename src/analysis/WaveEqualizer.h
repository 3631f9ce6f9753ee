#pragma once
// Spectral equalizer: a gain curve in dB over a range of MIDI pitches,
// defined by nodes (the first at the lowest pitch, the last at the highest,
// strictly ascending) and interpolated linearly or by a spline. Scales the
// amplitudes of spectrum frames by the true pitch of each line; levels below
// the null value mute. Copying copies settings and nodes, not the curve.

#include "Interpol.h"

#include <vector>

class CArchive;
class CWaveSpectrum;

class CWaveEqualizer
{
public:
    CWaveEqualizer();
    CWaveEqualizer(const CWaveEqualizer& other);
    CWaveEqualizer& operator=(const CWaveEqualizer& other);

    // lowest < highest (fatal otherwise); the nodes become {lowest: 0, highest: 0}.
    void setPitchArea(int nLowest, int nHighest);
    void getPitchArea(int& nLowest, int& nHighest) const;
    void setNullValueDB(double dDB);
    double getNullValueDB() const { return m_dNullValueDB; }
    void setInterpolMode(int nMode); // 0 linear, 1 spline (fatal otherwise)
    int getInterpolMode() const { return m_nInterpolMode; }

    bool setNode(int nPitch, double dDB); // false outside the area
    bool delNode(int nPitch);             // false without a node there, or for the end nodes
    bool testNode(int nPitch) const;
    bool getNodeValue(int nPitch, double& dDB) const;
    void getNodes(std::vector<int>& vPitches, std::vector<double>& vValues) const;

    double getValueDB(double dPitch); // rebuilds the curve when needed
    void initCurve();

    // Scales the amplitudes of frames first..last; dStdFrq: Hz of MIDI pitch 69.
    void filterSpec(CWaveSpectrum* pSpec, int nFirst, int nLast, double dStdFrq);

    // int32 version 1, lowest, highest, double null value, int32 mode, node
    // pitches and values as vectors. An inconsistent record reads as the
    // defaults with the stream's status set to corrupt data.
    void serialize(CArchive& ar);

private:
    int m_nLowest = 12;
    int m_nHighest = 144;
    double m_dNullValueDB = -29.99;
    int m_nInterpolMode = 1;
    std::vector<int> m_vNodePitches{12, 144};
    std::vector<double> m_vNodeValues{0.0, 0.0};
    bool m_bCurveValid = false;
    CInterLinExt m_interLin;
    CInterSplineExt m_interSpline;

    bool isConsistent() const;
};
