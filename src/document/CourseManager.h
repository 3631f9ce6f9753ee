#pragma once
// CCourseManager: owns the built-in courses and remembers which course
// exercise is open in the main window. One instance, owned by the kernel;
// GUI thread only.

#include "CourseOpenExInfo.h"
#include "CourseSpecialBehav.h"

#include <QString>

#include <vector>

class CCourse;

class CCourseManager
{
public:
    // sDataFolder: the folder of all course users (created when missing),
    // sLanguage: the GUI language code that picks the course XML ("de", "en",
    // "nl"); nFileMagic and nFileVersion mark the progress export files.
    CCourseManager(const QString& sDataFolder, const QString& sLanguage, int nFileMagic, int nFileVersion);
    ~CCourseManager();
    CCourseManager(const CCourseManager&) = delete;
    CCourseManager& operator=(const CCourseManager&) = delete;

    // The course of that id (exact), else null.
    CCourse* getCourse(const QString& sId) const;
    // The id under which the course is held, else an empty string.
    QString getCourse(const CCourse* pCourse) const;

    // The exercise open in the main window; the kernel sets it whenever it
    // opens or builds an exercise's document and resets it for any other.
    void setOpenEx(const CCourseOpenExInfo& info) { m_openEx = info; }
    void resetOpenEx() { m_openEx = CCourseOpenExInfo(); }
    bool isOpenEx() const { return !m_openEx.m_sCourse.isEmpty(); }
    CCourseOpenExInfo getOpenEx() const { return m_openEx; }
    CCourse* getOpenExCourse() const { return getCourse(m_openEx.m_sCourse); }
    // The open exercise's course behaviour; a new record (no effect) when
    // none is open.
    CCourseSpecialBehav getOpenSpecialBehav() const;

private:
    std::vector<QString> m_vCourseIds;
    std::vector<CCourse*> m_vCourses; // owned, parallel to the ids
    CCourseOpenExInfo m_openEx;
};
