// The main window's state across starts and under a course exercise, its
// deletion while its docks show, the status bar's fields as the window
// fills them, and the edit commands that clear the recording, mark
// everything and change the recording's length.

#include "GuiFixture.h"

#include "ClavWidget.h"
#include "Course.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "DocDurationDlg.h"
#include "GlobalConst.h"
#include "GuiTest.h"
#include "ModalDriver.h"
#include "NoteWidget.h"
#include "NumTools.h"
#include "SongRecording.h"
#include "SongSample.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QVariant>

namespace {

// The view toggles that "gui/showState" keeps, each with its default.
struct CToggle
{
    const char* szName;
    QAction* MainWindow::*pAct;
    bool bDefault;
};
const CToggle TOGGLES[] = {
    {"score head", &MainWindow::m_pActShowScoreSign, true},
    {"keyboard", &MainWindow::m_pActShowClav, true},
    {"zoom", &MainWindow::m_pActShowZoom, true},
    {"rating bar", &MainWindow::m_pActShowRatingBar, false},
    {"total rating", &MainWindow::m_pActShowRecRating, true},
    {"time ruler", &MainWindow::m_pActShowScale, false},
};

// Valid sung samples i0..i1 of the current recording.
void sing(CSongDoc& doc, int i0, int i1, double dPitch)
{
    std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    for (int i = std::max(0, i0); i <= i1 && i < int(v.size()); ++i) {
        CSongSample& s = v[size_t(i)];
        s.m_bValid = true;
        s.m_fPitch = s.m_fCorrPitch = s.m_fSmPitch = float(dPitch);
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(std::lround(dPitch));
        s.m_fLevel = 0.3f;
        s.m_fStrength = 0.8f;
        s.m_bAboveThr = true;
    }
}

int validSamples(const CSongDoc& doc, int i0, int i1)
{
    int n = 0;
    const std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    for (int i = std::max(0, i0); i <= i1 && i < int(v.size()); ++i)
        n += v[size_t(i)].m_bValid ? 1 : 0;
    return n;
}

} // namespace

TEST_F(GuiTest, SecondStartRestoresTheViewsOfTheLastClose)
{
    build();
    w()->show();
    w()->initAfterShow();
    const QByteArray factory = QSettings().value(GLOB_SETT_KEY_DOCK_STATE0).toByteArray();
    ASSERT_FALSE(factory.isEmpty());
    // The user turns every view switch over, shows the pitch dock and the
    // time scale in the strip, and closes.
    for (const CToggle& t : TOGGLES) {
        ASSERT_EQ(t.bDefault, (w()->*t.pAct)->isChecked()) << t.szName;
        (w()->*t.pAct)->trigger();
    }
    w()->m_pActXScrZTime->trigger();
    w()->m_pActShowPitch->trigger();
    ASSERT_TRUE(m_pGui->m_pDockPitch->isVisible());
    w()->closeWithoutAsk();
    m_pGui.reset();

    build();
    for (const CToggle& t : TOGGLES)
        EXPECT_EQ(!t.bDefault, (w()->*t.pAct)->isChecked()) << t.szName;
    EXPECT_TRUE(m_pGui->m_pNoteWidget->isHidden()) << "the score head follows its switch";
    EXPECT_TRUE(m_pGui->m_pClavWidget->isHidden()) << "the keyboard follows its switch";
    EXPECT_TRUE(w()->m_pActXScrZTime->isChecked());
    EXPECT_EQ(CGui::XSCRZ_TIME, m_pGui->getXScrZShowState());
    // The dock layout comes back once the window shows; the factory layout stays.
    w()->show();
    EXPECT_FALSE(m_pGui->m_pDockPitch->isVisible());
    w()->initAfterShow();
    EXPECT_TRUE(m_pGui->m_pDockPitch->isVisible());
    EXPECT_TRUE(w()->m_pActShowPitch->isChecked());
    EXPECT_EQ(factory, QSettings().value(GLOB_SETT_KEY_DOCK_STATE0).toByteArray());
}

