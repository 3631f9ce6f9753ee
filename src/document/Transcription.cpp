// Tone times to rhythm time, and their quantisation onto a raster of note
// values with optional triplets.
#include "Transcription.h"

#include "Err.h"
#include "MusicTime.h"
#include "QuantSettings.h"
#include "TempoMap.h"
#include "TranscriptionTools.h"

#include <algorithm>
#include <cmath>

using namespace transcr;

void convertToneTimesToRhythmT(const std::vector<double>& startSec, const std::vector<double>& endSec,
                               const CTempoMap& map, std::vector<double>& startR, std::vector<double>& endR)
{
    if (startSec.size() != endSec.size())
        ERR("convertToneTimesToRhythmT - Invalid vector sizes");
    startR.resize(startSec.size());
    endR.resize(endSec.size());
    for (size_t k = 0; k < startSec.size(); k++) {
        startR[k] = map.time2RhythmT(startSec[k]);
        endR[k] = map.time2RhythmT(endSec[k]);
    }
}

namespace {

const rational ZERO(0, 1);
const rational FINEST_RASTER(1, 32);      // rasters halve down to this, not below
const rational FINEST_BAR_RASTER(1, 256); // bound for bars of unusual denominators

// A raster byte that is no note value 1..32 is read as the next one.
int validRasterValue(int nValue)
{
    int v = 1;
    while (v < nValue && v < 32)
        v *= 2;
    return v;
}

// 1/value, halved until the bar is a whole multiple of it.
rational barRaster(int nValue, rational bar)
{
    rational r(1, validRasterValue(nValue));
    while (!isWholeMultiple(bar, r) && r > FINEST_BAR_RASTER)
        r /= rational(2, 1);
    return r;
}

// 2/3 of the raster when triplets are on and the bar holds it whole.
rational tripletRaster(bool bTriplets, rational raster, rational bar)
{
    const rational t = raster * rational(2, 3);
    return bTriplets && isWholeMultiple(bar, t) ? t : ZERO;
}

// The largest triplet unit (1/48) x 2^k of which the bar is a whole multiple; 0 for none.
rational largestTripletUnit(rational bar)
{
    rational u(1, 48);
    if (!isWholeMultiple(bar, u))
        return ZERO;
    for (int k = 0; k < 24 && isWholeMultiple(bar, u * rational(2, 1)); k++)
        u *= rational(2, 1);
    return u;
}

struct CQuantWork
{
    int n = 0;
    rational o, bar, unitMax;
    std::vector<rational> raster, triplet, unit;
    std::vector<bool> marked;
};

// The triplet test for tone k: the unit u (from its triplet raster up to the
// largest unit) whose 3-slot group around the tone is filled by tones on the
// raster of u. Returns 0 when there is none.
rational tripletTest(const CQuantWork& w, const std::vector<rational>& qStart, int k, int& nFirst, int& nLast)
{
    rational u = w.triplet[static_cast<size_t>(k)];
    if (u == ZERO)
        return ZERO;
    for (; u <= w.unitMax; u *= rational(2, 1)) {
        const rational x = (w.o + qStart[static_cast<size_t>(k)]) / u;
        if (x.getQ() != 1)
            return ZERO;
        const rational g = rational(static_cast<int>(std::floor(x.getP() / 3.0)) * 3, 1) * u - w.o;
        if (g < ZERO)
            return ZERO;
        const rational gEnd = g + rational(3, 1) * u;
        nFirst = k;
        while (nFirst > 0 && qStart[static_cast<size_t>(nFirst - 1)] >= g)
            nFirst--;
        nLast = k;
        while (nLast + 1 < w.n && qStart[static_cast<size_t>(nLast + 1)] < gEnd)
            nLast++;
        bool bOnRaster = true, bSlot[3] = {false, false, false};
        for (int i = nFirst; i <= nLast && bOnRaster; i++) {
            const rational xi = (w.o + qStart[static_cast<size_t>(i)]) / u;
            bOnRaster = xi.getQ() == 1;
            if (bOnRaster)
                bSlot[modPos(xi.getP(), 3)] = true;
        }
        if (bOnRaster && bSlot[0] && bSlot[1] && bSlot[2])
            return u;
    }
    return ZERO;
}

bool halveRaster(CQuantWork& w, size_t k)
{
    if (!(w.raster[k] > FINEST_RASTER))
        return false;
    w.raster[k] /= rational(2, 1);
    w.marked[k] = true;
    return true;
}

} // namespace

