// The course dialog: first opening, the table, the summary, the users driven
// through their dialogs, and the export and import of progress.

#include "CourseTestTools.h"

#include "CompletenessWidget.h"
#include "GlobalConst.h"
#include "GradeWidget.h"
#include "GuiTest.h"
#include "SmallWidgets.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QTableWidget>
#include <QUrl>

namespace {

// Returns the names in the order getUserList() delivers them. Several tests compare the whole
// vector, so that order counts as well as the names.
std::vector<QString> users(CCourse* c)
{
    std::vector<QString> v;
    c->getUserList(v);
    return v;
}

// Reads the user combo from top to bottom. Comparing the result with a list therefore checks
// order, duplicates and leftovers in one go, not just whether a name is present.
QStringList comboItems(const CourseVarrelDlg& dlg)
{
    QStringList l;
    for (int i = 0; i < CDlgParts(dlg).cbUser->count(); ++i)
        l << CDlgParts(dlg).cbUser->itemText(i);
    return l;
}

// Opens exercise sEx of the user as the main window's course exercise.
void openExercise(MainWindow* w, const QString& sUser, const QString& sEx)
{
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = sUser;
    info.m_sEx = sEx;
    // An ASSERT in a helper leaves only the helper, not the calling test. A caller that depends on
    // the exercise being open has to check that itself.
    ASSERT_TRUE(w->openCourseEx(&info));
}

} // namespace

class CourseDlgTest : public GuiTest
{
protected:
    // Tests use this to read or change progress without the dialog. An open dialog does not learn
    // of such a change until updateGUI() or a change of user.
    CCourse* course() const { return k().getCourse(COURSE_VARREL); }
    // Each user has a folder of their own name below this path, so tests can check or remove users
    // directly on disk.
    QString userRoot() const { return k().getDataDir() + "/courses/" + COURSE_VARREL; }
};

TEST_F(CourseDlgTest, FirstOpeningCreatesStandardAndBuildsTheTable)
{
    build();
    // Makes sure that the folder found further down is the work of the dialog's constructor and
    // not of build().
    ASSERT_FALSE(QDir(userRoot() + "/Standard").exists());
    {
        // The inner block is needed: the settings checked at the end are written by the
        // destructor, so the dialog has to be gone before they are read.
        CourseVarrelDlg dlg(w());
        EXPECT_EQ(QStringLiteral("Standard"), dlg.getCurrUser());
        EXPECT_TRUE(QDir(userRoot() + "/Standard").exists());
        EXPECT_EQ(QStringList{"Standard"}, comboItems(dlg));
        EXPECT_EQ(0, CDlgParts(dlg).cbUser->currentIndex());

        std::vector<CCourseChapter> chapters;
        std::vector<CCourseExercise> exercises;
        dlg.course()->getChapters(chapters);
        dlg.course()->getExercises(exercises);
        // These two sizes are asserted, not just expected, because the loops below index the
        // vectors with them in mind.
        ASSERT_EQ(21u, chapters.size());
        ASSERT_EQ(100u, exercises.size());
        QTableWidget* t = CDlgParts(dlg).tabCourse;
        // One heading row plus 21 chapters gives 22 rows; two text columns plus six places for
        // exercises give 8 columns. The heading of the exercises spans those six, starting at
        // column 2.
        EXPECT_EQ(22, t->rowCount());
        EXPECT_EQ(8, t->columnCount());
        EXPECT_EQ(6, t->columnSpan(0, 2));
        EXPECT_EQ(27, t->rowHeight(0));
        EXPECT_EQ(650, t->minimumWidth());
        EXPECT_EQ(QStringLiteral("Übungsinhalt"), t->item(0, 0)->text());
        EXPECT_EQ(QStringLiteral(" Buchseite "), t->item(0, 1)->text());
        EXPECT_EQ(QStringLiteral("Übungen"), t->item(0, 2)->text());
        // Row 0 is the heading, so chapter index 3 sits in row 4. The same shift by one applies to
        // the cell widgets below.
        EXPECT_EQ(chapters[3].m_sDesc, t->item(4, 0)->text());
        EXPECT_EQ(chapters[3].m_sInfo, t->item(4, 1)->text());

        // Every exercise in its chapter's row, in course order; fillers after.
        int nCells = 0, nFillers = 0;
        for (int c = 0; c < 21; ++c) {
            // nFirst and nLast are indices into the list of the whole course, and nLast is
            // included. With nFirst 10 and nLast 13, columns 2 to 5 hold exercises 10 to 13 and
            // columns 6 and 7 hold fillers.
            int nFirst = 0, nLast = 0;
            dlg.course()->getChapterExercises(c, nFirst, nLast);
            for (int col = 2; col < 8; ++col) {
                QWidget* pW = t->cellWidget(c + 1, col);
                const int i = nFirst + col - 2;
                if (i <= nLast) {
                    auto* pCell = qobject_cast<CourseVarrelCellWidget*>(pW);
                    ASSERT_TRUE(pCell) << c << " " << col;
                    EXPECT_EQ(exercises[size_t(i)].m_sBaseName, pCell->getExID());
                    ++nCells;
                } else {
                    // Fillers have the same size hint as exercise cells, 70 x 40, so a chapter
                    // with few exercises takes the same room as a full one.
                    auto* pFiller = qobject_cast<SizeHintWidget*>(pW);
                    ASSERT_TRUE(pFiller) << c << " " << col;
                    EXPECT_EQ(QSize(70, 40), pFiller->sizeHint());
                    ++nFillers;
                }
            }
        }
        // The totals catch what the loop cannot: a chapter with more than six exercises would have
        // some without a cell, and the count would stay below 100. Of the 21 * 6 = 126 places, 26
        // are left for fillers.
        EXPECT_EQ(100, nCells);
        EXPECT_EQ(21 * 6 - 100, nFillers);
        EXPECT_EQ(100u, dlg.cells().size());

        // No progress: 0 of 100 and no grade.
        EXPECT_EQ(100, CDlgParts(dlg).wiCompleteness->totalCount());
        // getCompl() is a fraction from 0 to 1, not a percentage. A negative grade value stands
        // for no grade, since 0 could be mistaken for a result.
        EXPECT_DOUBLE_EQ(0.0, CDlgParts(dlg).wiCompleteness->getCompl());
        EXPECT_LT(CDlgParts(dlg).wiGrade->gradeValue(), 0.0);
        EXPECT_LE(dlg.width(), 1150);
    }
    // The destructor stored the user, the geometry and the scroll position.
    QSettings s;
    EXPECT_EQ(QStringLiteral("Standard"), s.value(GLOB_SETT_KEY_COURSE_VARREL_USER).toString());
    EXPECT_TRUE(s.contains("gui/dialogs/CourseVarrelDlg/geometry"));
    // The default of -1 tells a missing key from a stored scroll position of 0.
    EXPECT_EQ(0, s.value("gui/dialogs/CourseVarrelDlg/tableScroll", -1).toInt());
}

