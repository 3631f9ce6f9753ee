/*
 * Compares and stores the recognition settings, and admits only usable values on reading. All
 * fields are read first, with older layouts mapped onto the current members, and then checked
 * together, so one bad value discards the whole record.
 */
#include "RecogSettings.h"

#include "Archive.h"
#include "MusicReadCheck.h"

#include <cmath>

namespace {

const int RECOG_VERSION = 3;

bool isPitchRange(int nLow, int nHigh)
{
    // Equal bounds are valid and mean a single pitch.
    return nLow >= 0 && nLow <= nHigh && nHigh <= 127;
}

bool isWindow(double d)
{
    // Zero is a valid window; isfinite rejects infinity and NaN.
    return std::isfinite(d) && d >= 0.0;
}

} // namespace

bool CRecogSettings::operator==(const CRecogSettings& o) const
{
    return m_nDisplPitchLow == o.m_nDisplPitchLow && m_nDisplPitchHigh == o.m_nDisplPitchHigh &&
           m_nRecogPitchLow == o.m_nRecogPitchLow && m_nRecogPitchHigh == o.m_nRecogPitchHigh &&
           m_bOutlierCorr == o.m_bOutlierCorr && m_dDiscrPitchWin == o.m_dDiscrPitchWin &&
           m_dSmoothWin == o.m_dSmoothWin && m_bSoftTol == o.m_bSoftTol;
}

void CRecogSettings::serialize(CArchive& ar)
{
    if (!ar.isStoring())
        *this = CRecogSettings();
    int nVersion = RECOG_VERSION;
    serInt32(ar, nVersion);
    serInt32(ar, m_nDisplPitchLow);
    serInt32(ar, m_nDisplPitchHigh);
    if (nVersion >= 3) {
        serInt32(ar, m_nRecogPitchLow);
        serInt32(ar, m_nRecogPitchHigh);
    } else {
        // The recognised range follows the displayed one just read, not the defaults: a record
        // displaying 36..89 also recognises 36..89.
        m_nRecogPitchLow = m_nDisplPitchLow;
        m_nRecogPitchHigh = m_nDisplPitchHigh;
    }
    // The byte must be consumed although its value is dropped; otherwise the outlier flag would
    // take it and the doubles after it would be read one byte off.
    if (nVersion == 1) {
        bool bDropped = false;
        serBool8(ar, bDropped);
    }
    serBool8(ar, m_bOutlierCorr);
    serDouble(ar, m_dDiscrPitchWin);
    serDouble(ar, m_dSmoothWin);
    serBool8(ar, m_bSoftTol);
    if (ar.isStoring())
        return;
    if (!isPitchRange(m_nDisplPitchLow, m_nDisplPitchHigh) || !isPitchRange(m_nRecogPitchLow, m_nRecogPitchHigh) ||
        !isWindow(m_dDiscrPitchWin) || !isWindow(m_dSmoothWin)) {
        markReadCorrupt(ar);
        *this = CRecogSettings();
    }
}
