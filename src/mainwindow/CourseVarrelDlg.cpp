/*
 * Shows the built-in course as a table of exercise tiles for one user at a time and lets that user
 * be added, removed, renamed, exported or imported. m_sCurrUser is the state the rest hangs on:
 * the tiles ask for it, and a handler that changes the user or an exercise sets it or the course
 * first and then calls updateGUI, which refreshes the user list, the tiles and the totals.
 * Clicking a tile ends the dialog; the chosen exercise is then read with getExForOpen. Where an
 * exercise open in the main window would lose its user or its stored state, it is closed
 * beforehand.
 */
#include "CourseVarrelDlg.h"

#include "BackgrWorkProtDlg.h"
#include "Course.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "CourseUserDlgs.h"
#include "CourseVarrelCellWidget.h"
#include "DeletingBox.h"
#include "DesktopOpen.h"
#include "Err.h"
#include "ErrorBox.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "HelpViewer.h"
#include "MainWindow.h"
#include "ModuleDir.h"
#include "SmallWidgets.h"
#include "StarDrawer.h"
#include "WidgetTools.h"

#include "ui_CourseVarrelDlg.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Same rule as in the cell widget, so that the tiles and the overall grade use one scale.
CRecordRating::RatingMode ratingMode()
{
    return g_pGui && g_pGui->getGuiConfigRating()->m_nRatingMode == CRecordRating::RATING_GRADE
               ? CRecordRating::RATING_GRADE
               : CRecordRating::RATING_STARS;
}

QString settingsGroup()
{
    return GLOB_SETT_GRP_DIALOGS + QStringLiteral("/CourseVarrelDlg");
}

// "Sorvanta-Kurse (*.sorvtc)"; name and suffix are the program's, like the project's.
QString courseFileSuffix()
{
    return QCoreApplication::translate("Global", "sorvtc");
}

QString courseFileFilter()
{
    return QCoreApplication::translate("Global", "Sorvanta-Kurse") + QStringLiteral(" (*.") + courseFileSuffix() +
           QStringLiteral(")");
}

// With Qt::ItemIsEnabled as the only flag the text is drawn normally but can be neither selected
// nor edited.
QTableWidgetItem* newItem(const QString& sText, int nPixels, int nWeight)
{
    auto* pItem = new QTableWidgetItem(sText);
    pItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(nPixels);
    font.setWeight(nWeight);
    pItem->setFont(font);
    pItem->setFlags(Qt::ItemIsEnabled);
    return pItem;
}

} // namespace

// A null course is allowed and shows nothing, as does an empty notice.
void showCourseNotice(QWidget* pParent, CCourse* pCourse)
{
    const QString sNotice = pCourse ? pCourse->takeNotice() : QString();
    if (!sNotice.isEmpty())
        showTextBox(pParent, QMessageBox::Warning, CourseVarrelDlg::tr("Übungsstand"), sNotice);
}

