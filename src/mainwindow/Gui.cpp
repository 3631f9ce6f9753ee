/*
 * Joins the kernel, which holds the song and the sound state, to the main window and its widgets.
 * The constructor restores the settings and enters the object in the kernel as its hub;
 * createWidgets() then builds the window and wires the signals, so it has to follow. From then on
 * kernel signals arrive in slots here, scroll bar signals mostly go straight to the widgets that
 * draw, and queries are passed on to the kernel or read from a widget. Widgets may be absent:
 * their pointers are tested before use, and widgetDestroyed() resets them. The destructor saves
 * the rating settings and undoes the rest.
 */
#include "Gui.h"

#include "ActionWidget.h"
#include "Archive.h"
#include "ClavWidget.h"
#include "CourseSpecialBehav.h"
#include "DisplayWidget.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "HelpViewer.h"
#include "MagnifierWidget.h"
#include "MainWidget.h"
#include "MainWindow.h"
#include "ModuleDir.h"
#include "NoteWidget.h"
#include "NumberBoxes.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "ScaleWidget.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "SongDocGuiValues.h"
#include "SongSample.h"
#include "SoundBar.h"
#include "SoundWidget.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFontDatabase>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

// Set first thing in the constructor and cleared last in the destructor, so it is valid while the
// main window is built and while it is torn down. It has room for one CGui at a time: a second one
// would take the place of the first.
CGui* g_pGui = nullptr;

// Loading and storing run through the same calls, so their order is the stored format: the
// version, then the mode. Only a loaded mode is checked: 0 and 1 stay, while a 5, say, becomes 0.
void CGuiConfigRating::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serInt32(ar, m_nRatingMode);
    if (!ar.isStoring() && m_nRatingMode != 0 && m_nRatingMode != 1)
        m_nRatingMode = 0; // a value from the store that no display knows
}

CGui::CGui()
{
    g_pGui = this;

    QSettings settings;
    const QByteArray ba = settings.value(GLOB_SETT_KEY_GUI_CONFIG).toByteArray();
    if (!ba.isEmpty()) {
        // Read in the order in which the destructor writes: an outer version, then the rating
        // block with a version of its own. The block goes into a local copy first, so that a value
        // cut short leaves the defaults in m_guiConfig untouched instead of half overwriting them.
        // An outer version above 1 is not read at all.
        QDataStream str(ba);
        CArchive ar(&str, false, true);
        int nVersion = 0;
        serInt32(ar, nVersion);
        if (nVersion <= 1) {
            CGuiConfigRating c;
            c.serialize(ar);
            if (str.status() == QDataStream::Ok)
                m_guiConfig = c;
        }
    }

    const QColor white(255, 255, 255);
    m_colDiscrPitch = getMixRGBColor(0.7, COL_DISCR_PITCH, white, 255);
    m_colOk = getMixRGBColor(0.7, COL_RATING_OK, white, 255);
    m_colNok = getMixRGBColor(0.7, COL_RATING_NOK, white, 255);
    // The mix factor runs from 0 to 1 in 256 equal steps, so index 51 holds the mix at 0.2. Both
    // end colours must be set before this loop.
    for (int i = 0; i < 256; ++i)
        m_ratingColors[i] = getMixRGBColor(i / 255.0, m_colOk, m_colNok, 255).rgb();

    m_dontShow = settings.value(GLOB_SETT_KEY_DONT_SHOW).toStringList();

    const QString sDocs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder the current directory serves as the project folder, and nothing
    // is created further down.
    m_sProjectDir = sDocs.isEmpty() ? QStringLiteral(".") : sDocs + "/" + PROJECT_DIR;
    // Qt returns -1 if the font can't be loaded; the destructor therefore removes only an id of 0
    // or above.
    m_nFontId = QFontDatabase::addApplicationFont(getModuleDir().filePath(MIR_FONT_FILE));
    if (m_sProjectDir != QLatin1String("."))
        QDir().mkpath(m_sProjectDir);

    // Last, so that the kernel gets to know this object only when its settings, colours and
    // project folder are in place.
    if (g_pKernel)
        g_pKernel->setGuiHub(this);
}

