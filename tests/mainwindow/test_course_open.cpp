// Opening and closing course exercises through the course command: a new
// exercise imported from its template, saved, opened again from its project,
// the open one clicked, failures, and every exercise of the course in turn.

#include "CourseTestTools.h"

#include "CompletenessWidget.h"
#include "GradeWidget.h"

#include "GlobalConst.h"
#include "SongRecording.h"

#include <QAction>
#include <QSettings>
#include <QStatusBar>

namespace {

// Runs the course command; the dialog's cell of sExID is clicked.
bool runCourseCommandClicking(MainWindow* w, const QString& sExID)
{
    bool bFound = false;
    CModalScript script({{CModalScript::COURSE_DLG, [&sExID, &bFound](QWidget* pW) {
                              auto* pDlg = qobject_cast<CourseVarrelDlg*>(pW);
                              CourseVarrelCellWidget* pCell = findCell(*pDlg, sExID);
                              bFound = pCell != nullptr;
                              if (pCell)
                                  mousePress(pCell, QPoint(20, 20));
                          }}});
    w->m_pActCourseVarrel->trigger();
    return script.done() && bFound;
}

} // namespace

class CourseOpenTest : public GuiTest
{
protected:
    CCourse* course() const { return k().getCourse(COURSE_VARREL); }
    // The save command's part: the project written, the window unmodified.
    void save()
    {
        ASSERT_TRUE(k().fileSave(w()->m_sCurrFile)) << qPrintable(k().getLastError());
        w()->setWindowModified(false);
    }
};

TEST_F(CourseOpenTest, NewExerciseImportedSavedAndOpenedAgain)
{
    build();
    w()->m_recentFiles.clear();
    ASSERT_TRUE(runCourseCommandClicking(w(), "ex_01_03"));

    // Imported from its template: voice 0, highest tone, one count-in bar (3/4).
    const CCourseOpenExInfo open = k().getCourseManager()->getOpenEx();
    EXPECT_EQ(COURSE_VARREL, open.m_sCourse);
    EXPECT_EQ(QStringLiteral("Standard"), open.m_sUser);
    EXPECT_EQ(QStringLiteral("ex_01_03"), open.m_sEx);
    EXPECT_EQ(1, doc().m_nPractMode);
    EXPECT_TRUE(doc().m_bSpecLoaded);
    EXPECT_EQ(0, doc().m_nPractVoice);
    EXPECT_EQ(1, doc().m_nPractChordTone);
    EXPECT_DOUBLE_EQ(0.75, doc().m_countInOffset.getD());
    EXPECT_FALSE(doc().m_vSpTonePitch.empty());
    CCourseExercise ex;
    ASSERT_TRUE(course()->getExercise("ex_01_03", ex));
    const QString sProject = course()->getProjectFileName("Standard", ex);
    EXPECT_EQ(sProject, w()->m_sCurrFile);
    EXPECT_EQ(QStringLiteral("Übung 'Violinschlüssel, F-Dur'"), w()->m_sCurrTitle);
    EXPECT_TRUE(w()->windowTitle().startsWith(QStringLiteral("Übung 'Violinschlüssel, F-Dur'[*]")));
    EXPECT_TRUE(w()->isWindowModified());
    EXPECT_FALSE(w()->m_recentFiles.contains(sProject));
    EXPECT_FALSE(QFileInfo(sProject).exists()); // nothing written before the first save

    // Saving records the progress with the take's rating.
    CSongRecording* pRec = doc().getRec();
    pRec->m_rating.m_dCompleteness = 1.0;
    pRec->m_rating.m_dToneRating = 0.2;
    pRec->m_rating.m_dTotRating = 0.2;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    save();
    EXPECT_TRUE(QFileInfo(sProject).isFile());
    CCourseExState st;
    course()->getExerciseState("Standard", "ex_01_03", st);
    EXPECT_TRUE(st.m_bStarted);
    EXPECT_GE(st.m_dtLastSave, before);
    EXPECT_DOUBLE_EQ(0.2, st.m_rating.m_dTotRating);

    // The dialog's cell shows it with its date and grade.
    w()->closeExercise();
    EXPECT_FALSE(k().getCourseManager()->isOpenEx());
    EXPECT_TRUE(w()->m_sCurrFile.isEmpty());
    EXPECT_FALSE(w()->isWindowModified());
    {
        CourseVarrelDlg dlg(w());
        CourseVarrelCellWidget* pCell = findCell(dlg, "ex_01_03");
        EXPECT_TRUE(pCell->toolTip().contains("<br>3,6 von 5 Sternen</p>")) << qPrintable(pCell->toolTip());
        EXPECT_TRUE(pCell->getResetAction()->isEnabled());
        EXPECT_DOUBLE_EQ(0.01, CDlgParts(dlg).wiCompleteness->getCompl());
    }

    // Opened again: its project is loaded, with the saved take's rating.
    ASSERT_TRUE(runCourseCommandClicking(w(), "ex_01_03"));
    EXPECT_EQ(sProject, w()->m_sCurrFile);
    EXPECT_FALSE(w()->isWindowModified());
    EXPECT_EQ(QStringLiteral("Übung erfolgreich geladen"), w()->statusBar()->currentMessage());
    EXPECT_DOUBLE_EQ(0.2, doc().getRec()->m_rating.m_dTotRating);
    EXPECT_EQ(QStringLiteral("ex_01_03"), k().getCourseManager()->getOpenEx().m_sEx);
    EXPECT_FALSE(w()->m_recentFiles.contains(sProject));

    // Clicking the open exercise closes the dialog and leaves it as it is.
    const CSongDoc* pDoc = k().getDoc();
    pRec = doc().getRec();
    ASSERT_TRUE(runCourseCommandClicking(w(), "ex_01_03"));
    EXPECT_EQ(pDoc, k().getDoc());
    EXPECT_EQ(pRec, doc().getRec());
    EXPECT_EQ(QStringLiteral("ex_01_03"), k().getCourseManager()->getOpenEx().m_sEx);
    EXPECT_EQ(sProject, w()->m_sCurrFile);
}

