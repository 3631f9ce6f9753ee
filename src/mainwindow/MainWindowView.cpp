// View, window and help commands, the octave controls with their note of an
// automatic change, the rating mode and the Esc key.

#include "MainWindow.h"

#include "ActionWidget.h"
#include "ClavWidget.h"
#include "CourseSpecialBehav.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "HelpViewer.h"
#include "InfoDlg.h"
#include "ModuleDir.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "ScaleWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "UnaskedWindow.h"
#include "WidgetTools.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QStyle>
#include <QTimer>

// The common path of the five dock commands. A dock that does not exist is skipped. Raising brings
// a dock that shares its place with others as a tab to the front, since making it visible alone
// may leave it behind them. The pitch widget adapts its height after showing and hiding alike.
void MainWindow::showDock(QDockWidget* pDock, bool b)
{
    if (!pDock)
        return;
    pDock->setVisible(b);
    if (b)
        pDock->raise();
    if (g_pGui->m_pPitchWidget)
        g_pGui->m_pPitchWidget->adaptHeight();
}

void MainWindow::on_showPitch(bool b)
{
    showDock(g_pGui->m_pDockPitch, b);
}
void MainWindow::on_showDisplay(bool b)
{
    showDock(g_pGui->m_pDockDisplay, b);
}
void MainWindow::on_showSound(bool b)
{
    showDock(g_pGui->m_pDockSound, b);
}
void MainWindow::on_showMagnifier(bool b)
{
    showDock(g_pGui->m_pDockMagnifier, b);
}
void MainWindow::on_showOvertone(bool b)
{
    showDock(g_pGui->m_pDockOvertone, b);
}

// The course can overrule the menu: a negative m_nScoreSign leaves the choice to b, 0 hides and
// any other value shows. With b true and a forced 0 the score sign stays hidden. The action's
// check mark is not touched here.
void MainWindow::on_showScoreSign(bool b)
{
    const int nForced = g_pKernel->getCourseBehav().m_nScoreSign;
    const bool bShow = nForced < 0 ? b : nForced != 0;
    if (g_pGui->m_pNoteWidget)
        g_pGui->m_pNoteWidget->setVisible(bShow);
    // The spacer follows its widget, so that no gap is left when the widget is hidden.
    if (g_pGui->m_pSpacerNote)
        g_pGui->m_pSpacerNote->setVisible(bShow);
}

// Works like on_showScoreSign, with the course's m_nClav as the overruling value.
void MainWindow::on_showClav(bool b)
{
    const int nForced = g_pKernel->getCourseBehav().m_nClav;
    const bool bShow = nForced < 0 ? b : nForced != 0;
    if (g_pGui->m_pClavWidget)
        g_pGui->m_pClavWidget->setVisible(bShow);
    if (g_pGui->m_pSpacerClav)
        g_pGui->m_pSpacerClav->setVisible(bShow);
}

void MainWindow::on_showZoom(bool b)
{
    if (g_pGui->m_pActionWidget)
        g_pGui->m_pActionWidget->on_showZoomWidget(b);
}

void MainWindow::on_showRatingBar(bool b)
{
    if (g_pGui->m_pActionWidget)
        g_pGui->m_pActionWidget->on_showSpToneRatings(b);
}

// The new state is not used here; adaptGUI brings the display up to date.
void MainWindow::on_showRecRating(bool)
{
    adaptGUI();
}

void MainWindow::on_showScale(bool b)
{
    if (g_pGui->m_pScaleWidget)
        g_pGui->m_pScaleWidget->setVisible(b);
    if (g_pGui->m_pSpacerScale)
        g_pGui->m_pSpacerScale->setVisible(b);
}

// Each action of the group must carry a valid XScrZShowState as an int in its data, because the
// cast accepts any number.
void MainWindow::on_showXScrZState(QAction* pAction)
{
    g_pGui->setXScrZShowState(CGui::XScrZShowState(pAction->data().toInt()));
}

// Carries the docks' real visibility back to the menu, the opposite direction to showDock. It is
// needed because a dock can also change without its action, for instance when the user closes it
// by its title bar or restoreState rearranges the window.
void MainWindow::updateDockActions()
{
    const std::pair<QAction*, QDockWidget*> pairs[5] = {{m_pActShowPitch, g_pGui->m_pDockPitch},
                                                        {m_pActShowDisplay, g_pGui->m_pDockDisplay},
                                                        {m_pActShowSound, g_pGui->m_pDockSound},
                                                        {m_pActShowMagnifier, g_pGui->m_pDockMagnifier},
                                                        {m_pActShowOvertone, g_pGui->m_pDockOvertone}};
    for (const auto& p : pairs) {
        if (!p.first || !p.second)
            continue;
        // Without the blocker setChecked would emit toggled, and a mere update of the check mark
        // could act on the dock again. The blocker ends with each pass of the loop.
        const QSignalBlocker bl(p.first);
        // isVisible is also false for a docked widget while the main window itself is not shown,
        // so a call at that time would clear the check marks.
        p.first->setChecked(p.second->isVisible());
    }
}

