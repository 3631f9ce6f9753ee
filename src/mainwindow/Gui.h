#pragma once
// CGui: the GUI coordinator, the one object that holds the user interface
// together, reached through g_pGui. It runs the program (runPrg), builds the
// main window, keeps direct pointers to its views, panels, docks and bars,
// relays each of the kernel's 22 notifications to the widgets that show the
// change, turns the sound tool bar's requests into kernel calls, paints the
// overview pictures of the two scroll-and-zoom bars and keeps the state of
// the whole GUI: the rating display mode ("gui/config"), the switched-off
// hints ("gui/dialogs/dontShow"), the current discrete pitch, the overview
// strip's show state and the rating colours.
//
// It lives beside the main window (not in the kernel's folder) because it
// builds that window and calls the widgets of every later subsystem; the
// views, the panels and the kernel reach it only through the interface
// CGuiHub (GuiHub.h), which it implements.
//
//   Gui.cpp          construction, settings, hints, colours, hubs
//   GuiRun.cpp       runPrg, translators, splash, runAfterStart, sound set-up
//   GuiRelay.cpp     the kernel's notifications and the current discrete pitch
//   GuiSound.cpp     sound-state, rewind, tempo and volume requests
//   GuiOverview.cpp  the overview pictures of the scroll-and-zoom bars
//   GuiHelp.cpp      the help target of dialogs built in place
//   GuiVideo.cpp     the tutorial videos
//
// GUI thread only.

#include "GuiHub.h"
#include "Kernel.h"
#include "MusicNote.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <climits>

#include <QRect>

#include <vector>

class ActionWidget;
class ClavWidget;
class MagnifierWidget;
class OvertoneWidget;
class PitchWidget;
class SoundBar;
class SoundWidget;
class VideoDlg;
class CArchive;
class CSongDocGuiValues;
class CRecogSettings;
class DisplayWidget;
class MainWidget;
class MainWindow;
class NoteWidget;
class QDockWidget;
class QIcon;
class QPixmap;
class QStatusBar;
class ScaleWidget;
class ScrollZoomWidget;

// The GUI configuration stored under "gui/config".
class CGuiConfigRating
{
public:
    // int32 record version 1, int32 rating mode; reading takes any version.
    void serialize(CArchive& ar);

    int m_nRatingMode = 0; // CRecordRating::RatingMode: 0 stars, 1 school grade
};

class CGui : public QObject, public CGuiHub
{
    Q_OBJECT

public:
    enum XScrZShowState { XSCRZ_TONES = 0, XSCRZ_TIME = 1 };
    static constexpr int NO_PITCH = INT_MIN;

    // Runs the whole program; the event loop's exit code.
    static int runPrg(int argc, char** argv);
    // The translation catalogues a GUI language loads, as base names in the
    // order they are installed: Qt's for every language but English, ours
    // for every language but German.
    static QStringList catalogueNames(const QString& sLanguage);
    // The application's window icon in its eight sizes, each picture read
    // when its size is first asked for.
    static QIcon windowIcon();
    // The splash screen's picture.
    static QPixmap splashPixmap();

    CGui();
    ~CGui() override; // stores "gui/config", deletes the main window
    CGui(const CGui&) = delete;
    CGui& operator=(const CGui&) = delete;

    void createWidgets();
    MainWindow* mainWindow() const { return m_pMainWindow; }

    const CGuiConfigRating* getGuiConfigRating() const { return &m_guiConfig; }
    void setGuiConfigRating(const CGuiConfigRating& c);
    void getDocGuiValues(CSongDocGuiValues& values, int nMode) const override;
    void getCurrDiscretePitch(int& nPitch, int& nRating, CMusicNote& note) const override;
    void overwriteCurrDiscretePitch(int nPitch) override; // 21..108 overrides, anything else ends it
    void setMouseCursorSupr(bool b) override;
    bool isMouseCursorSupr() const override { return m_bMouseCursorSupr; }
    void setXScrZShowState(XScrZShowState s);
    XScrZShowState getXScrZShowState() const { return m_xScrZShowState; }
    bool isDontShow(const QString& sId) const { return m_dontShow.contains(sId); }
    bool isAnyDontShow() const { return !m_dontShow.isEmpty(); }
    void setDontShow(const QString& sId);
    void resetDontShow();
    void saveAndUpdateDontShow();
    QString getProjectDir() const { return m_sProjectDir; }
    void scrollSpTonesYToFit();
    // After the practice view got nShrunkPx lower (its pitch axis kept its
    // centre and zoom): when the staff head showed its clef, octave mark and
    // key whole before, it shows them whole again above its controls, the
    // pitch axis scrolled and, where the view is too low, zoomed out.
    void keepStaffSignsInView(int nShrunkPx);
    // After the practice view grew: gives back what keepStaffSignsInView
    // changed, the pitch axis's window as before it once the view is as
    // high again, unless the pitch axis was scrolled or zoomed since.
    void giveBackStaffSignsFit();
    void adaptSoundBarTempoAndRecog();
    void changeSpecTempo(double dTempo);
    // Runs the sound set-up wizard (SoundWizardDlg) modally and applies what
    // was accepted; true when the user finished it. A sound layer without
    // devices (the silent one of tests) has nothing to set up: true, and
    // nothing changes.
    bool showSoundWizard(bool bFirstStart);