TEST_F(CourseOpenTest, ADamagedProjectIsReportedAndNothingOpens)
{
    build();
    std::vector<QString> vUsers;
    course()->getUserList(vUsers); // the dialog's first opening makes "Standard"
    ASSERT_NO_FATAL_FAILURE(damageProject(course(), "ex_02_02", "not a project"));

    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_02_02";
    CModalScript script({{CModalScript::BOX, CModalScript::click(QMessageBox::Ok)}});
    EXPECT_FALSE(w()->openCourseEx(&info));
    ASSERT_TRUE(script.done());
    EXPECT_EQ(QStringList{"Fehler beim Laden"}, script.titles());
    EXPECT_TRUE(script.texts().value(0).contains("Unbekanntes Dateiformat")) << qPrintable(script.texts().value(0));
    EXPECT_EQ(QStringLiteral("Fehler beim Laden der Übung"), w()->statusBar()->currentMessage());
    EXPECT_FALSE(k().getCourseManager()->isOpenEx());
    EXPECT_TRUE(w()->m_sCurrFile.isEmpty());

    // A record naming no exercise of the course opens nothing.
    info.m_sEx = "ex_99_99";
    EXPECT_FALSE(w()->openCourseEx(&info));
    info.m_sCourse = "noCourse";
    EXPECT_FALSE(w()->openCourseEx(&info));
}

// Every exercise of the course, one after another, through the dialog:
// imported, its target tones in the clef's range, saved. The course runs in
// four quarters, each a test of its own, so that the window's test entries
// share it (under the sanitizers the whole course took minutes): each
// quarter's exercises, and only they, count as started.
class CourseQuarterTest : public CourseOpenTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(CourseQuarterTest, WholeCourse)
{
    const int QUARTERS = 4;
    build();
    std::vector<CCourseExercise> exercises;
    course()->getExercises(exercises);
    ASSERT_EQ(100u, exercises.size());
    const size_t nFrom = exercises.size() * size_t(GetParam()) / QUARTERS;
    const size_t nTo = exercises.size() * size_t(GetParam() + 1) / QUARTERS;
    for (size_t i = nFrom; i < nTo; ++i) {
        const CCourseExercise& ex = exercises[i];
        SCOPED_TRACE(qPrintable(ex.m_sBaseName));
        ASSERT_TRUE(runCourseCommandClicking(w(), ex.m_sBaseName));
        ASSERT_EQ(ex.m_sBaseName, k().getCourseManager()->getOpenEx().m_sEx);
        ASSERT_EQ(1, doc().m_nPractMode);
        ASSERT_FALSE(doc().m_vSpTonePitch.empty());
        for (int nPitch : doc().m_vSpTonePitch) {
            EXPECT_GE(nPitch, 43);
            EXPECT_LE(nPitch, 77);
        }
        EXPECT_EQ(int(doc().m_vSpTonePitch.size()), k().getNumSpToneRatings());
        save();
        CCourseExState st;
        course()->getExerciseState("Standard", ex.m_sBaseName, st);
        EXPECT_TRUE(st.m_bStarted);
    }
    CourseVarrelDlg dlg(w());
    EXPECT_DOUBLE_EQ(double(nTo - nFrom) / double(exercises.size()), CDlgParts(dlg).wiCompleteness->getCompl());
}

INSTANTIATE_TEST_SUITE_P(Quarters, CourseQuarterTest, ::testing::Range(0, 4));
