/*
 * Builds and restores the program's frame, then keeps its title, docks and course rules in step
 * with the document. The constructor makes actions, bars, central widget and docks in a fixed
 * order and reads geometry and show flags; initAfterShow restores the dock layout in a second
 * stage, and closing writes both back. The dock pointers live in the shared g_pGui and are reached
 * by index, so the dock table, the slots and the content switch must agree in order. The change
 * slots mainly call adaptGUI, adaptStatusBar or adaptSpecialCourseVisibility, which read the
 * current state again.
 */
#include "MainWindow.h"

#include "ActionWidget.h"
#include "ClavWidget.h"
#include "CourseSpecialBehav.h"
#include "DisplayWidget.h"
#include "DockScrollArea.h"
#include "ErrorBox.h"
#include "FocusHome.h"
#include "FrameClock.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "LazyIcon.h"
#include "MagnifierWidget.h"
#include "MainWidget.h"
#include "NoteWidget.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "SoundWidget.h"
#include "WheelGuard.h"
#include "WidgetTools.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace {

// szName becomes the dock's object name, szTitle is a source text that still has to go through
// tr(), and szIcon is the resource path for the dock's tab.
struct CDockDef
{
    const char* szName;
    const char* szTitle;
    const char* szIcon;
};

// Magnifier, pitch, display, sound, overtones: the order of every loop here.
const CDockDef DOCKS[5] = {
    {"dockWidgetMagnifier", QT_TRANSLATE_NOOP("MainWindow", "Lupe"), ":/gui/icons/magnifierWidget.png"},
    {"dockWidgetPitch", QT_TRANSLATE_NOOP("MainWindow", "Tonhöhe und Bewertung"), ":/gui/icons/pitchWidget.png"},
    {"dockWidgetDisplay", QT_TRANSLATE_NOOP("MainWindow", "Anzeige"), ":/gui/icons/displayWidget.png"},
    {"dockWidgetSound", QT_TRANSLATE_NOOP("MainWindow", "Sound"), ":/gui/icons/soundWidget.png"},
    {"dockWidgetOvertones", QT_TRANSLATE_NOOP("MainWindow", "Obertöne"), ":/gui/icons/overtoneWidget.png"},
};

// Gives the address of the pointer in g_pGui, so the constructor can fill it and later loops can
// read it. The index must be 0 to 4 and mean the same dock as in DOCKS: 2 is the display dock in
// both.
QDockWidget** dockSlot(int i)
{
    QDockWidget** pp[5] = {&g_pGui->m_pDockMagnifier, &g_pGui->m_pDockPitch, &g_pGui->m_pDockDisplay,
                           &g_pGui->m_pDockSound, &g_pGui->m_pDockOvertone};
    return pp[i];
}

} // namespace