void quantizeToneRhythmTimes(const std::vector<double>& startSec, const std::vector<double>& endSec,
                             const std::vector<double>& startR, const std::vector<double>& endR,
                             const std::vector<CToneScoreSettings>* pToneSettings, const CMusicTime& time,
                             rational offset, const CQuantSettings& quant, std::vector<rational>& qStart,
                             std::vector<rational>& qEnd)
{
    const size_t n = startSec.size();
    if (endSec.size() != n || startR.size() != n || endR.size() != n || (pToneSettings && pToneSettings->size() != n))
        ERR("quantizeToneRhythmTimes - Invalid vector sizes");
    CQuantWork w;
    w.n = static_cast<int>(n);
    w.o = offset;
    w.bar = time.getRhythmDur();
    if (offset < ZERO || offset >= w.bar)
        ERR("quantizeToneRhythmTimes - Invalid time upbeat");
    w.unitMax = largestTripletUnit(w.bar);

    // Rasters, global and per tone.
    const rational raster0 = barRaster(quant.m_nRaster, w.bar);
    const rational triplet0 = tripletRaster(quant.m_nTriplets == 1, raster0, w.bar);
    w.raster.assign(n, raster0);
    w.triplet.assign(n, triplet0);
    w.marked.assign(n, true);
    w.unit.assign(n, ZERO);
    for (size_t k = 0; pToneSettings && k < n; k++) {
        const CQuantSettings& tq = (*pToneSettings)[k].m_quant;
        const bool bOwnRaster = tq.m_nRaster != CQuantSettings::GLOBAL_BYTE;
        if (bOwnRaster)
            w.raster[k] = barRaster(tq.m_nRaster, w.bar);
        if (bOwnRaster || tq.m_nTriplets != CQuantSettings::GLOBAL_BYTE) {
            const bool bOn =
                tq.m_nTriplets == 1 || (tq.m_nTriplets == CQuantSettings::GLOBAL_BYTE && quant.m_nTriplets == 1);
            w.triplet[k] = tripletRaster(bOn, w.raster[k], w.bar);
        }
    }

    // Starts: quantise the marked tones, then refine until nothing changes.
    qStart.assign(n, ZERO);
    bool bChanged = true;
    while (bChanged) {
        bChanged = false;
        for (size_t k = 0; k < n; k++) {
            if (!w.marked[k])
                continue;
            qStart[k] = roundToRaster(startR[k], w.o, w.raster[k]);
            if (w.triplet[k] != ZERO) {
                const rational qt = roundToRaster(startR[k], w.o, w.triplet[k]);
                if (std::fabs(qt.getD() - startR[k]) < std::fabs(qStart[k].getD() - startR[k]))
                    qStart[k] = qt;
            }
            w.marked[k] = false;
        }
        for (size_t k = 0; k + 1 < n; k++) {
            if (qStart[k] != qStart[k + 1])
                continue;
            short nWindowMs = quant.m_nChordWindowMs;
            if (pToneSettings && (*pToneSettings)[k].m_quant.m_nChordWindowMs != CQuantSettings::GLOBAL_CHORD_WINDOW)
                nWindowMs = (*pToneSettings)[k].m_quant.m_nChordWindowMs;
            if (nWindowMs * 0.001 < startSec[k + 1] - startSec[k]) {
                bChanged = halveRaster(w, k) || bChanged;
                bChanged = halveRaster(w, k + 1) || bChanged;
            }
        }
        for (size_t k = 0; k + 1 < n; k++) {
            if (qStart[k] > qStart[k + 1]) {
                bChanged = halveRaster(w, k) || bChanged;
                bChanged = halveRaster(w, k + 1) || bChanged;
            }
        }
        for (size_t k = 0; k < n; k++) {
            int nFirst = 0, nLast = 0;
            if (!isTripletPos(w.o + qStart[k]) || tripletTest(w, qStart, static_cast<int>(k), nFirst, nLast) != ZERO)
                continue;
            // A tone left on a triplet position without triplet raster (an
            // up-beat of triplet length, clamped to 0) stays where it is.
            if (w.triplet[k] != ZERO)
                bChanged = true;
            w.triplet[k] = ZERO;
            w.marked[k] = true;
        }
    }
    // Starts that still run backwards (different rasters at their finest)
    // would give the notation negative lengths: they move up to the previous.
    for (size_t k = 1; k < n; k++)
        qStart[k] = std::max(qStart[k], qStart[k - 1]);

    // Triplet units.
    for (size_t k = 0; k < n; k++) {
        int nFirst = 0, nLast = 0;
        if (!isTripletPos(w.o + qStart[k]))
            continue;
        const rational u = tripletTest(w, qStart, static_cast<int>(k), nFirst, nLast);
        if (u != ZERO)
            for (int i = nFirst; i <= nLast; i++)
                w.unit[static_cast<size_t>(i)] = u;
    }

    // Ends.
    qEnd.assign(n, ZERO);
    for (size_t k = 0; k < n; k++)
        qEnd[k] = w.unit[k] != ZERO ? qStart[k] + w.unit[k] : roundToRaster(endR[k], w.o, w.raster[k]);

    // Chord groups end together, before the next tone, leaving only rests
    // that are whole multiples of the smallest rest.
    size_t k = 0;
    while (k < n) {
        if (w.unit[k] != ZERO) {
            k++;
            continue;
        }
        size_t kEnd = k + 1;
        while (kEnd < n && qStart[kEnd] == qStart[k])
            kEnd++;
        rational m = qStart[k] + FINEST_RASTER;
        int nRestValue = 0;
        for (size_t i = k; i < kEnd; i++) {
            m = std::max(m, qEnd[i]);
            int v = quant.m_nMinRest;
            if (pToneSettings && (*pToneSettings)[i].m_quant.m_nMinRest != CQuantSettings::GLOBAL_BYTE)
                v = (*pToneSettings)[i].m_quant.m_nMinRest;
            nRestValue = std::max(nRestValue, v);
        }
        if (kEnd < n)
            m = std::min(m, qStart[kEnd]);
        rational gapEnd = nextBarLine(m, w.o, w.bar);
        if (kEnd < n)
            gapEnd = std::min(gapEnd, qStart[kEnd]);
        rational gap = gapEnd - m;
        if (nRestValue > 0) {
            const rational r(1, validRasterValue(nRestValue));
            gap -= rational(static_cast<int>(std::trunc((gap / r).getD())), 1) * r;
        }
        m += gap;
        for (size_t i = k; i < kEnd; i++)
            qEnd[i] = m;
        k = kEnd;
    }
}
