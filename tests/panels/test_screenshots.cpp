// Realistic states of the panels, written as PNGs for a look by eye when
// screenshots are on (scripts/screenshots.sh).
#include "CompletenessWidget.h"
#include "GradeWidget.h"
#include "GuiTest.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(Screenshots, GradeAndCompletion)
{
    QWidget box;
    auto* pLayout = new QVBoxLayout(&box);
    const std::pair<CRecordRating::RatingMode, double> grades[] = {
        {CRecordRating::RATING_STARS, 3.26}, {CRecordRating::RATING_STARS, -1},
        {CRecordRating::RATING_GRADE, 1.0},  {CRecordRating::RATING_GRADE, 2.5},
        {CRecordRating::RATING_GRADE, 5.0},  {CRecordRating::RATING_GRADE, -1}};
    for (const auto& g : grades) {
        auto* pRow = new QHBoxLayout;
        auto* pCompl = new CompletenessWidget;
        pCompl->setTotalCount(g.first == CRecordRating::RATING_STARS ? 0 : 100);
        pCompl->setCompl(0.375);
        auto* pGrade = new GradeWidget;
        pGrade->setMode(g.first);
        pGrade->setGradeValue(g.second);
        pRow->addWidget(pCompl);
        pRow->addWidget(pGrade);
        pRow->addStretch();
        pLayout->addLayout(pRow);
    }
    box.resize(box.sizeHint());
    saveScreenshot(&box, "grade_and_completion");
    EXPECT_GT(box.width(), 0);
}