CourseVarrelDlg::CourseVarrelDlg(QWidget* pParent)
    : QDialog(pParent)
    , m_sTableScrollKey(QStringLiteral("tableScroll"))
    , m_pCourse(g_pKernel->getCourse(COURSE_VARREL))
    , m_pUi(new Ui_CourseVarrelDlg)
    , m_pStarDrawer(new CStarDrawer)
    , m_pExForOpen(new CCourseOpenExInfo)
{
    if (!m_pCourse)
        ERR("CourseVarrelDlg::CourseVarrelDlg - No built-in course");

    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers); // never empty
    const QString sStored = QSettings().value(GLOB_SETT_KEY_COURSE_VARREL_USER).toString();
    // The stored user may have been removed or renamed since; the first user of the list then
    // takes its place.
    m_sCurrUser = std::find(vUsers.begin(), vUsers.end(), sStored) != vUsers.end() ? sStored : vUsers.front();

    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buHelp, &QPushButton::clicked, this, &CourseVarrelDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));

    const QString sUserTip =
        tr("Sie können beliebig viele Benutzer anlegen;\nfür jeden wird ein kompletter Übungsstand gespeichert.");
    m_pUi->lbUser->setToolTip(sUserTip);
    m_pUi->cbUser->setToolTip(sUserTip);
    m_pUi->buUserAdd->setToolTip(tr("Neuen Benutzer hinzufügen"));
    m_pUi->buUserRemove->setToolTip(tr("Benutzer löschen"));
    m_pUi->buUserRename->setToolTip(tr("Benutzer umbenennen"));
    m_pUi->buUserExport->setToolTip(tr(
        "Übungsstand des aktuellen Benutzers als Datei exportieren\n(-> Datensicherung, Mitnehmen zum Lehrer, ...)"));
    m_pUi->buUserImport->setToolTip(tr("Übungsstand aus Datei importieren\n(erzeugt neuen Benutzer)"));
    m_pUi->wiCompleteness->setToolTip(tr("Anzahl der bearbeiteten Übungen"));
    if (ratingMode() == CRecordRating::RATING_STARS)
        m_pUi->wiGrade->setToolTip(
            tr("Gesamtbewertung aller bearbeiteten Übungen (Durchschnitt).\n0 bis %1 Sterne.").arg(5));
    else
        m_pUi->wiGrade->setToolTip(
            tr("Gesamtbewertung aller bearbeiteten Übungen (Durchschnitt).\nNote %1 bis %2.").arg(1).arg(5));

    // The links go through openLink: the book's address is a page of our help.
    m_pUi->lbBookImg->setCursor(Qt::PointingHandCursor);
    m_pUi->lbBookImg->installEventFilter(this);
    // The address lands inside the label's rich text, so characters such as "&" have to be escaped
    // ("&amp;") to survive as part of the link.
    m_pUi->lbBookHint->setText(
        m_pUi->lbBookHint->text().replace(QLatin1String("_LINK_"), LINK_BOOK_VARREL.toHtmlEscaped()));
    m_pUi->lbBookDemoHint->setText(
        m_pUi->lbBookDemoHint->text().replace(QLatin1String("_LINK_"), demoPagesUrl().toHtmlEscaped()));
    for (QLabel* pLabel : {m_pUi->lbBookHint, m_pUi->lbBookDemoHint}) {
        // QLabel emits linkActivated only while it does not open links itself, so this must stay
        // false for openLink to be reached.
        pLabel->setOpenExternalLinks(false);
        pLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(pLabel, &QLabel::linkActivated, this, &CourseVarrelDlg::openLink);
    }

    QFont font = m_pUi->cbUser->font();
    font.setItalic(true);
    m_pUi->cbUser->setFont(font);
    m_pUi->cbUser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_pUi->cbUser, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int nIndex) {
        // The index is -1 when the combo box has no current entry; without the test an empty name
        // would become the current user.
        if (nIndex >= 0)
            _on_cbUser(m_pUi->cbUser->itemText(nIndex));
    });
    connect(m_pUi->buUserAdd, &QPushButton::clicked, this, &CourseVarrelDlg::_on_buUserAdd);
    connect(m_pUi->buUserRemove, &QPushButton::clicked, this, &CourseVarrelDlg::_on_buUserRemove);
    connect(m_pUi->buUserRename, &QPushButton::clicked, this, &CourseVarrelDlg::_on_buUserRename);
    connect(m_pUi->buUserExport, &QPushButton::clicked, this, &CourseVarrelDlg::_on_buUserExport);
    connect(m_pUi->buUserImport, &QPushButton::clicked, this, &CourseVarrelDlg::_on_buUserImport);

    // The cells must exist before updateGUI below, which calls adapt() on them.
    buildTable();

    QSettings settings;
    settings.beginGroup(settingsGroup());
    // A stored geometry that Qt cannot read counts as none.
    if (!settings.contains(GLOB_SETT_KEY_DLG_GEOM) ||
        !restoreGeometry(settings.value(GLOB_SETT_KEY_DLG_GEOM).toByteArray())) {
        // Without a usable stored geometry the dialog opens 1150 pixels wide, or as wide as the
        // screen allows: 1024 on a screen with 1024 available. The screen is the parent's, else
        // the primary one.
        QScreen* pScreen = pParent ? pParent->screen() : QGuiApplication::primaryScreen();
        const QRect avail = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1150, height());
        resize(qMin(1150, avail.width()), qMin(height(), avail.height()));
    }
    settings.endGroup();

    updateGUI();
    // Bound to this dialog, so the call is dropped if the dialog is gone before the 600 ms are
    // over.
    QTimer::singleShot(600, this, &CourseVarrelDlg::initScroll);
}