TEST_F(CourseDlgTest, StoredUserThatIsGoneFallsBackToTheFirst)
{
    // With two users present, opening the dialog makes no "Standard", as the combo's contents
    // below confirm.
    build();
    QString sErr;
    ASSERT_TRUE(course()->addUser("Bert", sErr));
    ASSERT_TRUE(course()->addUser("Anna", sErr));
    // "bert" shows that the stored name is compared with regard to case. The fallback is the first
    // in the sorted list, Anna, although Bert was added first.
    for (const char* szStored : {"Gone", "bert", ""}) {
        // The setting has to be written anew in each round, because the dialog of the round before
        // stored its own user there when it was destroyed.
        QSettings().setValue(GLOB_SETT_KEY_COURSE_VARREL_USER, QString(szStored));
        CourseVarrelDlg dlg(w());
        EXPECT_EQ(QStringLiteral("Anna"), dlg.getCurrUser()) << szStored;
        EXPECT_EQ((QStringList{"Anna", "Bert"}), comboItems(dlg));
    }
    QSettings().setValue(GLOB_SETT_KEY_COURSE_VARREL_USER, QStringLiteral("Bert"));
    CourseVarrelDlg dlg(w());
    EXPECT_EQ(QStringLiteral("Bert"), dlg.getCurrUser());
    EXPECT_EQ(1, CDlgParts(dlg).cbUser->currentIndex());
    // Choosing another user in the combo shows that user's progress.
    course()->setExerciseState("Anna", "ex_01_01", startedState(0.0));
    // Bert is still the current user, so Anna's new progress must not show here. After the switch
    // it counts as 1 of 100 exercises, 0.01.
    EXPECT_DOUBLE_EQ(0.0, CDlgParts(dlg).wiCompleteness->getCompl());
    CDlgParts(dlg).cbUser->setCurrentIndex(0);
    EXPECT_EQ(QStringLiteral("Anna"), dlg.getCurrUser());
    EXPECT_DOUBLE_EQ(0.01, CDlgParts(dlg).wiCompleteness->getCompl());
}

