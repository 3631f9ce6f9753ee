// The main window: first start, adaptGUI over the kinds of documents, view
// commands, Esc, the octave controls, the status-bar texts and the wheel.

#include "GuiFixture.h"
#include "HangLimit.h"

#include "ActionWidget.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "GlobalConst.h"
#include "GuiTest.h"
#include "MainWidget.h"
#include "PixelScale.h"
#include "RecordRating.h"
#include "ScaleWidget.h"
#include "ScrollZoomWidget.h"
#include "SongRecording.h"
#include "TonarisFlags.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <string>
#include <vector>

TEST_F(GuiTest, FirstStartWithAnEmptyStore)
{
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("/p/f%1.sorvt").arg(i);
    QSettings().setValue(GLOB_SETT_KEY_RECENT_FILES, twelve);
    build();
    EXPECT_TRUE(w()->windowState() & Qt::WindowMaximized);
    for (QDockWidget* d : {m_pGui->m_pDockMagnifier, m_pGui->m_pDockPitch, m_pGui->m_pDockDisplay, m_pGui->m_pDockSound,
                           m_pGui->m_pDockOvertone})
        EXPECT_FALSE(d->isVisible()) << qPrintable(d->objectName());
    EXPECT_TRUE(w()->m_pActShowScoreSign->isChecked());
    EXPECT_TRUE(w()->m_pActShowClav->isChecked());
    EXPECT_TRUE(w()->m_pActShowZoom->isChecked());
    EXPECT_FALSE(w()->m_pActShowRatingBar->isChecked());
    EXPECT_TRUE(w()->m_pActShowRecRating->isChecked());
    EXPECT_FALSE(w()->m_pActShowScale->isChecked());
    EXPECT_TRUE(w()->m_pActXScrZTones->isChecked());
    EXPECT_EQ(CGui::XSCRZ_TONES, m_pGui->getXScrZShowState());
    EXPECT_EQ(twelve.mid(0, 10), w()->m_recentFiles);
    EXPECT_EQ(QStringLiteral("Unbenannt[*] - Sorvanta 1"), w()->windowTitle());

    EXPECT_FALSE(QSettings().contains(GLOB_SETT_KEY_DOCK_STATE0));
    w()->show();
    w()->initAfterShow();
    EXPECT_TRUE(QSettings().contains(GLOB_SETT_KEY_DOCK_STATE0));
    EXPECT_FALSE(QSettings().contains(GLOB_SETT_KEY_DOCK_STATE)); // first written at the close
    w()->closeWithoutAsk();
    EXPECT_TRUE(QSettings().contains(GLOB_SETT_KEY_DOCK_STATE));
    EXPECT_EQ(twelve.mid(0, 10), QSettings().value(GLOB_SETT_KEY_RECENT_FILES).toStringList());
}