void MainWindow::on_restoreView()
{
    // The version 0 must equal the one the state was saved with. If it differs, or the key is
    // missing, restoreState returns false and leaves the docks as they are, while the switches
    // below are still reset.
    restoreState(QSettings().value(GLOB_SETT_KEY_DOCK_STATE0).toByteArray(), 0);
    // setChecked emits toggled only on a change, so a switch that already stands right sets
    // nothing off.
    m_pActShowScoreSign->setChecked(true);
    m_pActShowClav->setChecked(true);
    m_pActShowZoom->setChecked(true);
    m_pActShowRatingBar->setChecked(false);
    m_pActShowRecRating->setChecked(true);
    m_pActShowScale->setChecked(false);
    // Triggering is used instead of setChecked because only it emits triggered, from the action
    // and from its group; setChecked would just move the mark. The lookup may find nothing, hence
    // the test.
    if (QAction* a = findGroupAction(m_pAgXScrZState, 0))
        a->activate(QAction::Trigger);
    adaptGUI();
}

void MainWindow::on_resetDontShow()
{
    g_pGui->resetDontShow();
}

void MainWindow::on_windMinimize()
{
    showMinimized();
}

void MainWindow::on_windMaximize()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::on_windFullScreen()
{
    // The exclusive or flips the full screen bit alone. A maximized window keeps its maximized bit
    // meanwhile and is maximized again on leaving full screen.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void MainWindow::on_helpContents()
{
    g_pKernel->getHelp()->showContents();
}
void MainWindow::on_helpIndex()
{
    g_pKernel->getHelp()->showIndex();
}
void MainWindow::on_helpPdf()
{
    g_pKernel->getHelp()->showPdf();
}
void MainWindow::on_helpGoPractModeFree()
{
    g_pKernel->getHelp()->showTarget(HELP_go_practModeFree);
}
void MainWindow::on_helpGoPractModeSpec()
{
    g_pKernel->getHelp()->showTarget(HELP_go_practModeSpec);
}
void MainWindow::on_helpGoCourseVarrel()
{
    g_pKernel->getHelp()->showTarget(HELP_go_courseVarrel);
}
void MainWindow::on_helpMirMidiFile()
{
    g_pKernel->getHelp()->showTarget(HELP_modeSpec_mirMidiFileSearch);
}
void MainWindow::on_helpVideo()
{
    g_pGui->showVideoDlg(false, 0, 1);
}

void MainWindow::on_helpAboutPrg()
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    const QString sTitle = QCoreApplication::translate("Global", "Sorvanta") + " " + g_pKernel->getVersionStr(3);
    const QString sAuthors = QCoreApplication::translate("Global", "Sorvanta-Team (Programm)\n"
                                                                   "Sorvanta-Team (miradon-Import)\n"
                                                                   "Sorvanta-Team (Blatt-Sing-Kurs)");
    const QString sLegal = QCoreApplication::translate(
        "Global", "<p>zlib: &copy; <a href=\"https://zlib.net\">zlib.net</a> Jean-loup Gailly, Mark Adler</p>"
                  "<p>QuaZIP: &copy; <a href=\"https://github.com/stachenov/quazip\">github.com/stachenov/quazip</a> "
                  "Sergey A. Tachenov und die QuaZIP-Entwickler (LGPL 2.1)</p>"
                  "<p>RtMidi: &copy; <a href=\"https://www.music.mcgill.ca/~gary/rtmidi/\">"
                  "www.music.mcgill.ca/~gary/rtmidi</a> Gary P. Scavone</p>"
                  "<p>FluidSynth: &copy; <a href=\"https://www.fluidsynth.org\">www.fluidsynth.org</a> "
                  "Peter Hanappe und die FluidSynth-Entwickler (LGPL 2.1)</p>"
                  "<p>FluidR3_GM Soundfont: &copy; Frank Wen (MIT-Lizenz)</p>"
                  "<p>Symbole (Breeze-Icons): &copy; <a href=\"https://invent.kde.org/frameworks/breeze-icons\">"
                  "invent.kde.org/frameworks/breeze-icons</a> KDE (LGPL 3)</p>"
                  "<p>Beispieldateien<br>Stille Nacht: F. X. Gruber, J. Mohr, J. F. Young<br>"
                  "Ode an die Freude: L. van Beethoven, F. Schiller, H. van Dyke<br>"
                  "Hänschen klein: Volksweise, F. Wiedemann<br>"
                  "Melodien und Texte gemeinfrei<br>Bearbeitungen: Sorvanta-Team</p>"
                  "<p>Siehe Handbuch (Danksagung) für Details.</p>");
    QStringList names, versions;
    g_pKernel->getPrgModules(names, versions);
    // The history file exists per GUI language: the language code fills the placeholder in the
    // file name, which is then looked up in the module directory.
    const QString sHistory = getModuleDir().filePath(INFO_HISTORY_FILE.arg(g_pKernel->getGuiLanguage()));
    showAboutBox(this, sTitle, sAuthors, sLegal, names, versions, sHistory);
}