// Saving here covers Ok, Cancel and a closed window alike. The scroll bar is read through m_pUi,
// so the settings have to be written before m_pUi is deleted; the widgets themselves are children
// of the dialog and outlive this body.
CourseVarrelDlg::~CourseVarrelDlg()
{
    QSettings settings;
    settings.beginGroup(settingsGroup());
    settings.setValue(GLOB_SETT_KEY_DLG_GEOM, saveGeometry());
    settings.setValue(m_sTableScrollKey, m_pUi->tabCourse->verticalScrollBar()->value());
    settings.endGroup();
    // Written after endGroup, because the constructor reads this key outside the dialog's group.
    settings.setValue(GLOB_SETT_KEY_COURSE_VARREL_USER, m_sCurrUser);
    delete m_pUi;
    delete m_pExForOpen;
    delete m_pStarDrawer;
}

// Lays out row 0 for the headings and one row per chapter; column 0 holds the content, column 1
// the book page and the columns from 2 on the exercises. Three chapters with at most 5 exercises
// give 4 rows and 7 columns. It runs once, from the constructor: a second run would append to
// m_vCells again.
void CourseVarrelDlg::buildTable()
{
    std::vector<CCourseChapter> vChapters;
    std::vector<CCourseExercise> vExercises;
    m_pCourse->getChapters(vChapters);
    m_pCourse->getExercises(vExercises);
    const int nChapters = int(vChapters.size());
    int nMaxEx = 0;
    for (int c = 0; c < nChapters; ++c)
        nMaxEx = qMax(nMaxEx, m_pCourse->getChapterExCount(c));

    QTableWidget* t = m_pUi->tabCourse;
    t->setRowCount(nChapters + 1);
    t->setColumnCount(nMaxEx + 2);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setFocusPolicy(Qt::NoFocus);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This overload sets the mode of all columns, so the exception for column 0 has to follow it;
    // the other way round it would be overwritten. The same holds for the rows below.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->verticalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    t->verticalHeader()->resizeSection(0, 27);

    const QBrush headBrush(QColor(200, 200, 200));
    const QString heads[3] = {tr("Übungsinhalt"), tr(" Buchseite "), tr("Übungen")};
    for (int i = 0; i < 3; ++i) {
        QTableWidgetItem* pItem = newItem(heads[i], 15, 75);
        pItem->setBackground(headBrush);
        t->setItem(0, i, pItem);
    }
    // The third heading stretches over the exercise columns; with a single one it fills its cell
    // already, and Qt has no use for a span of one cell.
    if (nMaxEx > 1)
        t->setSpan(0, 2, 1, nMaxEx);
    for (int c = 0; c < nChapters; ++c) {
        t->setItem(c + 1, 0, newItem(vChapters[size_t(c)].m_sDesc, 12, QFont::Normal));
        t->setItem(c + 1, 1, newItem(vChapters[size_t(c)].m_sInfo, 12, QFont::Normal));
    }

    for (int c = 0; c < nChapters; ++c) {
        // The range is inclusive, so these start values stand for an empty chapter and skip the
        // loop.
        int nFirst = 0, nLast = -1;
        m_pCourse->getChapterExercises(c, nFirst, nLast);
        for (int i = nFirst; i <= nLast; ++i) {
            const CCourseExercise& ex = vExercises[size_t(i)];
            // The number restarts in each chapter while i runs through the whole course: a chapter
            // with exercises 4 to 6 gets the numbers 1 to 3, in columns 2 to 4.
            auto* pCell = new CourseVarrelCellWidget(m_pCourse, this, i - nFirst + 1, ex.m_sName, ex.m_sBaseName);
            m_vCells.push_back(pCell);
            connect(pCell, &CourseVarrelCellWidget::si_exClicked, this, &CourseVarrelDlg::_on_exClicked);
            connect(pCell, &CourseVarrelCellWidget::si_exReset, this, &CourseVarrelDlg::_on_exReset);
            t->setCellWidget(c + 1, i - nFirst + 2, pCell);
        }
    }
    const QSize cellSize = CourseVarrelCellWidget::getPrefSize();
    for (int r = 1; r <= nChapters; ++r) {
        for (int col = 2; col < nMaxEx + 2; ++col) {
            if (t->cellWidget(r, col))
                continue;
            // Chapters with fewer exercises than the longest get empty widgets of the same size,
            // so that the columns and rows sized by content keep the tile size there too.
            auto* pFiller = new SizeHintWidget(cellSize);
            pFiller->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
            t->setCellWidget(r, col, pFiller);
        }
    }
    // Six exercise columns of 70 pixels give 6 * 70 + 230 = 650; the 230 are what remains for the
    // two text columns.
    t->setMinimumWidth(nMaxEx * cellSize.width() + 230);
}

