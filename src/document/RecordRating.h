#pragma once
// CRecordRating: the rating of one recording on an error scale where 0 is
// perfect and 1 is wrong, and its conversion into the grade that the user
// sees (stars or a school grade). Kept per recording and, in the course
// progress, per exercise. Plain value; GUI thread.

#include <QCoreApplication>
#include <QString>

class CArchive;

class CRecordRating
{
    Q_DECLARE_TR_FUNCTIONS(CRecordRating)

public:
    // 0..5 stars (5 best), school grade 1..5 (1 best). The mode comes from a
    // stored setting, so every int is a value of the type and the functions
    // below answer an unknown one.
    enum RatingMode : int { RATING_STARS = 0, RATING_GRADE = 1 };

    double m_dCompleteness = 0.0; // share 0..1 of the target tones rated
    double m_dToneRating = -1.0;  // mean rating of the rated tones; -1: none rated
    double m_dTotRating = 1.0;    // 1 - completeness + tone rating x completeness

    // Recomputes the total from completeness and tone rating.
    void adaptTotRating();
    // int32 version 1 (read and ignored), then the three doubles.
    void serialize(CArchive& ar);

    // The grade of an error rating: stars 0 -> 5, 0.5 -> 1.5, 1 -> 0; school
    // grade 0 -> 1, 0.5 -> 4.5, 1 -> 5, linear on each half, not clamped.
    // -1 for a negative rating or an unknown mode.
    static double getGradeValue(RatingMode mode, double dRating);
    // The grade as text with one decimal; with bLong "%1 von %2 Sternen" or
    // "%1 (%2)" with the grade's word. Empty for a negative grade or an
    // unknown mode.
    static QString getGradeString(RatingMode mode, double dGrade, bool bLong);
};
