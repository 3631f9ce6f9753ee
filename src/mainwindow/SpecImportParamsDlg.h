#pragma once
// The import-parameter dialog of a practice template: the voice to practise
// and its chord tone, the count-in bars and the score-import switches. The
// chosen options are remembered in the settings store under
// "gui/dialogs/SpecImportParamsDlg/options". GUI thread only.

#include "TonarisFlags.h"

#include <QDialog>
#include <QString>

#include <vector>

class CArchive;
namespace Ui {
class SpecImportParamsDlg;
}

// The remembered options, stored as 19 little-endian bytes: int32 version 1,
// int32 count-in bars, bool8 options shown, then the switches (int32 1, six
// bool8).
class CSpecImportParamsDlgConf
{
public:
    // Reads any version with this layout; the count-in read is limited to 0..10.
    void serialize(CArchive& ar);

    int m_nCountInBars = 1;
    bool m_bShowOptions = false;
    CTonarisFlags m_flags;
};

class SpecImportParamsDlg : public QDialog
{
    Q_OBJECT

public:
    // Sets *pnVoice to 0 and *pConf to the stored options (or the defaults)
    // at once; on Ok writes the three and stores *pConf. One entry per voice
    // in both vectors, at least one.
    SpecImportParamsDlg(QWidget* pParent, const std::vector<QString>& vVoiceNames, const std::vector<int>& vChordDepths,
                        bool bScoreFile, int* pnVoice, int* pnLevel, CSpecImportParamsDlgConf* pConf);
    ~SpecImportParamsDlg() override;

    static QString settingsKey();

protected slots:
    void _on_cbVoice(int nVoice);
    void on_buBox_accepted();
    void _on_help();

protected:
    void adaptLevel();
    void adaptExpandIcon(bool bExpanded);

private:
    Ui::SpecImportParamsDlg* m_pUi;
    std::vector<int> m_vChordDepths;
    int* m_pnVoice;
    int* m_pnLevel;
    CSpecImportParamsDlgConf* m_pConf;
};

// The chord-tone items of a voice of depth d: highest .. d-th highest, a
// separator, d-th lowest .. lowest, each with its level as data (shared by
// the voice choice dialog).
class QComboBox;
void fillChordLevelBox(QComboBox* pBox, int nDepth, const char* szContext);
