// The window at its default size (1060 x 600), as a laptop shows it: a score
// with lyrics under an octave treble clef, in keys of six flats and six
// sharps (the widest keys: seven accidentals are read as six). The staff head keeps the clef, every accidental and the
// octave mark visible, and the practice view its lyrics. Pictures with
// --screenshots, in German and English.

#include "LanguageGuiTest.h"

#include "ActionWidget.h"
#include "CompletenessWidget.h"
#include "DialogAnswers.h"
#include "GlobalConst.h"
#include "GradeWidget.h"
#include "Gui.h"
#include "GuiTest.h"
#include "MainStatusBar.h"
#include "MainWidget.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "NoteControlWidget.h"
#include "NoteSettings.h"
#include "NoteWidget.h"
#include "NumTools.h"
#include "ScrollZoomWidget.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <QToolBar>
#include <algorithm>
#include <functional>

namespace {

// A dark pixel: the staff head's glyphs and lines.
bool isInk(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() < 160 && c.green() < 160 && c.blue() < 160;
}

class LaptopWindowTest : public MusicFontLanguageTest
{
protected:
    // The staff head drawn alone: its staff without the control strip.
    QImage staffOnly(NoteWidget* pNote)
    {
        const bool bShown = pNote->getControl()->isVisible();
        pNote->getControl()->hide();
        const QImage img = pNote->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        pNote->getControl()->setVisible(bShown);
        return img;
    }
    // A new window of that size with the chorale's voice nVoice imported,
    // its bars at rest.
    void showChoraleVoice(const QSize& size, int nVoice)
    {
        m_pGui.reset();
        showWindow(size);
        settle();
        importVoice("BWV_67.07_FB.musicxml", "Choral.mir",
                    [nVoice](QComboBox* cb) { return cb->count() > nVoice ? nVoice : -1; });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitBarsAtRest());
        settle();
    }
    // A part song with lyrics, its compressed score under the name the score
    // library reads, imported as a new project's template: the tenor,
    // written in the octave treble clef.
    void importTenor()
    {
        importVoice("Brahms_Marienlieder_6_Magdalena_lc8702982.mxl", "Magdalena.mirx",
                    [](QComboBox* cb) { return cb->findText("Tenor", Qt::MatchContains); });
    }
    // A score of the test data, copied to a name the score library reads,
    // imported with the voice that pick chooses in the import dialog.
    void importVoice(const char* szFile, const QString& sName, const std::function<int(QComboBox*)>& pick)
    {
        QTemporaryDir dir;
        const QString sScore = dir.filePath(sName);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/") + szFile, sScore));
        CDialogAnswers a({CDialogAnswers::then(
            [&pick](QWidget* pDlg) {
                auto* cb = pDlg->findChild<QComboBox*>("cbVoice");
                ASSERT_TRUE(cb);
                cb->setCurrentIndex(pick(cb));
                EXPECT_GE(cb->currentIndex(), 0);
            },
            CDialogAnswers::ok())});
        ASSERT_TRUE(w()->importSpec(sScore, true));
    }
    // A window of two thirds of a laptop's screen with a MIDI template of
    // lyrics opened in it.
    void openLyricsTemplate()
    {
        showWindow(QSize(1060, 600));
        CDialogAnswers answers({CDialogAnswers::ok(), CDialogAnswers::ok()}); // parameters, success hint
        w()->openExternFile({QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/music21-test18-lyrics-utf8.mid")});
    }
};

} // namespace

TEST_P(LaptopWindowTest, StaffHeadAndLyricsFitTheDefaultWindow)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    showWindow(QSize(1060, 600));
    settle();

    importTenor();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(1, doc().m_nPractMode);
    ASSERT_TRUE(doc().m_bHasLyrics);
    ASSERT_TRUE(waitBarsAtRest()); // the pitch axis glides to the template's tones
    settle();
    ASSERT_EQ(QSize(1060, 600), w()->size());

    auto* pNote = w()->findChild<NoteWidget*>();
    auto* pAction = w()->findChild<ActionWidget*>();
    ASSERT_TRUE(pNote && pAction);

