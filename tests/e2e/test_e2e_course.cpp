// The course, used as a singer would: a user of one's own, exercise 1 of
// chapter 1 opened through the course dialog's cell, sung and closed; its
// cell shows the date and the grade. The user's progress exported through
// the dialog's command and file dialog, the user removed and the progress
// imported again: user, date, grade and the take itself are back. The open
// exercise's cell says so; the same progress imported once more asks for
// another name.

#include "E2eChild.h"
#include "E2eEntry.h"
#include "E2eParent.h"
#include "E2eScript.h"
#include "HangLimit.h"

#include "Course.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "CourseUserDlgs.h"
#include "CourseVarrelCellWidget.h"
#include "CourseVarrelDlg.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "RecordRating.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SpToneRating.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegExp>

#include <cmath>

using namespace e2e;

namespace {

// The name goes beyond the user list: it is part of the export file's name, the checks look for it
// in the texts of the export and removal boxes, and the second import collides with it.
const QString USER = QStringLiteral("Anna");

// Makes no switch to the window's thread itself, so callers use it inside onGui, as exState and
// the lambdas of the scenario do.
CCourse* course()
{
    return g_pKernel->getCourse(COURSE_VARREL);
}

// Returns a copy, so a state taken before the export can still be compared after the user has been
// removed and imported again. The scenario relies on m_bStarted being false for a user without
// progress.
CCourseExState exState(const QString& sUser, const QString& sEx)
{
    return onGui([&]() {
        CCourseExState s;
        course()->getExerciseState(sUser, sEx, s);
        return s;
    });
}

// The grade the course shows for an exercise state (by the total rating).
double gradeOf(const CCourseExState& s)
{
    // The grade depends on the rating mode set at the moment of the call. A grade kept for a later
    // comparison with the cell holds only while that mode stays the same.
    return onGui([&]() {
        return CRecordRating::getGradeValue(CRecordRating::RatingMode(g_pGui->getGuiConfigRating()->m_nRatingMode),
                                            s.m_rating.m_dTotRating);
    });
}

// A control of the course dialog by its object name.
template <class T = QPushButton>
T* control(CourseVarrelDlg* pDlg, const char* szName)
{
    // findChild gives null when no child has both this name and this type. The dialog owns the
    // control, so the pointer is good only as long as the dialog exists and has to be fetched anew
    // after reopening.
    return onGui([pDlg, szName]() { return pDlg->findChild<T*>(szName); });
}

// Returns null if the dialog does not appear within 10 s, and the callers then leave the scenario.
// As a QPointer the result also turns null once the dialog is deleted.
QPointer<CourseVarrelDlg> openCourseDlg()
{
    check(chooseMenu(window(), {"Datei", "Blatt-Sing-Kurs..."}), "the course command is in the file menu");
    QPointer<CourseVarrelDlg> pDlg = waitModal<CourseVarrelDlg>(10000);
    check(pDlg, "the course dialog opens");
    return pDlg;
}

// The file dialog as a user answers it: the path put into its name field,
// then Return.
bool answerFileDialog(const QString& sPath)
{
    // The result is true only if a file dialog came up, its name field took the path and the
    // dialog closed within 5 s. What the program then does with the file is for the caller to
    // check.
    const QPointer<QFileDialog> pFile = waitModal<QFileDialog>(10000);
    if (!pFile)
        return false;
    // "fileNameEdit" is the object name inside Qt's own file dialog. A native dialog of the
    // platform has no such child, and the function would then return false.
    const bool bTyped = onGui([pFile, sPath]() {
        QLineEdit* pEdit = pFile->findChild<QLineEdit*>("fileNameEdit");
        if (!pEdit)
            return false;
        pEdit->setText(sPath); // as pasted: typing would open the completer
        return true;
    });
    // The Return is posted, so the script goes on to wait for the closing by itself. The dialog
    // may be gone by the time the key is delivered, hence the second lookup through the QPointer.
    post([pFile]() {
        if (QLineEdit* pEdit = pFile ? pFile->findChild<QLineEdit*>("fileNameEdit") : nullptr)
            QTest::keyClick(pEdit, Qt::Key_Return);
    });
    // If the path was not entered, the && skips the 5 s wait for a dialog that has no reason to
    // close.
    return bTyped && waitClosed(pFile, 5000);
}

// Presses record, sings the open exercise in tune, answers what the program
// says at the end (the course's congratulation). The total rating, or -1.
double singExercise()
{
    // Every tone: the course grades by the total rating, in which a tone not sung counts as wrong.
    const std::vector<CSungTone> tones = onGui([]() { return templateTones(*g_pKernel->getDoc()); });
    check(!tones.empty(), QString("the exercise has %1 tones to sing").arg(tones.size()));
    // A failed check does not leave the function, so this return is needed: tones.back() below is
    // undefined on an empty vector.
    if (tones.empty())
        return -1.0;
    QString sErr;
    // The rendered take reaches 0.5 beyond the end of the last tone: with m_dEnd at 12.0 it is
    // rendered up to 12.5, so the last tone is not cut short.
    const std::vector<qint16> vTake = renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
    check(!vTake.empty(), "the singer's voice renders " + sErr);
    // Has to exist before the record button is pressed, so that the voice is ready when the
    // recording starts, and stays alive to the end of the function because describe() is asked
    // after the take.
    const CEntryOnRecord entry(vTake);
    post([]() { clickToolAction(window(), QStringLiteral("Aufnahme")); });
    const bool bRec = waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, HANG_LIMIT_MS);
    check(bRec, "the program records the exercise");
    if (!bRec)
        return -1.0;
    // Nobody presses stop: the program has to end the recording by itself, within two minutes.
    const bool bEnd = waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 120000);
    check(bEnd, "the recording ends at the exercise's end");
    // Lets the microphone finish before the entry is described. A timeout here is not a failure of
    // its own, so the result is dropped.
    waitGui([]() { return mic().done(); }, 30000);
    note(entry.describe());
    // Passed: the semitone bands blink for two seconds, then the course
    // congratulates.
    const QPointer<QMessageBox> pBox = waitModal<QMessageBox>(8000);
    // The text is read while the box is still open, as the answer below closes it. Without a box
    // the text stays empty and the check for the congratulation fails.
    const QString sText = pBox ? onGui([pBox]() { return pBox->text(); }) : QString();
    if (pBox)
        onGui([pBox]() { screenshot("course_passed", pBox->window()); });
    // The box was already waited for above, so 100 ms are enough here; if none came, little time
    // is lost.
    answerBox(QMessageBox::Ok, 100);
    note("message: " + QString(sText).remove(QRegExp("<[^>]*>")).left(100));
    check(sText.contains("Glückwunsch"), "the course congratulates on the exercise sung in tune");
    // Proving that no box comes costs the full second on each successful run.
    check(!waitModal<QMessageBox>(1000), "nothing else asks");
    // Collected in a single call on the window's thread. Ratings of 0.05, none and 0.1 give " 0.05
    // - 0.10", so a tone that was not rated can be told from one rated 0.
    const QString sRatings = onGui([]() {
        QString s;
        for (int i = 0; i < g_pKernel->getNumSpToneRatings(); ++i) {
            CSpToneRating r;
            g_pKernel->getSpToneRating(i, r);
            s += r.m_bRated ? QString(" %1").arg(r.m_dRating, 0, 'f', 2) : QString(" -");
        }
        return s;
    });
    note("tone ratings:" + sRatings);
    // Read from the document's recording while the exercise is still open. The scenario compares
    // it with what the course has stored after closing.
    return onGui([]() { return g_pKernel->getDoc()->getRec()->m_rating.m_dTotRating; });
}