TEST_F(GuiTest, AdaptGuiTable)
{
    build();
    struct CRow
    {
        const char* szDoc;
        std::function<void()> make;
        bool bSave, bModeFree, bModeSpec, bDocDur, bRatingBar, bVoice, bTransp, bAuto, bTbRating;
        const char* szSaveTip; // start of the save tool tip
    };
    const CRow rows[] = {
        {"new free document", [] {}, true, true, false, true, false, false, false, false, false, "Projekt speichern"},
        {"one voice, depth 1", [this] { importTemplate(k(), 1, 1); }, true, false, true, false, true, false, true, true,
         true, "Projekt speichern"},
        {"two voices", [this] { importTemplate(k(), 2, 1); }, true, false, true, false, true, true, true, true, true,
         "Projekt speichern"},
        {"one voice, depth 2", [this] { importTemplate(k(), 1, 2); }, true, false, true, false, true, true, true, true,
         true, "Projekt speichern"},
        {"course exercise",
         [this] {
             CSpecImport im(k().getTonaris());
             ASSERT_TRUE(im.doImport(":/courses/courseVarrel/ex_01_01.mirx", 1, CTonarisFlags()))
                 << qPrintable(im.getLastError());
             CCourseOpenExInfo info;
             info.m_sCourse = COURSE_VARREL;
             info.m_sUser = "Standard";
             info.m_sEx = "ex_01_01";
             k().importSpec(&im, 0, 1, &info);
         },
         false, false, true, false, true, false, true, true, true, "Übung wird automatisch gespeichert"},
    };
    for (const CRow& r : rows) {
        k().fileNew();
        r.make();
        w()->adaptGUI();
        SCOPED_TRACE(r.szDoc);
        EXPECT_EQ(r.bSave, w()->m_pActFileSave->isEnabled());
        EXPECT_EQ(r.bSave, w()->m_pActFileSaveAs->isEnabled());
        EXPECT_EQ(r.bSave, w()->m_pActImportSpec->isEnabled());
        EXPECT_EQ(r.bModeFree, w()->m_pActModeFree->isChecked());
        EXPECT_EQ(r.bModeSpec, w()->m_pActModeSpec->isChecked());
        EXPECT_EQ(r.bDocDur, w()->m_pActEditDocDur->isVisible());
        EXPECT_EQ(r.bRatingBar, w()->m_pActShowRatingBar->isVisible());
        EXPECT_EQ(r.bRatingBar, w()->m_pActShowRecRating->isVisible());
        EXPECT_EQ(r.bVoice, w()->m_pActVoiceChoice->isEnabled());
        EXPECT_EQ(r.bTransp, w()->m_pActTranspose->isEnabled());
        EXPECT_EQ(r.bAuto, w()->m_pActOctAuto->isVisible());
        EXPECT_EQ(r.bTbRating, !w()->m_pTbRating->isHidden());
        EXPECT_TRUE(w()->m_pActFileSave->toolTip().startsWith(QString::fromUtf8(r.szSaveTip)))
            << qPrintable(w()->m_pActFileSave->toolTip());
    }
    // The exercise forces the staff head on and the keyboard off: both
    // toggles are disabled, and the magnifier and overtone toggles too.
    EXPECT_FALSE(w()->m_pActShowScoreSign->isEnabled());
    EXPECT_FALSE(w()->m_pActShowMagnifier->isEnabled());
    // Unchecking the total rating hides the rating tool bar at once.
    w()->m_pActShowRecRating->setChecked(false);
    EXPECT_TRUE(w()->m_pTbRating->isHidden());
}

TEST_F(GuiTest, OctaveComboAndAuto)
{
    build();
    importTemplate(k(), 1, 1);
    ASSERT_EQ(15, w()->m_pCbOct->count());
    EXPECT_EQ(QStringLiteral("6"), w()->m_pCbOct->itemText(0));
    EXPECT_EQ(QStringLiteral("0"), w()->m_pCbOct->itemText(7));
    k().changeRecOct(-2, false, false);
    EXPECT_EQ(-2, w()->m_pCbOct->currentData().toInt());
    EXPECT_EQ(10, w()->m_pCbOct->currentIndex()); // second row after the lower separator
    // Ticking Auto keeps the octave and switches the adjustment on.
    w()->m_pChkOctAuto->setChecked(true);
    EXPECT_TRUE(doc().getRec()->m_bOctAuto);
    EXPECT_EQ(-2, doc().getRec()->getOctShift());
    // Another octave in the combo box switches it off again.
    w()->m_pCbOct->setCurrentIndex(w()->m_pCbOct->findData(1));
    EXPECT_EQ(1, doc().getRec()->getOctShift());
    EXPECT_FALSE(doc().getRec()->m_bOctAuto);
    EXPECT_FALSE(w()->m_pChkOctAuto->isChecked());
}

TEST_F(GuiTest, EscTable)
{
    build();
    // Sound off and an area: the area goes; a second Esc does nothing.
    k().setArea(1.0, 2.0);
    ASSERT_TRUE(k().areaExists());
    QMetaObject::invokeMethod(w(), "on_scEsc");
    EXPECT_FALSE(k().areaExists());
    QMetaObject::invokeMethod(w(), "on_scEsc");
    EXPECT_FALSE(k().areaExists());
    // Playing: Esc stops and leaves the area alone.
    k().setArea(1.0, 2.0);
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_PLAY));
    QMetaObject::invokeMethod(w(), "on_scEsc");
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState());
    EXPECT_TRUE(k().areaExists());
}