TEST_F(CourseDlgTest, SummaryAveragesTheGradesOfTheWorkedExercises)
{
    build();
    CCourse* c = course();
    users(c); // the dialog's first opening makes "Standard"
    // Stars: 5 - 7 x rating below 0.5, so 4.0 and 3.0 at 1/7 and 2/7.
    c->setExerciseState("Standard", "ex_01_01", startedState(1.0 / 7));
    c->setExerciseState("Standard", "ex_02_03", startedState(2.0 / 7));
    {
        CourseVarrelDlg dlg(w());
        // 5 - 7 * 1/7 = 4 and 5 - 7 * 2/7 = 3, so the mean is 3.5. The stars are averaged over the
        // two worked exercises, not over all 100.
        EXPECT_NEAR(3.5, CDlgParts(dlg).wiGrade->gradeValue(), 1e-9);
        EXPECT_EQ(CRecordRating::RATING_STARS, CDlgParts(dlg).wiGrade->mode());
        EXPECT_DOUBLE_EQ(2.0 / 100, CDlgParts(dlg).wiCompleteness->getCompl());

        // Worked on but never rated: counted as worked on, left out of the mean.
        c->setExerciseState("Standard", "ex_03_01", startedState(-1.0));
        // A progress entry of an exercise this course does not have counts not at all.
        c->setExerciseState("Standard", "ex_99_99", startedState(0.9));
        // The states were set on the course behind the dialog's back, so it has to be told to read
        // them again.
        dlg.updateGUI();
        EXPECT_NEAR(3.5, CDlgParts(dlg).wiGrade->gradeValue(), 1e-9);
        EXPECT_DOUBLE_EQ(3.0 / 100, CDlgParts(dlg).wiCompleteness->getCompl());
    }
    // School grades: 1 + 7 x rating below 0.5: 2.0 and 3.0 give 2.5.
    CGuiConfigRating cfg;
    // The same stored ratings are now read as school grades: 1 + 7 * 1/7 = 2 and 1 + 7 * 2/7 = 3.
    // The unrated and the unknown exercise are still stored and still must not affect the mean.
    cfg.m_nRatingMode = 1;
    m_pGui->setGuiConfigRating(cfg);
    // Built after the mode was changed, so the constructor itself has to pick up the new mode.
    CourseVarrelDlg dlg(w());
    EXPECT_EQ(CRecordRating::RATING_GRADE, CDlgParts(dlg).wiGrade->mode());
    EXPECT_NEAR(2.5, CDlgParts(dlg).wiGrade->gradeValue(), 1e-9);
    EXPECT_TRUE(CDlgParts(dlg).wiGrade->toolTip().contains("Note 1 bis 5"));
}

TEST_F(CourseDlgTest, LinksPointAtTheHelpAndTheSamplePages)
{
    build();
    CourseVarrelDlg dlg(w());
    EXPECT_TRUE(CDlgParts(dlg).lbBookHint->text().contains("href=\"help:go_courseVarrel\""));
    const QString sUrl = CourseVarrelDlg::demoPagesUrl();
    EXPECT_TRUE(sUrl.startsWith("file:///")) << qPrintable(sUrl);
    EXPECT_FALSE(sUrl.startsWith("file:////")) << qPrintable(sUrl);
    // Turning the link back into a local path proves that escaping in the URL did not change the
    // file name.
    EXPECT_EQ(CourseVarrelDlg::helpDir() + "/Velmora_Demo_de.pdf", QUrl(sUrl).toLocalFile());
    EXPECT_TRUE(CDlgParts(dlg).lbBookDemoHint->text().contains(sUrl));
    // The build puts the sample pages into the module folder's help.
    EXPECT_TRUE(QFileInfo(QStringLiteral(SORVANTA_MODULE_DIR "/help/Velmora_Demo_de.pdf")).isFile());

    // The cover and the book's link open the course's page of the help.
    k().getHelp()->showTarget("none");
    // lastTarget() keeps its value between calls, so it is set to "none" before each click.
    // Otherwise a later check would pass on the result of an earlier one.
    mousePress(CDlgParts(dlg).lbBookImg, QPoint(5, 5));
    EXPECT_EQ(QStringLiteral("go_courseVarrel"), k().getHelp()->lastTarget());
    k().getHelp()->showTarget("none");
    // Emitting the label's own signal stands in for a click on the link, whose position within the
    // rendered text the test would otherwise have to know.
    emit CDlgParts(dlg).lbBookHint->linkActivated(LINK_BOOK_VARREL);
    EXPECT_EQ(QStringLiteral("go_courseVarrel"), k().getHelp()->lastTarget());
    k().getHelp()->showTarget("none");
    CDlgParts(dlg).buHelp->click();
    EXPECT_EQ(QStringLiteral("go_courseVarrel"), k().getHelp()->lastTarget());
}