// The overtone panel floats from the start, but no window of it shows
// until the user asks for it: building the window shows no dock. Shown, the
// floating panel lies over the bottom of the main window, where it was last
// docked, at the first start, at the next one and after the view was
// restored; a place the user gave it comes back at the next start.
TEST_F(GuiTest, FloatingOvertonePanelShowsOnlyWhenAskedAndOverTheWindow)
{
    struct CShowCounter : QObject
    {
        int n = 0;
        bool eventFilter(QObject* pObj, QEvent* e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<QDockWidget*>(pObj))
                ++n;
            return false;
        }
    } shows;
    qApp->installEventFilter(&shows);
    build();
    qApp->removeEventFilter(&shows);
    EXPECT_EQ(0, shows.n) << "a dock showed while the window was built";
    QDockWidget* pDock = m_pGui->m_pDockOvertone;
    ASSERT_TRUE(pDock->isFloating());

    auto checkOverTheWindow = [&](const char* szWhen) {
        SCOPED_TRACE(szWhen);
        w()->m_pActShowOvertone->setChecked(true);
        ASSERT_TRUE(pDock->isVisible());
        const QWidget* pCentral = w()->centralWidget();
        const QRect rcCentral(pCentral->mapToGlobal(QPoint(0, 0)), pCentral->size());
        const QRect rc = pDock->geometry();
        EXPECT_TRUE(rcCentral.contains(rc)) << rc.x() << "," << rc.y() << " " << rc.width() << "x" << rc.height();
        EXPECT_GT(rc.center().y(), rcCentral.center().y()) << "not over the bottom";
        EXPECT_GT(rc.height(), 50);
        if (QScreen* pScreen = QGuiApplication::primaryScreen();
            pScreen && qEnvironmentVariableIsSet("SORVANTA_SCREENSHOTS"))
            saveScreenshot(pScreen->grabWindow(0).toImage(),
                           QStringLiteral("mainwindow_overtone_floating_%1").arg(QString(szWhen).replace(' ', '_')));
        w()->m_pActShowOvertone->setChecked(false);
    };
    w()->setWindowState(Qt::WindowNoState);
    w()->setGeometry(50, 40, 700, 500); // inside the test screen (800 x 600)
    w()->show();
    w()->initAfterShow();
    checkOverTheWindow("first start");
    w()->m_pActRestoreView->trigger();
    checkOverTheWindow("view restored");
    w()->closeWithoutAsk();
    m_pGui.reset();

    build();
    pDock = m_pGui->m_pDockOvertone;
    w()->show();
    w()->initAfterShow();
    checkOverTheWindow("second start");
    w()->m_pActShowOvertone->setChecked(true);
    pDock->setGeometry(300, 120, 300, 150);
    const QPoint pos = pDock->pos();
    w()->closeWithoutAsk();
    m_pGui.reset();

    build();
    w()->show();
    w()->initAfterShow();
    pDock = m_pGui->m_pDockOvertone;
    EXPECT_TRUE(pDock->isVisible());
    EXPECT_EQ(pos, pDock->pos()) << "the user's place";
}

// The window deleted while it shows, with its docks shown docked, tabbed and
// floating: deleting it hides them, and no slot of the window may run then,
// when it is no MainWindow any more (the sanitizer build checks the type).
TEST_F(GuiTest, WindowDeletedWhileItsDocksShow)
{
    build();
    w()->setWindowState(Qt::WindowNoState);
    w()->setGeometry(50, 40, 700, 500);
    w()->show();
    w()->initAfterShow();
    for (QAction* a : {w()->m_pActShowPitch, w()->m_pActShowDisplay, w()->m_pActShowSound, w()->m_pActShowMagnifier,
                       w()->m_pActShowOvertone})
        a->setChecked(true);
    const QPointer<QDockWidget> docks[] = {m_pGui->m_pDockPitch, m_pGui->m_pDockDisplay, m_pGui->m_pDockSound,
                                           m_pGui->m_pDockMagnifier, m_pGui->m_pDockOvertone};
    for (const QPointer<QDockWidget>& d : docks)
        ASSERT_FALSE(d->isHidden()) << qPrintable(d->objectName()); // a tab behind another is not visible
    ASSERT_TRUE(m_pGui->m_pDockPitch->isVisible());
    ASSERT_TRUE(m_pGui->m_pDockOvertone->isVisible() && m_pGui->m_pDockOvertone->isFloating());
    m_pGui.reset();
    for (const QPointer<QDockWidget>& d : docks)
        EXPECT_TRUE(d.isNull());
}

