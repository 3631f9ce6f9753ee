#pragma once
// MidiInstrDlg: the modal dialog that chooses a General MIDI program from a
// tree of the 16 groups with their 8 programs, or by number, and plays a
// short test figure in a chosen octave. Every change of the program is
// announced at once (si_instrChanged), and a cancel announces the program
// it opened with, so the caller can apply and undo. The test sound goes
// through a MIDI player thread (the sound manager's, with its channel and
// sample kind) or straight to a MIDI output that the dialog opens and
// closes; without either the test group is hidden.
//
// Lives in the sound engine beside the General MIDI names: the keyboard
// strip (a practice view), the panels and the coordinator all open it.
// GUI thread only.

#include <QDialog>

#include <vector>

class CAsyncMidiSamplePlayer;
class CMidiOut;
class QTreeWidgetItem;
class Ui_MidiInstrDlg;

class MidiInstrDlg : public QDialog
{
    Q_OBJECT

public:
    explicit MidiInstrDlg(QWidget* pParent = nullptr);
    ~MidiInstrDlg() override;

    // The program at opening and the current one (0..127, clamped).
    void setInstr(int nProgram);
    int getInstr() const { return m_nInstr; }
    // The test output (not owned, may be null), its channel; and the player
    // with channel and sample kind (not owned, may be null).
    void setMidiOut(CMidiOut* pMidiOut, int nChannel);
    void setMidiPlayer(CAsyncMidiSamplePlayer* pPlayer, int nChannel, int nKind);

    int exec() override;

    Ui_MidiInstrDlg* ui() const { return m_pUi; } // the form, for tests
    // The octave of the test figure, kept for the run (initially 4).
    static int testOct() { return m_nTestOct; }
    static void setTestOct(int nOct) { m_nTestOct = nOct; }

signals:
    void si_instrChanged(int nInstr);

protected slots:
    void on_treeInstr_currentItemChanged(QTreeWidgetItem* pItem);
    void on_treeInstr_itemDoubleClicked(QTreeWidgetItem* pItem);
    void on_spInstr_valueChanged(int nValue);
    void on_buTest_clicked();

private:
    Ui_MidiInstrDlg* m_pUi;
    std::vector<QTreeWidgetItem*> m_vInstrItems; // by program
    std::vector<QTreeWidgetItem*> m_vGroupItems;
    int m_nInstrAtOpen = 0;
    int m_nInstr = 0;
    CMidiOut* m_pMidiOut = nullptr;
    CAsyncMidiSamplePlayer* m_pPlayer = nullptr;
    int m_nChannel = 0;
    int m_nKind = 0;
    static int m_nTestOct;
};