CGui::~CGui()
{
    {
        QByteArray ba;
        QBuffer buf(&ba);
        buf.open(QIODevice::WriteOnly);
        QDataStream str(&buf);
        CArchive ar(&str, true, true);
        int nVersion = 1;
        serInt32(ar, nVersion);
        m_guiConfig.serialize(ar);
        buf.close();
        QSettings().setValue(GLOB_SETT_KEY_GUI_CONFIG, ba);
    }
    closeVideoDlg();
    // The kernel lets go of the hub before the window is deleted, so that it can't call through
    // the hub into widgets that are going away.
    if (g_pKernel)
        g_pKernel->setGuiHub(nullptr);
    delete m_pMainWindow;
    m_pMainWindow = nullptr;
    if (m_nFontId >= 0)
        QFontDatabase::removeApplicationFont(m_nFontId);
    g_pGui = nullptr;
}

void CGui::createWidgets()
{
    // Before the first box: the boxes write numbers as the GUI language does.
    new CNumberBoxRule(this, g_pKernel ? g_pKernel->getGuiLanguage() : QStringLiteral("de"));
    // This assignment happens only after the MainWindow constructor has returned, so code that
    // runs within that constructor must not count on m_pMainWindow. The connections come after it
    // because connectWidgets() passes over a widget whose pointer is still null.
    m_pMainWindow = new MainWindow; // fills the widget pointers
    connectWidgets();
}

