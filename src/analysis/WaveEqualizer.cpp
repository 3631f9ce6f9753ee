/*
 * Applies a pitch-dependent gain in dB to spectrum frames. The nodes live in two parallel vectors
 * sorted by pitch, and a change to them or to the interpolation mode only clears a validity flag.
 * The curve is rebuilt lazily when getValueDB is next asked for a pitch inside the area, so even
 * an evaluation may write to the object. filterSpec samples that curve once per whole pitch into a
 * table of linear factors and then scales every line by the entry for its true pitch.
 */
#include "WaveEqualizer.h"

#include "Archive.h"
#include "Err.h"
#include "NumTools.h"
#include "WaveSpectrum.h"

#include <algorithm>
#include <cmath>

CWaveEqualizer::CWaveEqualizer() = default;

CWaveEqualizer::CWaveEqualizer(const CWaveEqualizer& other)
{
    *this = other;
}

CWaveEqualizer& CWaveEqualizer::operator=(const CWaveEqualizer& other)
{
    m_nLowest = other.m_nLowest;
    m_nHighest = other.m_nHighest;
    m_dNullValueDB = other.m_dNullValueDB;
    m_nInterpolMode = other.m_nInterpolMode;
    m_vNodePitches = other.m_vNodePitches;
    m_vNodeValues = other.m_vNodeValues;
    // The interpolators are not copied and still describe the former nodes of this object, so they
    // must not be used before a rebuild.
    m_bCurveValid = false;
    return *this;
}

void CWaveEqualizer::setPitchArea(int nLowest, int nHighest)
{
    if (nLowest >= nHighest)
        ERR("CWaveEqualizer::setPitchArea - Invalid pitch area");
    m_nLowest = nLowest;
    m_nHighest = nHighest;
    // Old nodes are dropped, not clipped, so that the first and last node lie exactly on the
    // bounds. getValueDB and delNode depend on this.
    m_vNodePitches = {nLowest, nHighest};
    m_vNodeValues = {0.0, 0.0};
    m_bCurveValid = false;
}

void CWaveEqualizer::getPitchArea(int& nLowest, int& nHighest) const
{
    nLowest = m_nLowest;
    nHighest = m_nHighest;
}

void CWaveEqualizer::setNullValueDB(double dDB)
{
    // The curve stays valid, because the threshold is applied only in filterSpec and is no part of
    // the interpolation.
    m_dNullValueDB = dDB;
}

void CWaveEqualizer::setInterpolMode(int nMode)
{
    if (nMode != 0 && nMode != 1)
        ERR("CWaveEqualizer::setInterpolMode - Invalid mode");
    m_nInterpolMode = nMode;
    m_bCurveValid = false;
}

bool CWaveEqualizer::setNode(int nPitch, double dDB)
{
    if (nPitch < m_nLowest || nPitch > m_nHighest)
        return false;
    // Finds the first node not below nPitch. With nodes 12, 60 and 144, pitch 40 gives index 1 and
    // goes in before 60, while pitch 60 gives index 1 too and overwrites the value there.
    auto it = std::lower_bound(m_vNodePitches.begin(), m_vNodePitches.end(), nPitch);
    // The index is taken now because the insertion below invalidates the iterator, and the value
    // must go to the same position as its pitch.
    const size_t i = size_t(it - m_vNodePitches.begin());
    if (it != m_vNodePitches.end() && *it == nPitch) {
        m_vNodeValues[i] = dDB;
    } else {
        m_vNodePitches.insert(it, nPitch);
        m_vNodeValues.insert(m_vNodeValues.begin() + long(i), dDB);
    }
    m_bCurveValid = false;
    return true;
}

bool CWaveEqualizer::delNode(int nPitch)
{
    auto it = std::find(m_vNodePitches.begin(), m_vNodePitches.end(), nPitch);
    // The test for a missing node comes first, so it + 1 is formed only from a real element. The
    // end nodes stay because they carry the values at the area bounds.
    if (it == m_vNodePitches.end() || it == m_vNodePitches.begin() || it + 1 == m_vNodePitches.end())
        return false;
    const long i = long(it - m_vNodePitches.begin());
    m_vNodePitches.erase(it);
    m_vNodeValues.erase(m_vNodeValues.begin() + i);
    m_bCurveValid = false;
    return true;
}

bool CWaveEqualizer::testNode(int nPitch) const
{
    return std::find(m_vNodePitches.begin(), m_vNodePitches.end(), nPitch) != m_vNodePitches.end();
}

bool CWaveEqualizer::getNodeValue(int nPitch, double& dDB) const
{
    auto it = std::find(m_vNodePitches.begin(), m_vNodePitches.end(), nPitch);
    if (it == m_vNodePitches.end())
        return false;
    dDB = m_vNodeValues[size_t(it - m_vNodePitches.begin())];
    return true;
}

