#pragma once
// CKernel: the one application object below the GUI, reached everywhere
// through g_pKernel. It owns the practice document, the sound configuration,
// the profile managers, the pitch corrector, the sound layer, the
// score-library binding and the course manager. Every change of the document
// goes through one of its operations, which keeps the document consistent
// and announces the change by one of the 22 signals below (delivered on the
// GUI thread, direct connections).
//
// The sound manager is reached only through CKernelSoundLayer
// (KernelSoundLayer.h): init creates the sound manager's layer
// (CSoundManagerLayer), or the layer of an installed factory, so that tests
// and benchmarks run the kernel with a silent or fake sound layer
// (CSilentSoundLayer). The GUI coordinator hands itself in through
// setGuiHub (GuiHub.h), since the kernel is built before it: before the
// document changes, the kernel asks it for the document's view values.
//
// Times in seconds, pitches fractional MIDI numbers, practice modes 0 (free
// practice) and 1 (practice with a template). GUI thread only, no locks.
//
//   Kernel.cpp          construction, init, destruction, accessors
//   KernelSettings.cpp  settings store migration, languages, version text
//   KernelCurve.cpp     post-processing of the sung pitch curve
//   KernelRating.cpp    tone rating, recording octave, exercise test
//   KernelFile.cpp      project files and template adoption
//   KernelDocOps.cpp    document operations
//   KernelCursor.cpp    cursors, area, sound and keyboard forwarding

#include "SpToneRating.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CAsyncMidiSamplePlayer;
class CClavSettings;
class CConfigSound;
class CCourse;
class CCourseManager;
class CCourseOpenExInfo;
class CCourseSpecialBehav;
class CDisplaySettManager;
class CDisplaySettings;
class CFilterWindow;
class CGuiHub;
class CHelpService;
class CKernelSoundLayer;
class CNoteSettings;
class CPitchCorrector;
class CRatingSettings;
class CRecogSettManager;
class CRecogSettings;
class CSongDoc;
class CSongRecording;
class CSongDocGuiValues;
class CSongSample;
class CSoundSettings;
class CSoundWizard;
class CSpecImport;
class CTonaris;
class CToneScoreSettings;

class CKernel : public QObject
{
    Q_OBJECT

public:
    enum SoundState { SOUND_OFF = 0, SOUND_PLAY = 1, SOUND_MOUSE = 2, SOUND_RECORD = 3 };
    Q_ENUM(SoundState)

    // Creates the sound layer in init; an empty function restores the
    // default, the sound manager. Set before init, by tests and benchmarks.
    using SoundLayerFactory = std::function<CKernelSoundLayer*()>;
    static void setSoundLayerFactory(const SoundLayerFactory& fn);
    // The GUI coordinator (not owned; null: none, and the document's view
    // values stay as they are).
    void setGuiHub(CGuiHub* pHub) { m_pGuiHub = pHub; }

    // ---- Construction and languages (Kernel.cpp, KernelSettings.cpp) ----
    // Sets g_pKernel, migrates the settings store of an earlier version,
    // creates the user data folder, reads the distribution file and the
    // desired GUI language. sModuleDir replaces the module folder (tests);
    // empty means getModuleDirPath(). Fails only fatally. Composes the
    // settings notice: the run's translations are installed before.
    explicit CKernel(const QString& sModuleDir = QString());
    // Stores the desired GUI language and the sound configuration (only when
    // init ran), deletes what init created and clears g_pKernel.
    ~CKernel() override;
    CKernel(const CKernel&) = delete;
    CKernel& operator=(const CKernel&) = delete;

    // Creates and starts everything and makes a new document; called once
    // after the translations are installed. False when the sound devices did
    // not start (getLastError). A score library that cannot be loaded keeps
    // its own error and does not fail the kernel. With bStartDevices false
    // the devices wait for startDevices: the program's start paints its
    // window first, since opening the devices waits for the sound server.
    bool init(bool bStartDevices = true);
    // Starts the sound devices of the sound layer that init created; false
    // with getLastError when they did not start.
    bool startDevices();