TEST_F(GuiTest, CancelledCloseStopsTheSoundAndWritesNoSettings)
{
    build();
    w()->show();
    w()->initAfterShow();
    k().setArea(0.5, 1.0); // a change to save
    ASSERT_TRUE(w()->isWindowModified());
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_PLAY));
    w()->m_pActShowScale->trigger(); // a view state that a close would store
    const QMap<QString, QVariant> before = storeContents();

    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Cancel));
    EXPECT_FALSE(w()->close());
    EXPECT_TRUE(drv.handled());
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState());
    EXPECT_EQ(before, storeContents());

    // Answered "No", the same close writes the settings.
    CModalDriver drvNo(CModalDriver::clickButton(QMessageBox::No));
    EXPECT_TRUE(w()->close());
    EXPECT_TRUE(drvNo.handled());
    EXPECT_NE(before, storeContents());
}

TEST_F(GuiTest, CourseExerciseForcesItsViewsUntilItIsClosed)
{
    build();
    w()->show();
    w()->initAfterShow();
    w()->m_pActShowMagnifier->trigger();
    ASSERT_TRUE(m_pGui->m_pDockMagnifier->isVisible());
    QString sErr;
    ASSERT_TRUE(k().getCourse(COURSE_VARREL)->addUser("Standard", sErr)) << sErr.toStdString();
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_01_01";
    ASSERT_TRUE(w()->openCourseEx(&info));
    ASSERT_GE(k().getCourseBehav().m_nScoreSign, 1);
    ASSERT_EQ(0, k().getCourseBehav().m_nClav);

    // The built-in course shows the score head and hides the keyboard,
    // whatever their switches say, and closes the magnifier for good.
    EXPECT_FALSE(m_pGui->m_pNoteWidget->isHidden());
    EXPECT_TRUE(m_pGui->m_pClavWidget->isHidden());
    EXPECT_FALSE(m_pGui->m_pDockMagnifier->isVisible());
    EXPECT_FALSE(w()->m_pActShowMagnifier->isEnabled());
    w()->m_pActShowScoreSign->trigger(); // off
    EXPECT_FALSE(w()->m_pActShowScoreSign->isChecked());
    EXPECT_FALSE(m_pGui->m_pNoteWidget->isHidden());
    w()->m_pActShowClav->trigger(); // off
    w()->m_pActShowClav->trigger(); // on again
    EXPECT_TRUE(w()->m_pActShowClav->isChecked());
    EXPECT_TRUE(m_pGui->m_pClavWidget->isHidden());

    // A new document: the views follow their switches again.
    QMetaObject::invokeMethod(w(), "on_fileNew");
    ASSERT_FALSE(k().getCourseManager()->isOpenEx());
    EXPECT_TRUE(m_pGui->m_pNoteWidget->isHidden());
    EXPECT_FALSE(m_pGui->m_pClavWidget->isHidden());
    EXPECT_TRUE(w()->m_pActShowMagnifier->isEnabled());
}

