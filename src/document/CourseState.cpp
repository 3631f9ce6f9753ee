#include "CourseState.h"

#include "Archive.h"

#include <algorithm>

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

bool CCourseState::loadSalvaging(CArchive& ar)
{
    m_vExNames.clear();
    m_vExStates.clear();
    const QDataStream& stream = *ar.rStr();
    int nVersion = 0, nNames = 0, nStates = 0;
    serInt32(ar, nVersion);
    serInt32(ar, nNames);
    // Each element takes bytes, so a count beyond the data ends at its end.
    for (int i = 0; i < nNames && stream.status() == QDataStream::Ok; ++i) {
        QString sName;
        serString(ar, sName);
        if (stream.status() == QDataStream::Ok)
            m_vExNames.push_back(sName);
    }
    serInt32(ar, nStates);
    for (int i = 0; i < nStates && stream.status() == QDataStream::Ok; ++i) {
        CCourseExState state;
        state.serialize(ar);
        if (stream.status() == QDataStream::Ok)
            m_vExStates.push_back(state);
    }
    const bool bWhole = stream.status() == QDataStream::Ok && nNames >= 0 && nNames == nStates &&
                        int(m_vExNames.size()) == nNames && int(m_vExStates.size()) == nStates;
    const size_t nPairs = std::min(m_vExNames.size(), m_vExStates.size());
    m_vExNames.resize(nPairs);
    m_vExStates.resize(nPairs);
    return bWhole;
}