TEST_F(GuiTest, RestoreViewAndDockToggles)
{
    build();
    w()->show();
    w()->initAfterShow();
    w()->m_pActShowDisplay->setChecked(true);
    EXPECT_TRUE(m_pGui->m_pDockDisplay->isVisible());
    // Closing the dock with its own button unchecks the toggle without its slot.
    m_pGui->m_pDockDisplay->close();
    EXPECT_FALSE(w()->m_pActShowDisplay->isChecked());

    w()->m_pActShowPitch->setChecked(true);
    w()->m_pActShowScale->setChecked(true);
    w()->m_pActShowZoom->setChecked(false);
    w()->m_pActXScrZTime->trigger();
    EXPECT_EQ(CGui::XSCRZ_TIME, m_pGui->getXScrZShowState());
    QMetaObject::invokeMethod(w(), "on_restoreView");
    EXPECT_FALSE(m_pGui->m_pDockPitch->isVisible());
    EXPECT_FALSE(w()->m_pActShowPitch->isChecked());
    EXPECT_FALSE(w()->m_pActShowScale->isChecked());
    EXPECT_TRUE(w()->m_pActShowZoom->isChecked());
    EXPECT_EQ(CGui::XSCRZ_TONES, m_pGui->getXScrZShowState());
    EXPECT_TRUE(m_pGui->m_pScaleWidget->isHidden());
}

TEST_F(GuiTest, TitleAndModifiedMark)
{
    build();
    EXPECT_EQ(QStringLiteral("Unbenannt[*] - Sorvanta 1"), w()->windowTitle());
    EXPECT_FALSE(w()->isWindowModified());
    k().setArea(0.5, 1.0); // a document change
    EXPECT_TRUE(w()->isWindowModified());
    w()->adaptCurrFile("/x/Lied.sorvt", QString(), true);
    EXPECT_EQ(QStringLiteral("Lied.sorvt[*] - Sorvanta 1"), w()->windowTitle());
    EXPECT_FALSE(w()->isWindowModified());
    EXPECT_EQ(QStringLiteral("/x/Lied.sorvt"), w()->m_recentFiles.value(0));
}

TEST(MainWindowStatus, Texts)
{
    EXPECT_EQ(QStringLiteral("01:23,45"), MainWindow::formatTime(83.456));
    EXPECT_EQ(QStringLiteral("00:00,00"), MainWindow::formatTime(0));
    EXPECT_EQ(QStringLiteral("00:00,50"), MainWindow::formatTime(3600.5)); // hours do not show

    struct CBar
    {
        double r, o;
        int nNum, nDen, nFirst;
        const char* sz;
    };
    const CBar bars[] = {
        {1.25, 0.0, 4, 4, 1, "2, 2"}, // 4/4: rhythm time 1.25 is bar 2, beat 2
        {0.0, 0.0, 4, 4, 1, "1, 1"},
        {0.24, 0.25, 4, 4, 1, "0, 4"}, // just before the offset: index -1, last beat
        {0.5, 0.0, 3, 8, 0, "1, 2"},   // 3/8, first bar number 0
    };
    for (const CBar& b : bars)
        EXPECT_EQ(QString::fromLatin1(b.sz), MainWindow::formatBarBeat(b.r, b.nNum, b.nDen, b.o, b.nFirst)) << b.sz;

    // Numbers as the GUI language writes them (the default locale that the
    // number boxes' rule sets): the pitch readout, the stars and grades,
    // the time scale's labels.
    const QLocale oldLocale;
    const struct
    {
        const char* szLanguage;
        std::string sAbove, sBelow, sAlone, sStars;
        const char* szLabel;
    } languages[] = {
        {"en", "60.23 = 60 + 0.23", "59.87 = 60 - 0.13", "59.87", "4.4", "00:00.5"},
        {"de", "60,23 = 60 + 0,23", "59,87 = 60 - 0,13", "59,87", "4,4", "00:00,5"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.szLanguage);
        QLocale::setDefault(QLocale(QString::fromLatin1(l.szLanguage)));
        EXPECT_EQ(l.sAbove, MainWindow::formatPitch(true, 60.23, 60).toStdString());
        EXPECT_EQ(l.sBelow, MainWindow::formatPitch(true, 59.87, 60).toStdString());
        EXPECT_EQ(l.sAlone, MainWindow::formatPitch(true, 59.87, CGui::NO_PITCH).toStdString());
        EXPECT_EQ(QString(), MainWindow::formatPitch(false, 59.87, 60));
        EXPECT_EQ(l.sStars, CRecordRating::getGradeString(CRecordRating::RATING_STARS, 4.4, false).toStdString());
        CPixelScale xs;
        xs.init(0, 1000, 0.0, 1.0);
        std::vector<int> pix, levels;
        std::vector<QString> labels;
        xs.calcTimeScaleLines(5, 80, pix, levels, labels);
        EXPECT_TRUE(std::find(labels.begin(), labels.end(), QString::fromUtf8(l.szLabel)) != labels.end())
            << "a label of a tenth of a second";
    }
    QLocale::setDefault(oldLocale);

    EXPECT_EQ(QStringLiteral("120 / min"), MainWindow::formatTempo(2.0, 4, 1.0));
    EXPECT_EQ(QStringLiteral("60 / min"), MainWindow::formatTempo(2.0, 4, 0.5));
}

