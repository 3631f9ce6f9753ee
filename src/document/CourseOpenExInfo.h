#pragma once
// Names the course exercise that is open in the main window; an empty
// course id means that none is open.

#include <QString>

class CCourseOpenExInfo
{
public:
    QString m_sCourse; // course id
    QString m_sUser;   // course user
    QString m_sEx;     // the exercise's base name
};
