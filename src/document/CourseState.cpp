#include "CourseState.h"

#include "Archive.h"

void CCourseExState::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serBool8(ar, m_bStarted);
    serDateTime(ar, m_dtLastSave);
    m_rating.serialize(ar);
}

void CCourseState::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serializeVecString(ar, m_vExNames);
    serializeVecSer(ar, m_vExStates);
}
