/*
 * Keeps the quantisation values valid for two users: the document's record, which must hold real
 * note values, and the per-tone record, whose fields may instead carry the mark that defers to the
 * document. Both go through serializeBody, where bAllowGlobal selects the starting values, the
 * accepted range and the state left after damage. The caller handles the version first, because
 * the body needs it to know which fields exist.
 */
#include "QuantSettings.h"

#include "Archive.h"
#include "MusicReadCheck.h"
#include "NumTools.h"

#include <cmath>

namespace {

const int QUANT_VERSION = 2;

bool isNoteValue(int n)
{
    return n >= 1 && n <= 32 && testIntPot(2, n);
}

} // namespace

void CQuantSettings::setGlob()
{
    m_nRaster = GLOBAL_BYTE;
    m_nMinRest = GLOBAL_BYTE;
    m_nTriplets = GLOBAL_BYTE;
    m_nChordWindowMs = GLOBAL_CHORD_WINDOW;
}

int CQuantSettings::getQuantRaster(double t)
{
    // For t = 0.375 the products are 0.375, 0.75, 1.5 and 3, so the result is 8. Doubling is exact
    // in binary floating point, so no tolerance is needed; 1/3 never becomes whole and gives 32.
    for (int nValue = 1; nValue <= 16; nValue *= 2) {
        const double x = t * nValue;
        if (x == std::floor(x))
            return nValue;
    }
    return 32;
}

bool CQuantSettings::operator==(const CQuantSettings& o) const
{
    return m_nRaster == o.m_nRaster && m_nMinRest == o.m_nMinRest && m_nTriplets == o.m_nTriplets &&
           m_nChordWindowMs == o.m_nChordWindowMs;
}

void CQuantSettings::serialize(CArchive& ar)
{
    int nVersion = QUANT_VERSION;
    serInt32(ar, nVersion);
    serializeBody(ar, nVersion, false);
}

void CQuantSettings::serializeBody(CArchive& ar, int nVersion, bool bAllowGlobal)
{
    if (!ar.isStoring()) {
        if (bAllowGlobal)
            setGlob();
        else
            *this = CQuantSettings();
    }
    serBYTE(ar, m_nRaster);
    serBYTE(ar, m_nMinRest);
    // A version 1 record has no triplets byte. The 0 set here replaces the starting value, which
    // would otherwise be 1 or the global mark.
    if (nVersion >= 2)
        serBYTE(ar, m_nTriplets);
    else if (!ar.isStoring())
        m_nTriplets = 0;
    serSHORT(ar, m_nChordWindowMs);
    if (ar.isStoring())
        return;
    // 0xFF passes only in a per-tone record. A rest of 0 is valid in both, but a raster of 0 is
    // not.
    const bool bRasterOk = isNoteValue(m_nRaster) || (bAllowGlobal && m_nRaster == GLOBAL_BYTE);
    const bool bRestOk = m_nMinRest == 0 || isNoteValue(m_nMinRest) || (bAllowGlobal && m_nMinRest == GLOBAL_BYTE);
    if (!bRasterOk || !bRestOk) {
        markReadCorrupt(ar);
        if (bAllowGlobal)
            setGlob();
        else
            *this = CQuantSettings();
    }
}

CToneScoreSettings::CToneScoreSettings()
{
    m_quant.setGlob();
}

void CToneScoreSettings::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    int nQuantVersion = QUANT_VERSION;
    serInt32(ar, nQuantVersion);
    m_quant.serializeBody(ar, nQuantVersion, true);
    serSHORT(ar, m_nSpelling);
    // A bad spelling resets only itself; the quantisation part read before it stays.
    if (!ar.isStoring() && (m_nSpelling < -1 || m_nSpelling > 1)) {
        markReadCorrupt(ar);
        m_nSpelling = 0;
    }
}