void CWaveEqualizer::getNodes(std::vector<int>& vPitches, std::vector<double>& vValues) const
{
    vPitches = m_vNodePitches;
    vValues = m_vNodeValues;
}

void CWaveEqualizer::initCurve()
{
    if (m_bCurveValid)
        return;
    const std::vector<double> vX(m_vNodePitches.begin(), m_vNodePitches.end());
    // Only the interpolator of the current mode is built, which is why a mode change has to
    // invalidate the curve.
    if (m_nInterpolMode == 0)
        m_interLin.init(vX, m_vNodeValues);
    else
        m_interSpline.init(vX, m_vNodeValues);
    m_bCurveValid = true;
}

double CWaveEqualizer::getValueDB(double dPitch)
{
    // At and beyond the bounds the end node's value holds, so the interpolators are asked only for
    // pitches strictly inside the area.
    if (dPitch <= m_nLowest)
        return m_vNodeValues.front();
    if (dPitch >= m_nHighest)
        return m_vNodeValues.back();
    initCurve();
    return m_nInterpolMode == 0 ? m_interLin.getValue(dPitch) : m_interSpline.getValue(dPitch);
}

void CWaveEqualizer::filterSpec(CWaveSpectrum* pSpec, int nFirst, int nLast, double dStdFrq)
{
    if (!pSpec)
        ERR("CWaveEqualizer::filterSpec - No spectrum specified");
    if (nFirst < 0 || nLast < nFirst || nLast >= pSpec->getNumSamples())
        ERR("CWaveEqualizer::filterSpec - Invalid sample area");
    if (dStdFrq <= 0.0)
        ERR("CWaveEqualizer::filterSpec - Invalid std-pitch-frq");
    // One factor per whole pitch, both bounds included: the default area 12 to 144 gives 133
    // entries.
    std::vector<double> vGain(size_t(m_nHighest - m_nLowest + 1));
    for (int p = m_nLowest; p <= m_nHighest; ++p) {
        const double v = getValueDB(p);
        // A level equal to the null value still passes; anything lower becomes exactly 0 and
        // silences the line completely.
        vGain[size_t(p - m_nLowest)] = v >= m_dNullValueDB ? dBToR(v) : 0.0;
    }
    for (int k = nFirst; k <= nLast; ++k) {
        CSpecSample& frame = pSpec->getSample(k);
        for (int j = 0; j < pSpec->getNumFrqs(); ++j) {
            const double f = pSpec->getFrq(j) + frame[j].getFrqOffset();
            int p = m_nLowest; // no pitch at or below 0 Hz
            // With dStdFrq 440, a line at 880 Hz gives 12 * 1 + 69 = 81. Clamping keeps the table
            // index valid, so lines outside the area get the gain of the nearer bound.
            if (pSpec->getFrq(j) != 0.0 && f > 0.0)
                p = std::max(m_nLowest, std::min(m_nHighest, RND(12.0 * std::log2(f / dStdFrq) + 69.0)));
            frame[j].setAmpl(vGain[size_t(p - m_nLowest)] * frame[j].getAmpl());
        }
    }
}

bool CWaveEqualizer::isConsistent() const
{
    // The size test precedes front() and back(), which need a non-empty vector.
    if (m_nLowest >= m_nHighest || (m_nInterpolMode != 0 && m_nInterpolMode != 1) || m_vNodePitches.size() < 2 ||
        m_vNodePitches.size() != m_vNodeValues.size() || m_vNodePitches.front() != m_nLowest ||
        m_vNodePitches.back() != m_nHighest)
        return false;
    // Strict order rules out duplicate pitches and is what the binary search in setNode requires.
    for (size_t i = 1; i < m_vNodePitches.size(); ++i)
        if (m_vNodePitches[i] <= m_vNodePitches[i - 1])
            return false;
    return true;
}

void CWaveEqualizer::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serInt32(ar, m_nLowest);
    serInt32(ar, m_nHighest);
    serDouble(ar, m_dNullValueDB);
    serInt32(ar, m_nInterpolMode);
    serializeVecInt32(ar, m_vNodePitches);
    serializeVecDouble(ar, m_vNodeValues);
    if (ar.isStoring())
        return;
    m_bCurveValid = false;
    if (!isConsistent()) { // a damaged record would break the curve later
        *this = CWaveEqualizer();
        // The defaults are already in place here, so the object stays usable even if the caller
        // looks at the status late.
        ar.rStr()->setStatus(QDataStream::ReadCorruptData);
    }
}
