#pragma once
// GradeWidget: an overall grade at a glance, as five stars with the number
// beside them, or as a school grade with its word on a background tinted
// from the rating-OK to the rating-wrong colour. Its owners (the rating tool
// bar, the course dialog) push the mode and the value; it draws only from
// them. GUI thread.

#include "RecordRating.h"

#include <QFont>
#include <QWidget>

class CStarDrawer;

class GradeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GradeWidget(QWidget* pParent = nullptr);
    ~GradeWidget() override;

    // Stars (0..5, 5 best) or school grade (1..5, 1 best).
    void setMode(CRecordRating::RatingMode mode);
    CRecordRating::RatingMode mode() const { return m_mode; }
    // A grade in the mode's scale (CRecordRating::getGradeValue), a mean of
    // such grades, or a negative value for none.
    void setGradeValue(double dValue);
    double gradeValue() const { return m_dValue; }

    // The preferred width of the mode, from the widest grade text.
    void adaptMaxWidgetW();

    // The star painter (owned), e.g. to draw other pictures.
    CStarDrawer* getStarDrawer() const { return m_pStarDrawer; }

    static const int HEIGHT = 26;
    static const int STAR_SIZE = 17;
    static const int MARGIN = 8; // left and right
    static const int GAP = 4;    // between stars and text

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool hasGrade() const;

    QFont m_font;
    int m_nStarTextW = 0;  // widest star text, "0.0" .. "5.0"
    int m_nGradeTextW = 0; // widest school-grade text, "1.0 (sehr gut)" ..
    int m_nMaxWidgetW = 0; // preferred width
    CRecordRating::RatingMode m_mode = CRecordRating::RATING_STARS;
    double m_dValue = -1.0;
    CStarDrawer* m_pStarDrawer; // owned
};
