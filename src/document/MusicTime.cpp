#include "MusicTime.h"

#include "Archive.h"
#include "MusicReadCheck.h"

rational CMusicTime::getRhythmDur() const
{
    return rational(m_nNum, m_nDenom);
}

QString CMusicTime::toString() const
{
    return QString("%1/%2").arg(m_nNum).arg(m_nDenom);
}

void CMusicTime::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    int nNum = m_nNum, nDenom = m_nDenom;
    serInt32(ar, nNum);
    serInt32(ar, nDenom);
    if (ar.isStoring())
        return;
    // Bars longer than 64 whole notes exist in no score; they would only
    // overflow the exact fractions of the transcription. The denominator is
    // bounded before it scales the limit, so that the limit cannot overflow.
    if (nNum < 1 || nDenom < 1 || nDenom > 1024 || nNum > 64 * nDenom) {
        markReadCorrupt(ar);
        *this = CMusicTime();
        return;
    }
    m_nNum = nNum;
    m_nDenom = nDenom;
}