TEST_F(CourseDlgTest, UsersThroughTheirDialogs)
{
    build();
    CourseVarrelDlg dlg(w());
    // Runs one slot of the dialog against a list of scripted answers. The script has to exist
    // before the slot is called, since the slot opens modal dialogs and returns only when they are
    // closed. done() fails the test if an expected dialog did not come up. Titles and texts are
    // handed out as a pair because the script ends with the call.
    auto run = [&](const char* szSlot, std::vector<CModalScript::CStep> steps) {
        CModalScript script(std::move(steps));
        QMetaObject::invokeMethod(&dlg, szSlot);
        EXPECT_TRUE(script.done()) << szSlot;
        return std::make_pair(script.titles(), script.texts());
    };
    using S = CModalScript;

    // Invalid characters: the model's text in the add box; nothing added.
    auto res = run("_on_buUserAdd", {{S::NAME_DLG, S::typeName("a/b")}, {S::BOX, S::click(QMessageBox::Ok)}});
    // Two dialogs were answered but one title is listed: the script records message boxes, not the
    // name dialog.
    EXPECT_EQ(QStringList{"Benutzer hinzufügen"}, res.first);
    EXPECT_EQ(QStringList{"Fehler: Der Benutzername enthält ungültige Zeichen. Es können nur Zeichen verwendet "
                          "werden, die in Dateinamen erlaubt sind."},
              res.second);
    // The one user left is the "Standard" that the dialog made when it was opened.
    EXPECT_EQ(1u, users(course()).size());

    // Added users become current; an existing name gives the model's text.
    run("_on_buUserAdd", {{S::NAME_DLG, S::typeName("Lena")}});
    EXPECT_EQ(QStringLiteral("Lena"), dlg.getCurrUser());
    EXPECT_EQ((QStringList{"Lena", "Standard"}), comboItems(dlg));
    // Lena comes before Standard in the list, so the new user is current at index 0. Selecting the
    // last entry after adding would be wrong here.
    EXPECT_EQ(0, CDlgParts(dlg).cbUser->currentIndex());
    res = run("_on_buUserAdd", {{S::NAME_DLG, S::typeName("Standard")}, {S::BOX, S::click(QMessageBox::Ok)}});
    EXPECT_EQ(QStringList{"Fehler: Es existiert bereits ein Benutzer mit diesem Namen."}, res.second);
    // Cancel adds nothing.
    run("_on_buUserAdd", {{S::NAME_DLG, S::typeName("Nobody", false)}});
    // The false passed to typeName() closes the name dialog with Cancel although a valid name was
    // typed, so the count stays at Lena and Standard.
    EXPECT_EQ(2u, users(course()).size());

    // Renaming the user of the open exercise closes it first.
    openExercise(w(), "Lena", "ex_01_02");
    ASSERT_TRUE(k().getCourseManager()->isOpenEx());
    run("_on_buUserRename", {{S::NAME_DLG, S::typeName("Lena M")}});
    EXPECT_FALSE(k().getCourseManager()->isOpenEx());
    // The current file is cleared as well, since its path leads through a folder that no longer
    // has that name.
    EXPECT_TRUE(w()->m_sCurrFile.isEmpty());
    EXPECT_EQ(QStringLiteral("Lena M"), dlg.getCurrUser());
    EXPECT_EQ((QStringList{"Lena M", "Standard"}), comboItems(dlg));

    // ... also when the rename then fails.
    openExercise(w(), "Lena M", "ex_01_02");
    res = run("_on_buUserRename", {{S::NAME_DLG, S::typeName("Standard")}, {S::BOX, S::click(QMessageBox::Ok)}});
    EXPECT_EQ(QStringList{"Benutzer umbenennen"}, res.first);
    EXPECT_EQ(QStringList{"Fehler: Es existiert bereits ein Benutzer mit diesem Namen."}, res.second);
    // The exercise is closed before the rename is tried, so a refused name does not bring it back.
    // The user keeps the old name and stays current.
    EXPECT_FALSE(k().getCourseManager()->isOpenEx());
    EXPECT_EQ(QStringLiteral("Lena M"), dlg.getCurrUser());

    // Another user's open exercise stays open through a rename.
    openExercise(w(), "Standard", "ex_01_01");
    // The current user is Lena M while the open exercise belongs to Standard. Closing depends on
    // whose exercise is open, not on whether one is open at all.
    run("_on_buUserRename", {{S::NAME_DLG, S::typeName("Lena")}});
    EXPECT_TRUE(k().getCourseManager()->isOpenEx());
    EXPECT_EQ(QStringLiteral("Lena"), dlg.getCurrUser());

    // Removing asks first; Cancel keeps the user.
    res = run("_on_buUserRemove", {{S::BOX, S::click(QMessageBox::Cancel)}});
    EXPECT_EQ(QStringList{"Benutzer 'Lena' inklusive zugehörigem Übungsstand löschen?"}, res.second);
    EXPECT_EQ(2u, users(course()).size());
    run("_on_buUserRemove", {{S::BOX, S::click(QMessageBox::Ok)}});
    // With Lena gone, the dialog moves on to a user that still exists.
    EXPECT_EQ(std::vector<QString>{"Standard"}, users(course()));
    EXPECT_EQ(QStringLiteral("Standard"), dlg.getCurrUser());
    EXPECT_TRUE(k().getCourseManager()->isOpenEx()); // Standard's exercise

    // Removing the open exercise's user closes it; removing the last user
    // leaves a new "Standard".
    course()->setExerciseState("Standard", "ex_01_01", startedState(0.1));
    run("_on_buUserRemove", {{S::BOX, S::click(QMessageBox::Ok)}});
    EXPECT_FALSE(k().getCourseManager()->isOpenEx());
    EXPECT_EQ(std::vector<QString>{"Standard"}, users(course()));
    EXPECT_EQ(QStringLiteral("Standard"), dlg.getCurrUser());
    CCourseExState st;
    // The old Standard had a started exercise. Finding it not started proves that this is a fresh
    // user with the same name and not the old one left in place.
    course()->getExerciseState("Standard", "ex_01_01", st);
    EXPECT_FALSE(st.m_bStarted);
    EXPECT_EQ(QStringList{"Standard"}, comboItems(dlg));
}