// Has a chosen exercise only after _on_exClicked has accepted the dialog; a click on the exercise
// already open leaves it untouched.
void CourseVarrelDlg::getExForOpen(CCourseOpenExInfo& ex) const
{
    ex = *m_pExForOpen;
}

// Brings the user list, the tiles and the two totals into line with m_sCurrUser and the course.
// m_sCurrUser must be a user of the course by then, or the combo box finds no entry to select.
void CourseVarrelDlg::updateGUI()
{
    const CRecordRating::RatingMode mode = ratingMode();

    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    {
        // Filling the box and setting its index would otherwise emit currentIndexChanged, and
        // _on_cbUser would replace m_sCurrUser with a passing entry and call updateGUI again from
        // within.
        const QSignalBlocker block(m_pUi->cbUser);
        fillComboBox(m_pUi->cbUser, vUsers);
        m_pUi->cbUser->setCurrentIndex(m_pUi->cbUser->findText(m_sCurrUser, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    for (CourseVarrelCellWidget* pCell : m_vCells)
        pCell->adapt();

    std::vector<CCourseExercise> vExercises;
    m_pCourse->getExercises(vExercises);
    CCourseState state;
    m_pCourse->getCourseState(m_sCurrUser, state);
    // Told once the dialog shows, over it.
    QTimer::singleShot(0, this, [this] { showCourseNotice(this, m_pCourse); });
    const bool bTotal = m_pCourse->getSpecialBehav().m_bRateTotal;
    // Only entries of this course's exercises count (a progress file may name
    // others). Exercises saved before any tone was rated count as worked on
    // but have no grade to add to the mean.
    int nWorked = 0, nRated = 0;
    double dSum = 0.0;
    // Names and states belong together by index; the shorter list sets the limit, so that neither
    // is read past its end.
    const size_t nEntries = qMin(state.m_vExNames.size(), state.m_vExStates.size());
    for (size_t i = 0; i < nEntries; ++i) {
        const QString& sName = state.m_vExNames[i];
        if (std::none_of(vExercises.begin(), vExercises.end(),
                         [&sName](const CCourseExercise& ex) { return ex.m_sBaseName == sName; }))
            continue;
        ++nWorked;
        const CRecordRating& r = state.m_vExStates[i].m_rating;
        // Negative stands for "not rated"; adding it to the sum would spoil the mean.
        const double dGrade = CRecordRating::getGradeValue(mode, bTotal ? r.m_dTotRating : r.m_dToneRating);
        if (dGrade >= 0.0) {
            dSum += dGrade;
            ++nRated;
        }
    }
    const int nTotal = int(vExercises.size());
    m_pUi->wiCompleteness->setTotalCount(nTotal);
    // With 10 exercises, 4 of them worked on and three rated 2, 3 and 4, completeness is 4 / 10 =
    // 0.4 and the grade below 9 / 3 = 3.0. A course without exercises gives 0 instead of a
    // division by zero.
    m_pUi->wiCompleteness->setCompl(nTotal > 0 ? double(nWorked) / nTotal : 0.0);
    m_pUi->wiGrade->setMode(mode);
    // Without any rated exercise -1.0 is passed on, the same mark for "not rated" that the tiles
    // use.
    m_pUi->wiGrade->setGradeValue(nRated > 0 ? dSum / nRated : -1.0);
}

// Glides from the top to the stored position. A scroll bar limits its value to its current range,
// so this has to wait until the table is laid out; the constructor therefore starts it by timer.
void CourseVarrelDlg::initScroll()
{
    QSettings settings;
    settings.beginGroup(settingsGroup());
    const int nValue = settings.value(m_sTableScrollKey, 0).toInt();
    settings.endGroup();
    auto* pAnim = new QPropertyAnimation(m_pUi->tabCourse->verticalScrollBar(), "value", this);
    pAnim->setDuration(400);
    pAnim->setStartValue(0);
    pAnim->setEndValue(nValue);
    pAnim->setEasingCurve(QEasingCurve::Linear);
    // The animation is kept when it stops and is freed with the dialog, its parent.
    pAnim->start();
}

// The name must be set before updateGUI, since the cells ask the dialog for the current user while
// they adapt.
void CourseVarrelDlg::_on_cbUser(const QString& sEntry)
{
    m_sCurrUser = sEntry;
    updateGUI();
}

// Closes the exercise in the main window only if it belongs to this course and to the current
// user; another user's open exercise stays. Callers must run it while m_sCurrUser still holds the
// old name, before the user is removed or renamed, or the comparison would miss.
void CourseVarrelDlg::closeCurrUsersExercise()
{
    const CCourseManager* pManager = m_pCourse->getManager();
    if (pManager->getOpenExCourse() == m_pCourse && pManager->getOpenEx().m_sUser == m_sCurrUser && g_pGui &&
        g_pGui->mainWindow())
        g_pGui->mainWindow()->closeExercise();
}

void CourseVarrelDlg::_on_buUserAdd()
{
    QString sName;
    CourseUserAddDlg dlg(this, &sName, HELP_go_courseVarrel);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString sErr;
    if (!m_pCourse->addUser(sName, sErr)) {
        showTextBox(this, QMessageBox::Critical, tr("Benutzer hinzufügen"), sErr);
        return;
    }
    // Switches to the new user only after the course has accepted the name; on a refusal the old
    // one stays current.
    m_sCurrUser = sName;
    updateGUI();
}

void CourseVarrelDlg::_on_buUserRemove()
{
    if (!askBeforeDeleting(this, QMessageBox::Warning, tr("Benutzer löschen"),
                           tr("Benutzer '%1' inklusive zugehörigem Übungsstand löschen?").arg(m_sCurrUser)))
        return;
    closeCurrUsersExercise();
    QString sErr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bOk = m_pCourse->removeUser(m_sCurrUser, sErr);
    // Override cursors are stacked, so each one set needs its restore; done before the result is
    // tested, the error box does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!bOk) {
        showTextBox(this, QMessageBox::Critical, tr("Benutzer löschen"), sErr);
        showUsersOnDisk(); // a folder removed behind the program's back, or half of one
        return;
    }
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers); // recreates the default user when none is left
    m_sCurrUser = vUsers.front();
    updateGUI();
}

// Used after a failed removal or renaming, when the course may have changed in part. The current
// user is kept if the list still has it, otherwise the first one takes over.
void CourseVarrelDlg::showUsersOnDisk()
{
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers); // recreates the default user when none is left
    if (std::find(vUsers.begin(), vUsers.end(), m_sCurrUser) == vUsers.end())
        m_sCurrUser = vUsers.front();
    updateGUI();
}