    // The widest keys there are: a key of seven accidentals is read as six
    // (a score's, a MIDI file's and a project's alike), so six flats and six
    // sharps, chosen in the staff head's own key list.
    CNoteSettings sett = doc().m_noteSett;
    sett.m_clef = CMusicClef(CMusicClef::TREBLE, -1);
    sett.m_nTransp = 0;
    k().changeDocNoteSett(sett);
    QComboBox* pKey = pNote->getControl()->keyCombo();
    // The default window, and the window filling a laptop's 1366 x 768
    // screen below a panel and its title bar.
    for (const QSize size : {QSize(1060, 600), QSize(1366, 700)})
        for (int nFifths : {-6, 6}) {
            SCOPED_TRACE(nFifths);
            SCOPED_TRACE(size.width());
            if (w()->size() != size) {
                w()->resize(size);
                settle();
                ASSERT_EQ(size, w()->size());
            }
            ASSERT_GE(pKey->findData(nFifths), 0);
            pKey->setCurrentIndex(pKey->findData(nFifths));
            settle();
            ASSERT_EQ(nFifths, doc().m_noteSett.m_key.m_nFifths);
            EXPECT_EQ(nFifths, pKey->currentData().toInt()); // the list names the key drawn
            EXPECT_EQ(6u, pNote->keyBoxes().size());
            const QString sName = QStringLiteral("laptop%1_%2_%3")
                                      .arg(size.width() == 1060 ? QString() : QStringLiteral("_%1").arg(size.width()),
                                           nFifths < 0 ? "6flats" : "6sharps", GetParam());
            saveScreenshot(w()->grab().toImage(), "mainwindow_" + sName);
            saveScreenshot(pNote->grab().toImage(), "staffhead_" + sName);

            // The staff head: clef, every accidental and the octave mark inside
            // its width, none drawn squeezed over another.
            const QImage img = staffOnly(pNote);
            // Pixels: the clef is drawn inside its box, and nothing but the
            // staff lines lies left of it, so it is not cut at the edge.
            const QRect rcClef = pNote->clefBox().toAlignedRect();
            int nClefInk = 0, nLeftInk = 0;
            for (int y = std::max(0, rcClef.top()); y <= std::min(img.height() - 1, rcClef.bottom()); ++y) {
                bool bLine = false;
                for (int nPos = -4; nPos <= 4; nPos += 2)
                    bLine = bLine || std::abs(y - pNote->linePosToPixY(nPos)) < 3;
                for (int x = 0; x < std::min(img.width(), rcClef.right()); ++x) {
                    if (!isInk(img, x, y))
                        continue;
                    if (x >= rcClef.left())
                        ++nClefInk;
                    else if (!bLine)
                        ++nLeftInk;
                }
            }
            EXPECT_GT(nClefInk, 50);
            EXPECT_EQ(0, nLeftInk);

            // No control covers a sign.
            const QRectF rcControls = pNote->getControl()->geometry();
            EXPECT_FALSE(pNote->octaveBox().isEmpty());
            for (const QRectF& rc : {pNote->clefBox(), pNote->octaveBox()})
                EXPECT_FALSE(rc.intersects(rcControls))
                    << "hidden by the controls: " << rc.top() << ".." << rc.bottom();
            EXPECT_GE(pNote->clefBox().left(), 0.0);
            for (const QRectF& rc : pNote->keyBoxes()) {
                EXPECT_FALSE(rc.intersects(pNote->clefBox()));
                EXPECT_LE(rc.right(), img.width());
            }

            // The lyrics band lies inside the practice view.
            const double yLyrics = pAction->pitchToPixY(pAction->getLyricsY0Pitch());
            EXPECT_GE(yLyrics, 0);
            EXPECT_LE(yLyrics + 1.4 * pAction->getLyricsPixelSize(), pAction->height());
        }
}

// A template with a rating, in a window of the default size and in the
// size a laptop's screen gives a window without a stored place (two thirds
// of 1366 x 768): the rating bar shows its completeness and its stars
// whole; bars before it fold behind their extension buttons instead.
TEST_P(LaptopWindowTest, RatingBarKeepsItsDisplaysInNarrowWindows)
{
    openLyricsTemplate();
    ASSERT_EQ(1, doc().m_nPractMode);
    for (const QSize size : {QSize(1060, 600), QSize(910, 512)}) {
        SCOPED_TRACE(size.width());
        w()->resize(size);
        settle();
        ASSERT_TRUE(w()->m_pTbRating->isVisible());
        saveScreenshot(w()->grab().toImage(),
                       QStringLiteral("mainwindow_rating_%1_%2").arg(size.width()).arg(GetParam()));
        for (QWidget* pW : {static_cast<QWidget*>(w()->m_pComplWidget), static_cast<QWidget*>(w()->m_pGradeWidget)}) {
            EXPECT_TRUE(pW->isVisible()) << pW->metaObject()->className();
            EXPECT_GE(pW->width(), pW->sizeHint().width()) << pW->metaObject()->className();
            EXPECT_EQ(static_cast<QWidget*>(w()->m_pTbRating), pW->parentWidget())
                << "folded behind the extension button";
            const QRect rc(pW->mapTo(w(), QPoint(0, 0)), pW->size());
            EXPECT_LE(rc.right(), w()->width()) << pW->metaObject()->className();
        }
    }
}

