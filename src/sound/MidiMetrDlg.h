#pragma once
// MidiMetrDlg: the modal dialog that chooses the metronome's sounds, two
// General MIDI percussion keys with their velocities for the first beat of
// a bar and two for the other beats, each row with a test button. Every
// change is announced at once with the whole configuration
// (si_configChanged); a cancel announces the configuration it opened with.
// Test sounds go through a MIDI player thread or a MIDI output that the
// dialog opens itself, as in MidiInstrDlg. GUI thread only.

#include "MidiMetrConfig.h"

#include <QDialog>

class CAsyncMidiSamplePlayer;
class CMidiOut;
class QComboBox;
class QSpinBox;
class Ui_MidiMetrDlg;

class MidiMetrDlg : public QDialog
{
    Q_OBJECT

public:
    explicit MidiMetrDlg(QWidget* pParent = nullptr);
    ~MidiMetrDlg() override;

    // The configuration at opening and the current one.
    void setConfig(const CMidiMetrConfig& conf);
    CMidiMetrConfig getConfig() const { return m_config; }
    void setMidiOut(CMidiOut* pMidiOut, int nChannel);
    void setMidiPlayer(CAsyncMidiSamplePlayer* pPlayer, int nChannel, int nKind);

    int exec() override;

    // The controls of a row (0 first beat, 1 other beats) and sound (0, 1);
    // null for other numbers.
    QComboBox* getCbPerc(int nRow, int nSound) const;
    QSpinBox* getSbPerc(int nRow, int nSound) const;
    Ui_MidiMetrDlg* ui() const { return m_pUi; } // the form, for tests

signals:
    void si_configChanged(const CMidiMetrConfig& conf);

public slots:
    void playTest(int nRow);

protected slots:
    void _on_cbPerc();
    void _on_sbPerc();
    void on_buPerc0_clicked();
    void on_buPerc1_clicked();

private:
    Ui_MidiMetrDlg* m_pUi;
    CMidiMetrConfig m_configAtOpen;
    CMidiMetrConfig m_config;
    CMidiOut* m_pMidiOut = nullptr;
    CAsyncMidiSamplePlayer* m_pPlayer = nullptr;
    int m_nChannel = 9;
    int m_nKind = 0;
};