// The steps build on each other: the take gives the saved state, the export writes it to a file,
// and both imports read that file and are measured against the saved state. Steps whose failure
// would make the rest meaningless return early; the others only report and go on.
void scenarioCourse()
{
    checkFirstStart();
    QPointer<CourseVarrelDlg> pDlg = openCourseDlg();
    if (!pDlg)
        return;

    // A user of one's own.
    postClick(control(pDlg, "buUserAdd"));
    const QPointer<CourseUserAddDlg> pAdd = waitModal<CourseUserAddDlg>(5000);
    check(pAdd, "the dialog for a new user opens");
    if (!pAdd)
        return;
    // Sent as single key presses, so the field sees the same input as from a keyboard.
    onGui([pAdd]() { QTest::keyClicks(pAdd->nameEdit(), USER); });
    postClick(onGui([pAdd]() { return pAdd->buttonBox()->button(QDialogButtonBox::Ok); }));
    waitClosed(pAdd, 5000);
    check(onGui([pDlg]() { return pDlg->getCurrUser(); }) == USER, "the new user is the current user");

    // Exercise 1 of chapter 1, through its cell.
    CourseVarrelCellWidget* pCell = onGui([pDlg]() { return pDlg->cells().front(); });
    // The ID is kept as a string because the cell belongs to the dialog, which closes on the
    // click. After each reopening the cell is fetched again, while sEx serves to the end.
    const QString sEx = onGui([pCell]() { return pCell->getExID(); });
    note("exercise " + sEx);
    // The starting point for later: only because the exercise is not started now does a started
    // one after the take show that the take was stored.
    check(!exState(USER, sEx).m_bStarted, "the new user's exercise is not started");
    postClick(pCell);
    check(waitClosed(pDlg, 5000), "a click on the exercise closes the course dialog");
    const bool bOpen = waitGui(
        [&]() {
            // A closed dialog does not yet mean a loaded exercise. The wait also asks for the
            // right exercise and user, a template with tones, and no modal dialog in the way of
            // the record button.
            const CCourseManager* pCm = g_pKernel->getCourseManager();
            return pCm->isOpenEx() && pCm->getOpenEx().m_sEx == sEx && pCm->getOpenEx().m_sUser == USER &&
                   !g_pKernel->getDoc()->m_vSpTonePitch.empty() && !QApplication::activeModalWidget();
        },
        15000);
    check(bOpen, "the exercise opens in the main window");
    if (!bOpen)
        return;
    const QString sTitle = onGui([]() { return window()->windowTitle(); });
    check(sTitle.contains("Übung 'Violinschlüssel, C-Dur'"), "the window's title names the exercise: " + sTitle);
    pause(300);

    const double dTot = singExercise();
    // The lower the rating, the better the take. The lower bound catches the -1 of a take that did
    // not come about, which would otherwise pass as less than 0.2.
    check(dTot >= 0.0 && dTot < 0.2, QString("the take sung in tune is rated well (%1)").arg(dTot, 0, 'f', 3));
    onGui([]() { screenshot("course_exercise_sung"); });

    // Closed as a singer does: a new project; the exercise is saved without a question.
    check(chooseMenu(window(), {"Datei", "Neues Projekt"}), "the new-project command is in the file menu");
    // A question about saving would be a modal box and would keep this condition false until the
    // 10 s are over. That is how the check notices it.
    const bool bClosed = waitGui(
        []() { return !g_pKernel->getCourseManager()->isOpenEx() && !QApplication::activeModalWidget(); }, 10000);
    check(bClosed, "the new project closes the exercise without a question");

    // Read only after the exercise is closed, since closing is what saves it. This copy is the
    // reference for the cell and for both imports.
    const CCourseExState saved = exState(USER, sEx);
    const double dGrade = gradeOf(saved);
    note(QString("saved %1, total rating %2, grade %3")
             .arg(saved.m_dtLastSave.toString(Qt::ISODate))
             .arg(saved.m_rating.m_dTotRating, 0, 'f', 3)
             .arg(dGrade, 0, 'f', 2));
    // isValid() has to be asked as well: secsTo() gives 0 for an invalid date, which would pass as
    // just saved. A save 12 s ago gives 12 and passes, one an hour old gives 3600 and fails.
    check(saved.m_bStarted && saved.m_dtLastSave.isValid() &&
              std::abs(saved.m_dtLastSave.secsTo(QDateTime::currentDateTimeUtc())) < 300,
          "the exercise's progress holds the time of its save");
    // One value comes from the open recording, the other from the course's stored progress, so
    // their agreement shows that this very take was saved.
    check(std::fabs(saved.m_rating.m_dTotRating - dTot) < 1e-9, "the progress holds the take's rating");

    // The cell shows the date and the grade.
    pDlg = openCourseDlg();
    if (!pDlg)
        return;
    pCell = onGui([pDlg]() { return pDlg->cells().front(); });
    // Gives an invalid date if the exercise is not started or is shown as open, so one comparison
    // with the saved date covers all three. bIsOpen starts as true, so the comparison fails if the
    // cell does not set it.
    auto cellInfo = [](CourseVarrelCellWidget* p, double& dCellGrade) {
        return onGui([p, &dCellGrade]() {
            CCourseExState s;
            bool bIsOpen = true;
            p->getExInfo(s, dCellGrade, bIsOpen);
            return s.m_bStarted && !bIsOpen ? s.m_dtLastSave : QDateTime();
        });
    };
    double dCellGrade = -1.0;
    // The && matters: cellInfo writes dCellGrade, and its right-hand side reads the value only
    // after that call.
    check(cellInfo(pCell, dCellGrade) == saved.m_dtLastSave && std::fabs(dCellGrade - dGrade) < 1e-9,
          "the exercise's cell shows the date of the save and the grade");
    const QString sTip = onGui([pCell]() { return pCell->toolTip(); });
    check(!sTip.contains("unbearbeitet"),
          "the cell's tip names the grade: " + QString(sTip).remove(QRegExp("<[^>]*>")));
    onGui([pDlg]() { screenshot("course_cell_after_take", pDlg); });

    // Export through the dialog's command and its file dialog.
    const QString sFile = workDir() + "/" + USER + ".sorvtc";
    QDir().mkpath(workDir());
    postClick(control(pDlg, "buUserExport"));
    const QString sAsk = answerBox(QMessageBox::Ok, 5000);
    check(sAsk.contains(USER), "the export names the user and the space it needs");
    check(answerFileDialog(sFile), "the export's file dialog takes the typed path");
    // The course dialog being the active modal widget again means that the dialogs above it are
    // gone. Only then is the file looked at; a missing file has size 0 and fails too.
    check(waitGui([pDlg]() { return QApplication::activeModalWidget() == pDlg; }, HANG_LIMIT_MS) &&
              QFileInfo(sFile).size() > 0,
          "the progress is exported to " + sFile);

    // The user removed.
    postClick(control(pDlg, "buUserRemove"));
    check(answerBox(QMessageBox::Ok, 5000).contains(USER), "the removal asks about the user");
    auto users = []() {
        return onGui([]() {
            std::vector<QString> v;
            course()->getUserList(v);
            return QStringList(v.begin(), v.end());
        });
    };
    check(!users().contains(USER) && onGui([pDlg]() { return pDlg->getCurrUser(); }) != USER,
          "the user is gone: " + users().join(", "));
    // Without this, progress left behind by the removal could pass for imported progress further
    // down.
    check(!exState(USER, sEx).m_bStarted, "the removed user has no progress");

    // The progress imported.
    postClick(control(pDlg, "buUserImport"));
    check(answerFileDialog(sFile), "the import's file dialog takes the typed path");
    const bool bBack = waitGui([pDlg]() { return QApplication::activeModalWidget() == pDlg; }, HANG_LIMIT_MS) &&
                       users().contains(USER);
    check(bBack, "the imported user is back: " + users().join(", "));
    check(onGui([pDlg]() {
              return pDlg->getCurrUser() == USER && pDlg->findChild<QComboBox*>("cbUser")->currentText() == USER;
          }),
          "the imported user is the current user");
    const CCourseExState back = exState(USER, sEx);
    // Compared exactly, without a tolerance: both sides are stored values, and the transfer must
    // not change them, neither the total nor the ratings of the tones.
    check(back.m_bStarted && back.m_dtLastSave == saved.m_dtLastSave &&
              back.m_rating.m_dTotRating == saved.m_rating.m_dTotRating &&
              back.m_rating.m_dToneRating == saved.m_rating.m_dToneRating,
          "the exercise's date and rating are back");
    // Reset, so that the grade read before the export cannot satisfy the check.
    dCellGrade = -1.0;
    check(cellInfo(pCell, dCellGrade) == saved.m_dtLastSave && std::fabs(dCellGrade - dGrade) < 1e-9,
          "the cell shows the date and the grade again");
    onGui([pDlg]() { screenshot("course_imported", pDlg); });

    // The take itself: the exercise opens from the imported project.
    postClick(pCell);
    waitClosed(pDlg, 5000);
    const bool bReopened = waitGui(
        [&]() {
            // hasTake() is the point here: date and rating could come back without the recorded
            // voice, which the progress data checked above would not reveal.
            return g_pKernel->getCourseManager()->isOpenEx() && !QApplication::activeModalWidget() &&
                   g_pKernel->getDoc()->getRec()->hasTake();
        },
        15000);
    check(bReopened, "the imported exercise opens with its take");
    if (bReopened)
        check(onGui([]() { return g_pKernel->getDoc()->getRec()->m_rating.m_dTotRating; }) ==
                  saved.m_rating.m_dTotRating,
              "the reopened take has its rating");
    pause(300);
    onGui([]() { screenshot("course_reopened"); });

    // The open exercise's cell says so; a click on it keeps it open.
    pDlg = openCourseDlg();
    if (!pDlg)
        return;
    pCell = onGui([pDlg]() { return pDlg->cells().front(); });
    check(onGui([pCell]() {
              CCourseExState s;
              double d = -1.0;
              // Starts as false, the opposite of cellInfo, because here the cell has to say that
              // the exercise is open.
              bool bIsOpen = false;
              pCell->getExInfo(s, d, bIsOpen);
              return bIsOpen;
          }),
          "the cell shows the exercise as open");
    onGui([pDlg]() { screenshot("course_exercise_open", pDlg); });
    postClick(pCell);
    check(waitClosed(pDlg, 5000), "a click on the open exercise closes the course dialog");
    check(waitGui([]() { return g_pKernel->getCourseManager()->isOpenEx() && !QApplication::activeModalWidget(); },
                  5000) &&
              onGui([]() { return g_pKernel->getDoc()->getRec()->hasTake(); }),
          "the exercise stays open with its take");

    // The same progress imported once more: the name exists, so the import
    // asks for another one.
    const QString sCopy = USER + " 2";
    pDlg = openCourseDlg();
    if (!pDlg)
        return;
    postClick(control(pDlg, "buUserImport"));
    check(answerFileDialog(sFile), "the second import's file dialog takes the typed path");
    const QPointer<CourseUserImportDlg> pName = waitModal<CourseUserImportDlg>(5000);
    check(pName, "the import asks for another name");
    if (pName) {
        onGui([pName]() { screenshot("course_import_name", pName); });
        onGui([pName, sCopy]() {
            // Typed keys replace the selected text; without the selection they would be added to
            // whatever name the field already holds.
            pName->nameEdit()->selectAll();
            QTest::keyClicks(pName->nameEdit(), sCopy);
        });
        postClick(onGui([pName]() { return pName->buttonBox()->button(QDialogButtonBox::Ok); }));
        waitClosed(pName, 5000);
    }
    // Both names are asked for: the copy must appear beside the first user and not take his place.
    const bool bCopy = waitGui([pDlg]() { return QApplication::activeModalWidget() == pDlg; }, HANG_LIMIT_MS) &&
                       users().contains(sCopy) && users().contains(USER);
    check(bCopy, "both users are there: " + users().join(", "));
    const CCourseExState copy = exState(sCopy, sEx);
    check(copy.m_bStarted && copy.m_dtLastSave == saved.m_dtLastSave &&
              copy.m_rating.m_dTotRating == saved.m_rating.m_dTotRating,
          "the copy has the exercise's date and rating");
    onGui([pDlg]() { screenshot("course_second_user", pDlg); });

    // Back to the first user, whose exercise is open: its reset, through the
    // cell's context menu, closes the exercise and forgets it.
    onGui([pDlg]() {
        // findText() gives -1 if the name is missing, which would select nobody; the check on the
        // current user below notices that.
        QComboBox* pUsers = pDlg->findChild<QComboBox*>("cbUser");
        pUsers->setCurrentIndex(pUsers->findText(USER));
    });
    check(onGui([pDlg]() { return pDlg->getCurrUser(); }) == USER, "the user box chooses the first user again");
    pCell = onGui([pDlg]() { return pDlg->cells().front(); });
    // The path is fetched before the reset and its file checked, so that the missing file
    // afterwards can be put down to the reset.
    const QString sProject = onGui([&]() {
        CCourseExercise ex;
        course()->getExercise(sEx, ex);
        return course()->getProjectFileName(USER, ex);
    });
    check(QFileInfo::exists(sProject), "the exercise's project file is there");
    // The right click as the window system reports it: a context-menu event.
    post([pCell]() {
        QContextMenuEvent ev(QContextMenuEvent::Mouse, pCell->rect().center(),
                             pCell->mapToGlobal(pCell->rect().center()));
        // sendEvent() returns only after the event has been handled, so the event may live on the
        // stack.
        QApplication::sendEvent(pCell, &ev);
    });
    QMenu* pMenu = nullptr;
    // Each poll sets pMenu anew, and the cast leaves it null for a popup that is not a menu. The
    // lambda may hold it by reference because waitGui returns before it goes out of scope.
    waitGui(
        [&pMenu]() {
            pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return pMenu && pMenu->isVisible();
        },
        5000);
    check(pMenu, "the cell's context menu opens");
    if (pMenu) {
        QAction* pReset = onGui([pCell]() { return pCell->getResetAction(); });
        check(onGui([pReset]() { return pReset->isEnabled(); }), "the reset is offered for the started exercise");
        onGui([pMenu]() { screenshot("course_cell_menu", pMenu); });
        post([pMenu, pReset]() {
            // Return triggers the active entry of a menu, so the reset has to be made active
            // first.
            pMenu->setActiveAction(pReset);
            QTest::keyClick(pMenu, Qt::Key_Return);
        });
        const bool bReset = waitGui(
            [&]() {
                // The menu's closing alone would not do: the exercise must also be closed in the
                // main window and its progress gone before the file and the document are checked.
                return !QApplication::activePopupWidget() && !g_pKernel->getCourseManager()->isOpenEx() &&
                       !exState(USER, sEx).m_bStarted;
            },
            5000);
        check(bReset, "the reset closes the exercise in the main window and forgets its progress");
        check(!QFileInfo::exists(sProject), "the reset deletes the exercise's project file");
        check(onGui([]() { return g_pKernel->getDoc()->m_vSpTonePitch.empty(); }),
              "the main window shows an empty document");
    }
    onGui([pDlg]() { screenshot("course_after_reset", pDlg); });
    postClick(onGui([pDlg]() { return pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close); }));
    check(waitClosed(pDlg, 5000), "the course dialog closes with its Close button");

    // A forgotten dialog is reported as a failure and then closed.
    QWidget* pLeft = onGui([]() { return QApplication::activeModalWidget(); });
    check(!pLeft, "no dialog is left open");
    if (pLeft)
        onGui([pLeft]() { pLeft->close(); });
}

// The initialiser registers the scenario when the program starts. It goes through runScript,
// unlike the scenarios registered directly elsewhere, because its steps reach the window's thread
// through onGui, post and waitGui.
const bool s_bReg = addScenario("course", []() { runScript(scenarioCourse); });

} // namespace

TEST_F(CE2eTest, CourseExerciseAndProgressTransfer)
{
    // The name has to match the one given to addScenario, as it selects what the child process
    // runs.
    expectPassed(run("course"));
}