// The hints that the status bar shows for what lies under the mouse (every
// tip of the window's widgets and commands, and the practice view's own,
// over a target tone and over empty space), with all four status fields of
// a template shown, wrapped onto two lines where needed. In a window filling
// a laptop's screen every hint reads whole; in the default window the
// practice view's own do, and the few longest tips of the panels, like
// every hint too long in a window of two thirds of the laptop's screen,
// end in "…" with the whole text as the bar's tool tip: never cut mid-word
// without a sign.
TEST_P(LaptopWindowTest, StatusHintsReadWholeOrEndInAnEllipsis)
{
    openLyricsTemplate();
    ASSERT_EQ(1, doc().m_nPractMode);
    ASSERT_TRUE(waitBarsAtRest());
    settle();
    auto* pBar = qobject_cast<MainStatusBar*>(w()->statusBar());
    ASSERT_TRUE(pBar);

    QStringList hints;
    for (const QWidget* pW : w()->findChildren<QWidget*>())
        hints << pW->statusTip();
    for (const QAction* pAct : w()->findChildren<QAction*>())
        hints << pAct->statusTip();
    auto* pAction = w()->findChild<ActionWidget*>();
    ASSERT_TRUE(pAction);
    const double t = doc().m_vSpToneStart[0] + 0.05;
    const QPoint ptTone(RND(pAction->timeToPixX(t)), RND(pAction->pitchToPixY(doc().m_vSpTonePitch[0])));
    QStringList viewHints;
    for (const QPoint pt : {ptTone, QPoint(pAction->width() / 2, 3)}) {
        pBar->clearMessage();
        mouseMove(pAction, pt);
        settle();
        EXPECT_FALSE(pBar->currentMessage().isEmpty()) << pt.x() << "," << pt.y();
        viewHints << pBar->currentMessage();
    }
    hints << viewHints;
    hints.removeAll(QString());
    hints.removeDuplicates();
    ASSERT_GT(hints.size(), 20);

    for (const QSize size : {QSize(1060, 600), QSize(1366, 768 - 60), QSize(910, 512)}) {
        SCOPED_TRACE(size.width());
        w()->resize(size);
        settle();
        ASSERT_TRUE(w()->m_pFrameTempo->isVisible());
        const QRect rc = pBar->messageRect();
        EXPECT_GE(pBar->height(), 2 * pBar->fontMetrics().height());
        EXPECT_LE(rc.right(), w()->m_pLbTime->parentWidget()->x());
        const bool bAllWhole = size.width() >= 1366, bViewWhole = size.width() >= 1060;
        int nElided = 0;
        for (const QString& sHint : hints) {
            bool bElided = false;
            const QStringList lines = pBar->messageLines(sHint, rc.width(), bElided);
            ASSERT_LE(lines.size(), 2);
            for (const QString& sLine : lines)
                EXPECT_LE(pBar->fontMetrics().horizontalAdvance(sLine), rc.width()) << qPrintable(sLine);
            if (bAllWhole || (bViewWhole && viewHints.contains(sHint))) {
                EXPECT_FALSE(bElided) << qPrintable(sHint);
            }
            if (!bElided) {
                EXPECT_EQ(QString(sHint).remove(QRegularExpression("\\s")),
                          lines.join(QString()).remove(QRegularExpression("\\s")));
                continue;
            }
            ++nElided;
            EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << qPrintable(sHint);
            pBar->showMessage(sHint);
            pBar->repaint();
            EXPECT_EQ(sHint, pBar->toolTip());
        }
        // The picture with the practice view's hint over a tone, or the
        // longest tip.
        pBar->showMessage(size.width() == 910 ? *std::max_element(hints.begin(), hints.end(),
                                                                  [](const QString& a, const QString& b) {
                                                                      return a.size() < b.size();
                                                                  })
                                              : viewHints.front());
        saveScreenshot(w()->grab().toImage(),
                       QStringLiteral("mainwindow_statushint_%1_%2").arg(size.width()).arg(GetParam()));
        pBar->clearMessage();
        pBar->repaint();
        EXPECT_TRUE(pBar->toolTip().isEmpty());
        if (bAllWhole) {
            EXPECT_EQ(0, nElided);
        }
    }
}