    // The rating colours: pale semitone, ok and wrong colours, and 256
    // packed RGB values from pale ok (0) to pale wrong (255).
    QColor paleDiscrPitchColor() const { return m_colDiscrPitch; }
    QColor paleOkColor() const { return m_colOk; }
    QColor paleNokColor() const { return m_colNok; }
    unsigned int ratingColor(int i) const { return m_ratingColors[i & 255]; }

    // Help (GuiHelp.cpp): the target that showNextHelpTarget shows, for
    // the help button of a dialog built in place.
    void setNextHelpTarget(const QString& sTarget) { m_sNextHelpTarget = sTarget; }

    // Videos (GuiVideo.cpp). Shows the tutorial videos nFirst..nLast: modal,
    // run to the end (true only when accepted, which the dialog never is);
    // modeless, the one kept dialog brought to the front (false).
    bool showVideoDlg(bool bModal, int nFirst, int nLast);
    // Deletes the modeless video dialog; the main window calls it when it closes.
    void closeVideoDlg();
    VideoDlg* videoDlg() const { return m_pVideoDlg; }

    // ---- Widget pointers, filled while the main window is built ----
    MainWindow* m_pMainWindow = nullptr;
    MainWidget* m_pMainWidget = nullptr;
    ActionWidget* m_pActionWidget = nullptr;
    ScaleWidget* m_pScaleWidget = nullptr;
    ClavWidget* m_pClavWidget = nullptr;
    NoteWidget* m_pNoteWidget = nullptr;
    ScrollZoomWidget* m_pXScrZ = nullptr;
    ScrollZoomWidget* m_pYScrZ = nullptr;
    SoundBar* m_pSoundBar = nullptr;
    QDockWidget* m_pDockMagnifier = nullptr;
    MagnifierWidget* m_pMagnifierWidget = nullptr;
    QDockWidget* m_pDockPitch = nullptr;
    PitchWidget* m_pPitchWidget = nullptr;
    QDockWidget* m_pDockDisplay = nullptr;
    DisplayWidget* m_pDisplayWidget = nullptr;
    QDockWidget* m_pDockSound = nullptr;
    SoundWidget* m_pSoundWidget = nullptr;
    QDockWidget* m_pDockOvertone = nullptr;
    OvertoneWidget* m_pOvertoneWidget = nullptr;
    int m_nXScrZPlayCursor = -1, m_nXScrZPlayStart = -1, m_nXScrZMouseCursor = -1, m_nXScrZArea = -1;
    QWidget* m_pSpacerNote = nullptr;
    QWidget* m_pSpacerClav = nullptr;
    QWidget* m_pSpacerScale = nullptr;

    // ---- CGuiHub ----
    ScrollZoomWidget* xScrZ() const override { return m_pXScrZ; }
    ScrollZoomWidget* yScrZ() const override { return m_pYScrZ; }
    void showStatusText(const QString& sText) override;
    void lockNoteWidth(bool bLock) override;

