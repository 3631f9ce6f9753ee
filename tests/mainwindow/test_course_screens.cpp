// Pictures of the course dialog with some progress, in German and English,
// in star and school-grade mode. Written with --screenshots.

#include "CourseTestTools.h"

#include "GuiTest.h"
#include "LanguageGuiTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTranslator>

namespace {

// Gives one course user a fixed history, opens and saves one more exercise, then builds a new
// dialog for each rating mode and grabs it. The test parameter is the language, so two languages
// and two modes give four pictures.
class CourseScreensTest : public LanguageGuiTest
{
};

} // namespace

TEST_P(CourseScreensTest, DialogWithProgress)
{
    build();
    CCourse* c = k().getCourse(COURSE_VARREL);
    std::vector<QString> vUsers;
    // Called for its side effect: it creates "Standard", whose states are set below; the list
    // itself is not read.
    c->getUserList(vUsers);
    QString sErr;
    ASSERT_TRUE(c->addUser("Mara", sErr));
    const struct
    {
        const char* szEx;
        double dRating;
        int nDaysAgo;
    } progress[] = {{"ex_01_01", 0.02, 20}, {"ex_01_02", 0.1, 19}, {"ex_01_03", 0.25, 17}, {"ex_01_04", 0.18, 15},
                    {"ex_01_05", 0.4, 12},  {"ex_02_01", 0.05, 9}, {"ex_02_02", 0.6, 6},   {"ex_02_03", -1.0, 2}};
    for (const auto& p : progress) {
        CCourseExState s = startedState(p.dRating);
        // Counting back from a fixed day keeps these eight save dates the same on every run.
        s.m_dtLastSave = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC).addDays(-p.nDaysAgo);
        c->setExerciseState("Standard", p.szEx, s);
    }
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_02_04";
    ASSERT_TRUE(w()->openCourseEx(&info));
    // Saving records ex_02_04 as started, beside the eight states set directly.
    ASSERT_TRUE(k().fileSave(w()->m_sCurrFile));

    for (int nMode : {0, 1}) {
        CGuiConfigRating cfg;
        cfg.m_nRatingMode = nMode;
        m_pGui->setGuiConfigRating(cfg);
        QSettings().setValue("gui/courseVarrelUser", "Standard");
        CourseVarrelDlg dlg(w());
        dlg.resize(1150, 720);
        showWidget(&dlg);
        const QImage img = dlg.grab().toImage();
        // The grabbed image is measured in device pixels, so this holds at a pixel ratio of 1.
        EXPECT_EQ(1150, img.width());
        // Mode 1 with "de" gives course_dialog_grades_de.
        saveScreenshot(img, QStringLiteral("course_dialog_%1_%2").arg(nMode ? "grades" : "stars", GetParam()));
        dlg.hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CourseScreensTest, ::testing::Values("de", "en"));