// Needs the kernel, which it uses without a test. Meant to run once: a second run would connect
// everything again, and each slot would then be called twice for one signal.
void CGui::connectWidgets()
{
    if (m_pXScrZ) {
        if (m_pActionWidget)
            connect(m_pXScrZ, &ScrollZoomWidget::si_update, m_pActionWidget, &ActionWidget::on_scrollZoomUpdate);
        if (m_pScaleWidget)
            connect(m_pXScrZ, &ScrollZoomWidget::si_update, m_pScaleWidget, &ScaleWidget::on_scrollZoomUpdate);
    }
    if (m_pYScrZ) {
        if (m_pActionWidget)
            connect(m_pYScrZ, &ScrollZoomWidget::si_update, m_pActionWidget, &ActionWidget::on_scrollZoomUpdate);
        if (m_pClavWidget)
            connect(m_pYScrZ, &ScrollZoomWidget::si_update, m_pClavWidget, &ClavWidget::on_scrollZoomUpdate);
        if (m_pNoteWidget)
            connect(m_pYScrZ, &ScrollZoomWidget::si_update, m_pNoteWidget, &NoteWidget::on_scrollZoomUpdate);
        // Taken directly, since an si_update sent before the connection below has not reached
        // on_pitchAxisUpdate().
        m_nPitchAxisPx = m_pYScrZ->pixelB();
        connect(m_pYScrZ, &ScrollZoomWidget::si_update, this, &CGui::on_pitchAxisUpdate);
    }
    if (m_pPitchWidget) {
        if (m_pActionWidget)
            connect(m_pPitchWidget, &PitchWidget::si_showAlwaysSmoothedCurve, m_pActionWidget,
                    &ActionWidget::on_showAlwaysSmoothedCurve);
        if (m_pMagnifierWidget)
            connect(m_pPitchWidget, &PitchWidget::si_showAlwaysSmoothedCurve, m_pMagnifierWidget,
                    &MagnifierWidget::on_showAlwaysSmoothedCurve);
    }

    CKernel* k = g_pKernel;
    connect(k, &CKernel::si_configSoundUpdate, this, &CGui::on_configSoundUpdate);
    connect(k, &CKernel::si_docModified, this, &CGui::on_docModified);
    connect(k, &CKernel::si_docUpdate, this, &CGui::on_docUpdate);
    connect(k, &CKernel::si_docSongSampleUpdate, this, &CGui::on_docSongSampleUpdate);
    connect(k, &CKernel::si_docRecogSettUpdate, this, &CGui::on_docRecogSettUpdate);
    connect(k, &CKernel::si_docRatingSettUpdate, this, &CGui::on_docRatingSettUpdate);
    connect(k, &CKernel::si_docDisplaySettUpdate, this, &CGui::on_docDisplaySettUpdate);
    connect(k, &CKernel::si_docSoundSettUpdate, this, &CGui::on_docSoundSettUpdate);
    connect(k, &CKernel::si_docNoteSettUpdate, this, &CGui::on_docNoteSettUpdate);
    connect(k, &CKernel::si_docClavSettUpdate, this, &CGui::on_docClavSettUpdate);
    connect(k, &CKernel::si_recOctUpdate, this, &CGui::on_recOctUpdate);
    connect(k, &CKernel::si_spToneRatingUpdate, this, &CGui::on_spToneRatingUpdate);
    connect(k, &CKernel::si_playCursorUpdate, this, &CGui::on_playCursorUpdate);
    connect(k, &CKernel::si_playStartUpdate, this, &CGui::on_playStartUpdate);
    connect(k, &CKernel::si_mouseCursorUpdate, this, &CGui::on_mouseCursorUpdate);
    connect(k, &CKernel::si_clavMarkPitchUpdate, this, &CGui::on_clavMarkPitchUpdate);
    connect(k, &CKernel::si_areaUpdate, this, &CGui::on_areaUpdate);
    connect(k, &CKernel::si_soundStateUpdate, this, &CGui::on_soundStateUpdate);
    connect(k, &CKernel::si_waveInLevelUpdate, this, &CGui::on_waveInLevelUpdate);
    connect(k, &CKernel::si_midiSoundUpdate, this, &CGui::on_midiSoundUpdate);
    on_midiSoundUpdate(k->isMidiSoundComing(), QString()); // it may have come before the connection
    connect(k, &CKernel::si_soundLost, this, &CGui::on_soundLost);
    connect(k, &CKernel::si_clavReset, this, &CGui::on_clavReset);
    connect(k, &CKernel::si_exPassed, this, &CGui::on_exPassed);

    if (m_pXScrZ)
        connect(m_pXScrZ, &ScrollZoomWidget::si_getBackgrPixmap, this, &CGui::on_getXScrZBackgrPixmap);
    if (m_pYScrZ)
        connect(m_pYScrZ, &ScrollZoomWidget::si_getBackgrPixmap, this, &CGui::on_getYScrZBackgrPixmap);
    if (SoundBar* b = m_pSoundBar) {
        // Opening the recognition settings drives the same slots as the pitch widget's own signal
        // above, so the two curve displays follow either source.
        if (m_pActionWidget)
            connect(b, &SoundBar::si_recogSettOpen, m_pActionWidget, &ActionWidget::on_showAlwaysSmoothedCurve);
        if (m_pMagnifierWidget)
            connect(b, &SoundBar::si_recogSettOpen, m_pMagnifierWidget, &MagnifierWidget::on_showAlwaysSmoothedCurve);
        connect(b, &SoundBar::si_stateRequest, this, &CGui::on_soundStateRequest);
        connect(b, &SoundBar::si_rewind, this, &CGui::on_soundRewind);
        connect(b, &SoundBar::si_waveInThrChanged, this, &CGui::on_waveInThrChanged);
        connect(b, &SoundBar::si_tempoChanged, this, &CGui::on_tempoChanged);
        connect(b, &SoundBar::si_recTempoRequest, this, &CGui::on_recTempoRequest);
        connect(b, &SoundBar::si_recogSettChanged, this, &CGui::on_recogSettChanged);
        connect(b, &SoundBar::si_waveOutVolChanged, this, &CGui::on_waveOutVolChanged);
        connect(b, &SoundBar::si_midiOutVolChanged, this, &CGui::on_midiOutVolChanged);
    }

    // The bars asked for their pictures while they were built, before these
    // connections existed.
    if (m_pXScrZ)
        m_pXScrZ->forceNewBackground();
    if (m_pYScrZ)
        m_pYScrZ->forceNewBackground();
}