// Automatic octave detection stays on only if the box is ticked and the chosen octave is the one
// the recording already has. Picking another one by hand switches it off: with a shift of 0 and
// the box ticked, choosing 1 passes bAuto as false. Without a recording bAuto is false as well.
void MainWindow::on_oct()
{
    const int n = getCurrentData(m_pCbOct, QVariant()).toInt();
    const CSongRecording* pRec = g_pKernel->getDoc()->getRec();
    const bool bAuto = m_pChkOctAuto->isChecked() && pRec && n == pRec->getOctShift();
    g_pKernel->changeRecOct(n, bAuto, false);
}

// Adapts the controls on each call, but shows the note only if bShow is set. A positive nOct means
// sounding lower than displayed, a negative one higher; the text carries the direction in words,
// so -1 is written as 1 octave higher.
void MainWindow::on_recOctUpdate(int nOct, bool, bool bShow)
{
    adaptGUI();
    if (!bShow)
        return;
    QString s;
    if (nOct == 0)
        s = tr("Sie singen/spielen in der originalen Oktavlage.");
    else if (nOct > 0)
        s = tr("Sie singen/spielen %1 Oktave(n) tiefer als dargestellt.").arg(nOct);
    else
        s = tr("Sie singen/spielen %1 Oktave(n) höher als dargestellt.").arg(-nOct);
    const QColor col(250, 250, 200);
    // The recording's own finding, not the user's asking: the note takes
    // neither the activation nor the keys, so that Space still stops the
    // recording and another program keeps what the user types.
    QFrame* pNote = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint);
    pNote->setObjectName("octaveNote");
    pNote->setFrameShape(QFrame::Box);
    setStyleBackground(pNote, col);
    QHBoxLayout* pLayout = new QHBoxLayout(pNote);
    QLabel* pIcon = new QLabel;
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    pLayout->addWidget(pIcon);
    pLayout->addWidget(new QLabel("<h2>" + s + "</h2>"));
    // The size is asked for only after both labels are in the layout. The note has not been shown
    // yet, so its own width and height would not be the final ones.
    const QSize size = pNote->sizeHint();
    // Centres the note 20 pixels below the octave box. With a box 100 wide and a note 400 wide,
    // its left edge starts at 50 - 200 = -150 from the box's left edge; near the screen's border
    // the call below moves it back into view.
    QPoint pos = m_pCbOct->mapToGlobal(QPoint(m_pCbOct->width() / 2, m_pCbOct->height() + 20));
    pos.rx() -= size.width() / 2;
    pNote->move(restrictRectangleToScreen(pos, size, m_pCbOct));
    showUnasked(pNote, EUnasked::Note);
    pNote->raise();
    // The octave box takes the note's colour, so that the user sees which control the message is
    // about.
    setStyleBackground(m_pCbOct, col);
    // The first two timers have the note as context and lapse if it is destroyed earlier, for
    // example together with the window that owns it. The third depends on the window, because it
    // resets the box and not the note.
    QTimer::singleShot(5000, pNote, &QWidget::close);
    QTimer::singleShot(5000, pNote, &QObject::deleteLater);
    QTimer::singleShot(5000, this, &MainWindow::resetCbOctColor);
}

void MainWindow::resetCbOctColor()
{
    m_pCbOct->setStyleSheet(QString());
}

void MainWindow::on_gradeMode(QAction* pAction)
{
    // Works on a copy and hands the whole configuration back, so the other rating settings survive
    // and the change passes through the setter.
    CGuiConfigRating c = *g_pGui->getGuiConfigRating();
    c.m_nRatingMode = pAction->data().toInt();
    g_pGui->setGuiConfigRating(c);
}

// One press does one thing: while sound is on, Esc only stops it, and a marked area stays until
// the next press.
void MainWindow::on_scEsc()
{
    // With a mouse button held down Esc does nothing here, so it cannot stop the sound or remove
    // the area in the middle of a drag.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    if (g_pKernel->getSoundState() != CKernel::SOUND_OFF)
        g_pGui->on_soundStateRequest(CKernel::SOUND_OFF);
    else if (g_pKernel->areaExists())
        g_pKernel->setArea(0, -1);
}