// A user's folder removed behind the program's back: removing or renaming
// that user fails with the model's text, and the list then shows the users
// that are on disk.
TEST_F(CourseDlgTest, UserWhoseFolderIsGoneLeavesTheListAfterTheFailure)
{
    using S = CModalScript;
    build();
    for (const char* szSlot : {"_on_buUserRemove", "_on_buUserRename"}) {
        SCOPED_TRACE(szSlot);
        CourseVarrelDlg dlg(w()); // makes "Standard" when there is no user
        QString sErr;
        ASSERT_TRUE(course()->addUser("Lena", sErr)) << qPrintable(sErr);
        // addUser() went past the dialog, so its combo does not list Lena yet. Calling the slot by
        // name makes her current and refreshes the list, which the next check confirms.
        QMetaObject::invokeMethod(&dlg, "_on_cbUser", Q_ARG(QString, QStringLiteral("Lena")));
        ASSERT_EQ((QStringList{"Lena", "Standard"}), comboItems(dlg));
        // The folder goes only after the list was read. The dialog therefore still offers Lena,
        // which is the state this test needs.
        ASSERT_TRUE(QDir(userRoot() + "/Lena").removeRecursively());

        const bool bRemove = QString(szSlot) == "_on_buUserRemove";
        // The two slots ask different things first: removing opens a confirmation box, renaming
        // opens the name dialog. Both end in the error box.
        CModalScript script(
            bRemove ? std::vector<S::CStep>{{S::BOX, S::click(QMessageBox::Ok)}, {S::BOX, S::click(QMessageBox::Ok)}}
                    : std::vector<S::CStep>{{S::NAME_DLG, S::typeName("Lena M")}, {S::BOX, S::click(QMessageBox::Ok)}});
        QMetaObject::invokeMethod(&dlg, szSlot);
        EXPECT_TRUE(script.done());
        // For removal the first recorded text is the confirmation, so mid(1) skips it. For
        // renaming the name dialog is not recorded and the error is already the first text.
        EXPECT_EQ(QStringList{bRemove ? "Fehler: Es existiert kein Benutzer mit diesem Namen."
                                      : "Fehler: Es existiert kein Benutzer mit dem alten Namen."},
                  script.texts().mid(bRemove ? 1 : 0));
        EXPECT_EQ(QStringList{"Standard"}, comboItems(dlg));
        EXPECT_EQ(QStringLiteral("Standard"), dlg.getCurrUser());
        EXPECT_EQ(QStringLiteral("Standard"), CDlgParts(dlg).cbUser->currentText());
        // Standard has to remain on disk, so that the second round starts from the same single
        // user as the first.
        ASSERT_TRUE(QDir(userRoot() + "/Standard").exists());
    }
}

