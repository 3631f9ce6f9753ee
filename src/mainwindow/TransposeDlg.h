#pragma once
// Transposing the template, sound and notation together: an interval as
// semitones plus octaves or as a change of key, for all voices or the
// practice voice alone; or every voice back to its untransposed pitch.
// exec() gives 1 (Ok, the interval in the record), 0 (cancelled) or -1
// (reset requested).

#include "MusicKey.h"

#include <QDialog>

class CTranspGuiGroup;
namespace Ui {
class TransposeDlg;
}

class CTransposeDlgConf
{
public:
    int m_nTransp = 0; // semitones, up positive
    bool m_bOnlyPractVoice = false;
};

class TransposeDlg : public QDialog
{
    Q_OBJECT

public:
    TransposeDlg(QWidget* pParent, const CMusicKey& key, bool bSeveralVoices, bool bAnyTransposed,
                 CTransposeDlgConf* pConf);
    ~TransposeDlg() override;

    CTranspGuiGroup* transpGroup() const { return m_pTranspGroup; }

protected slots:
    void on_buBox_accepted();
    void on_buReset_clicked();
    void _on_help();

private:
    Ui::TransposeDlg* m_pUi;
    bool m_bSeveralVoices;
    CTransposeDlgConf* m_pConf;
    CTranspGuiGroup* m_pTranspGroup = nullptr;
};
