#pragma once
// MainWindow: the program's one top-level window: the central practice area
// (MainWidget), five docks, the actions, menus and tool bars, the status bar
// and the slot of every menu command. It keeps no document state: every
// refresh re-reads the kernel's document, and the GUI coordinator calls its
// public update slots when the kernel announces a change.
//
//   MainWindow.cpp          frame, docks, settings, title, close
//   MainWindowActions.cpp   actions, menus, tool bars, adaptGUI
//   MainWindowStatus.cpp    status bar
//   MainWindowView.cpp      view, window and help commands, octave, Esc
//   MainWindowCourse.cpp    the course command, opening and closing exercises
//   MainWindowFileCmds.cpp  project and file commands, the save question
//   MainWindowImport.cpp    template import with its dialogs
//   MainWindowPracticeCmds.cpp  practice modes, recording edits, sound set-up
//   MainWindowExtrasCmds.cpp    voice, transposition, tuning, language
//
// GUI thread only.

#include "Kernel.h"
#include "MusicNote.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <vector>

class CCourseOpenExInfo;
class CFocusHome;
class CFrameClock;
class CFrameUpdate;
class CSongRecording;
class CompletenessWidget;
class GradeWidget;
class MainWidget;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QShortcut;
class QToolBar;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    void initAfterShow();
    void adaptCurrFile(const QString& sFile, const QString& sTitle, bool bResetModified);
    void adaptSpecialCourseVisibility();
    void registerDockWidgetForTab(QDockWidget* pDock);
    QList<QAction*> getXScrZContextActions() const;
    void adaptGUI();
    // The status fields at the cursor of the sound state: at once, or while
    // sound runs gathered to once per screen frame (the notifications come
    // about 200 times a second).
    void adaptStatusBar();
    void refreshStatusFields();
    void closeWithoutAsk();
    bool askForSave();
    static QString getDisplayFile(const QString& sFile, const QString& sTitle);
    void adaptRecentFiles();
    // Opens the first entry that names a project or template file.
    void openExternFile(const QStringList& files);
    // Project files and the template import (MainWindowFileCmds.cpp,
    // MainWindowImport.cpp); false after a failure the user was shown, or a
    // cancel.
    bool openFile(const QString& sPath);
    bool saveFile(const QString& sPath);
    bool importSpec(const QString& sFile, bool bNewProject);
    // The free-practice length as the length dialog shows it: whole minutes,
    // halves rounded up, at least 1.
    static int docDurMinutes(double dSecs);
    // The course (MainWindowCourse.cpp): opens an exercise of a course user,
    // from its project when started, else imported from its template; true
    // when it is open. closeExercise replaces an open exercise by a new empty
    // document, without saving or asking.
    bool openCourseEx(const CCourseOpenExInfo* pEx);
    void closeExercise();

    // Status-bar texts (pure; tests hold them against a table).
    static QString formatTime(double dSecsTimesTempo);
    static QString formatBarBeat(double dRhythmT, int nNum, int nDen, double dOffset, int nFirstBar);
    static QString formatPitch(bool bValid, double dPitch, int nDiscrPitch);
    static QString formatTempo(double dSecsPerWhole, int nDen, double dTempoF);
    // The wheel's bar and amount: bTime the time bar, else the pitch bar;
    // bZoom a zoom factor, else a scroll of the window start.
    static void wheelAction(bool bTimeAxis, Qt::KeyboardModifiers mods, int nDelta, bool& bTime, bool& bZoom,
                            double& dAmount);

    // ---- Members other parts of the program read ----
    MainWidget* m_pMainWidget = nullptr;
    QString m_sCurrFile;
    QString m_sCurrTitle;
    QStringList m_recentFiles;
    bool m_bAdaptHeight = false;
    bool m_bCloseWithoutAsk = false;
    // While the window's close asks to save: a failed save offers to quit
    // without saving, and m_bQuitUnsaved records that choice.
    bool m_bQuitting = false;
    bool m_bQuitUnsaved = false;

    // Actions (MainWindowActions.cpp)
    QAction *m_pActFileNew = nullptr, *m_pActFileOpen = nullptr, *m_pActFileSave = nullptr, *m_pActFileSaveAs = nullptr,
            *m_pActOpenExample = nullptr, *m_pActCourseVarrel = nullptr, *m_pActExportWav = nullptr,
            *m_pActImportSpec = nullptr;
    QAction* m_pActFileOpenRecent[10] = {};
    QAction* m_pActRecentSep = nullptr;
    QAction* m_pActExit = nullptr;
    QAction *m_pActModeFree = nullptr, *m_pActModeSpec = nullptr;
    QAction *m_pActEditClearRec = nullptr, *m_pActEditDocDur = nullptr, *m_pActEditSelectAll = nullptr;
    QAction *m_pActShowPitch = nullptr, *m_pActShowDisplay = nullptr, *m_pActShowSound = nullptr,
            *m_pActShowMagnifier = nullptr, *m_pActShowOvertone = nullptr;
    QAction *m_pActShowScoreSign = nullptr, *m_pActShowClav = nullptr, *m_pActShowZoom = nullptr,
            *m_pActShowRatingBar = nullptr, *m_pActShowRecRating = nullptr, *m_pActShowScale = nullptr;
    QActionGroup* m_pAgXScrZState = nullptr;
    QAction *m_pActXScrZTones = nullptr, *m_pActXScrZTime = nullptr;
    QAction *m_pActRestoreView = nullptr, *m_pActResetDontShow = nullptr;
    QAction *m_pActVoiceChoice = nullptr, *m_pActTranspose = nullptr, *m_pActTuning = nullptr,
            *m_pActSoundWizard = nullptr, *m_pActLanguage = nullptr;
    QAction *m_pActWindMinimize = nullptr, *m_pActWindMaximize = nullptr, *m_pActWindFullScreen = nullptr;
    QAction *m_pActHelpContents = nullptr, *m_pActHelpIndex = nullptr, *m_pActHelpPdf = nullptr,
            *m_pActHelpGoPractModeFree = nullptr, *m_pActHelpGoPractModeSpec = nullptr,
            *m_pActHelpGoCourseVarrel = nullptr, *m_pActHelpMirMidiFile = nullptr, *m_pActHelpVideo = nullptr,
            *m_pActHelpAboutPrg = nullptr, *m_pActAboutQt = nullptr;
    QActionGroup* m_pAgGradeMode = nullptr;
    QAction *m_pActGradeStars = nullptr, *m_pActGradeMark = nullptr;
    QShortcut* m_pScEsc = nullptr;
    QToolBar *m_pTbFile = nullptr, *m_pTbMode = nullptr, *m_pTbView = nullptr;
    QToolBar* m_pTbOct = nullptr;
    QComboBox* m_pCbOct = nullptr;
    QCheckBox* m_pChkOctAuto = nullptr;
    QAction* m_pActOctAuto = nullptr;
    QToolBar* m_pTbRating = nullptr;
    CompletenessWidget* m_pComplWidget = nullptr;
    GradeWidget* m_pGradeWidget = nullptr;

    // Status bar (MainWindowStatus.cpp)
    QLabel* m_pLbTime = nullptr;
    QWidget* m_pFrameBarBeat = nullptr;
    QLabel* m_pLbBarBeat = nullptr;
    QLabel* m_pLbPitch = nullptr;
    QWidget* m_pFrameTempo = nullptr;
    QLabel* m_pLbTempo = nullptr;
    CFrameUpdate* m_pStatusFrame = nullptr; // child; the refreshes while sound runs
    CFrameClock* m_pFrameClock = nullptr;   // child; one repaint pass a frame while sound runs
    bool m_bStatusStateTurn = false;        // the sound state changed in this event-loop turn
    CFocusHome* m_pFocusHome = nullptr;     // child; the focus rests on the practice view