TEST_F(CourseDlgTest, UserNameDialogsOkRule)
{
    build();
    QString sName;
    // When adding, Ok needs nothing more than a text that is not empty. Clearing the field has to
    // disable it again, so the rule is applied on each change and not just once.
    CourseUserAddDlg add(nullptr, &sName, "go_courseVarrel");
    QPushButton* pOk = add.buttonBox()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(pOk->isEnabled());
    add.nameEdit()->setText("x");
    EXPECT_TRUE(pOk->isEnabled());
    add.nameEdit()->setText("");
    EXPECT_FALSE(pOk->isEnabled());
    EXPECT_EQ(QStringLiteral("Benutzer hinzufügen"), add.windowTitle());

    QString sOld = "Standard";
    // When renaming, Ok needs a name that differs from the old one, so it is off at the start. A
    // difference in case alone is enough.
    CourseUserRenameDlg ren(nullptr, &sOld, "go_courseVarrel");
    pOk = ren.buttonBox()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(QStringLiteral("Standard"), ren.nameEdit()->text());
    EXPECT_FALSE(pOk->isEnabled());
    ren.nameEdit()->setText("standard");
    EXPECT_TRUE(pOk->isEnabled());
    ren.nameEdit()->setText("  ");
    EXPECT_TRUE(pOk->isEnabled()); // not trimmed: the model decides
    ren.buttonBox()->button(QDialogButtonBox::Cancel)->click();
    // Cancel leaves the caller's string as it was, although the field held two spaces by then.
    EXPECT_EQ(QStringLiteral("Standard"), sOld);

    QString sImp = "Mara <b>";
    // sImp goes both ways: it brings in the name from the file and takes back the one chosen. As
    // with an unchanged rename, Ok is off until the name differs.
    CourseUserImportDlg imp(nullptr, &sImp, "go_courseVarrel");
    // The warning is rich text, so the name has to be escaped. Unescaped, the <b> in it would act
    // as markup and vanish from the displayed name.
    EXPECT_TRUE(imp.warningText().contains("<b>'Mara &lt;b&gt;'</b>")) << qPrintable(imp.warningText());
    EXPECT_FALSE(imp.buttonBox()->button(QDialogButtonBox::Ok)->isEnabled());
    imp.nameEdit()->setText(" Mara 2 ");
    imp.buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(QDialog::Accepted, imp.result());
    // The surrounding spaces arrive unchanged, which matches the rename dialog's rule that names
    // are not trimmed here.
    EXPECT_EQ(QStringLiteral(" Mara 2 "), sImp);

    // Help and F1 open the course's help page and leave the dialog open.
    k().getHelp()->showTarget("none");
    imp.buttonBox()->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(QStringLiteral("go_courseVarrel"), k().getHelp()->lastTarget());
}

TEST_F(CourseDlgTest, ExportAndImportRoundTrip)
{
    build();
    CCourse* c = course();
    users(c); // the dialog's first opening makes "Standard"
    c->setExerciseState("Standard", "ex_01_01", startedState(0.1));
    c->setExerciseState("Standard", "ex_05_02", startedState(0.3));
    CourseVarrelDlg dlg(w());
    using S = CModalScript;
    const QString sFile = m_data.path() + "/Standard.sorvtc";

    {
        // Exporting first shows the size in a box and then asks for the file. The steps have to be
        // listed in that order.
        CModalScript script({{S::BOX, S::click(QMessageBox::Ok)}, {S::FILE_DLG, S::chooseFile(sFile)}});
        QMetaObject::invokeMethod(&dlg, "_on_buUserExport");
        ASSERT_TRUE(script.done()) << qPrintable(script.titles().join("|")) << qPrintable(script.texts().join("|"));
        EXPECT_EQ(QStringList{"Übungsstand exportieren"}, script.titles());
        // A few hundred bytes are shown as 0,1 MB (German), never 0,0.
        EXPECT_TRUE(script.texts().value(0).contains("Standard")) << qPrintable(script.texts().value(0));
        EXPECT_TRUE(script.texts().value(0).contains("<b>0,1 MB</b>")) << qPrintable(script.texts().value(0));
    }
    ASSERT_TRUE(QFileInfo(sFile).isFile());
    // The folder of the chosen file is remembered, not the file itself.
    EXPECT_EQ(QFileInfo(sFile).path(), QSettings().value(GLOB_SETT_KEY_LAST_FILE_COURSE_DLG_DIR).toString());

    // The same name exists: the import dialog asks for another; Cancel imports nothing.
    {
        // Importing asks for the file first, because the user name that may clash is stored in it.
        CModalScript script({{S::FILE_DLG, S::chooseFile(sFile)}, {S::NAME_DLG, S::typeName("Standard 2", false)}});
        QMetaObject::invokeMethod(&dlg, "_on_buUserImport");
        ASSERT_TRUE(script.done());
        EXPECT_EQ(1u, users(c).size());
    }
    {
        CModalScript script({{S::FILE_DLG, S::chooseFile(sFile)}, {S::NAME_DLG, S::typeName("Standard 2")}});
        QMetaObject::invokeMethod(&dlg, "_on_buUserImport");
        ASSERT_TRUE(script.done());
    }
    // The import adds a user next to the existing one and does not replace it; the new one then
    // becomes current.
    EXPECT_EQ((std::vector<QString>{"Standard", "Standard 2"}), users(c));
    EXPECT_EQ(QStringLiteral("Standard 2"), dlg.getCurrUser());
    CCourseState a, b;
    c->getCourseState("Standard", a);
    c->getCourseState("Standard 2", b);
    // Asserted because the loop below reads the first two states by index. Names, save times and
    // ratings are compared since a progress file that lost one of them would still import without
    // an error.
    ASSERT_EQ(2u, b.m_vExNames.size());
    EXPECT_EQ(a.m_vExNames, b.m_vExNames);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(a.m_vExStates[i].m_dtLastSave, b.m_vExStates[i].m_dtLastSave);
        EXPECT_DOUBLE_EQ(a.m_vExStates[i].m_rating.m_dTotRating, b.m_vExStates[i].m_rating.m_dTotRating);
    }
    EXPECT_DOUBLE_EQ(0.02, CDlgParts(dlg).wiCompleteness->getCompl());

    // A user without any file: the model's text, no size question, no file dialog.
    QString sErr;
    ASSERT_TRUE(c->addUser("Empty", sErr));
    // addUser() did not go through the dialog. Without this refresh findText() would return -1 for
    // the new name and no user would be selected.
    dlg.updateGUI();
    CDlgParts(dlg).cbUser->setCurrentIndex(CDlgParts(dlg).cbUser->findText("Empty"));
    ASSERT_EQ(QStringLiteral("Empty"), dlg.getCurrUser());
    // Holds both when the file was there and could be removed and when it was not there in the
    // first place. Either way the user has no such file afterwards.
    ASSERT_TRUE(QFile::remove(userRoot() + "/Empty/content.inf") || !QFile::exists(userRoot() + "/Empty/content.inf"));
    // The script has a single step, the error box. It answers no question about the size and no
    // file dialog, so the slot has to stop before them.
    CModalScript script({{S::BOX, S::click(QMessageBox::Ok)}});
    QMetaObject::invokeMethod(&dlg, "_on_buUserExport");
    ASSERT_TRUE(script.done());
    EXPECT_EQ(QStringList{"Fehler: Für diesen Benutzer gibt es keinen Übungsinhalt, der sich exportieren ließe."},
              script.texts());
}