// Every panel docked, the overtone panel too, in a window filling a laptop's
// 1366 x 768 screen below a desktop panel and the title bar: the window's
// least height fits there, the panels of rows of controls scroll instead of
// being cut at the side, and the staff head shows the whole octave treble
// clef with its octave mark, free of its controls, whether the panels were
// docked before the score was opened or after.
TEST_P(LaptopWindowTest, StaffHeadKeepsItsClefWithEveryPanelDocked)
{
    const QSize size(1366, 768 - 60);
    for (const bool bDockFirst : {true, false}) {
        SCOPED_TRACE(bDockFirst ? "docked, then opened" : "opened, then docked");
        m_pGui.reset();
        QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
        showWindow(size);
        const auto dockAll = [this]() {
            m_pGui->m_pDockOvertone->setFloating(false);
            for (QAction* pAct : {w()->m_pActShowMagnifier, w()->m_pActShowPitch, w()->m_pActShowSound,
                                  w()->m_pActShowDisplay, w()->m_pActShowOvertone})
                pAct->setChecked(true);
            settle();
        };
        if (bDockFirst)
            dockAll();
        settle();
        importTenor();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitBarsAtRest());
        CNoteSettings sett = doc().m_noteSett;
        sett.m_clef = CMusicClef(CMusicClef::TREBLE, -1);
        k().changeDocNoteSett(sett);
        if (!bDockFirst)
            dockAll();
        settle();

        // Once the docks have settled (the pitch meter holds its preferred
        // height for 100 ms after a dock shows; the panels repaint meanwhile)
        // the window's least height fits the screen, and the window is as a
        // window manager keeps a maximised one: the screen's size (without
        // one, a dock that shows may grow it for a moment).
        QTest::qWait(150);
        EXPECT_LE(w()->minimumSizeHint().height(), size.height());
        w()->resize(size);
        settle();
        EXPECT_EQ(size, w()->size());
        for (QDockWidget* pDock : {m_pGui->m_pDockMagnifier, m_pGui->m_pDockPitch, m_pGui->m_pDockDisplay,
                                   m_pGui->m_pDockSound, m_pGui->m_pDockOvertone})
            EXPECT_FALSE(pDock->isFloating()) << qPrintable(pDock->objectName());
        EXPECT_TRUE(m_pGui->m_pDockPitch->isVisible());
        EXPECT_TRUE(m_pGui->m_pDockOvertone->isVisible());
        // Display and sound panel, each brought to the front of their tab
        // group: as wide as their rows need beside the scroll bar.
        for (QDockWidget* pDock : {m_pGui->m_pDockSound, m_pGui->m_pDockDisplay}) {
            pDock->raise();
            settle();
            auto* pScroll = qobject_cast<QScrollArea*>(pDock->widget());
            ASSERT_TRUE(pScroll) << qPrintable(pDock->objectName());
            EXPECT_GE(pScroll->viewport()->width(), pScroll->widget()->minimumSizeHint().width())
                << qPrintable(pDock->objectName());
            if (!bDockFirst)
                saveScreenshot(w()->grab().toImage(),
                               QStringLiteral("mainwindow_laptop_docked_%1_%2").arg(pDock->objectName(), GetParam()));
        }

        auto* pNote = w()->findChild<NoteWidget*>();
        ASSERT_TRUE(pNote && pNote->isVisible());
        if (!bDockFirst)
            saveScreenshot(pNote->grab().toImage(), QStringLiteral("staffhead_laptop_docked_%1").arg(GetParam()));
        const QRectF rcClef = pNote->clefBox(), rcOct = pNote->octaveBox();
        ASSERT_FALSE(rcOct.isEmpty());
        EXPECT_GE(rcClef.top(), 0.0) << "the clef's top is cut";
        EXPECT_LE(rcOct.bottom(), pNote->height()) << "the octave mark is cut";
        const QRectF rcControls = pNote->getControl()->geometry();
        for (const QRectF& rc : {rcClef, rcOct})
            EXPECT_FALSE(rc.intersects(rcControls)) << "hidden by the controls: " << rc.top() << ".." << rc.bottom()
                                                    << " controls " << rcControls.top() << ".." << rcControls.bottom();
    }
}