TEST(MainWidgetWheel, RoutingTable)
{
    struct CRow
    {
        bool bTimeWidget;
        Qt::KeyboardModifiers mods;
        int nDelta;
        bool bTime, bZoom;
        double dAmount;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const CRow rows[] = {
        {true, none, 120, true, false, -0.05},       // main view: scroll time
        {true, shift, 120, false, false, -0.05},     // with Shift: pitch
        {true, ctrl, 120, true, true, 1.1},          // with Ctrl: zoom time
        {true, ctrl | shift, 120, false, true, 1.1}, // both: zoom pitch
        {false, none, 120, false, false, -0.05},     // keyboard strip: pitch
        {false, shift, -120, true, false, 0.05},     // with Shift: time
        {true, none, 360, true, false, -0.15},       // three notches: 15 %
        {true, none, 60, true, false, -0.025},       // half a notch
    };
    for (const CRow& r : rows) {
        bool bTime, bZoom;
        double d;
        MainWindow::wheelAction(r.bTimeWidget, r.mods, r.nDelta, bTime, bZoom, d);
        EXPECT_EQ(r.bTime, bTime);
        EXPECT_EQ(r.bZoom, bZoom);
        EXPECT_NEAR(r.dAmount, d, 1e-12);
    }
}

TEST_F(GuiTest, WheelMovesTheBars)
{
    build();
    ScrollZoomWidget* x = m_pGui->m_pXScrZ;
    ScrollZoomWidget* y = m_pGui->m_pYScrZ;
    x->setScrollZoomArea(10, 20, false);
    const double y1 = y->x1();
    const double z = x->zoomF();
    EXPECT_TRUE(w()->m_pMainWidget->routeWheel(true, Qt::NoModifier, -120));
    EXPECT_NEAR(10.5, x->x1(), 1e-9);
    EXPECT_TRUE(w()->m_pMainWidget->routeWheel(true, Qt::ControlModifier, 120));
    EXPECT_NEAR(z * 1.1, x->zoomF(), 1e-6);
    EXPECT_TRUE(w()->m_pMainWidget->routeWheel(true, Qt::ControlModifier, 120 * 200)); // capped
    EXPECT_NEAR(500.0, x->zoomF(), 1e-6);
    EXPECT_TRUE(w()->m_pMainWidget->routeWheel(false, Qt::NoModifier, 120));
    EXPECT_NE(y1, y->x1());
}

// Wheel events over the practice view, as the window gets them: a
// horizontal wheel (or a tilt) scrolls as the vertical wheel does, by the
// axis that moved more.
TEST_F(GuiTest, HorizontalWheelOverThePracticeViewScrollsToo)
{
    build();
    ScrollZoomWidget* x = m_pGui->m_pXScrZ;
    QWidget* pView = m_pGui->m_pActionWidget;
    pView->setAttribute(Qt::WA_UnderMouse, true);
    const QPoint pos = pView->mapTo(w()->m_pMainWidget, pView->rect().center());
    auto wheel = [&](QPoint angle) {
        QWheelEvent ev(QPointF(pos), QPointF(w()->m_pMainWidget->mapToGlobal(pos)), QPoint(), angle, Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w()->m_pMainWidget, &ev);
        return ev.isAccepted();
    };
    const struct
    {
        QPoint angle;
        double dStart;
    } cases[] = {
        {QPoint(0, -120), 10.5}, // the vertical wheel: 5 % later
        {QPoint(-120, 0), 10.5}, // the horizontal one alike
        {QPoint(120, 10), 9.5},  // mostly horizontal: its delta counts
        {QPoint(-10, 120), 9.5}, // mostly vertical
    };
    for (const auto& c : cases) {
        x->setScrollZoomArea(10, 20, false);
        EXPECT_TRUE(wheel(c.angle));
        EXPECT_NEAR(c.dStart, x->x1(), 1e-9) << c.angle.x() << "," << c.angle.y();
    }
    pView->setAttribute(Qt::WA_UnderMouse, false);
}

// The window open with every dock, nothing playing and no mouse over it:
// the widgets' timers rest, but for the practice view's. A sung curve
// under the listening cursor gives the pitch meter and the overtone panel
// something to glide after first (the magnifier moves only with updates).
TEST_F(GuiTest, AnIdleWindowLeavesTheWidgetTimersResting)
{
    build();
    for (QDockWidget* d : {m_pGui->m_pDockMagnifier, m_pGui->m_pDockPitch, m_pGui->m_pDockDisplay, m_pGui->m_pDockSound,
                           m_pGui->m_pDockOvertone})
        d->show();
    ASSERT_TRUE(showWidget(w(), QSize(1366, 768)));
    w()->initAfterShow();
    std::vector<CSongSample>& v = doc().getRec()->m_vSongSamples;
    for (size_t i = 100; i < 300 && i < v.size(); ++i) {
        v[i].m_bValid = true;
        v[i].m_fCorrPitch = v[i].m_fSmPitch = 67.3f;
        v[i].m_nDiscrPitch = v[i].m_nCurrDiscrPitch = 67;
        v[i].m_vOtAmpl = {0.01f, 0.005f, 0.003f};
    }
    k().setMouseCursor(2.0);
    flushPaints();
    const QStringList expected{"ActionWidget"};
    const bool bRested = QTest::qWaitFor([&] { return runningTimers(w()) == expected; }, HANG_LIMIT_MS);
    EXPECT_TRUE(bRested) << qPrintable(runningTimers(w()).join(", "));
}

// Every command with a standard key has a key, also where the platform has
// none for it (this platform has none for Save As and Quit, a plain X
// desktop none for Save As and full screen): the platform's where it has
// one, else the one the help names. The help's table of the file commands
// names the same keys in both languages.
TEST_F(GuiTest, StandardCommandsHaveTheirKeys)
{
    build();
    const struct
    {
        QAction* pAct;
        QKeySequence::StandardKey eKey;
        const char* szHelpKey; // in the help's table; null: the help names none
        const char* szKey;     // where the platform has none
    } cases[] = {
        {w()->m_pActFileNew, QKeySequence::New, "Ctrl+N", "Ctrl+N"},
        {w()->m_pActFileOpen, QKeySequence::Open, "Ctrl+O", "Ctrl+O"},
        {w()->m_pActFileSave, QKeySequence::Save, "Ctrl+S", "Ctrl+S"},
        {w()->m_pActFileSaveAs, QKeySequence::SaveAs, "Ctrl+Shift+S", "Ctrl+Shift+S"},
        {w()->m_pActEditSelectAll, QKeySequence::SelectAll, nullptr, "Ctrl+A"},
        {w()->m_pActExit, QKeySequence::Quit, nullptr, "Ctrl+Q"},
        {w()->m_pActWindFullScreen, QKeySequence::FullScreen, nullptr, "F11"},
    };
    QString sHelp[2];
    for (int i = 0; i < 2; ++i) {
        QFile f(QStringLiteral(SORVANTA_SOURCE_DIR "/help/sorvanta-%1.html").arg(i == 0 ? "en" : "de"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
        sHelp[i] = QString::fromUtf8(f.readAll());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szKey);
        const QKeySequence platform(c.eKey);
        const QKeySequence expected = platform.isEmpty() ? QKeySequence(c.szKey) : platform;
        EXPECT_EQ(expected, c.pAct->shortcut()) << qPrintable(c.pAct->shortcut().toString());
        EXPECT_TRUE(c.pAct->toolTip().contains(expected.toString(QKeySequence::NativeText)))
            << qPrintable(c.pAct->toolTip());
        if (c.szHelpKey) {
            EXPECT_EQ(QKeySequence(c.szHelpKey), c.pAct->shortcut()) << "the help names another key";
            EXPECT_TRUE(sHelp[0].contains(QStringLiteral("<td>%1</td>").arg(c.szHelpKey)));
            const QString sGerman = QString(c.szHelpKey).replace("Ctrl", "Strg").replace("Shift", "Umschalt");
            EXPECT_TRUE(sHelp[1].contains(QStringLiteral("<td>%1</td>").arg(sGerman)));
        }
    }
}
