#pragma once
// Ui_SoundWizardDlg: the pages and controls of the sound set-up wizard,
// built in code in the manner of a uic form: setupUi creates the 13 pages
// (ids 0..12 in order) with their controls as children of the wizard and
// keeps pointers to them. Texts are translated in the context
// "SoundWizardDlg". GUI thread only.

class LevelWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QWizard;
class QWizardPage;
class SoundWizardBallWidget;
class VolumeSlider;

class Ui_SoundWizardDlg
{
public:
    void setupUi(QWizard* pWizard);

    // 0 and 7 only at the first start; the dialog deletes them otherwise.
    QWizardPage* pageWelcomeStart = nullptr;
    QWizardPage* pageGen = nullptr;
    QWizardPage* pageWaveOut = nullptr;
    QWizardPage* pageMidiOut = nullptr;
    QWizardPage* pageWaveIn0 = nullptr;
    QWizardPage* pageWaveIn1 = nullptr;
    QWizardPage* pageRecogSett = nullptr;
    QWizardPage* pageWelcomeEnd = nullptr;
    QWizardPage* pageCalibr = nullptr;
    QWizardPage* pageMidiOutCalibr = nullptr;
    QWizardPage* pageWaveOutCalibr = nullptr;
    QWizardPage* pageWaveInCalibr0 = nullptr;
    QWizardPage* pageWaveInCalibr1 = nullptr;

    QLabel* label_56 = nullptr;   // the program's cube picture
    QLabel* lbHelpMenu = nullptr; // picture of the help menu

    QComboBox* cbWaveOutDev = nullptr;
    QPushButton* buWaveOutTest = nullptr;
    VolumeSlider* volWaveOutVol = nullptr;
    QLabel* lbWaveOutHintVol = nullptr;

    QComboBox* cbMidiOutDev = nullptr;
    QPushButton* buMidiOutTest = nullptr;
    QLabel* lbMidiOutHintDev = nullptr;
    VolumeSlider* volMidiOutVol = nullptr;
    QLabel* lbMidiOutHintVol = nullptr;

    QComboBox* cbWaveInDev = nullptr;
    LevelWidget* levWaveIn0Level = nullptr;
    QLabel* lbWaveIn0HintLevel = nullptr;
    QCheckBox* chkWaveIn0Amplif = nullptr;
    QSlider* slWaveIn0Amplif = nullptr;
    QLabel* lbWaveIn0HintMicro = nullptr;

    LevelWidget* levWaveIn1Level = nullptr;
    QLabel* lbWaveIn1HintLevel = nullptr;
    QCheckBox* chkWaveIn1Amplif = nullptr;
    QSlider* slWaveIn1Amplif = nullptr;
    QLabel* lbWaveIn1HintMicro = nullptr;

    QComboBox* cbRecogSett = nullptr;

    QRadioButton* rbCalibrNo = nullptr;
    QRadioButton* rbCalibrYes = nullptr;

    QPushButton* buMidiOutCalibr = nullptr;
    SoundWizardBallWidget* wiMidiOutCalibrBall = nullptr;
    QSlider* slMidiOutCalibrLat = nullptr;
    QLabel* lbMidiOutCalibrLat = nullptr;
    QLabel* lbMidiOutCalibrNote = nullptr;
    VolumeSlider* volMidiOutCalibrVol = nullptr;

    QPushButton* buWaveOutCalibr = nullptr;
    QSlider* slWaveOutCalibrLat = nullptr;
    QLabel* lbWaveOutCalibrLat = nullptr;
    VolumeSlider* volWaveOutCalibrWave = nullptr;
    VolumeSlider* volWaveOutCalibrMidi = nullptr;

    QPushButton* buWaveInCalibrRec = nullptr;
    QProgressBar* prWaveInCalibrRec = nullptr;
    SoundWizardBallWidget* wiWaveInCalibrBall = nullptr;
    QLabel* lbWaveInCalibrNote = nullptr;
    VolumeSlider* volWaveInCalibr0Midi = nullptr;

    QPushButton* buWaveInCalibrSync = nullptr;
    QSlider* slWaveInCalibrLat = nullptr;
    QLabel* lbWaveInCalibrLat = nullptr;
    VolumeSlider* volWaveInCalibr1Wave = nullptr;
    VolumeSlider* volWaveInCalibr1Midi = nullptr;
};
