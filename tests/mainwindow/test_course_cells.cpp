// The exercise cells of the course dialog: what they show for each state,
// their tool tips, the reset action and the clicks.

#include "CourseTestTools.h"

#include "CompletenessWidget.h"
#include "GradeWidget.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "GuiTest.h"

#include <QMenu>

namespace {

void setRatingMode(CGui& gui, int nMode)
{
    CGuiConfigRating cfg;
    cfg.m_nRatingMode = nMode;
    gui.setGuiConfigRating(cfg);
}

} // namespace

class CourseCellTest : public GuiTest
{
protected:
    CCourse* course() const { return k().getCourse(COURSE_VARREL); }
};

TEST_F(CourseCellTest, StatesTable)
{
    build();
    CCourse* c = course();
    // ex_01_03: the third exercise of chapter 1.
    c->setExerciseState("Standard", "ex_01_04", startedState(0.2));
    c->setExerciseState("Standard", "ex_01_05", startedState(-1.0));
    CourseVarrelDlg dlg(w());
    CourseVarrelCellWidget* pNew = findCell(dlg, "ex_01_03");
    CourseVarrelCellWidget* pRated = findCell(dlg, "ex_01_04");
    CourseVarrelCellWidget* pUnrated = findCell(dlg, "ex_01_05");
    ASSERT_TRUE(pNew && pRated && pUnrated);
    const QSize size(70, 40);

    struct CRow
    {
        int nMode;
        CourseVarrelCellWidget* pCell;
        bool bStarted;
        double dGrade;     // -1: none
        const char* szTip; // the tool tip's second line
        QColor colTile;    // school grade: the tile's colour; stars: its gradient's top colour
    };
    const QColor white(255, 255, 255);
    // The star tiles' gradients, from their top colour at 0 towards their
    // bottom colour at 40: blue to white when started, pale blue otherwise.
    const QColor colNewStars(200, 200, 255), colStartedStars(140, 200, 255);
    const CRow rows[] = {
        {0, pNew, false, -1.0, "unbearbeitet", colNewStars},
        {0, pRated, true, 3.6, "3,6 von 5 Sternen", colStartedStars},
        {0, pUnrated, true, -1.0, "", colStartedStars},
        {1, pNew, false, -1.0, "unbearbeitet", QColor(200, 200, 255)},
        {1, pRated, true, 2.4, "gut (2,4)",
         getMixRGBColor(0.3, white, getMixRGBColor(0.35, COL_RATING_OK, COL_RATING_NOK, 255), 255)},
        // Started, never rated: a neutral grey, not the best grade's green.
        {1, pUnrated, true, -1.0, "", QColor(217, 217, 217)},
    };
    for (const CRow& row : rows) {
        setRatingMode(*m_pGui, row.nMode);
        dlg.updateGUI();
        const QString sCase = QStringLiteral("mode %1, %2").arg(row.nMode).arg(row.pCell->getExID());
        CCourseExState st;
        double dGrade = 0;
        bool bOpen = true;
        row.pCell->getExInfo(st, dGrade, bOpen);
        EXPECT_EQ(row.bStarted, st.m_bStarted) << qPrintable(sCase);
        if (row.bStarted) {
            EXPECT_NEAR(row.dGrade, dGrade, 1e-9) << qPrintable(sCase);
        }
        EXPECT_FALSE(bOpen) << qPrintable(sCase);
        EXPECT_EQ(row.bStarted, row.pCell->getResetAction()->isEnabled()) << qPrintable(sCase);
        EXPECT_EQ(Qt::PointingHandCursor, row.pCell->cursor().shape());
        const QString sTip = row.pCell->toolTip();
        EXPECT_TRUE(sTip.startsWith("<p style='white-space:pre'><font size=4><b>Violinschlüssel,")) << qPrintable(sTip);
        EXPECT_TRUE(sTip.endsWith(QStringLiteral("</b></font><br>") + row.szTip + "</p>")) << qPrintable(sTip);

        const QImage img = renderWidget(row.pCell, size);
        const QColor top = pixelAt(img, 8, 5), bottom = pixelAt(img, 8, 34);
        if (row.nMode == 0) {
            // Gradients: the top colour near the top, paler further down.
            const QColor colTop =
                getMixRGBColor(5.5 / 40, row.colTile, row.bStarted ? white : QColor(220, 220, 255), 255);
            EXPECT_TRUE(sameColor(colTop, top, 8)) << qPrintable(sCase) << " " << qPrintable(top.name());
            EXPECT_GT(bottom.red(), top.red() + 5) << qPrintable(sCase);
            EXPECT_EQ(255, bottom.blue()) << qPrintable(sCase);
        } else {
            EXPECT_TRUE(sameColor(row.colTile, bottom, 3)) << qPrintable(sCase) << " " << qPrintable(bottom.name());
            EXPECT_TRUE(sameColor(row.colTile, top, 3)) << qPrintable(sCase) << " " << qPrintable(top.name());
        }
        // Outside the tile: the table's background, not the open marker.
        EXPECT_NE(QColor(255, 200, 0), pixelAt(img, 1, 1)) << qPrintable(sCase);
        saveScreenshot(img, QStringLiteral("course_cell_mode%1_%2").arg(row.nMode).arg(row.pCell->getExID()));
    }

    // 3.6 stars are drawn as 3.5: three full, one half, one empty, 12 px each
    // from x = 5 at y = 20.
    setRatingMode(*m_pGui, 0);
    dlg.updateGUI();
    const QImage img = renderWidget(pRated, size);
    auto star = [&img](int i, int dx) { return pixelAt(img, 5 + 12 * i + dx, 26); };
    EXPECT_TRUE(sameColor(star(0, 6), star(2, 6), 8));
    EXPECT_FALSE(sameColor(star(0, 6), star(4, 6), 8));
    EXPECT_TRUE(sameColor(star(3, 3), star(0, 3), 8)); // the half star's left half is full
    EXPECT_TRUE(sameColor(star(3, 9), star(4, 9), 8)); // and its right half empty
}