// The new value lives in memory only until the destructor stores it, unlike the don't-show list,
// which is saved at every change. Before the window exists it is just kept.
void CGui::setGuiConfigRating(const CGuiConfigRating& c)
{
    m_guiConfig = c;
    if (m_pMainWindow)
        m_pMainWindow->on_guiConfigRatingUpdate();
}

// Fills one of the two slots in v, chosen by nMode. Any other mode leaves v as it was, and so does
// a missing widget for its own values; the caller should hand in sensible defaults.
void CGui::getDocGuiValues(CSongDocGuiValues& v, int nMode) const
{
    if (nMode < 0 || nMode > 1)
        return;
    if (m_pXScrZ) {
        v.m_dXScroll[nMode] = m_pXScrZ->x1();
        v.m_dXZoom[nMode] = m_pXScrZ->zoomF();
    }
    if (m_pYScrZ) {
        // The vertical position is kept as x12(), not as x1() like the horizontal one; whoever
        // restores it has to set the same quantity.
        v.m_dYPos[nMode] = m_pYScrZ->x12();
        v.m_dYZoom[nMode] = m_pYScrZ->zoomF();
    }
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->getDocGuiValues(v, nMode);
    if (m_pDisplayWidget)
        m_pDisplayWidget->getDocGuiValues(v, nMode);
    if (m_pSoundWidget)
        m_pSoundWidget->getDocGuiValues(v, nMode);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->getDocGuiValues(v, nMode);
}

void CGui::getCurrDiscretePitch(int& nPitch, int& nRating, CMusicNote& note) const
{
    nPitch = m_nCurrPitch;
    nRating = m_nCurrRating;
    note = m_currNote;
}

// Both limits belong to the range: 21 and 108 are kept, while 20 and 109 become NO_PITCH rather
// than the nearest limit. The current pitch is worked out anew in either case.
void CGui::overwriteCurrDiscretePitch(int nPitch)
{
    m_nOverwrittenPitch = (nPitch >= 21 && nPitch <= 108) ? nPitch : NO_PITCH;
    updateCurrectDiscretePitch();
}

void CGui::setMouseCursorSupr(bool b)
{
    if (b == m_bMouseCursorSupr)
        return;
    m_bMouseCursorSupr = b;
    if (m_pActionWidget)
        m_pActionWidget->on_mouseCursorSuprUpdate(b);
    if (m_pScaleWidget)
        m_pScaleWidget->on_mouseCursorSuprUpdate(b);
    if (m_pXScrZ && m_nXScrZMouseCursor >= 0) {
        // Recording hides the cursor as well, so ending the suppression during a recording leaves
        // it hidden. It only gets a transparent pen and is not removed, so its index stays good
        // for showing it again.
        const bool bHide = g_pKernel->getSoundState() == CKernel::SOUND_RECORD || b;
        m_pXScrZ->setCursorPen(m_nXScrZMouseCursor, bHide ? QPen(Qt::transparent) : QPen(COL_MOUSE_CURSOR));
    }
}

void CGui::setXScrZShowState(XScrZShowState s)
{
    if (s == m_xScrZShowState)
        return;
    // Stored before the bar is told, because the new background is requested through
    // on_getXScrZBackgrPixmap() and should be drawn for the new state.
    m_xScrZShowState = s;
    if (m_pXScrZ)
        m_pXScrZ->forceNewBackground();
}

void CGui::setDontShow(const QString& sId)
{
    // Keeps the list free of duplicates and spares a write to the settings when nothing changes.
    if (m_dontShow.contains(sId))
        return;
    m_dontShow << sId;
    saveAndUpdateDontShow();
}

void CGui::resetDontShow()
{
    m_dontShow.clear();
    saveAndUpdateDontShow();
}

void CGui::saveAndUpdateDontShow()
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, m_dontShow);
    if (m_pMainWindow)
        m_pMainWindow->on_dontShowUpdate();
}