MainWindow::MainWindow()
{
    g_pGui->m_pMainWindow = this;
    // Without this, a right click on a dock or tool bar would open QMainWindow's built-in menu for
    // hiding them.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
    // The top and bottom areas own the corners, so a dock at the bottom spans the whole window
    // width, also below the docks at the right.
    setCorner(Qt::TopLeftCorner, Qt::TopDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::TopDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

    // The actions come first because the menus and tool bars add them by pointer, and the grade
    // display takes its context menu from an action group made there.
    createActions();
    createShortcuts();
    createMenus();
    createToolBars();
    createStatusBar();

    m_pMainWidget = new MainWidget;
    setCentralWidget(m_pMainWidget);
    m_pFocusHome = new CFocusHome(this, g_pGui->m_pActionWidget);

    // One index picks the content here, the title and name in DOCKS and the pointer in dockSlot. A
    // new order in one of them has to be made in all three.
    for (int i = 0; i < 5; ++i) {
        QWidget* pContent = nullptr;
        switch (i) {
        case 0:
            pContent = g_pGui->m_pMagnifierWidget = new MagnifierWidget(g_pGui);
            break;
        case 1:
            pContent = g_pGui->m_pPitchWidget = new PitchWidget(g_pGui);
            break;
        case 2:
            pContent = g_pGui->m_pDisplayWidget = new DisplayWidget(g_pGui);
            break;
        case 3:
            pContent = g_pGui->m_pSoundWidget = new SoundWidget(g_pGui);
            break;
        default:
            pContent = g_pGui->m_pOvertoneWidget = new OvertoneWidget(g_pGui);
            break;
        }
        QDockWidget* pDock = new QDockWidget(tr(DOCKS[i].szTitle));
        *dockSlot(i) = pDock;
        // saveState and restoreState recognise a dock by its object name. A changed name would
        // lose the place that was stored for it.
        pDock->setObjectName(DOCKS[i].szName);
        pDock->setAllowedAreas(i == 4 ? (Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea)
                                      : (Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea));
        // The panels of rows of controls scroll where the screen is too
        // low for every dock at once.
        if (i == 2 || i == 3)
            pDock->setWidget(new DockScrollArea(pContent));
        else
            pDock->setWidget(pContent);
    }
    // Pitch lies at the top of the right area. Display, sound and magnifier share one tabbed place
    // below it, with display raised to the front.
    addDockWidget(Qt::RightDockWidgetArea, g_pGui->m_pDockPitch);
    addDockWidget(Qt::RightDockWidgetArea, g_pGui->m_pDockDisplay);
    tabifyDockWidget(g_pGui->m_pDockDisplay, g_pGui->m_pDockSound);
    tabifyDockWidget(g_pGui->m_pDockSound, g_pGui->m_pDockMagnifier);
    g_pGui->m_pDockDisplay->raise();
    addDockWidget(Qt::BottomDockWidgetArea, g_pGui->m_pDockOvertone);
    // Hidden before it floats: Qt shows a dock that is not hidden as soon as
    // it becomes a window of its own, which would map and unmap it at once.
    g_pGui->m_pDockOvertone->setVisible(false);
    g_pGui->m_pDockOvertone->setFloating(true);
    // All docks are hidden before their signals are connected, so these calls do not reach
    // updateDockActions. What finally shows is decided when readDockState restores a stored
    // layout.
    for (int i = 0; i < 5; ++i)
        (*dockSlot(i))->setVisible(false);
    for (int i = 0; i < 5; ++i)
        connect(*dockSlot(i), &QDockWidget::visibilityChanged, this, &MainWindow::updateDockActions);
    // The dock says it shows before its window maps: it is placed in time.
    for (int i = 0; i < 5; ++i) {
        QDockWidget* pDock = *dockSlot(i);
        connect(pDock, &QDockWidget::visibilityChanged, this, [this, pDock](bool b) {
            if (b)
                placeFloatingDock(pDock);
        });
    }

    new CWheelGuard(this); // lists and spin boxes take the wheel only with the focus

    QCoreApplication::processEvents();
    readSettings();
    for (int i = 0; i < 5; ++i)
        registerDockWidgetForTab(*dockSlot(i));

    // The docks were put into tabs before registerDockWidgetForTab connected their signals, so the
    // icons need one explicit pass.
    updateDockTabBars();
    adaptGUI();
    adaptStatusBar();
    adaptSpecialCourseVisibility();
    adaptCurrFile("", "", true);
}

MainWindow::~MainWindow()
{
    // Its watch ends before the children go and hand the focus around.
    delete m_pFocusHome;
    m_pFocusHome = nullptr;
    // ~QWidget hides the children before it deletes them: a dock that hides
    // then would call a slot of what is no longer a MainWindow.
    for (QObject* pChild : findChildren<QObject*>())
        disconnect(pChild, nullptr, this, nullptr);
    // Cleared only while it still names this window; a window that registered itself later keeps
    // its entry.
    if (g_pGui && g_pGui->m_pMainWindow == this)
        g_pGui->m_pMainWindow = nullptr;
}

// The flag is set last: resize events handled while the dock layout is restored do not yet call
// adaptHeight on the pitch panel.
void MainWindow::initAfterShow()
{
    readDockState();
    m_bAdaptHeight = true;
}

// setChecked emits toggled only when the value differs from the state the action was made with.
// With nothing stored, the zoom action is made on and stays on, so no slot runs; the rating bar
// action is made on, gets false, and its slot hides the bar.
void MainWindow::readSettings()
{
    QSettings s;
    // Both no stored geometry (a first start) and data that Qt rejects lead to a maximized window.
    const QByteArray geo = s.value(GLOB_SETT_KEY_GEOMETRY).toByteArray();
    if (geo.isEmpty() || !restoreGeometry(geo))
        setWindowState(windowState() | Qt::WindowMaximized);

    s.beginGroup(GLOB_SETT_GRP_SHOW_STATE);
    // writeSettings stores these two under the fixed names noteWidget and clavWidget, so the
    // widgets' object names must stay equal to them, or the stored choice is not found again.
    const QString sNote = g_pGui->m_pNoteWidget ? g_pGui->m_pNoteWidget->objectName() : QStringLiteral("noteWidget");
    const QString sClav = g_pGui->m_pClavWidget ? g_pGui->m_pClavWidget->objectName() : QStringLiteral("clavWidget");
    const QString sScale = QStringLiteral("scaleWidget");
    m_pActShowScoreSign->setChecked(s.value(sNote, true).toBool());
    m_pActShowClav->setChecked(s.value(sClav, true).toBool());
    m_pActShowZoom->setChecked(s.value(m_pActShowZoom->objectName(), true).toBool());
    m_pActShowRatingBar->setChecked(s.value(m_pActShowRatingBar->objectName(), false).toBool());
    m_pActShowRecRating->setChecked(s.value(m_pActShowRecRating->objectName(), true).toBool());
    m_pActShowScale->setChecked(s.value(sScale, false).toBool());
    // Triggered instead of checked, because on_showXScrZState listens to the group's triggered
    // signal, which setChecked does not emit.
    if (QAction* pAct = findGroupAction(m_pAgXScrZState, s.value(QStringLiteral("xScrZWidget"), 0).toInt()))
        pAct->trigger();
    s.endGroup();

    m_recentFiles = s.value(GLOB_SETT_KEY_RECENT_FILES).toStringList();
    // Ten is also the size of m_pActFileOpenRecent, so the list does not outgrow its menu entries.
    while (m_recentFiles.size() > 10)
        m_recentFiles.removeLast();
    adaptRecentFiles();
}

// Keys and group have to mirror readSettings and readDockState. The version 0 given to saveState
// must equal the one given to restoreState, which refuses a state of another version.
void MainWindow::writeSettings()
{
    QSettings s;
    s.setValue(GLOB_SETT_KEY_GEOMETRY, saveGeometry());
    s.setValue(GLOB_SETT_KEY_DOCK_STATE, saveState(0));
    s.beginGroup(GLOB_SETT_GRP_SHOW_STATE);
    s.setValue(QStringLiteral("noteWidget"), m_pActShowScoreSign->isChecked());
    s.setValue(QStringLiteral("clavWidget"), m_pActShowClav->isChecked());
    s.setValue(m_pActShowZoom->objectName(), m_pActShowZoom->isChecked());
    s.setValue(m_pActShowRatingBar->objectName(), m_pActShowRatingBar->isChecked());
    s.setValue(m_pActShowRecRating->objectName(), m_pActShowRecRating->isChecked());
    s.setValue(QStringLiteral("scaleWidget"), m_pActShowScale->isChecked());
    s.setValue(QStringLiteral("xScrZWidget"), int(g_pGui->getXScrZShowState()));
    s.endGroup();
    s.setValue(GLOB_SETT_KEY_RECENT_FILES, m_recentFiles);
}

// The key of the first layout doubles as the mark of a first start: it is written once and later
// starts leave it alone. adaptGUI runs before that snapshot because it shows or hides the rating
// bar, and saveState records that too.
void MainWindow::readDockState()
{
    QSettings s;
    const bool bFirst = !s.contains(GLOB_SETT_KEY_DOCK_STATE0);
    if (!bFirst)
        restoreState(s.value(GLOB_SETT_KEY_DOCK_STATE).toByteArray(), 0);
    adaptGUI();
    if (bFirst)
        s.setValue(GLOB_SETT_KEY_DOCK_STATE0, saveState(0));
}

void MainWindow::placeFloatingDock(QDockWidget* pDock)
{
    // Qt keeps the place of a dock that floated before the window showed at
    // the screen's corner: the frame or the client area lies at 0,0.
    const bool bCorner = pDock->pos() == QPoint(0, 0) || pDock->geometry().topLeft() == QPoint(0, 0);
    // WA_Moved tells that the window was given a position. Such a dock stays where it is, unless
    // that position is the screen's corner.
    if (!pDock->isFloating() || (pDock->testAttribute(Qt::WA_Moved) && !bCorner))
        return;
    const QWidget* pCentral = centralWidget();
    const QRect rcCentral(pCentral->mapToGlobal(QPoint(0, 0)), pCentral->size());
    const QSize hint = pDock->sizeHint().expandedTo(pDock->minimumSizeHint());
    // At most half the central height, and at least 1. With a central widget 600 high starting at
    // y 100 and a hint of 250, h is min(250, 300) = 250; bottom() is 699, so the dock starts at
    // 450 and ends flush at 699.
    const int h = std::min(hint.height(), std::max(1, rcCentral.height() / 2));
    pDock->setGeometry(rcCentral.left(), rcCentral.bottom() + 1 - h, rcCentral.width(), h);
}

// Each of these signals can go with a new grouping of tabs, whose icons must then be set again.
// Call it once per dock: a second call would connect the slot twice.
void MainWindow::registerDockWidgetForTab(QDockWidget* pDock)
{
    connect(pDock, &QDockWidget::dockLocationChanged, this, &MainWindow::updateDockTabBars);
    connect(pDock, &QDockWidget::topLevelChanged, this, &MainWindow::updateDockTabBars);
    connect(pDock, &QDockWidget::visibilityChanged, this, &MainWindow::updateDockTabBars);
}

void MainWindow::updateDockTabBars()
{
    const QList<QTabBar*> bars = findChildren<QTabBar*>();
    for (QTabBar* pBar : bars) {
        // Only tab bars that belong directly to the window are dock tabs; those inside a panel are
        // skipped.
        if (pBar->parent() != this)
            continue;
        for (int t = 0; t < pBar->count(); ++t)
            for (int i = 0; i < 5; ++i) {
                QDockWidget* pDock = *dockSlot(i);
                // A tab is matched to its dock by title text, so the five titles must differ in
                // every translation.
                if (pDock && pDock->windowTitle() == pBar->tabText(t))
                    pBar->setTabIcon(t, lazyIcon(DOCKS[i].szIcon));
            }
    }
}

// A negative course value leaves the choice to the user's action, 0 hides and a positive value
// shows. With m_nClav 0 and a checked action the widget hides but the action stays checked, so the
// user's choice returns once the course rule ends.
void MainWindow::adaptSpecialCourseVisibility()
{
    const CCourseSpecialBehav b = g_pKernel->getCourseBehav();
    const bool bNote = b.m_nScoreSign < 0 ? m_pActShowScoreSign->isChecked() : b.m_nScoreSign != 0;
    const bool bClav = b.m_nClav < 0 ? m_pActShowClav->isChecked() : b.m_nClav != 0;
    if (g_pGui->m_pNoteWidget)
        g_pGui->m_pNoteWidget->setVisible(bNote);
    if (g_pGui->m_pSpacerNote)
        g_pGui->m_pSpacerNote->setVisible(bNote);
    if (g_pGui->m_pClavWidget)
        g_pGui->m_pClavWidget->setVisible(bClav);
    if (g_pGui->m_pSpacerClav)
        g_pGui->m_pSpacerClav->setVisible(bClav);
    // Unlike the two above, these are really unchecked, which runs their toggled slots. Nothing
    // here checks them again afterwards.
    if (b.m_bNoMagnifier)
        m_pActShowMagnifier->setChecked(false);
    if (b.m_bNoOvertone)
        m_pActShowOvertone->setChecked(false);
}

void MainWindow::adaptCurrFile(const QString& sFile, const QString& sTitle, bool bResetModified)
{
    m_sCurrFile = sFile;
    m_sCurrTitle = sTitle;
    if (bResetModified)
        setWindowModified(false);
    // After a load the keys are the window's commands again.
    m_pFocusHome->goHome();
    const QString sPrg = QCoreApplication::translate("Global", "Sorvanta") + " " + g_pKernel->getVersionStr(1);
    // Qt puts its modified mark at [*] while isWindowModified() is true.
    setWindowTitle(tr("%1[*] - %2").arg(getDisplayFile(m_sCurrFile, m_sCurrTitle), sPrg));
    // A document with a title of its own is not listed as recent. Removing before prepending moves
    // a known file to the front instead of listing it twice.
    if (!m_sCurrFile.isEmpty() && m_sCurrTitle.isEmpty()) {
        m_recentFiles.removeAll(m_sCurrFile);
        m_recentFiles.prepend(m_sCurrFile);
        while (m_recentFiles.size() > 10)
            m_recentFiles.removeLast();
        adaptRecentFiles();
    }
}

QString MainWindow::getDisplayFile(const QString& sFile, const QString& sTitle)
{
    if (!sTitle.isEmpty())
        return sTitle;
    if (!sFile.isEmpty())
        return QFileInfo(sFile).fileName();
    return tr("Unbenannt");
}

void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    if (!m_bCloseWithoutAsk) {
        m_bQuitting = true;
        m_bQuitUnsaved = false;
        const bool bSaved = askForSave();
        m_bQuitting = false;
        // askForSave may return false for two reasons: a cancel keeps the window open, while
        // m_bQuitUnsaved means the user chose to quit without saving. The sound stays off even
        // after a cancel.
        if (!bSaved && !m_bQuitUnsaved) {
            pEvent->ignore();
            return;
        }
    }
    g_pGui->closeVideoDlg();
    writeSettings();
    // A failed store is reported but does not stop the closing.
    if (!g_pKernel->storeSettings())
        showTextBox(this, QMessageBox::Warning, tr("Einstellungen"), g_pKernel->getLastError());
    pEvent->accept();
}