// An export named without a suffix gets the course file's suffix.
TEST_F(CourseDlgTest, ExportAddsTheSuffixToANameWithout)
{
    build();
    CCourse* c = course();
    users(c);
    c->setExerciseState("Standard", "ex_01_01", startedState(0.1));
    CourseVarrelDlg dlg(w());
    using S = CModalScript;
    // The typed name has no suffix, as when a user enters just a word in the file dialog.
    const QString sTyped = m_data.path() + "/progress";
    CModalScript script({{S::BOX, S::click(QMessageBox::Ok)}, {S::FILE_DLG, S::chooseFile(sTyped)}});
    QMetaObject::invokeMethod(&dlg, "_on_buUserExport");
    ASSERT_TRUE(script.done()) << qPrintable(script.texts().join("|"));
    EXPECT_TRUE(QFileInfo(sTyped + ".sorvtc").isFile());
    // The suffix has to be part of the name before anything is written; a file under the bare name
    // must not be left behind.
    EXPECT_FALSE(QFileInfo::exists(sTyped));
}

TEST_F(CourseDlgTest, ImportRefusesBadFilesWithTheirTexts)
{
    build();
    CourseVarrelDlg dlg(w());
    using S = CModalScript;
    // Each row starts from an importable file and spoils one thing about it, so the text that
    // appears can be put down to that change.
    struct CRow
    {
        // Also used as the name of the crafted file, so it must be unique and valid as a file
        // name.
        const char* szCase;
        std::function<void(CCraftedFile&)> change;
        QString sText; // %1: the path
    };
    const QString sNewer = "Fehler: Die Importdatei kann nicht geladen werden, da sie mit einer neueren "
                           "Programmversion erstellt wurde. Besorgen Sie sich die aktuelle Programmversion, um "
                           "diese Datei zu importieren.";
    const CRow rows[] = {
        {"other magic", [](CCraftedFile& f) { f.nMagic = 0x23057801; },
         "Fehler beim Öffnen der Datei '%1': Unbekanntes Dateiformat."},
        {"newer version", [](CCraftedFile& f) { f.nVersion = 2; }, sNewer},
        {"newer stream", [](CCraftedFile& f) { f.nStreamVersion = 99; }, sNewer},
        {"other course", [](CCraftedFile& f) { f.sCourse = "courseOther"; },
         "Fehler: Die Datei enthält den Übungsstand einer anderen Kursart."},
        // Names that would write outside the new user's folder.
        {"parent path",
         [](CCraftedFile& f) {
             // A good entry comes before the bad one, so the check has to cover all entries and
             // the import must not leave a half-filled user behind.
             f.files = {{"content.inf", "x"}, {"../escape.prj", "evil"}};
         },
         "Fehler beim Lesen der Importdatei."},
        {"deeper path",
         [](CCraftedFile& f) {
             f.files = {{"../../../escape.prj", "evil"}};
         },
         "Fehler beim Lesen der Importdatei."},
        {"absolute path",
         [this](CCraftedFile& f) {
             // Captures this because the absolute path is built from the test's own data folder,
             // where the search at the end would find the file.
             f.files = {{m_data.path() + "/escape.prj", "evil"}};
         },
         "Fehler beim Lesen der Importdatei."},
        {"user name with a parent path", [](CCraftedFile& f) { f.sUser = "../Escape"; },
         "Fehler: Der Benutzername enthält ungültige Zeichen. Es können nur Zeichen verwendet werden, die in "
         "Dateinamen erlaubt sind."},
    };
    for (const CRow& row : rows) {
        // A new object for each row keeps the change of one case from carrying over into the next.
        CCraftedFile crafted;
        crafted.files = {{"content.inf", QByteArray()}};
        row.change(crafted);
        const QString sPath = m_data.path() + "/in/" + row.szCase + ".sorvtc";
        QDir().mkpath(m_data.path() + "/in");
        ASSERT_TRUE(crafted.write(sPath));
        // One error box and no name dialog: the file is refused before the user is asked for
        // anything else.
        CModalScript script({{S::FILE_DLG, S::chooseFile(sPath)}, {S::BOX, S::click(QMessageBox::Ok)}});
        QMetaObject::invokeMethod(&dlg, "_on_buUserImport");
        ASSERT_TRUE(script.done()) << row.szCase;
        EXPECT_EQ(QStringList{"Übungsstand importieren"}, script.titles()) << row.szCase;
        // replace() leaves texts without a %1 as they are, whereas arg() would print a warning for
        // them.
        EXPECT_EQ(QStringList{QString(row.sText).replace("%1", sPath)}, script.texts()) << row.szCase;
        // Besides the message, the refusal must leave no new user and must not change the current
        // one.
        EXPECT_EQ(std::vector<QString>{"Standard"}, users(course())) << row.szCase;
        EXPECT_EQ(QStringLiteral("Standard"), dlg.getCurrUser()) << row.szCase;
    }
    // Nothing was written anywhere but the input folder and Standard's own.
    QDirIterator it(m_data.path(), QStringList{"escape*", "Escape*", "Evil*"}, QDir::AllEntries | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // The crafted input files are named after their cases, none of which starts with one of these
    // patterns. A hit is therefore a file or folder that an import created.
    QStringList found;
    while (it.hasNext())
        found << it.next();
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(", "));
}

