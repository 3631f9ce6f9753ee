#pragma once
// SoundBar: the tool bar at the bottom of the central widget from which the
// user drives the sound: rewind, play, mouse mode and record; the input
// level meter with the recording threshold; the tempo pop-up with the
// playing and the recording tempo; the recognition pop-up
// (RecogSettWidget) with the combo box of recognition profiles; and the
// master volumes of the wave and the MIDI output.
//
// The bar changes nothing by itself: every request leaves it as a signal,
// which the GUI coordinator connects (directly) to its own slots; the
// coordinator hands the resulting state back through the setters, which
// never emit. Adding, deleting and making default a recognition profile
// change only the profile manager. Tempo factors: 1.0 is 100 %.
//
// The coordinator hears through CGuiHub when the bar goes (widgetDestroyed).
//
//   SoundBar.cpp         construction, sound state, transport, tool tips
//   SoundBarTempo.cpp    the tempo pop-up and the tempo button
//   SoundBarRecog.cpp    the recognition pop-up, settings and profiles
//   SoundBarVolumes.cpp  the output volumes and the synthesizer's loading note
//
// GUI thread only.

#include "Kernel.h"
#include "RecogSettings.h"

#include <QIcon>
#include <QString>
#include <QToolBar>

#include <initializer_list>

class CGuiHub;
class CRecogSettManager;
class FoldingWidgetAction;
class LevelWidget;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QWidgetAction;
class RecogSettWidget;
class VolumeSlider;

class SoundBar : public QToolBar
{
    Q_OBJECT

public:
    // pRecogSettManag: the kernel's recognition profiles (not owned);
    // pHub: the coordinator's hub (not owned, may be null in tests).
    SoundBar(CRecogSettManager* pRecogSettManag, CGuiHub* pHub, QWidget* pParent = nullptr);
    ~SoundBar() override;

    // ---- Setters of the coordinator; none of them emits ----
    void setSoundState(CKernel::SoundState state);
    void setWaveInLevel(double dLevel); // 0..1
    void setWaveInThr(double dThr);     // 0..1
    void setWaveOutVol(int nVol);       // percent 0..200
    void setMidiOutVol(int nVol);       // percent 0..200
    // The MIDI output's sound is still loading: the bar says so beside the play button.
    void setMidiSoundComing(bool bComing);
    void setTempo(double dTempo);       // factor
    void setRecTempo(double dRecTempo); // factor; not positive: none (free practice)
    void setRecogSettings(const CRecogSettings& sett, bool bSpecMode);

    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

    // For tests and the coordinator.
    CKernel::SoundState soundState() const { return m_soundState; }
    double tempo() const { return m_dTempo; }
    QString recogProfileName() const { return m_sRecogProfile; }

signals:
    void si_stateRequest(CKernel::SoundState state);
    void si_rewind();
    void si_waveInThrChanged(double dThr);
    void si_tempoChanged(double dTempo);
    void si_recTempoRequest(double dRecTempo);
    void si_recogSettChanged(const CRecogSettings& sett);
    void si_recogSettOpen(bool bOpen);
    void si_waveOutVolChanged(int nVol);
    void si_midiOutVolChanged(int nVol);

protected slots:
    void on_soundButton(bool bChecked);
    void on_tempoButton();
    void on_tempoChanged(int nTempo);
    void on_tempoResetRec();
    void on_tempoResetOr();
    void on_recTempoSet();
    void on_recogButton();
    void on_waveVolChanged(int nVol);
    void on_midiVolChanged(int nVol);
    void on_recogProfileChanged();
    void on_recogProfileAdd();
    void on_recogProfileRemove();
    void on_recogProfileDef();

private:
    void createActions();
    void createTempoPopup();
    void createRecogControls();
    void createVolumes();
    static void setTips(std::initializer_list<QWidget*> widgets, const QString& sTool, const QString& sStatus);
    QComboBox* makeProfileCombo(); // the bar's, or a copy for its overflow menu
    // A volume's label and slider as one widget (the bar's, or a copy for
    // its overflow menu).
    QWidget* makeVolume(bool bMidi, QLabel*& pLb, VolumeSlider*& pSl);
    FoldingWidgetAction* foldingVolume(bool bMidi);
    void adaptTempoElems();
    void adaptRecogElems();

public:
    // The controls, for tests (owned by the bar).
    CRecogSettManager* m_pRecogSettManag;
    CGuiHub* m_pHub;
    int m_nTempoSteps = 100;
    QAction* m_pActRewind = nullptr;
    QAction* m_pActPlay = nullptr;
    QAction* m_pActMouse = nullptr;
    QAction* m_pActRecord = nullptr;
    QAction* m_pActTempo = nullptr;
    QAction* m_pActRecog = nullptr;
    LevelWidget* m_pLevel = nullptr;
    QLabel* m_pLbTempo = nullptr;
    QSlider* m_pSlTempo = nullptr;
    QLabel* m_pLbTempoValue = nullptr;
    QPushButton* m_pBuTempoResetRec = nullptr;
    QPushButton* m_pBuTempoResetOr = nullptr;
    QFrame* m_pFrRecTempo = nullptr;
    QLabel* m_pLbRecTempo = nullptr;
    QPushButton* m_pBuRecTempoSet = nullptr;
    QWidgetAction* m_pWaTempo = nullptr;
    QMenu* m_pMenuTempo = nullptr;
    RecogSettWidget* m_pRecogSett = nullptr;
    QWidgetAction* m_pWaRecog = nullptr;
    QComboBox* m_pCbRecogProfile = nullptr;
    FoldingWidgetAction* m_pFaRecogProfile = nullptr; // the list, here and in the overflow
    QLabel* m_pLbWave = nullptr;
    VolumeSlider* m_pSlWave = nullptr;
    QLabel* m_pLbMidi = nullptr;
    VolumeSlider* m_pSlMidi = nullptr;
    FoldingWidgetAction* m_pFaWave = nullptr; // the label and slider, here and in the overflow
    FoldingWidgetAction* m_pFaMidi = nullptr;
    QLabel* m_pLbMidiComing = nullptr;
    QAction* m_pActMidiComing = nullptr; // shows m_pLbMidiComing in the bar

private:
    CKernel::SoundState m_soundState = CKernel::SOUND_OFF;
    double m_dTempo = 1.0;
    double m_dRecTempo = -1.0;
    CRecogSettings m_recogSett;
    bool m_bSpecMode = false;
    QString m_sRecogProfile;
    QIcon m_iconTempo, m_iconTempoDown, m_iconTempoUp;
};