// A key's accidentals reach above the staff (the third sharp of A major
// stands above its top line): after an import, at the default zoom, the
// staff head shows them whole, as it does its clef and octave mark, in the
// default window and in one filling a laptop's screen.
TEST_P(LaptopWindowTest, KeySignsStayWholeAfterAnImport)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    for (const QSize size : {QSize(1060, 600), QSize(1366, 768 - 60)}) {
        SCOPED_TRACE(size.width());
        // The chorale's third voice: A major under an octave treble clef.
        showChoraleVoice(size, 2);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(size, w()->size());
        auto* pNote = w()->findChild<NoteWidget*>();
        ASSERT_TRUE(pNote && pNote->isVisible());
        ASSERT_EQ(3, doc().m_noteSett.m_key.m_nFifths);
        ASSERT_FALSE(pNote->octaveBox().isEmpty());
        const std::vector<QRectF> keys = pNote->keyBoxes();
        ASSERT_EQ(3u, keys.size());
        saveScreenshot(w()->grab().toImage(),
                       QStringLiteral("mainwindow_a_major_%1_%2").arg(size.width()).arg(GetParam()));
        saveScreenshot(pNote->grab().toImage(),
                       QStringLiteral("staffhead_a_major_%1_%2").arg(size.width()).arg(GetParam()));
        const QRectF rcControls = pNote->getControl()->geometry();
        for (const QRectF& rc : keys) {
            EXPECT_GE(rc.top(), 0.0) << "a sharp's top is cut";
            EXPECT_LE(rc.bottom(), pNote->height());
            EXPECT_FALSE(rc.intersects(rcControls)) << "hidden by the controls: " << rc.top() << ".." << rc.bottom();
        }
        EXPECT_GE(pNote->clefBox().top(), 0.0);
    }
}

// The bass clef of an imported score: its dots lie in the spaces either
// side of the F line, in the default window and in one filling a laptop's
// screen. Pictures of the staff head, of the notation dialog's staff and of
// the clef list.
TEST_P(LaptopWindowTest, BassClefDotsLieInTheSpacesAroundTheFLine)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    for (const QSize size : {QSize(1060, 600), QSize(1366, 768 - 60)}) {
        SCOPED_TRACE(size.width());
        // The chorale's fourth voice, the bass.
        showChoraleVoice(size, 3);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(CMusicClef::BASS, doc().m_noteSett.m_clef.m_nType);
        auto* pNote = w()->findChild<NoteWidget*>();
        ASSERT_TRUE(pNote && pNote->isVisible());
        const QString sName = QStringLiteral("%1_%2").arg(size.width()).arg(GetParam());
        saveScreenshot(pNote->grab().toImage(), "staffhead_bass_clef_" + sName);

        // The dots are the clef's rightmost ink: the rows of ink off the
        // staff lines in its last half space, in two runs.
        const QImage img = staffOnly(pNote);
        const double dSpace = pNote->linePosToPixY(0) - pNote->linePosToPixY(2);
        const auto onLine = [&](int y) {
            for (int nPos = -4; nPos <= 4; nPos += 2)
                if (std::abs(y - pNote->linePosToPixY(nPos)) < 2)
                    return true;
            return false;
        };
        const QRect rcClef = pNote->clefBox().toAlignedRect().intersected(img.rect());
        int xRight = -1;
        for (int x = rcClef.right(); x >= rcClef.left() && xRight < 0; --x)
            for (int y = rcClef.top(); y <= rcClef.bottom() && xRight < 0; ++y)
                if (!onLine(y) && isInk(img, x, y))
                    xRight = x;
        ASSERT_GE(xRight, 0);
        std::vector<std::pair<int, int>> runs; // first and last row of each run of ink
        for (int y = rcClef.top(); y <= rcClef.bottom(); ++y) {
            bool bInk = false;
            for (int x = xRight - RND(0.5 * dSpace); x <= xRight && !bInk; ++x)
                bInk = !onLine(y) && isInk(img, x, y);
            if (bInk && !runs.empty() && runs.back().second >= y - 3)
                runs.back().second = y; // across a staff line
            else if (bInk)
                runs.emplace_back(y, y);
        }
        ASSERT_EQ(2u, runs.size()) << "two dots";
        // The dot in the space above the F line (position 3), and below (1).
        EXPECT_NEAR((runs[0].first + runs[0].second) / 2.0, pNote->linePosToPixY(3), 0.2 * dSpace);
        EXPECT_NEAR((runs[1].first + runs[1].second) / 2.0, pNote->linePosToPixY(1), 0.2 * dSpace);

        // The clef list, open.
        QComboBox* pClef = pNote->getControl()->clefTypeCombo();
        pClef->showPopup();
        settle();
        saveScreenshot(pClef->view()->window()->grab().toImage(), "clef_list_" + sName);
        pClef->hidePopup();
        // The notation dialog, whose staff shows the clef too.
        CModalDriver drv([&](QWidget* pDlg) {
            saveScreenshot(pDlg->grab().toImage(), "notation_dialog_bass_clef_" + sName);
            static_cast<QDialog*>(pDlg)->reject();
        });
        pNote->getControl()->moreButton()->click();
        EXPECT_TRUE(drv.handled());
    }
}