void MainWindow::closeWithoutAsk()
{
    m_bCloseWithoutAsk = true;
    close();
}

void MainWindow::resizeEvent(QResizeEvent* pEvent)
{
    QMainWindow::resizeEvent(pEvent);
    if (m_bAdaptHeight && g_pGui->m_pPitchWidget)
        g_pGui->m_pPitchWidget->adaptHeight();
}

void MainWindow::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    if (pEvent->type() == QEvent::WindowStateChange) {
        // Controls that the new size hides pass the focus on: the focus
        // watch sends it home meanwhile and back once they show again.
        QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
    }
}

// ---- Relay slots: each re-reads what it shows ----

void MainWindow::on_modified()
{
    if (!isWindowModified())
        setWindowModified(true);
}

void MainWindow::on_update()
{
    adaptGUI();
    adaptStatusBar();
    adaptSpecialCourseVisibility();
}

void MainWindow::on_songSampleUpdate(int, int)
{
    adaptStatusBar();
}
void MainWindow::on_soundSettUpdate()
{
    adaptStatusBar();
}
void MainWindow::on_noteSettUpdate()
{
    adaptStatusBar();
}
// The completeness and grade displays are filled by adaptGUI, so a new tone rating needs it and
// not the status bar.
void MainWindow::on_spToneRatingUpdate(int)
{
    adaptGUI();
}
void MainWindow::on_playCursorUpdate(double)
{
    adaptStatusBar();
}
void MainWindow::on_mouseCursorUpdate(double)
{
    adaptStatusBar();
}
void MainWindow::on_soundStateUpdate(CKernel::SoundState s)
{
    if (m_pFrameClock)
        m_pFrameClock->setRunning(s == CKernel::SOUND_PLAY || s == CKernel::SOUND_RECORD);
    // The new state's cursor at once, and the current pitch that the relay
    // finds for it right after; later changes gather per frame.
    refreshStatusFields();
    // The zero timer fires when control is back in the event loop. Until then
    // on_currDiscretePitchUpdate refreshes directly instead of waiting for a frame; the check
    // keeps it to one pending timer.
    if (!m_bStatusStateTurn) {
        m_bStatusStateTurn = true;
        QTimer::singleShot(0, this, [this]() { m_bStatusStateTurn = false; });
    }
}
void MainWindow::on_currDiscretePitchUpdate(int, int, const CMusicNote&)
{
    if (m_bStatusStateTurn) {
        refreshStatusFields();
        return;
    }
    adaptStatusBar();
}
void MainWindow::on_dontShowUpdate()
{
    adaptGUI();
}
void MainWindow::on_guiConfigRatingUpdate()
{
    adaptGUI();
}
