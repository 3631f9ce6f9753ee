/*
 * Combines the completeness and the tone rating of a recording into one error value, and converts
 * such errors into stars or school grades and their text. The total is a stored member, so
 * adaptTotRating must run after either input changes.
 */
#include "RecordRating.h"

#include "Archive.h"
#include "NumTools.h"
#include "PixelScale.h"

#include <QLocale>

void CRecordRating::adaptTotRating()
{
    // The unrated share counts as fully wrong: completeness 0.8 with tone rating 0.25 gives 0.2 +
    // 0.2 = 0.4. With nothing rated, completeness 0 cancels the tone rating of -1 and the total is
    // 1.
    m_dTotRating = 1.0 - m_dCompleteness + m_dToneRating * m_dCompleteness;
}

void CRecordRating::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serDouble(ar, m_dCompleteness);
    serDouble(ar, m_dToneRating);
    serDouble(ar, m_dTotRating);
}

double CRecordRating::getGradeValue(RatingMode mode, double dRating)
{
    if (dRating < 0.0 || (mode != RATING_STARS && mode != RATING_GRADE))
        return -1.0;
    // Grades at the ratings 0, 0.5 and 1; each half is its own line.
    const double dAt0 = mode == RATING_STARS ? 5.0 : 1.0;
    const double dAtHalf = mode == RATING_STARS ? 1.5 : 4.5;
    const double dAt1 = mode == RATING_STARS ? 0.0 : 5.0;
    CUniScale scale;
    // Both lines meet at 0.5, so the branch taken there does not matter. A rating of 0.25 gives
    // 3.25 stars or grade 2.75.
    if (dRating < 0.5)
        scale.init(0.0, 0.5, dAt0, dAtHalf);
    else
        scale.init(0.5, 1.0, dAtHalf, dAt1);
    return scale.xToY(dRating);
}

QString CRecordRating::getGradeString(RatingMode mode, double dGrade, bool bLong)
{
    if (dGrade < 0.0 || (mode != RATING_STARS && mode != RATING_GRADE))
        return QString();
    const QString sNumber = QLocale().toString(dGrade, 'f', 1); // as the GUI language writes it
    if (!bLong)
        return sNumber;
    if (mode == RATING_STARS)
        return tr("%1 von %2 Sternen").arg(sNumber).arg(5);
    // The rounded grade only picks the word; the text still shows the decimal, so 2.2 reads as
    // "gut" with 2.2 beside it.
    const int nGrade = RND(dGrade);
    QString sWord;
    if (nGrade <= 1)
        sWord = tr("sehr gut");
    else if (nGrade == 2)
        sWord = tr("gut");
    else if (nGrade == 3)
        sWord = tr("befriedigend");
    else if (nGrade == 4)
        sWord = tr("ausreichend");
    else
        sWord = tr("mangelhaft");
    return tr("%1 (%2)").arg(sWord, sNumber);
}