TEST_F(GuiTest, StatusBarFollowsTheCursorOfTheSoundState)
{
    build();
    // Free practice at 0: only time and pitch.
    k().setMouseCursor(0.0);
    EXPECT_EQ("00:00,00", w()->m_pLbTime->text());
    EXPECT_TRUE(w()->m_pFrameBarBeat->isHidden());
    EXPECT_TRUE(w()->m_pFrameTempo->isHidden());
    EXPECT_EQ(QString(), w()->m_pLbPitch->text());

    // A template in 4/4 at its own tempo (2 s a tone, one tone a bar or so).
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
    ASSERT_EQ(1, doc().m_nPractMode);
    EXPECT_FALSE(w()->m_pFrameBarBeat->isHidden());
    EXPECT_FALSE(w()->m_pFrameTempo->isHidden());
    // A sung stretch a quarter semitone above 62 over the second tone.
    const double dIn = (doc().m_vSpToneStart[1] + doc().m_vSpToneEnd[1]) / 2;
    const double dOut = (doc().m_vSpToneStart[3] + doc().m_vSpToneEnd[3]) / 2;
    sing(doc(), k().timeToSongSampleInd(doc().m_vSpToneStart[1] + 0.1),
         k().timeToSongSampleInd(doc().m_vSpToneEnd[1] - 0.1), 62.25);
    emit k().si_docSongSampleUpdate(0, int(doc().getRec()->m_vSongSamples.size()) - 1);

    struct CCase
    {
        const char* szWhat;
        CKernel::SoundState state;
        double dMouse, dPlay;
        bool bSung; // the position the fields describe is the sung one
    };
    const CCase cases[] = {
        {"off: the mouse", CKernel::SOUND_OFF, dIn, dOut, true},
        {"sound at the mouse", CKernel::SOUND_MOUSE, dIn, dOut, true},
        {"playing: the play cursor", CKernel::SOUND_PLAY, dIn, dOut, false},
        {"recording: the play cursor", CKernel::SOUND_RECORD, dOut, dIn, true},
    };
    for (const CCase& c : cases) {
        ASSERT_TRUE(k().setSoundState(CKernel::SOUND_OFF));
        k().setMouseCursor(c.dMouse);
        k().setPlayCursor(c.dPlay);
        ASSERT_TRUE(k().setSoundState(c.state));
        const double t = c.bSung ? dIn : dOut;
        EXPECT_EQ(MainWindow::formatTime(doc().getSpecTempo(1) * t), w()->m_pLbTime->text()) << c.szWhat;
        // The sung pitch against the target tone's semitone, or nothing, with the
        // German GUI's decimal comma.
        EXPECT_EQ(c.bSung ? QString("62,25 = 62 + 0,25") : QString(), w()->m_pLbPitch->text()) << c.szWhat;
    }
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_OFF));
    // Beat and bar at the mouse: the template's first bar is bar 1.
    k().setMouseCursor(0.0);
    EXPECT_EQ(QString("%1, 1").arg(doc().getFirstBarNr()), w()->m_pLbBarBeat->text());
    const QString sTempo = w()->m_pLbTempo->text();
    EXPECT_TRUE(sTempo.endsWith(" / min")) << sTempo.toStdString();
    // Half the playing tempo halves the tempo shown.
    CSoundSettings s = doc().m_soundSett;
    s.m_dTempo[1] = 0.5;
    k().changeDocSoundSett(s);
    EXPECT_EQ(QString("%1 / min").arg(RND(sTempo.section(' ', 0, 0).toInt() * 0.5)), w()->m_pLbTempo->text());

    // Back to free practice: the template's fields hide at the refresh.
    QMetaObject::invokeMethod(w(), "on_modeFree");
    ASSERT_EQ(0, doc().m_nPractMode);
    EXPECT_TRUE(w()->m_pFrameBarBeat->isHidden());
    EXPECT_TRUE(w()->m_pFrameTempo->isHidden());
}