public slots:
    void on_modified();
    void on_update();
    void on_songSampleUpdate(int nSample0, int nSample1);
    void on_soundSettUpdate();
    void on_noteSettUpdate();
    void on_recOctUpdate(int nOct, bool bOctAuto, bool bFromAuto);
    void on_spToneRatingUpdate(int nInd);
    void on_playCursorUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_currDiscretePitchUpdate(int nPitch, int nRating, const CMusicNote& score);
    void on_dontShowUpdate();
    void on_guiConfigRatingUpdate();
    void updateDockTabBars();

protected slots:
    // File, mode, edit, extras and course commands (MainWindow*Cmds.cpp,
    // MainWindowImport.cpp, MainWindowCourse.cpp)
    void on_fileNew();
    void on_fileOpen();
    bool on_fileSave();
    bool on_fileSaveAs();
    void on_openExample();
    void on_courseVarrel();
    void on_importSpec();
    void on_exportWav();
    void on_fileOpenRecent();
    void on_modeFree();
    void on_modeSpec();
    void on_editClearRec();
    void on_editDocDur();
    void on_editSelectAll();
    void on_voiceChoice();
    void on_transpose();
    void on_tuning();
    void on_soundWizard();
    void on_language();

    // View, window and help commands (MainWindowView.cpp)
    void on_showPitch(bool b);
    void on_showDisplay(bool b);
    void on_showSound(bool b);
    void on_showMagnifier(bool b);
    void on_showOvertone(bool b);
    void on_showScoreSign(bool b);
    void on_showClav(bool b);
    void on_showZoom(bool b);
    void on_showRatingBar(bool b);
    void on_showRecRating(bool b);
    void on_showScale(bool b);
    void on_showXScrZState(QAction* pAction);
    void updateDockActions();
    void on_restoreView();
    void on_resetDontShow();
    void on_windMinimize();
    void on_windMaximize();
    void on_windFullScreen();
    void on_helpContents();
    void on_helpIndex();
    void on_helpPdf();
    void on_helpGoPractModeFree();
    void on_helpGoPractModeSpec();
    void on_helpGoCourseVarrel();
    void on_helpMirMidiFile();
    void on_helpVideo();
    void on_helpAboutPrg();
    void on_oct();
    void resetCbOctColor();
    void on_gradeMode(QAction* pAction);
    void on_scEsc();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

    void readSettings();
    void writeSettings();
    void readDockState();

private:
    void createActions();
    void createShortcuts();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    QWidget* createStatusFrame();
    QAction* newAction(const QString& sText, const char* szIcon, const QKeySequence& key, const QString& sStatus,
                       bool bCheckable, bool bChecked);
    // A group of checkable actions, their data 0, 1, ... in order, the one
    // whose data is nChecked checked.
    struct CGroupItem
    {
        QAction* MainWindow::*pAction;
        const char* szIcon; // in :/gui/icons
        QString sText, sStatus;
    };
    QActionGroup* newActionGroup(const std::vector<CGroupItem>& items, int nChecked);
    void adaptGradeTools(const CSongRecording* pRec, bool bTot); // part of adaptGUI
    // The action table (MainWindowActions.cpp) names the actions and slots.
    friend struct CMainWindowActions;
    void showDock(QDockWidget* pDock, bool b);
    // A floating dock without a place of its own (never placed, or stored at
    // the screen's corner) is put over the bottom of the central widget,
    // where the overtone panel was last docked; called as it shows.
    void placeFloatingDock(QDockWidget* pDock);
};