void CourseVarrelDlg::_on_buUserRename()
{
    // The dialog edits a copy: m_sCurrUser must keep the old name for closing the exercise and for
    // renameUser, and takes the new one only after success.
    QString sName = m_sCurrUser;
    CourseUserRenameDlg dlg(this, &sName, HELP_go_courseVarrel);
    if (dlg.exec() != QDialog::Accepted)
        return;
    closeCurrUsersExercise();
    QString sErr;
    if (!m_pCourse->renameUser(m_sCurrUser, sName, sErr)) {
        showTextBox(this, QMessageBox::Critical, tr("Benutzer umbenennen"), sErr);
        showUsersOnDisk();
        return;
    }
    m_sCurrUser = sName;
    updateGUI();
}

// The size is asked for first, so a user whose data cannot be measured is reported before a file
// has to be chosen. Cancelling the notice or the file dialog ends the export with nothing written.
void CourseVarrelDlg::_on_buUserExport()
{
    const QString sTitle = tr("Übungsstand exportieren");
    int nBytes = 0;
    QString sErr;
    if (!m_pCourse->getUserExportSize(m_sCurrUser, nBytes, sErr)) {
        showTextBox(this, QMessageBox::Critical, sTitle, sErr);
        return;
    }
    // Counts 1,000,000 bytes as 1 MB and shows at least 0.1: 20,000 bytes appear as 0.1 and
    // 2,340,000 as 2.3.
    const QString sMB = QLocale().toString(std::max(0.1, nBytes / 1e6), 'f', 1);
    if (QMessageBox::information(this, sTitle,
                                 tr("<p>Bitte wählen Sie die Datei, in die Sie den Übungsstand von Benutzer '%1' "
                                    "exportieren möchten.</p><p>Benötigter Speicherplatz: <b>%2 MB</b>.</p>")
                                     .arg(m_sCurrUser.toHtmlEscaped(), sMB),
                                 QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const QString sPath = saveFileDlgRememb(this, sTitle, m_sCurrUser + QStringLiteral(".") + courseFileSuffix(),
                                            courseFileFilter(), GLOB_SETT_KEY_LAST_FILE_COURSE_DLG_DIR,
                                            g_pGui ? g_pGui->getProjectDir() : QString(), courseFileSuffix());
    if (sPath.isEmpty())
        return;
    CBackgrWorkProtDlg prot(this);
    const bool bOk = m_pCourse->exportUser(m_sCurrUser, sPath, sErr, &prot);
    prot.stop();
    // A failure with an empty sErr ends quietly; the import below follows the same rule.
    if (!bOk && !sErr.isEmpty())
        showTextBox(this, QMessageBox::Critical, sTitle, sErr);
}

// Takes the user's name from the file and asks for another only if the course has it already. The
// course is changed by importUser alone, so leaving at an earlier step keeps the users as they
// were.
void CourseVarrelDlg::_on_buUserImport()
{
    const QString sTitle = tr("Übungsstand importieren");
    const QString sPath =
        openFileDlgRememb(this, sTitle, QString(), courseFileFilter(), GLOB_SETT_KEY_LAST_FILE_COURSE_DLG_DIR,
                          g_pGui ? g_pGui->getProjectDir() : QString());
    if (sPath.isEmpty())
        return;
    QString sName, sErr;
    if (!m_pCourse->getImportUser(sPath, sName, sErr)) {
        showTextBox(this, QMessageBox::Critical, sTitle, sErr);
        return;
    }
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    // Upper and lower case count as equal here: a file of "anna" brings up the question when
    // "Anna" exists.
    if (std::any_of(vUsers.begin(), vUsers.end(),
                    [&sName](const QString& s) { return s.compare(sName, Qt::CaseInsensitive) == 0; })) {
        CourseUserImportDlg dlg(this, &sName, HELP_go_courseVarrel);
        if (dlg.exec() != QDialog::Accepted)
            return;
    }
    CBackgrWorkProtDlg prot(this);
    const bool bOk = m_pCourse->importUser(sName, sPath, sErr, &prot);
    prot.stop();
    if (bOk) {
        m_sCurrUser = sName;
        updateGUI();
    } else if (!sErr.isEmpty()) {
        showTextBox(this, QMessageBox::Critical, sTitle, sErr);
    }
}

void CourseVarrelDlg::_on_exClicked(const QString& sExID, bool bIsOpen)
{
    if (bIsOpen) {
        reject(); // the exercise stays open in the main window as it is
        return;
    }
    // Course, user and exercise are filled in before accept(), so that they are complete when the
    // dialog's result is acted on.
    m_pExForOpen->m_sCourse = g_pKernel->getCourse(m_pCourse);
    m_pExForOpen->m_sUser = m_sCurrUser;
    m_pExForOpen->m_sEx = sExID;
    accept();
}

void CourseVarrelDlg::_on_exReset(const QString& sExID, bool bIsOpen)
{
    // Closed before the stored state is replaced, so that the main window does not go on showing
    // an exercise whose content has just been reset.
    if (bIsOpen && g_pGui && g_pGui->mainWindow())
        g_pGui->mainWindow()->closeExercise();
    m_pCourse->setExerciseState(m_sCurrUser, sExID, CCourseExState());
    updateGUI();
}

void CourseVarrelDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_go_courseVarrel);
}