    void getSuppGuiLanguages(std::vector<QString>& vLanguages, std::vector<QString>& vNames) const;
    void getSuppDistribLanguages(std::vector<QString>& vLanguages) const;
    QString getGuiLanguage() const { return m_sGuiLanguage; }         // "de" or "en", fixed for the run
    QString getDistribLanguage() const { return m_sDistribLanguage; } // "de", "gb", "us" or "un"
    // The GUI language that the module folder's distribution file chooses,
    // as getGuiLanguage will give it; psDistribLanguage (may be null) gets
    // the file's language, as getDistribLanguage. Needs no kernel: the
    // start installs the translations before the kernel composes texts.
    static QString readGuiLanguage(const QString& sModuleDir, QString* psDistribLanguage = nullptr);
    QString getDesiredGuiLanguage() const { return m_sDesiredGuiLanguage; }
    void setDesiredGuiLanguage(const QString& s) { m_sDesiredGuiLanguage = s; }
    // The module folder's "language/<lang>"; psLanguage (may be null) gets <lang>.
    QString getLanguageDir(QString* psLanguage) const;
    bool useInternatTones() const { return m_bInternatTones; }
    int getVersionMajor() const { return m_nVersionMajor; }
    int getVersionMinor() const { return m_nVersionMinor; }
    int getVersionBuild() const { return m_nVersionBuild; }
    int getVersionSubBuild() const { return m_nVersionSubBuild; }
    // 1 or less "1"; 2 "1.1"; 3 "1.1 - 06"; 4 or more "1.1.6.0".
    QString getVersionStr(int nDetail) const;
    // The About box's module table: the program, the score library, Qt, the
    // sound libraries and the score library's QuaZip and zlib, each with its
    // version (KernelModules.cpp).
    void getPrgModules(QStringList& names, QStringList& versions) const;
    QString getDataDir() const { return m_sDataDir; }
    // The message about the settings store found at construction: a file
    // that could not be read whole (kept aside, DamagedFile.h) or a store
    // that cannot be written; empty when there is none. The call clears it.
    QString takeSettingsNotice();
    // Writes what the kernel keeps in the settings store (language, sound
    // configuration) and checks that the store took every change of the
    // run. False with getLastError when it did not, unless the start's
    // message said so already.
    bool storeSettings();
    QString getWizardCalibrFile() const { return m_sWizardCalibrFile; } // relative to the module folder
    CTonaris* getTonaris() const { return m_pTonaris; }
    CCourseManager* getCourseManager() const { return m_pCourseManager; }
    // The help in the GUI language of the run; never null.
    CHelpService* getHelp() const { return m_pHelp.get(); }
    CCourse* getCourse(const QString& sId) const;    // null if none
    QString getCourse(const CCourse* pCourse) const; // empty if none
    // Translated text of the last recoverable failure.
    QString getLastError() const { return m_sLastError; }

    // ---- Project files and template adoption (KernelFile.cpp) ----
    void fileNew();
    // Reads a project; pExInfo names the course exercise it belongs to (null
    // for an ordinary project). False with getLastError and the document
    // unchanged when the file cannot be read.
    bool fileOpen(const QString& sPath, const CCourseOpenExInfo* pExInfo);
    // Whether the file begins as a project does, whatever its name.
    bool isProjectFile(const QString& sPath) const;
    // Writes the project; false with getLastError when the file could not be
    // written completely (an existing file then stays as it was), or when
    // the open course exercise's result could not be stored in the progress.
    bool fileSave(const QString& sPath);
    // Builds a document for practice with a template from a finished import.
    void importSpec(const CSpecImport* pImport, int nVoice, int nLevel, const CCourseOpenExInfo* pExInfo);

    // ---- Document operations (KernelDocOps.cpp) ----
    CSongDoc* getDoc() const { return m_pDoc.get(); }
    CRecogSettManager* getRecogSettManag() const { return m_pRecogSettManag; }
    CDisplaySettManager* getDisplaySettManag() const { return m_pDisplaySettManag; }
    void changeDocPractMode(int nMode);
    void changeFreeModeDocDuration(double dSecs);
    void changeVoicePract(int nVoice, int nLevel);
    void changeSpToneSett(int nTone, const CToneScoreSettings& s);
    void transpose(int nSemi, bool bPractVoiceOnly);
    void transposeReset();
    void changeTuning(double dFrq);      // A4 in Hz, limited to 220..880
    void changeSpecTempo(double dTempo); // template tempo factor
    void clearRecordArea(double dTime0, double dTime1);
    bool exportWav(const QString& sPath);
    void changeDocRecogSett(const CRecogSettings& s);
    void changeDocRatingSett(const CRatingSettings& s);
    void changeDocDisplaySett(const CDisplaySettings& s); // of the current practice mode
    void changeDocSoundSett(const CSoundSettings& s);
    void changeDocNoteSett(const CNoteSettings& s);
    void changeDocClavSett(int nClavID, const CClavSettings& s);
    // The open course exercise's special behaviour; a default record when none.
    CCourseSpecialBehav getCourseBehav() const;

