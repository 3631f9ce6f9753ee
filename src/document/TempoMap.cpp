/*
 * Converts between rhythm time and seconds over segments of constant tempo. Three parallel vectors
 * hold each segment's start in whole notes, its start in seconds and its tempo, and one index
 * addresses all of them. setFromRhythmT derives the start times by accumulation, and scaleTempo
 * goes through it again, so that times and tempi stay in step. The lookups share one binary
 * search, run on either the rhythm starts or the time starts.
 */
#include "TempoMap.h"

#include "Archive.h"
#include "Err.h"
#include "MusicReadCheck.h"
#include "NumTools.h"

#include <algorithm>
#include <cmath>

namespace {

const double DEF_TEMPO = 2.0;

} // namespace

CTempoMap::CTempoMap()
    : CTempoMap(DEF_TEMPO)
{}

CTempoMap::CTempoMap(double dTempo)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(dTempo > 0))
        ERR("CTempoMap::CTempoMap - Invalid tempo value");
    m_startRhythmT.assign(1, 0.0);
    m_startTime.assign(1, 0.0);
    m_tempo.assign(1, dTempo);
}

void CTempoMap::setFromRhythmT(const std::vector<double>& rhythmT, const std::vector<double>& tempo)
{
    if (rhythmT.empty() || rhythmT.size() != tempo.size())
        ERR("CTempoMap::setFromRhythmT - Invalid vector sizes");
    if (rhythmT[0] != 0.0)
        ERR("CTempoMap::setFromRhythmT - dRhythmT[0] must be 0.0");
    for (double d : tempo)
        if (!(d > 0))
            ERR("CTempoMap::setFromRhythmT - Invalid tempo value");
    m_startRhythmT.clear();
    m_startTime.clear();
    m_tempo.clear();
    // Below any accepted start or tempo, so the first entry is always kept.
    double dLastStart = -1, dLastTempo = -1;
    for (size_t k = 0; k < rhythmT.size(); k++) {
        // The last values move on only with a kept entry. Starts 0, 1, 1, 2 with tempi 2, 2, 3, 4
        // drop the second entry as a repeat; the kept starts 0, 1, 2 get the times 0, 2 and 5 s.
        if (!(rhythmT[k] > dLastStart) || tempo[k] == dLastTempo)
            continue;
        double dTime = 0.0;
        if (!m_tempo.empty())
            dTime = m_startTime.back() + (rhythmT[k] - m_startRhythmT.back()) * m_tempo.back();
        m_startRhythmT.push_back(rhythmT[k]);
        m_startTime.push_back(dTime);
        m_tempo.push_back(tempo[k]);
        dLastStart = rhythmT[k];
        dLastTempo = tempo[k];
    }
}

void CTempoMap::scaleTempo(double dFactor)
{
    std::vector<double> tempo = m_tempo;
    scaleVec(tempo, dFactor);
    // setFromRhythmT clears the members before it reads its arguments, so it must be given copies.
    // A factor of 0 or less ends in its fatal tempo check.
    const std::vector<double> starts = m_startRhythmT;
    setFromRhythmT(starts, tempo);
}

int CTempoMap::findSegment(const std::vector<double>& starts, double x) const
{
    x = std::max(x, 0.0);
    // Finds the first start beyond x and steps back one, so a position exactly on a boundary
    // belongs to the segment beginning there: starts 0, 1, 2 and x = 1 give index 1.
    const auto it = std::upper_bound(starts.begin(), starts.end(), x);
    return std::max(0, static_cast<int>(it - starts.begin()) - 1);
}

double CTempoMap::getTempoAtRhythmT(double dRhythmT) const
{
    return m_tempo[static_cast<size_t>(findSegment(m_startRhythmT, dRhythmT))];
}

double CTempoMap::getTempoAtTime(double dSecs) const
{
    return m_tempo[static_cast<size_t>(findSegment(m_startTime, dSecs))];
}

double CTempoMap::rhythmT2Time(double dRhythmT) const
{
    // findSegment clamps only its own copy; without this line a negative argument would yield a
    // negative time. Positions past the last start continue at the last tempo.
    dRhythmT = std::max(dRhythmT, 0.0);
    const size_t i = static_cast<size_t>(findSegment(m_startRhythmT, dRhythmT));
    return m_startTime[i] + (dRhythmT - m_startRhythmT[i]) * m_tempo[i];
}

double CTempoMap::time2RhythmT(double dSecs) const
{
    dSecs = std::max(dSecs, 0.0);
    const size_t i = static_cast<size_t>(findSegment(m_startTime, dSecs));
    // Inverse of rhythmT2Time. With starts 0 and 1, times 0 and 2 s and tempi 2 and 3, 3.5 s gives
    // 1 + 1.5 / 3 = 1.5 whole notes, and 1.5 leads back to 3.5 s.
    return m_startRhythmT[i] + (dSecs - m_startTime[i]) / m_tempo[i];
}

bool CTempoMap::operator==(const CTempoMap& o) const
{
    return m_startRhythmT == o.m_startRhythmT && m_startTime == o.m_startTime && m_tempo == o.m_tempo;
}

bool CTempoMap::isValid() const
{
    const size_t n = m_tempo.size();
    // The lengths come first because the tests below index all three vectors.
    if (n < 1 || m_startRhythmT.size() != n || m_startTime.size() != n)
        return false;
    if (m_startRhythmT[0] != 0.0 || m_startTime[0] != 0.0)
        return false;
    for (size_t i = 0; i < n; i++) {
        if (!std::isfinite(m_tempo[i]) || !(m_tempo[i] > 0) || !std::isfinite(m_startRhythmT[i]) ||
            !std::isfinite(m_startTime[i]))
            return false;
        // Both start vectors must rise strictly, as each is searched by bisection.
        if (i > 0 && (!(m_startRhythmT[i] > m_startRhythmT[i - 1]) || !(m_startTime[i] > m_startTime[i - 1])))
            return false;
    }
    return true;
}

void CTempoMap::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serializeVecDouble(ar, m_startRhythmT);
    serializeVecDouble(ar, m_startTime);
    serializeVecDouble(ar, m_tempo);
    if (ar.isStoring() || isValid())
        return;
    markReadCorrupt(ar);
    *this = CTempoMap();
}

double quPerMin2sPerRhT(double dQuPerMin)
{
    // A whole note is four quarters, hence 4 * 60 s: 120 quarters a minute give 2.0 s.
    return 240.0 / dQuPerMin;
}
double sPerRhT2quPerMin(double dSPerRhT)
{
    return 240.0 / dSPerRhT;
}
double quPerMin2usPerQu(double dQuPerMin)
{
    return 60000000.0 / dQuPerMin;
}
double usPerQu2quPerMin(double dUsPerQu)
{
    return 60000000.0 / dUsPerQu;
}
double sPerRhT2usPerQu(double dSPerRhT)
{
    // A million microseconds shared by four quarters: 2.0 s per whole note are 500,000 per
    // quarter.
    return dSPerRhT * 250000.0;
}
double usPerQu2sPerRhT(double dUsPerQu)
{
    return dUsPerQu / 250000.0;
}

double tick2RhythmT(int nTicksPerQuarter, int nTick)
{
    // The cast comes before the division, which would otherwise drop the fraction: tick 240 at 480
    // per quarter is 0.125.
    return static_cast<double>(nTick) / nTicksPerQuarter * 0.25;
}

int rhythmT2Tick(int nTicksPerQuarter, double dRhythmT)
{
    // Rounding matters because a product just under a whole number would lose a tick if truncated.
    return RND(dRhythmT * 4 * nTicksPerQuarter);
}