// The book's picture is a plain label without a click signal, so its mouse press is caught here.
// Returning true ends the handling of that press; other events go on as usual.
bool CourseVarrelDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pUi->lbBookImg && pEvent->type() == QEvent::MouseButtonPress) {
        openLink(LINK_BOOK_VARREL);
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// Without a kernel the folder is worked out from the program's own directory, so the demo link can
// be built in that case too.
QString CourseVarrelDlg::helpDir()
{
    if (g_pKernel)
        return g_pKernel->getHelp()->helpDir();
    return calcHelpDir(getModuleDirPath());
}

QString CourseVarrelDlg::demoPagesUrl()
{
    // A local-file address, not "file:///" + folder: an absolute folder would
    // give four slashes, and blanks or "#" in it would break the address.
    const QString sLang = g_pKernel ? g_pKernel->getGuiLanguage() : QStringLiteral("de");
    // FullyEncoded turns a blank into "%20" and a "#" within the path into "%23", so the text can
    // be parsed again by QUrl in openLink. The language code is put into the file name, "de" when
    // there is no kernel.
    return calcHelpFileUrl(helpDir(), FILE_BOOK_VARREL.arg(sLang)).toString(QUrl::FullyEncoded);
}

// Sorts links by scheme: for "help:" the path after the colon is the target for the help viewer,
// and without a kernel such a link does nothing. Other addresses go to the desktop.
void CourseVarrelDlg::openLink(const QString& sLink)
{
    const QUrl url(sLink);
    if (url.scheme() == QLatin1String("help")) {
        if (g_pKernel)
            g_pKernel->getHelp()->showTarget(url.path());
        return;
    }
    // Static: the box goes over the dialog whose label was clicked.
    openWithDesktop(QApplication::activeWindow(), url);
}
