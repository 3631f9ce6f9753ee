#include "CourseState.h"

#include "Archive.h"

namespace {

// The last-save time in the one form that every stream version stores and
// reads back alike: UTC, in the years 1 to 9999; null otherwise. Older
// stream versions keep neither a time zone nor an offset, nor a day number
// beyond 32 bits.
QDateTime normalisedSaveTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return QDateTime();
    const QDateTime utc = dt.toUTC();
    const int nYear = utc.date().year();
    if (!utc.isValid() || nYear < 1 || nYear > 9999)
        return QDateTime();
    return utc;
}

} // namespace

void CCourseExState::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serBool8(ar, m_bStarted);
    QDateTime dt = normalisedSaveTime(m_dtLastSave);
    serDateTime(ar, dt);
    if (!ar.isStoring())
        m_dtLastSave = normalisedSaveTime(dt);
    m_rating.serialize(ar);
}

void CCourseState::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serializeVecString(ar, m_vExNames);
    serializeVecSer(ar, m_vExStates);
}