    // ---- Pitch-curve post-processing (KernelCurve.cpp) ----
    // nMode and nRec -1: the current practice mode and its current recording.
    // Sample indices are clamped to the recording.
    void calcSongSampleCorrPitch(int nSample, bool bLeftSide, int nMode, int nRec);
    void calcSongSamplePostprocValid(int nSample, bool bLeftSide, int nMode, int nRec);
    void calcSongSampleDiscrPitch(int nSample, bool bLeftSide, int nMode, int nRec);
    void calcSongSampleSmPitch(int nSample, bool bLeftSide, int nMode, int nRec);
    void calcSongSampleAll(int nMode, int nRec);
    int getSongCorrPitchWindSize() const { return 10; }
    int getSongPostprocValidWindSize() const { return 1; }
    int getSongDiscrPitchWindSize() const; // half window of the discrete pitch, in samples
    int getSongSmPitchWindSize() const;    // half window of the smoothing, in samples
    int timeToSongSampleInd(double dTime) const;
    static double songSampleIndToTime(int nInd) { return (nInd + 0.5) / 100.0; }
    int timeToRecordSampleInd(double dTime) const;
    static double recordSampleIndToTime(int nInd) { return (nInd + 0.5) / 22050.0; }
    void getInterpolSongSample(double dTime, CSongSample& out, bool bWithOtAmpl, int nMode, int nRec) const;
    double pitchToFrq(double dPitch) const;
    double frqToPitch(double dFrq) const;
    double linePosToPitch(int nLinePos) const;

    // ---- Tone rating, recording octave, exercise test (KernelRating.cpp) ----
    void calcSpToneRating(int nTone); // -1: all tones
    void adaptDocRating();
    void adaptRatingInAllRecs();
    void getSpToneRating(int nTone, CSpToneRating& out) const { out = m_vSpToneRatings[size_t(nTone)]; }
    int getNumSpToneRatings() const { return int(m_vSpToneRatings.size()); }
    const std::vector<CSpToneRating>& getSpToneRatings() const { return m_vSpToneRatings; }
    void changeRecOct(int nOct, bool bOctAuto, bool bFromAuto);
    void adaptRecOctAuto();
    void testExPassed();

    // ---- Cursors, area, sound and keyboard forwarding (KernelCursor.cpp) ----
    void setPlayCursor(double dPos);
    double limitPlayCursor(double dPos) const;
    double getPlayCursor() const;
    double getPlayStart() const;
    double getFuturePlayCursor(double dSecs) const;
    void getSoundInterestArea(double& dStart, double& dEnd) const;
    void setMouseCursor(double dPos);
    double getMouseCursor() const;
    void setArea(double dTime0, double dTime1);
    void selectAll();
    bool areaExists() const;
    void getAreaOrAll(double& dStart, double& dEnd) const;
    bool setSoundState(SoundState state); // false with getLastError
    SoundState getSoundState() const;
    // The MIDI output is open but its sound is still coming (si_midiSoundUpdate).
    bool isMidiSoundComing() const { return m_bMidiSoundComing; }
    void clavReset(int nClavID); // -1: both keyboards
    void setSoundMuting(bool b);
    bool isSoundMuting() const;
    void setSoundOnlySpecTone(int nTone); // -1: none
    CConfigSound* getConfigSound() const { return m_pConfigSound.get(); }
    void setWaveInThreshold(double d);
    void setWaveOutVol(int nPercent);
    void setMidiOutVol(int nPercent);
    CSoundWizard* prepareSoundWizard();
    // Accepted: the wizard's input threshold dThreshold is set too, and then
    // the whole set-up is stored at once.
    bool unprepareSoundWizard(CSoundWizard* pWizard, bool bAccepted, bool bCalibrated, double dThreshold,
                              QString& sErr);
    void getInstrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind);
    void getMetrDlgData(CAsyncMidiSamplePlayer*& pPlayer, int& nChannel, int& nKind);
    static double waveVolPercentToF(int nPercent); // (p / 100)^2.5
    static double midiVolPercentToF(int nPercent); // (p / 100)^1.5
    // Index of a General MIDI program among the default instruments: 0 for
    // program 0, 1 for 73, -1 otherwise.
    static int getDefInstrInd(int nProgram);
    void clavKeyPressed(int nClavID, int nPitch);
    void clavKeyReleased(int nClavID, int nPitch);

