#pragma once
// SoundWizardDlg: the sound set-up wizard. The user chooses and tests the
// wave output, the MIDI output and the input device, sets the volumes, the
// input amplification and threshold and the recognition profile for new
// documents, and (from the menu) calibrates the three latencies by ear.
//
// The dialog changes no configuration itself: devices, volumes, the
// amplification and the latencies go into the settings of the engine
// CSoundWizard, which tests and calibrates with devices of its own; the
// threshold, the profile and the calibrate choice go through the three
// pointers into the caller's variables. The caller applies all of it only
// after Accepted. Engine, manager and variables belong to the caller and
// must outlive the dialog. GUI thread only; the engine's signals arrive there.
//
// Pages (ids): 0 welcome (first start only), 1 general, 2 wave output,
// 3 MIDI output, 4 input device, 5 threshold, 6 recognition profile, 7 done
// (first start only; Finish there), 8 calibrate or not, 9..12 latencies.

#include <QPixmap>
#include <QString>
#include <QWizard>

#include <functional>
#include <vector>

class CRecogSettings;
class CRecogSettManager;
class CSoundWizard;
class CWavePool;
class QTimer;
class SoundWizardBallWidget;
class Ui_SoundWizardDlg;

class SoundWizardDlg : public QWizard
{
    Q_OBJECT

public:
    SoundWizardDlg(QWidget* pParent, CSoundWizard* pSoundWizard, CRecogSettManager* pRecogSettManager, bool bFirstStart,
                   double* pdThreshold, CRecogSettings* pRecogSett, bool* pbCalibrate);
    ~SoundWizardDlg() override;

    // Cancel, Esc and closing the window: ignored while an engine action
    // runs; otherwise a question, and Rejected only on Yes.
    void reject() override;
    // Stops the watch on the device lists, which reads the engine.
    void done(int nResult) override;

    // One size for every page, so that the dialog neither jumps nor breaks
    // its texts anew from page to page, within the screen's usable area
    // (title bar included) where it can: when the tallest page would not fit,
    // the pages grow wider, so that their texts need fewer lines. The
    // constructor fits the dialog to its screen.
    void fitToScreen(const QRect& rcAvail);

    // The form, for the program's tests and screenshots.
    Ui_SoundWizardDlg* form() const { return m_pForm; }
    // Re-reads the device lists; *pbChanged tells whether any list changed.
    void updateDevLists(bool* pbChanged);

protected slots:
    void _on_configChanged();
    void _on_calibrChanged();
    void _on_actionStarted(int nAct);
    void _on_actionStopped(int nAct);
    void _on_waveInLevel(double dVolRMS0, double dVolRMS1);
    void _on_waveInDownChanged(bool bDown);
    void _on_midiOutCalibrNote(double dProgress);
    void _on_waveInCalibrRecProgr(int nProgress);
    void _on_waveInCalibrRecNote(double dProgress);
    void _on_midiSoundUpdate(bool bComing, const QString& sErr);
    void _on_pageChanged();
    void _on_timer();

    // Device, volume, input and profile pages.
    void _on_cbWaveOutDev();
    void _on_buWaveOutTest(bool bChecked);
    void _on_waveOutVol(int nValue);
    void _on_cbMidiOutDev();
    void _on_buMidiOutTest(bool bChecked);
    void _on_midiOutVol(int nValue);
    void _on_cbWaveInDev();
    void _on_chkWaveInAmplif(bool bChecked);
    void _on_slWaveInAmplif(int nValue);
    void _on_lbWaveInHintMicro();
    void _on_levWaveIn1Level(double dThr);
    void _on_cbrecogSett(int nInd);

    // Calibration pages.
    void _on_rbCalibrNo();
    void _on_rbCalibrYes();
    void _on_buMidiOutCalibr(bool bChecked);
    void _on_slMidiOutCalibrLat(int nValue);
    void _on_buWaveOutCalibr(bool bChecked);
    void _on_slWaveOutCalibrLat(int nValue);
    void _on_buWaveInCalibrRec(bool bChecked);
    void _on_buWaveInCalibrSync(bool bChecked);
    void _on_slWaveInCalibrLat(int nValue);

protected:
    // Refreshes every control and the navigation from the engine's state.
    void updateGUI();

private:
    void setupPageControls();
    void connectControls();
    void updateDevicePages(int nAct);
    void updateCalibrPages(int nAct);
    void updateNavigation(int nAct);
    // Each entry shows title(name) where a title function is given.
    void fillDeviceCombo(class QComboBox* pCombo, const std::vector<QString>& vList, const QString& sDev,
                         QString (*title)(const QString&) = nullptr);
    // Starts (checked) or stops the engine action of a button; a failed
    // start shows the engine's reason in a box with the title.
    void startOrStop(bool bChecked, bool (CSoundWizard::*start)(), const QString& sTitle);
    void showNote(double dProgress, class QLabel* pLabel, SoundWizardBallWidget* pBall, int& nLastNote);
    bool loadTestWavePool();

    Ui_SoundWizardDlg* m_pForm = nullptr;
    CSoundWizard* m_pSoundWizard;
    CRecogSettManager* m_pRecogSettManager;
    bool m_bFirstStart;
    double* m_pdThreshold;
    CRecogSettings* m_pRecogSett;
    bool* m_pbCalibrate;
    std::vector<QString> m_midiOutDeviceList, m_waveOutDeviceList, m_waveInDeviceList;
    CWavePool* m_pTestWavePool = nullptr;
    QPixmap m_pixNoteNone;
    QPixmap m_pixNotes[4];
    int m_nMidiOutCalibrNote = -1;
    int m_nWaveInCalibrNote = -1;
    QTimer* m_pDevTimer = nullptr;
    int m_nBasePageW = 0; // the widest page's own width, before fitToScreen widens them
};