    CSongDoc* getDoc() const override;
    CDisplaySettManager* getDisplaySettManag() const override;
    CCourseSpecialBehav getCourseBehav() const override;
    void changeDocDisplaySett(const CDisplaySettings& sett) override;
    void changeDocNoteSett(const CNoteSettings& sett) override;
    double linePosToPitch(int nPos) const override;
    void getInterpolSongSample(double t, CSongSample& sample) const override;
    double getPlayCursor() const override;
    double getMouseCursor() const override;
    double getPitchAxisX1() const override;
    double getPitchAxisZoomF() const override;
    int getCentralWidgetWidth() const override;
    QStatusBar* statusBar() const override;
    void widgetDestroyed(QWidget* pWidget) override;

public slots:
    // ---- Relay of the kernel's notifications (GuiRelay.cpp) ----
    void on_configSoundUpdate();
    void on_docModified();
    void on_docUpdate();
    void on_docSongSampleUpdate(int nSample0, int nSample1);
    void on_docRecogSettUpdate();
    void on_docRatingSettUpdate();
    void on_docDisplaySettUpdate();
    void on_docSoundSettUpdate();
    void on_docNoteSettUpdate();
    void on_docClavSettUpdate(int nClavID);
    void on_recOctUpdate(int nOct, bool bOctAuto, bool bFromAuto);
    void on_spToneRatingUpdate(int nInd);
    void on_playCursorUpdate(double dPos);
    void on_playStartUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);
    void on_clavMarkPitchUpdate();
    void on_areaUpdate(double dTime0, double dTime1);
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_waveInLevelUpdate(double dLevel);
    void on_midiSoundUpdate(bool bComing, const QString& sErr);
    void on_soundLost(const QString& sText);
    void on_clavReset(int nClavID);
    void on_exPassed();

    // ---- Requests of the sound tool bar (GuiSound.cpp) ----
    void on_soundStateRequest(CKernel::SoundState state) override;
    void on_soundRewind();
    void on_waveInThrChanged(double dThr);
    void on_tempoChanged(double dTempo);
    void on_recTempoRequest(double dRecTempo);
    void on_recogSettChanged(const CRecogSettings& sett);
    void on_waveOutVolChanged(int nVol);
    void on_midiOutVolChanged(int nVol);

    // ---- Overview pictures (GuiOverview.cpp) ----
    void on_getXScrZBackgrPixmap(int b, QPixmap*& pPixmap);
    void on_getYScrZBackgrPixmap(int b, QPixmap*& pPixmap);

    void on_fileOpen(const QString& sFile);
    void on_pitchAxisUpdate();
    void showNextHelpTarget();
    void on_videoDlgSaveGeometry(QRect rect);

protected slots:
    void runAfterStart();

public:
    // The pitch bar's width for b pixels over n displayed pitches (15..30).
    static int pitchBarWidth(int b, int nPitches);
    // The overview's columns (b of them) under a band: -1 none, 0 ok, 1
    // wrong, for tones from pixel x0 to x1 with rating state -1 (unrated),
    // 0 or 1; only tones narrower than 4 pixels get a band.
    static std::vector<int> narrowToneBands(int b, const std::vector<int>& x0, const std::vector<int>& x1,
                                            const std::vector<int>& state);
    // The current discrete pitch as it is now computed, pushed to the panels
    // only when it changed.
    void updateCurrectDiscretePitch();

private:
    void connectWidgets();
    void setTimeBarCursorPens(CKernel::SoundState state);
    void overviewTones(QPixmap& pm, int b) const;
    void overviewFree(QPixmap& pm, int b) const;
    void overviewTime(QPixmap& pm, int b) const;
    // Scrolls, or zooms out, so that the staff head's signs lie whole above
    // its controls; false when they did already (or show no signs).
    bool fitStaffSigns();
    // The pitch window of before the fit, fitted to the view's height now.
    void fitFromBeforeFit();

    CGuiConfigRating m_guiConfig;
    int m_nCurrPitch = NO_PITCH;
    int m_nCurrRating = -1;
    CMusicNote m_currNote;
    int m_nOverwrittenPitch = NO_PITCH;
    bool m_bMouseCursorSupr = false;
    XScrZShowState m_xScrZShowState = XSCRZ_TONES;
    QColor m_colDiscrPitch, m_colOk, m_colNok;
    unsigned int m_ratingColors[256];
    double m_dLastRewind = 0.0;
    QStringList m_dontShow;
    QString m_sNextHelpTarget;
    QString m_sSoundLostShown; // the status bar's line of the last sound loss
    // The modeless video dialog (a window of its own) and where it was last closed, for this run.
    VideoDlg* m_pVideoDlg = nullptr; // owned (no parent)
    QRect m_rcVideoDlg;
    QString m_sProjectDir;
    int m_nFontId = -1;
    // Overview renewal while recording, and the last sound state seen.
    double m_dLastOverviewRenewal = -1.0;
    CKernel::SoundState m_lastSoundState = CKernel::SOUND_OFF;
    // The pitch axis's window (centre, zoom) and length in pixels before
    // keepStaffSignsInView first changed it; kept while the view is lower.
    struct CPitchBeforeFit
    {
        bool bKept = false;
        double dCentre = 0.0;
        double dZoom = 0.0;
        int nViewPx = 0;
    };
    CPitchBeforeFit m_pitchBeforeFit;
    bool m_bFittingPitch = false; // the pitch axis changes for the fit itself
    // The zoom the last fit to the tones started from, and the zoom it left.
    double m_dFitBaseZoom = 0.0;
    double m_dFitLeftZoom = 0.0;
    int m_nPitchAxisPx = 0; // its length at its last change
};

extern CGui* g_pGui;