signals:
    void si_configSoundUpdate();
    void si_docModified();
    void si_docUpdate();
    void si_docSongSampleUpdate(int nSample0, int nSample1);
    void si_docRecogSettUpdate();
    void si_docRatingSettUpdate();
    void si_docDisplaySettUpdate();
    void si_docSoundSettUpdate();
    void si_docNoteSettUpdate();
    void si_docClavSettUpdate(int nClavID);
    void si_recOctUpdate(int nOct, bool bOctAuto, bool bFromAuto);
    void si_spToneRatingUpdate(int nInd);
    void si_playCursorUpdate(double dPos);
    void si_playStartUpdate(double dPos);
    void si_mouseCursorUpdate(double dPos);
    void si_clavMarkPitchUpdate();
    void si_areaUpdate(double dTime0, double dTime1);
    void si_soundStateUpdate(CKernel::SoundState state);
    void si_waveInLevelUpdate(double dLevel);
    void si_clavReset(int nClavID);
    // The software synthesizer's sound is coming (its soundfont loads), came,
    // or could not come (sErr, translated).
    void si_midiSoundUpdate(bool bComing, const QString& sErr);
    // A sound device went away while the program ran (a recording was
    // stopped as by the singer); sText, translated, says so in one line.
    void si_soundLost(const QString& sText);
    void si_exPassed();

private:
    // Construction steps (KernelSettings.cpp)
    void initConstants();
    void migrateSettings();
    void checkSettingsRead();  // before anything writes the store
    void checkSettingsWrite(); // after the first start's write
    void writeSettings();      // language and sound configuration
    void initLanguages();
    // Shared steps of the operations
    void stopSound();                   // sound state off
    void saveGuiValues();               // the view into the document, current mode
    void newDocContent();               // fileNew without signal
    void rebuildSpTones(bool bNewClef); // tones, notation (a new clef or the kept one), lyrics
    void recalcAllSpecRecs();           // calcSongSampleAll over every template recording
    // The recording of a practice mode (-1 current) and its sample count n
    // (> 0); null when there is none.
    CSongRecording* getCurveRec(int& nMode, int& nRec, int& n) const;
    void rateSpTone(int nTone);
    bool setCourseExStateAfterSave(); // false with getLastError when the progress was not stored
    void normaliseReadDoc();          // limits read values the views cannot show
    // Practice mode 1 gets one new, empty recording of that name (empty: the
    // default name), octave shift and automatic-octave switch.
    void replaceSpecRecordings(const QString& sName, int nOctShift, bool bOctAuto);

private:
    QString m_sModuleDir;
    QString m_sLanguageDirName;
    QString m_sDistribFile;
    std::vector<QString> m_vSuppGuiLanguages;
    std::vector<QString> m_vSuppGuiLanguageNames;
    std::vector<QString> m_vSuppDistribLanguages;
    QString m_sGuiLanguage;
    QString m_sDistribLanguage;
    QString m_sLanguageDirLanguage;
    bool m_bInternatTones = false;
    bool m_bMidiSoundComing = false;
    int m_nVersionMajor = 1, m_nVersionMinor = 1, m_nVersionBuild = 6, m_nVersionSubBuild = 0;
    QString m_sOrganisation;
    QString m_sOrganisationDomain;
    QString m_sApplication;
    QString m_sKeyFirstStart;
    QString m_sSettingsNotice;         // see takeSettingsNotice
    bool m_bSettingsWriteTold = false; // the user knows the store cannot be written
    QString m_sKeyLanguage;
    QString m_sKeyConfig;
    QString m_sKeyRecogProfiles;
    QString m_sKeyDisplayProfiles;
    QString m_sKeyTickSecsMode;
    int m_nConfigVersion = 2;
    int m_nRecogProfilesVersion = 1;
    int m_nDisplayProfilesVersion = 1;
    int m_nFileMagic = 0x23057801;
    int m_nFileVersion = 3;
    int m_nCourseFileMagic = 0x23057802;
    int m_nCourseFileVersion = 1;
    QString m_sDataDir;
    QString m_sWizardCalibrFile;
    QString m_sCoursesDir;
    QString m_sDesiredGuiLanguage;
    std::unique_ptr<CConfigSound> m_pConfigSound;       // the sound configuration, never null
    std::unique_ptr<CSongDoc> m_pDoc;                   // the practice document, never null, never replaced
    CRecogSettManager* m_pRecogSettManag = nullptr;     // owned; null until init
    CDisplaySettManager* m_pDisplaySettManag = nullptr; // owned; null until init
    CPitchCorrector* m_pPitchCorrector = nullptr;       // owned; null until init
    std::vector<CSpToneRating> m_vSpToneRatings;        // one per template tone
    double m_dMouseCursor[2] = {0.0, 0.0};
    CKernelSoundLayer* m_pSoundManager = nullptr; // owned; null until init
    CTonaris* m_pTonaris = nullptr;               // owned; null until init
    CCourseManager* m_pCourseManager = nullptr;   // owned; null until init
    QString m_sLastError;
    std::unique_ptr<CHelpService> m_pHelp; // never null
    CGuiHub* m_pGuiHub = nullptr;          // not owned
    std::vector<double> m_vCorrPitches;    // scratch of the pitch correction
};

extern CKernel* g_pKernel;
