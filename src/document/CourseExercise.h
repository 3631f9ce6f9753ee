#pragma once
// One chapter and one exercise of a course description, as read from the
// course XML. Plain values, copied freely.

#include <QString>

class CCourseChapter
{
public:
    QString m_sDesc; // the chapter's new material ("desc"), one line
    QString m_sInfo; // page of the companion book ("info"), as text
};

class CCourseExercise
{
public:
    QString m_sName = QStringLiteral("Übung");       // title shown to the user ("name")
    QString m_sBaseName = QStringLiteral("Uebung");  // "file" without its last suffix: the
                                                     // exercise's key in all progress data
    QString m_sFile = QStringLiteral("Uebung.mirx"); // template score, relative to the course's resources
    int m_nChapter = 0;                              // index of its chapter, from 0
};
