#pragma once
// Choosing the practice voice and, for a voice with chords, the chord tone
// that supplies the target tones. Edits the caller's two ints as the user
// goes; the caller reads them after Ok. While another choice would delete
// the take, Return alone does not answer Ok: no button is the default then,
// and Ok takes a click or its letter.

#include <QDialog>
#include <QString>

#include <vector>

namespace Ui {
class VoiceChoiceDlg;
}

class VoiceChoiceDlg : public QDialog
{
    Q_OBJECT

public:
    // bWarn shows that a change deletes the current recording.
    VoiceChoiceDlg(QWidget* pParent, const std::vector<QString>& vVoiceNames, const std::vector<int>& vChordDepths,
                   bool bWarn, int* pnVoice, int* pnLevel);
    ~VoiceChoiceDlg() override;

protected slots:
    void _on_cbVoice(int nVoice);
    void _on_cbLevel();
    void _on_help();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void adaptLevel();
    // Ok is the default only while it deletes nothing.
    void adaptDefault();

private:
    Ui::VoiceChoiceDlg* m_pUi;
    std::vector<int> m_vChordDepths;
    int* m_pnVoice;
    int* m_pnLevel;
    int m_nVoice0;
    int m_nLevel0;
    bool m_bWarn;
};