TEST_F(CourseCellTest, OpenExerciseIsMarkedForItsUserOnly)
{
    build();
    QString sErr;
    ASSERT_TRUE(course()->addUser("Zora", sErr));
    ASSERT_TRUE(course()->addUser("Standard", sErr));
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_03_02";
    ASSERT_TRUE(w()->openCourseEx(&info));
    ASSERT_TRUE(k().fileSave(w()->m_sCurrFile));

    QSettings().setValue(GLOB_SETT_KEY_COURSE_VARREL_USER, QStringLiteral("Standard"));
    CourseVarrelDlg dlg(w());
    CourseVarrelCellWidget* pCell = findCell(dlg, "ex_03_02");
    CCourseExState st;
    double dGrade = 0;
    bool bOpen = false;
    pCell->getExInfo(st, dGrade, bOpen);
    EXPECT_TRUE(bOpen);
    EXPECT_TRUE(st.m_bStarted);
    EXPECT_TRUE(pCell->toolTip().endsWith("<br>(Übung ist gerade geöffnet)</p>")) << qPrintable(pCell->toolTip());
    QImage img = renderWidget(pCell, QSize(70, 40));
    EXPECT_EQ(QColor(255, 200, 0), pixelAt(img, 1, 1));
    EXPECT_EQ(QColor(255, 200, 0), pixelAt(img, 68, 38));
    saveScreenshot(img, "course_cell_open");

    // The same exercise of another user is not the open one.
    CDlgParts(dlg).cbUser->setCurrentIndex(CDlgParts(dlg).cbUser->findText("Zora"));
    pCell->getExInfo(st, dGrade, bOpen);
    EXPECT_FALSE(bOpen);
    EXPECT_FALSE(st.m_bStarted);
    img = renderWidget(pCell, QSize(70, 40));
    EXPECT_NE(QColor(255, 200, 0), pixelAt(img, 1, 1));
}

TEST_F(CourseCellTest, ClicksAndContextMenu)
{
    build();
    course()->setExerciseState("Standard", "ex_04_01", startedState(0.3));
    CourseVarrelDlg dlg(w());
    CourseVarrelCellWidget* pCell = findCell(dlg, "ex_04_01");
    EXPECT_EQ(QSize(70, 40), pCell->sizeHint());
    EXPECT_EQ(QSize(70, 40), CourseVarrelCellWidget::getPrefSize());

    QSignalSpy spyClick(pCell, &CourseVarrelCellWidget::si_exClicked);
    QSignalSpy spyReset(pCell, &CourseVarrelCellWidget::si_exReset);
    // Only the left button asks to open; the dialog is then accepted with it.
    mousePress(pCell, QPoint(30, 20), Qt::RightButton);
    mousePress(pCell, QPoint(30, 20), Qt::MiddleButton);
    EXPECT_EQ(0, spyClick.count());
    mousePress(pCell, QPoint(30, 20));
    ASSERT_EQ(1, spyClick.count());
    EXPECT_EQ(QStringLiteral("ex_04_01"), spyClick.at(0).at(0).toString());
    EXPECT_FALSE(spyClick.at(0).at(1).toBool());
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    CCourseOpenExInfo ex;
    dlg.getExForOpen(ex);
    EXPECT_EQ(COURSE_VARREL, ex.m_sCourse);
    EXPECT_EQ(QStringLiteral("Standard"), ex.m_sUser);
    EXPECT_EQ(QStringLiteral("ex_04_01"), ex.m_sEx);

    // The context menu holds the one reset action.
    EXPECT_EQ(Qt::ActionsContextMenu, pCell->contextMenuPolicy());
    ASSERT_EQ(1, pCell->actions().size());
    EXPECT_EQ(QStringLiteral("&Übung zurücksetzen"), pCell->actions()[0]->text());
    EXPECT_EQ(QStringLiteral("Setzt Inhalt und Bewertung dieser Übung zurück"), pCell->actions()[0]->statusTip());
    pCell->actions()[0]->trigger();
    ASSERT_EQ(1, spyReset.count());
    EXPECT_EQ(QStringLiteral("ex_04_01"), spyReset.at(0).at(0).toString());
    EXPECT_FALSE(spyReset.at(0).at(1).toBool());
    CCourseExState st;
    course()->getExerciseState("Standard", "ex_04_01", st);
    EXPECT_FALSE(st.m_bStarted);
    EXPECT_FALSE(pCell->getResetAction()->isEnabled());
}