TEST_F(GuiTest, ClearingTheRecordingAsksThenResetsTheAreaOrAll)
{
    build();
    ASSERT_EQ(0, doc().m_nPractMode);
    const int n = int(doc().getRec()->m_vSongSamples.size());
    ASSERT_GT(n, 500);
    struct CCase
    {
        const char* szWhat;
        bool bArea;
        QMessageBox::StandardButton answer;
        int nLeftBefore, nLeftIn, nLeftAfter; // valid samples left before, in and after 0.95..2.05 s
    };
    const CCase cases[] = {
        {"cancelled", true, QMessageBox::Cancel, 41, 101, 101},
        {"marked area", true, QMessageBox::Ok, 41, 0, 101},
        {"everything", false, QMessageBox::Ok, 0, 0, 0},
    };
    for (const CCase& c : cases) {
        sing(doc(), 20, 60, 58.0);
        sing(doc(), 100, 200, 60.0);
        sing(doc(), 300, 400, 62.0);
        if (c.bArea)
            k().setArea(0.95, 2.05);
        else
            k().setArea(0, 0);
        ASSERT_EQ(c.bArea, k().areaExists());
        ASSERT_TRUE(k().setSoundState(CKernel::SOUND_PLAY));
        CModalDriver drv(CModalDriver::clickButton(c.answer));
        w()->m_pActEditClearRec->trigger();
        EXPECT_TRUE(drv.handled()) << c.szWhat;
        EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << c.szWhat << ": stopped before the question";
        EXPECT_EQ(c.bArea, drv.text().contains(QCoreApplication::translate("MainWindow", "markierten Bereich")))
            << c.szWhat << ": " << drv.text().toStdString();
        EXPECT_EQ(c.nLeftBefore, validSamples(doc(), 20, 60)) << c.szWhat;
        EXPECT_EQ(c.nLeftIn, validSamples(doc(), 100, 200)) << c.szWhat;
        EXPECT_EQ(c.nLeftAfter, validSamples(doc(), 300, 400)) << c.szWhat;
    }
}

TEST_F(GuiTest, SelectAllEndsOnlyARecording)
{
    build();
    for (CKernel::SoundState s : {CKernel::SOUND_PLAY, CKernel::SOUND_RECORD}) {
        k().setArea(0, 0);
        ASSERT_TRUE(k().setSoundState(CKernel::SOUND_OFF));
        ASSERT_TRUE(k().setSoundState(s));
        w()->m_pActEditSelectAll->trigger();
        EXPECT_EQ(s == CKernel::SOUND_RECORD ? CKernel::SOUND_OFF : s, k().getSoundState()) << int(s);
        EXPECT_DOUBLE_EQ(0.0, doc().m_dAreaStart[0]);
        EXPECT_DOUBLE_EQ(doc().m_dDocDur[0], doc().m_dAreaEnd[0]);
    }
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_OFF));
}

TEST_F(GuiTest, RecordingLengthDialogRoundsAndAsksBeforeShortening)
{
    build();
    struct CCase
    {
        const char* szWhat;
        double dStored;
        int nShown;
        std::function<void(QWidget*)> answer; // on the length dialog
        double dAfter;
    };
    auto setMinutes = [](int nMin) {
        return [nMin](QWidget* p) {
            p->findChild<QSpinBox*>("sbDur")->setValue(nMin);
            // Shortening asks first; Ok there.
            CModalDriver ask(CModalDriver::clickButton(QMessageBox::Ok));
            static_cast<QDialog*>(p)->accept();
        };
    };
    const CCase cases[] = {
        {"90 s shows 2, Ok keeps it", 90.0, 2, CModalDriver::accept(), 90.0},
        {"20 s shows 1, Ok keeps it", 20.0, 1, CModalDriver::accept(), 20.0},
        {"lengthened to 5 minutes", 120.0, 2, setMinutes(5), 300.0},
        {"shortened to 1 minute", 120.0, 2, setMinutes(1), 60.0},
        {"cancelled", 120.0, 2, CModalDriver::dismiss(), 120.0},
    };
    for (const CCase& c : cases) {
        k().changeFreeModeDocDuration(c.dStored);
        ASSERT_DOUBLE_EQ(c.dStored, doc().m_dDocDur[0]) << c.szWhat;
        int nShown = -1;
        CModalDriver drv([&](QWidget* p) {
            nShown = p->findChild<QSpinBox*>("sbDur")->value();
            c.answer(p);
        });
        w()->m_pActEditDocDur->trigger();
        EXPECT_TRUE(drv.handled()) << c.szWhat;
        EXPECT_EQ(c.nShown, nShown) << c.szWhat;
        EXPECT_DOUBLE_EQ(c.dAfter, doc().m_dDocDur[0]) << c.szWhat;
        EXPECT_EQ(int(std::lround(c.dAfter * 100)), int(doc().getRec()->m_vSongSamples.size()))
            << c.szWhat << ": the recording has the new length";
    }
}
