#pragma once
// SoundWidget: the content of the dock "Sound". It switches on and off,
// mixes and gives instruments to the four sound sources of practice: the
// re-synthesised recording, the target tones, the accompaniment voices and
// the metronome. Each is a section with a coloured header (switch and
// volume); the last three have a collapsible content area and show only in
// practice with a template.
//
// The panel edits only the document's CSoundSettings: each change copies
// the record, changes the members concerned and commits it through
// CKernel::changeDocSoundSett; the coordinator's relay of the sound-settings
// notification refreshes the panel (on_soundSettUpdate). While it refreshes
// its controls a guard flag makes their change slots return, so a refresh
// never commits. The expanded sections live in the document's view values,
// which the coordinator collects through getDocGuiValues.
//
// The panel offers 16 voice rows; a template with more voices, or a stored
// record whose per-voice vectors are shorter than the voice count, shows
// and writes only the rows that all of them cover (later voices keep their
// stored values). Volumes in percent 0..200.
//
// It reads the document and commits through g_pKernel; the coordinator's
// hub (CGuiHub) is told when the panel goes. GUI thread only.

#include "MidiMetrConfig.h"

#include <QWidget>

#include <vector>

class CGuiHub;
class CSongDocGuiValues;
class CSoundSettings;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidgetX;
class VolumeSlider;

class SoundWidget : public QWidget
{
    Q_OBJECT

public:
    enum { NUM_VOICE_ROWS = 16 };

    explicit SoundWidget(CGuiHub* pHub, QWidget* pParent = nullptr);
    ~SoundWidget() override;

    void getDocGuiValues(CSongDocGuiValues& values, int nMode) const;
    void adaptContentFromGUI();
    void adaptContentFromSett();
    void adaptVisibEn();
    // The beat intervals that divide a bar of the notation's time signature:
    // 32 rows (numerators 1..32) by 6 columns (denominators 1..32).
    void getMetrMatrix(std::vector<std::vector<unsigned char>>& matrix) const;
    // The voice rows that the panel shows and writes.
    int numVoiceRows() const;

public slots:
    void on_update();
    void on_soundSettUpdate();

protected slots:
    void on_GUIControlsChanged();
    void on_settControlsChanged();
    void on_buSpecInstr();
    void on_buAccInstr();
    void on_metrNumChanged();
    void on_metrDenomChanged();
    void on_buMetrSound();
    void on_menuInstrOr();
    void on_menuInstrList();
    void on_menuInstrUser();
    void on_menuInstrChoose();
    void on_instrDlgInstrChanged(int nInstr);
    void on_metrDlgConfigChanged(const CMidiMetrConfig& conf);

public:
    // One instrument menu (-1 the target tones, else a voice).
    struct CInstrMenu
    {
        QMenu* pMenu = nullptr;
        QAction* pOr = nullptr;      // the template's instrument
        std::vector<QAction*> vList; // the default instruments
        QAction* pUser = nullptr;    // the own program, when it is none of those
        QAction* pChoose = nullptr;  // "Weitere..."
    };

    // The controls, for tests (owned by the panel).
    QWidgetX* m_pWiRec = nullptr;
    QCheckBox* m_pChkRec = nullptr;
    VolumeSlider* m_pVolRec = nullptr;
    QWidget* m_pGap0 = nullptr;
    QWidgetX* m_pWiSpec = nullptr;
    QCheckBox* m_pChkSpec = nullptr;
    VolumeSlider* m_pVolSpec = nullptr;
    QToolButton* m_pBuSpecExpand = nullptr;
    QWidget* m_pWiSpecContent = nullptr;
    QWidgetX* m_pWiSpecInner = nullptr;
    QLineEdit* m_pEdSpecInstr = nullptr;
    QPushButton* m_pBuSpecInstr = nullptr;
    QCheckBox* m_pChkSpecOffRec = nullptr;
    QWidget* m_pGap1 = nullptr;
    QWidgetX* m_pWiAcc = nullptr;
    QCheckBox* m_pChkAcc = nullptr;
    VolumeSlider* m_pVolAcc = nullptr;
    QToolButton* m_pBuAccExpand = nullptr;
    QWidget* m_pWiAccContent = nullptr;
    QWidgetX* m_pWiAccInner = nullptr;
    QCheckBox* m_pChkAccVoice[NUM_VOICE_ROWS] = {};
    VolumeSlider* m_pVolAccVoice[NUM_VOICE_ROWS] = {};
    QPushButton* m_pBuAccInstr[NUM_VOICE_ROWS] = {};
    QWidget* m_pGap2 = nullptr;
    QWidgetX* m_pWiMetr = nullptr;
    QCheckBox* m_pChkMetr = nullptr;
    VolumeSlider* m_pVolMetr = nullptr;
    QToolButton* m_pBuMetrExpand = nullptr;
    QWidget* m_pWiMetrContent = nullptr;
    QWidgetX* m_pWiMetrInner = nullptr;
    QComboBox* m_pCbMetrActive = nullptr;
    QComboBox* m_pCbMetrNum = nullptr;
    QComboBox* m_pCbMetrDenom = nullptr;
    QPushButton* m_pBuMetrSound = nullptr;
    CInstrMenu m_menuSpecInstr;
    CInstrMenu m_menuAccInstr[NUM_VOICE_ROWS];

private:
    void createControls(); // the steps below, in this order
    void createRecordingControls();
    void createSpecControls();
    void createAccControls();
    void createMetrControls();
    void assembleSections();
    void connectControls();
    void createInstrMenu(CInstrMenu& menu, int nVoice);
    QWidget* createContent(QWidgetX*& pInner, QLayout* pInnerLayout);
    // Refreshes one instrument menu from the own-instrument switch and
    // program and the template's program.
    void adaptInstrMenu(CInstrMenu& menu, bool bOwn, int nOwnProgram, int nTemplProgram);
    // The template's program of a voice (-1: of the practice voice).
    int templProgram(int nVoice) const;
    // The voice of a menu entry's data (-1 the target tones).
    static int menuVoice(QObject* pSender);
    void commit(const CSoundSettings& sett);
    void setExpandButtons();

    CGuiHub* m_pHub;
    bool m_bAdapting = false;
    int m_nInstrDlgVoice = -1;
};