// ---- CGuiHub ----

void CGui::showStatusText(const QString& sText)
{
    // Given without a time limit, so the text stays until another message replaces it or it is
    // cleared.
    if (m_pMainWindow)
        m_pMainWindow->statusBar()->showMessage(sText);
}

void CGui::lockNoteWidth(bool bLock)
{
    if (m_pNoteWidget)
        m_pNoteWidget->lockWidth(bLock);
}

CSongDoc* CGui::getDoc() const
{
    // This and the plain forwards below use the kernel without a test, so they may be called only
    // while it exists.
    return g_pKernel->getDoc();
}
CDisplaySettManager* CGui::getDisplaySettManag() const
{
    return g_pKernel->getDisplaySettManag();
}
CCourseSpecialBehav CGui::getCourseBehav() const
{
    return g_pKernel->getCourseBehav();
}
void CGui::changeDocDisplaySett(const CDisplaySettings& s)
{
    g_pKernel->changeDocDisplaySett(s);
}
void CGui::changeDocNoteSett(const CNoteSettings& s)
{
    g_pKernel->changeDocNoteSett(s);
}
double CGui::linePosToPitch(int nPos) const
{
    return g_pKernel->linePosToPitch(nPos);
}
void CGui::getInterpolSongSample(double t, CSongSample& s) const
{
    g_pKernel->getInterpolSongSample(t, s, false, -1, -1);
}
double CGui::getPlayCursor() const
{
    return g_pKernel->getPlayCursor();
}
double CGui::getMouseCursor() const
{
    return g_pKernel->getMouseCursor();
}
double CGui::getPitchAxisX1() const
{
    // Without a vertical bar the axis gets a fixed start here and a fixed zoom below, which isn't
    // zero, so callers can go on computing positions. getCentralWidgetWidth() does return 0
    // without its widget, and a caller that divides by it must check.
    return m_pYScrZ ? m_pYScrZ->x1() : 108.5;
}
double CGui::getPitchAxisZoomF() const
{
    return m_pYScrZ ? m_pYScrZ->zoomF() : 10.0;
}
int CGui::getCentralWidgetWidth() const
{
    return m_pMainWidget ? m_pMainWidget->width() : 0;
}

QStatusBar* CGui::statusBar() const
{
    return m_pMainWindow ? m_pMainWindow->statusBar() : nullptr;
}

void CGui::widgetDestroyed(QWidget* p)
{
    // Takes the member by reference, whatever its widget type, so that it can reset it. Only the
    // pointer that holds p is reset; a p that is not known here changes nothing.
    auto forget = [p](auto*& pMember) {
        if (pMember && static_cast<QWidget*>(pMember) == p)
            pMember = nullptr;
    };
    forget(m_pActionWidget);
    forget(m_pScaleWidget);
    forget(m_pClavWidget);
    forget(m_pNoteWidget);
    forget(m_pSoundBar);
    // A panel's dock pointer is dropped along with the panel, so that the two are either both
    // usable or both null after this call. The same holds for the four panels below.
    if (m_pSoundWidget && static_cast<QWidget*>(m_pSoundWidget) == p) {
        m_pSoundWidget = nullptr;
        m_pDockSound = nullptr;
    }
    if (m_pMagnifierWidget && static_cast<QWidget*>(m_pMagnifierWidget) == p) {
        m_pMagnifierWidget = nullptr;
        m_pDockMagnifier = nullptr;
    }
    if (m_pPitchWidget && static_cast<QWidget*>(m_pPitchWidget) == p) {
        m_pPitchWidget = nullptr;
        m_pDockPitch = nullptr;
    }
    if (m_pDisplayWidget && static_cast<QWidget*>(m_pDisplayWidget) == p) {
        m_pDisplayWidget = nullptr;
        m_pDockDisplay = nullptr;
    }
    if (m_pOvertoneWidget && static_cast<QWidget*>(m_pOvertoneWidget) == p) {
        m_pOvertoneWidget = nullptr;
        m_pDockOvertone = nullptr;
    }
}