TEST_F(CourseDlgTest, ResetClosesTheOpenExerciseAndForgetsIt)
{
    build();
    users(course()); // the dialog's first opening makes "Standard"
    openExercise(w(), "Standard", "ex_02_01");
    // Saving puts the project file on disk and makes the exercise count as started. With ex_02_02
    // that gives the 2 of 100 expected below.
    ASSERT_TRUE(k().fileSave(w()->m_sCurrFile));
    // A copy is needed because the reset clears m_sCurrFile, and the path is still wanted
    // afterwards to check that the file is gone.
    const QString sProject = w()->m_sCurrFile;
    ASSERT_TRUE(QFileInfo(sProject).isFile());
    course()->setExerciseState("Standard", "ex_02_02", startedState(0.2));

    CourseVarrelDlg dlg(w());
    EXPECT_DOUBLE_EQ(0.02, CDlgParts(dlg).wiCompleteness->getCompl());
    CourseVarrelCellWidget* pCell = findCell(dlg, "ex_02_01");
    ASSERT_TRUE(pCell);
    QSignalSpy spy(pCell, &CourseVarrelCellWidget::si_exReset);
    pCell->getResetAction()->trigger();
    ASSERT_EQ(1, spy.count());
    // The second argument says whether the exercise was the open one. The spy kept it from the
    // moment of the signal, so it is true although the exercise is closed by now.
    EXPECT_EQ(true, spy.at(0).at(1).toBool());
    EXPECT_FALSE(k().getCourseManager()->isOpenEx());
    EXPECT_TRUE(w()->m_sCurrFile.isEmpty());
    EXPECT_FALSE(QFileInfo(sProject).exists());
    // What remains is ex_02_02: the reset affects the one exercise and leaves the user's other
    // progress alone.
    EXPECT_DOUBLE_EQ(0.01, CDlgParts(dlg).wiCompleteness->getCompl());
    // Nothing is left to reset, and the cell shows this without the test calling updateGUI().
    EXPECT_FALSE(pCell->getResetAction()->isEnabled());
}
