/*
 * Builds the built-in course at construction and then answers lookups between course ids and
 * course objects. Both directions search two parallel vectors, where one index links an id to its
 * course. The open exercise is kept by id, so its course and behaviour are looked up again at each
 * request.
 */
#include "CourseManager.h"

#include "Course.h"
#include "CourseConst.h"

#include <QDir>

namespace {

// The behaviour of the built-in sight-singing course: a fixed view, the
// helps locked until every tone has been sung right.
CCourseSpecialBehav sightSingingBehav()
{
    CCourseSpecialBehav b;
    b.m_dSpecZoomX = 120.0;
    b.m_dSpecZoomY = 10.0;
    b.m_bLockTolerance = true;
    b.m_nDisplayProfile = 9; // "Blatt-Sing-Kurs"
    b.m_bLockDisplayProfile = b.m_bLockBackgrClav = b.m_bLockDiscrPitch = b.m_bLockScore = true;
    b.m_bBlinkOnPass = b.m_bRealtimeOffOnOpen = b.m_bLockRealtime = b.m_bRealtimeOnOnPass = true;
    // Both values override the user's choice: 1 forces the staff head to show, 0 forces the
    // keyboard at the left to hide.
    b.m_nScoreSign = 1;
    b.m_nClav = 0;
    b.m_bNoMagnifier = b.m_bNoOvertone = b.m_bNoRestoreView = b.m_bStartToneOnly = true;
    b.m_bNoModeFree = b.m_bRateTotal = b.m_bNoAreaDrag = b.m_bNoToneRange = true;
    return b;
}

} // namespace

CCourseManager::CCourseManager(const QString& sDataFolder, const QString& sLanguage, int nFileMagic, int nFileVersion)
{
    QDir().mkpath(sDataFolder); // a failure shows later in the user operations
    const QString sId = COURSE_VARREL;
    const QString sResDir = ":/courses/" + sId;
    m_vCourseIds.push_back(sId);
    // With language "de" the XML path is ":/courses/courseVarrel/courseVarrel_de.xml", and the
    // users lie in sDataFolder + "/courseVarrel".
    m_vCourses.push_back(new CCourse(this, sResDir + "/" + sId + "_" + sLanguage + ".xml", sightSingingBehav(), sResDir,
                                     sDataFolder + "/" + sId, nFileMagic, nFileVersion));
}

CCourseManager::~CCourseManager()
{
    for (CCourse* pCourse : m_vCourses)
        delete pCourse;
}

CCourse* CCourseManager::getCourse(const QString& sId) const
{
    for (size_t i = 0; i < m_vCourseIds.size(); ++i) {
        if (m_vCourseIds[i] == sId)
            return m_vCourses[i];
    }
    // With no exercise open the id is empty and matches no course, so getOpenExCourse gives null.
    return nullptr;
}

QString CCourseManager::getCourse(const CCourse* pCourse) const
{
    for (size_t i = 0; i < m_vCourses.size(); ++i) {
        if (m_vCourses[i] == pCourse)
            return m_vCourseIds[i];
    }
    return QString();
}

CCourseSpecialBehav CCourseManager::getOpenSpecialBehav() const
{
    const CCourse* pCourse = getOpenExCourse();
    return pCourse ? pCourse->getSpecialBehav() : CCourseSpecialBehav();
}