// The fit for a lower view is given back when the room returns: every panel
// docked makes the practice view so low that the pitch axis zooms out to
// keep the staff head's signs whole; every panel closed again brings back
// the pitch zoom and position of before, unless the singer zoomed the pitch
// axis in between, which then stays as chosen.
TEST_P(LaptopWindowTest, ClosedPanelsGiveBackThePitchZoom)
{
    const QSize size(1366, 768 - 60);
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    showWindow(size);
    settle();
    importTenor();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitBarsAtRest());
    settle();
    auto* pNote = w()->findChild<NoteWidget*>();
    ASSERT_TRUE(pNote);
    ScrollZoomWidget* pY = m_pGui->m_pYScrZ;
    const double dZoom0 = pY->zoomF(), dCentre0 = pY->x12();
    saveScreenshot(w()->grab().toImage(), QStringLiteral("mainwindow_laptop_panels_before_%1").arg(GetParam()));

    // The window kept at the screen's size, as a window manager keeps a
    // maximised one (a dock that shows may grow it for a moment).
    const auto showPanels = [this, size](bool bShow) {
        if (bShow)
            m_pGui->m_pDockOvertone->setFloating(false);
        for (QAction* pAct : {w()->m_pActShowMagnifier, w()->m_pActShowPitch, w()->m_pActShowSound,
                              w()->m_pActShowDisplay, w()->m_pActShowOvertone})
            pAct->setChecked(bShow);
        settle();
        QTest::qWait(150); // the pitch meter's preferred height holds for 100 ms after it shows
        w()->resize(size);
        settle();
    };
    for (const bool bUserZooms : {false, true}) {
        SCOPED_TRACE(bUserZooms ? "zoomed by the singer while docked" : "untouched while docked");
        showPanels(true);
        ASSERT_EQ(size, w()->size());
        ASSERT_LT(pY->zoomF(), 0.99 * dZoom0) << "the docks left the view its zoom: nothing to give back";
        const QRectF rcSigns = pNote->signsBox();
        EXPECT_GE(rcSigns.top(), 0.0);
        EXPECT_LE(rcSigns.bottom(), pNote->getControl()->geometry().top());
        if (!bUserZooms)
            saveScreenshot(w()->grab().toImage(), QStringLiteral("mainwindow_laptop_panels_docked_%1").arg(GetParam()));
        // The singer zooms in with the wheel over the staff head, a notch
        // past the zoom of before.
        double dZoomUser = 0;
        for (int i = 0; bUserZooms && i < 30 && dZoomUser <= dZoom0; ++i) {
            ASSERT_TRUE(m_pGui->m_pMainWidget->routeWheel(false, Qt::ControlModifier, 120));
            dZoomUser = pY->zoomF();
        }
        showPanels(false);
        ASSERT_EQ(size, w()->size());
        if (bUserZooms) {
            ASSERT_GT(dZoomUser, dZoom0);
            EXPECT_NEAR(dZoomUser, pY->zoomF(), 1e-9 * dZoomUser);
        } else {
            EXPECT_NEAR(dZoom0, pY->zoomF(), 1e-9 * dZoom0);
            EXPECT_NEAR(dCentre0, pY->x12(), 1e-9);
            saveScreenshot(w()->grab().toImage(), QStringLiteral("mainwindow_laptop_panels_closed_%1").arg(GetParam()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LaptopWindowTest, ::testing::Values("de", "en"));
